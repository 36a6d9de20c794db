// The real violation-query-cli as a child process, against the stand-in service on loopback.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/abrupt_end.h"
#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/form_fields.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

using namespace std::chrono_literals;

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
      {"E12345", 0, u8"京E12345 共有  条违章\n", u8""},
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
      EXPECT_TRUE(ran.err.starts_with(U8(c.err))) << ran.err;
    }
#endif
  }
  EXPECT_EQ(server.RequestCount(), 4u);
}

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
  };
  for (const Case& c : cases) {
    Folder folder;
    std::vector<std::string> arguments = c.arguments;
    if (c.arguments.empty() || c.arguments[0] != "--service") {
      arguments.insert(arguments.begin(), {"--service", Service(server)});
    }
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, c.exit_code) << c.err;
#ifndef _WIN32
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
  EXPECT_EQ(version.out, "violation-query-cli " VQ_TEST_VERSION "\n");
  EXPECT_NE(help.out.find("--rate-wait"), std::string::npos);
  EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
#endif
}

TEST(CliList, BadLinesAreAllNamedAndNothingIsSent) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\nXA1\n# a note\n\n沪\n京A12342\n"));
  const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                  "out.csv", "--pause", "0"});
  EXPECT_EQ(ran.exit_code, 3);
  EXPECT_EQ(server.RequestCount(), 0u);
#ifndef _WIN32
  EXPECT_NE(ran.err.find("list.txt:2: "), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find(U8(u8"list.txt:5: nothing follows the province character: 沪")),
            std::string::npos)
      << ran.err;
  EXPECT_EQ(ran.err.find("list.txt:1"), std::string::npos) << ran.err;
#endif

  const Ran skipped = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                      "out.csv", "--pause", "0", "--skip-invalid"});
  EXPECT_EQ(skipped.exit_code, 0);
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "1", "found"}, {U8(u8"京A12342"), "2", "found"}}));
}

#ifndef _WIN32
// A device has no size to check beforehand: the reading itself stops at the list's limit.
TEST(CliList, AListThatNeverEndsIsRefusedAtItsLimit) {
  LoopbackServer server(ByPlate);
  Folder folder;
  const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "/dev/zero"});
  EXPECT_EQ(ran.exit_code, 3);
  EXPECT_NE(ran.err.find("/dev/zero: larger than"), std::string::npos) << ran.err;
  EXPECT_EQ(server.RequestCount(), 0u);
}
#endif

TEST(CliList, ARateLimitIsWaitedOutAndThePlateAskedAgain) {
  std::atomic<int> limited{0};
  LoopbackServer server([&](const std::string& plate) {
    // The first question for the R plate meets the rate limit, the next is answered.
    if (plate.starts_with("R") && limited++ == 0) return Answer{HttpReply(RateLimitPage())};
    return Answer{HttpReply(FoundPage(plate.substr(plate.size() - 1)))};
  });
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京R12345\n京A12342\n"));
  const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                  "out.csv", "--pause", "0", "--rate-wait", "1", "--retries", "0"});
  EXPECT_EQ(ran.exit_code, 0);
  EXPECT_EQ(AskedPlates(server),
            (std::vector<std::string>{"A12341", "R12345", "R12345", "A12342"}));
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "1", "found"},
                              {U8(u8"京R12345"), "5", "found"},
                              {U8(u8"京A12342"), "2", "found"}}));
#ifndef _WIN32
  EXPECT_EQ(ran.err, "");  // no terminal: no progress line
#endif
}

TEST(CliList, RetriesAgainstAClosedPortThenRecordsFailedAndAsksAgainOnTheNextRun) {
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n川B12342\n"));
  const std::string closed = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  const Ran ran = RunCli(folder, {"--service", closed, "--batch", "list.txt", "--out", "out.csv",
                                  "--pause", "0", "--retries", "2", "--retry-wait", "0.05"});
  EXPECT_EQ(ran.exit_code, 6);
  // Nothing listens: the run stops after the first plate instead of failing every one.
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "", "failed"}}));

  LoopbackServer server(ByPlate);
  const Ran again = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                    "out.csv", "--pause", "0"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(AskedPlates(server), (std::vector<std::string>{"A12341", "B12342"}));
  const std::vector<Row> rows = CsvRows(ReadWhole(folder / "out.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (Row{U8(u8"京A12341"), "1", "found"}));
  EXPECT_EQ(rows[2], (Row{U8(u8"川B12342"), "2", "found"}));
}

TEST(CliList, JobsAskSideBySideOnlyWhenAsked) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京H12341\n京H12342\n京A12343\n"));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "0", "--jobs", "2"}));
  // Both held plates are asked before either is answered: two queries side by side.
  ASSERT_TRUE(server.WaitForRequests(2));
  server.Let("H12341");
  server.Let("H12342");
  EXPECT_EQ(child.WaitForExit(kRunLimitMs), 0);
  std::vector<Row> rows = CsvRows(ReadWhole(folder / "out.csv"));
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.plate < b.plate; });
  EXPECT_EQ(rows, (std::vector<Row>{{U8(u8"京A12343"), "3", "found"},
                                    {U8(u8"京H12341"), "1", "found"},
                                    {U8(u8"京H12342"), "2", "found"}}));
}

