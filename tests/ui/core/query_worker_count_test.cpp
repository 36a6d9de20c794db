// How the result line shows the count an answer page names: exactly as the page has it, unless it
// is longer than any count of violations could be.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/ui/core/stand_in_window.h"
#include "ui/query_worker.h"

namespace vq::test {
namespace {

struct CountCase {
  const char* plate;
  std::string count;  // between the count markers of the page
  Text shown;         // the result line
};

TEST(QueryWorkerCount, AnAbsurdCountIsCutWhereNoRealCountReaches) {
  const std::string twenty_four(24, '7');
  const CountCase cases[] = {
      {"A1", "3", "京A1 共有 3 条违章"},
      {"A2", "12 345", "京A2 共有 12 345 条违章"},
      {"A3", twenty_four, Text("京A3 共有 " + twenty_four + " 条违章")},
      {"A4", twenty_four + "8", Text("京A4 共有 " + twenty_four + "… 条违章")},
      // A two-byte character that would straddle the cut is left out whole.
      {"A5", std::string(23, '7') + "\xBE\xA9",
       Text("京A5 共有 " + std::string(23, '7') + "… 条违章")},
      {"A6", std::string(100000, '9'), Text("京A6 共有 " + std::string(24, '9') + "… 条违章")},
      // Past the page bound the end marker is never read: the page has no count.
      {"A7", std::string(10 << 20, '9'), "京A7 共有  条违章"},
  };
  std::map<std::string, std::string> counts;
  for (const CountCase& c : cases) counts[c.plate] = c.count;
  LoopbackServer server([&counts](const std::string& plate) {
    return Answer{HttpReply(FoundPage(counts.at(plate)))};
  });
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.plate);
    auto window = std::make_shared<StandInWindow>();
    window->OnWindowThread([&](WindowState& s) {
      s.selection = 1;
      s.plate = Text(c.plate);
      return 0;
    });
    ExchangeStop stop;
    MainWindowSetup setup;
    setup.endpoint = Text(server.Endpoint());
    setup.timeout_ms = 5000;
    RunQuery(*window, setup, stop);
    const WindowState state = window->OnWindowThread([](WindowState& s) { return s; });
    ASSERT_EQ(state.results.size(), 1u);
    EXPECT_EQ(state.results[0], c.shown);
  }
}

}  // namespace
}  // namespace vq::test
