// The batch window's command line, as a table of what is typed and what comes of it.
#include "batch_window/batch_arguments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "query/query_exchange.h"

namespace vq::batch {
namespace {

// Every case here must parse into a BatchWindowSetup.
TEST(BatchArguments, ListAndServiceAreTaken) {
  struct Case {
    std::vector<std::string> arguments;
    std::string list;
    std::string host;  // empty: the build's own
    bool unattended = false;
    std::optional<std::chrono::seconds> recheck_after;
  };
  // The first argument is the program name and is never taken as the list. The cases cover both
  // `--opt value` and `--opt=value`, and `--` ending the options so that a name starting with a
  // dash is a list. They also cover durations: 30d is 720 hours and 12h is 12.
  const Case cases[] = {
      {{"p"}, "", "", false, std::nullopt},
      {{"p", "fleet.txt"}, "fleet.txt", "", false, std::nullopt},
      {{"p", "--service", "127.0.0.1:9", "fleet.txt"},
       "fleet.txt",
       "127.0.0.1:9",
       false,
       std::nullopt},
      {{"p", "--service=example.org", "--", "-odd.txt"},
       "-odd.txt",
       "example.org",
       false,
       std::nullopt},
      {{"p", "--unattended", "fleet.txt"}, "fleet.txt", "", true, std::nullopt},
      {{"p", "--unattended", "--recheck-after", "30d", "fleet.txt"},
       "fleet.txt",
       "",
       true,
       std::chrono::hours(720)},
      {{"p", "--recheck-after=12h", "--unattended", "fleet.txt"},
       "fleet.txt",
       "",
       true,
       std::chrono::hours(12)},
  };
  for (const Case& c : cases) {
    // The trace labels each case by its number of arguments.
    SCOPED_TRACE(c.arguments.size());
    const auto read = ReadBatchArguments(c.arguments);
    const auto* setup = std::get_if<BatchWindowSetup>(&read);
    // ASSERT stops the whole test at the first case that parses into an exit instead of a setup.
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->list_path, c.list);
    EXPECT_EQ(setup->service.endpoint,
              c.host.empty() ? QueryEndpoint() : *QueryEndpointFor(c.host));
    EXPECT_EQ(setup->unattended, c.unattended);
    EXPECT_EQ(setup->recheck_after, c.recheck_after);
  }
}

// Help and version exit with 0 and usage mistakes with 2. Each case checks only that the text
// contains a phrase and ends in a newline.
TEST(BatchArguments, HelpAndMistakesEndWithTheirCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string says;
  };
  // Help wins even with a list after it. Options that need --unattended are refused without it,
  // whichever comes first, and a duration written with a space is rejected.
  const Case cases[] = {
      {{"p", "--help"}, 0, "Usage: violation-query-batch"},
      {{"p", "-h", "fleet.txt"}, 0, "Usage: violation-query-batch"},
      {{"p", "--version"}, 0, "violation-query-batch 1."},
      {{"p", "a.txt", "b.txt"}, 2, "one list at a time"},
      {{"p", "--service"}, 2, "--service needs HOST[:PORT]"},
      {{"p", "--service", "bad host:x"}, 2, "--service: not a host"},
      {{"p", "--colour"}, 2, "unknown option --colour"},
      {{"p", "--unattended"}, 2, "--unattended needs a LIST"},
      {{"p", "--recheck-after", "30d", "fleet.txt"}, 2, "--recheck-after needs --unattended"},
      {{"p", "--unattended", "--recheck-after", "30 days", "f.txt"}, 2, "such as 30d"},
      {{"p", "--unattended", "f.txt", "--recheck-after"}, 2, "--recheck-after needs a DURATION"},
      {{"p", "--notify-webhook", "https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=K", "f.txt"},
       2,
       "--notify-webhook needs --unattended"},
      {{"p", "--unattended", "--notify-webhook", "https://example.org/hook?key=K", "f.txt"},
       2,
       "--notify-webhook: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const auto read = ReadBatchArguments(c.arguments);
    const auto* exit = std::get_if<ArgumentsExit>(&read);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->exit_code, c.exit_code);
    // A substring match lets the wording around the phrase change; on failure the whole text is
    // printed.
    EXPECT_NE(exit->text.find(c.says), std::string::npos) << exit->text;
    EXPECT_TRUE(exit->text.ends_with('\n'));
  }
}

}  // namespace
}  // namespace vq::batch