// Five plates; the one at `held` waits at the service until the program is killed.
std::string KillList(std::size_t held) {
  std::string list;
  for (std::size_t i = 0; i < 5; ++i) {
    list += U8(u8"京") + (i == held ? "H" : "A") + "1234" + std::to_string(i + 1) + "\n";
  }
  return list;
}

TEST(CliResume, AKillAtAnyPointLeavesAFileTheNextRunCompletes) {
  // Killed while the first, a middle and the last plate are being asked; and once more with a
  // torn half record at the end, as a kill in the middle of a write would leave.
  struct KillPoint {
    std::size_t held;
    bool torn;
  };
  for (const KillPoint point :
       {KillPoint{0, false}, KillPoint{2, false}, KillPoint{4, false}, KillPoint{3, true}}) {
    SCOPED_TRACE("held plate " + std::to_string(point.held) + (point.torn ? ", torn" : ""));
    Folder folder;
    WriteWhole(folder / "list.txt", KillList(point.held));
    const std::vector<std::string> arguments{"--batch", "list.txt", "--out",
                                             "out.csv", "--pause",  "0"};
    {
      LoopbackServer holding(ByPlate);
      std::vector<std::string> first = arguments;
      first.insert(first.end(), {"--service", Service(holding)});
      ChildProcess child(CliStart(folder, first));
      ASSERT_TRUE(holding.WaitForRequests(point.held + 1));
      // The plates before the held one are on record before it was asked.
      EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")).size(), point.held);
      EndAbruptly(child);
    }
    if (point.torn) {
      std::string file = ReadWhole(folder / "out.csv");
      WriteWhole(folder / "out.csv", file + U8(u8"京,A1234"));
    }

    LoopbackServer answering([](const std::string& plate) {
      return Answer{HttpReply(FoundPage(plate.substr(plate.size() - 1)))};
    });
    std::vector<std::string> second = arguments;
    second.insert(second.end(), {"--service", Service(answering)});
    const Ran ran = RunCli(folder, second);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(answering.RequestCount(), 5 - point.held);
    std::vector<Row> expected;
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string digit = std::to_string(i + 1);
      expected.push_back(
          {U8(u8"京") + (i == point.held ? "H" : "A") + "1234" + digit, digit, "found"});
    }
    EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")), expected);
  }
}

TEST(CliResume, JsonLinesResumeTheSameWay) {
  Folder folder;
  WriteWhole(folder / "list.txt", KillList(2));
  const std::vector<std::string> arguments{"--batch",  "list.txt", "--out",   "out.jsonl",
                                           "--format", "jsonl",    "--pause", "0"};
  {
    LoopbackServer holding(ByPlate);
    std::vector<std::string> first = arguments;
    first.insert(first.end(), {"--service", Service(holding)});
    ChildProcess child(CliStart(folder, first));
    ASSERT_TRUE(holding.WaitForRequests(3));
    EndAbruptly(child);
  }
  WriteWhole(folder / "out.jsonl", ReadWhole(folder / "out.jsonl") + "{\"province\":");
  LoopbackServer answering([](const std::string& plate) {
    return Answer{HttpReply(FoundPage(plate.substr(plate.size() - 1)))};
  });
  std::vector<std::string> second = arguments;
  second.insert(second.end(), {"--service", Service(answering)});
  EXPECT_EQ(RunCli(folder, second).exit_code, 0);
  EXPECT_EQ(AskedPlates(answering), (std::vector<std::string>{"H12343", "A12344", "A12345"}));
  const std::string file = ReadWhole(folder / "out.jsonl");
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 5u);
  EXPECT_TRUE(
      file.starts_with(U8(u8"{\"province\":\"京\",\"plate\":\"A12341\",\"count\":\"1\","
                          u8"\"outcome\":\"found\",\"answered_at\":\"")))
      << file;
  EXPECT_EQ(file.find("{\"province\":{"), std::string::npos);
}

#ifndef _WIN32
TEST(CliInterrupt, SigtermStopsTheQueryInFlightAndRecordsNothingForIt) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", KillList(1));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "0"}));
  ASSERT_TRUE(server.WaitForRequests(2));
  EXPECT_EQ(child.Stop(kRunLimitMs), kInterrupted);
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "1", "found"}}));
  EXPECT_NE(ReadWhole(folder / "stderr").find("interrupted"), std::string::npos);
}

TEST(CliInterrupt, SigtermEndsALongWaitAtOnce) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n"));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "3600"}));
  ASSERT_TRUE(server.WaitForRequests(1));
  // The record is written before the pause begins; the hour's pause ends with the signal.
  for (int i = 0; i < 200 && CsvRows(ReadWhole(folder / "out.csv")).empty(); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(child.Stop(kRunLimitMs), kInterrupted);
  EXPECT_EQ(server.RequestCount(), 1u);
}
#endif

}  // namespace
}  // namespace vq::test
