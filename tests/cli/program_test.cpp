// The real violation-query-cli as a child process, against the stand-in service on loopback: one
// plate, the command line's mistakes, help and version.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

// Each plate draws a different answer from ByPlate, and the expected lines and exit codes show
// which one: a count, a count that is not a number (5), the rate-limit page (4), or a page that is
// neither (5).
TEST(CliOnePlate, EachOutcomeHasItsLineAndExitCode) {
  LoopbackServer server(ByPlate);
  struct Case {
    const char* plate;
    int exit_code;
    std::u8string_view out;
    std::u8string_view err;  // what standard error holds (a part of it for messages of ours)
  };
  const Case cases[] = {
      {"A12343", 0, u8"京A12343 共有 3 条违章\n", u8""},
      {"E12345", 5, u8"",
       u8"京E12345: no usable answer: the query service's answer holds no count that is a "
       u8"number\n"},
      {"R12345", 4, u8"", u8"请于 30 秒之后再次查询！\n"},
      {"N12345", 5, u8"", u8"京N12345: no usable answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plate);
    Folder folder;
    const Ran ran = RunCli(folder, {"--service", Service(server), Typed(u8"京") + c.plate});
    EXPECT_EQ(ran.exit_code, c.exit_code);
#ifndef _WIN32
    EXPECT_EQ(ran.out, U8(c.out));
    if (c.exit_code == 0) {
      EXPECT_EQ(ran.err, "");
    } else {
      // For failures only the start of standard error is fixed, so the program may add more after
      // its first line.
      EXPECT_TRUE(ran.err.starts_with(U8(c.err))) << ran.err;
    }
#endif
  }
  // Four cases and four requests: each run asked the service exactly once, with no retry after the
  // rate-limit or unusable answers.
  EXPECT_EQ(server.RequestCount(), 4u);
}

// Every case is refused before anything is sent, which the request count of 0 at the end proves
// for all of them together.
TEST(CliOnePlate, BadPlatesAndBadCommandLinesSendNothing) {
  LoopbackServer server(ByPlate);
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    const char* err;
  };
  const Case cases[] = {
      {{"XA12345"}, 3, "XA12345: does not start with one of the 31 province characters"},
      {{}, 2, "give either plates or --batch FILE"},
      {{"--pause", "-1", "A"}, 2, "--pause"},
      {{"--service", "http://x/", "A"}, 2, "leave out http://"},
      {{"--service", "x y", "A"}, 2, "not a host name"},
      {{"--out", "x.csv", "A"}, 2, "--out"},
      {{"--format", "xml", "--batch", "x"}, 2, "--format"},
      {{"--recheck-after", "30s", "--batch", "x"}, 2, "not a duration like 30d, 12h or 90m: 30s"},
      {{"--recheck-after", "1d", "--new-round", "--batch", "x"}, 2, "excludes"},
      {{"--new-round", "A"}, 2, "--new-round"},
  };
  for (const Case& c : cases) {
    Folder folder;
    std::vector<std::string> arguments = c.arguments;
    // A case that tests --service itself gets no loopback address prepended, since a second
    // --service would be a different mistake.
    if (c.arguments.empty() || c.arguments[0] != "--service") {
      arguments.insert(arguments.begin(), {"--service", Service(server)});
    }
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, c.exit_code) << c.err;
#ifndef _WIN32
    // A substring match, so the expected text can be just the part of the message that names the
    // bad option.
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
#endif
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(CliOnePlate, HelpAndVersionGoToStandardOutput) {
  Folder folder;
  const Ran version = RunCli(folder, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  const Ran help = RunCli(folder, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
#ifndef _WIN32
  // The version string is joined to the literal around it at compile time, so the line must match
  // exactly, newline included.
  EXPECT_EQ(version.out, "violation-query-cli " VQ_TEST_VERSION "\n");
  EXPECT_NE(help.out.find("--rate-wait"), std::string::npos);
  EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
#endif
}

}  // namespace
}  // namespace vq::test
