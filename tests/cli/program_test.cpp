// The real violation-query-cli as a child process, against the stand-in service on loopback.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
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
      {{"--recheck-after", "30s", "--batch", "x"}, 2, "not a duration like 30d, 12h or 90m: 30s"},
      {{"--recheck-after", "1d", "--new-round", "--batch", "x"}, 2, "excludes"},
      {{"--new-round", "A"}, 2, "--new-round"},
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
  // No terminal: no progress line, only the round's summary.
  EXPECT_TRUE(ran.err.starts_with("round of ")) << ran.err;
  EXPECT_EQ(ran.err.find('\r'), std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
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
      file.starts_with(U8(u8"{\"province\":\"京\",\"plate\":\"A12341\",\"count\":1,"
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

// A service whose count for each plate the test sets between runs; a plate without one gets a
// page the program cannot use.
class CountsByPlate {
 public:
  void Set(const std::string& plate, std::optional<std::string> count) {
    std::lock_guard lock(mutex_);
    counts_[plate] = std::move(count);
  }
  [[nodiscard]] LoopbackServer::Rule Rule() {
    return [this](const std::string& plate) {
      std::lock_guard lock(mutex_);
      const auto it = counts_.find(plate);
      if (it == counts_.end() || !it->second) return Answer{HttpReply(NoAnswerPage())};
      return Answer{HttpReply(FoundPage(*it->second))};
    };
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> counts_;
};

// What the service may put where the count goes; none of it is a count.
const std::vector<std::string> kHostileCounts = {
    "3\x1b]0;PWNED\x07\x1b[2J",
    "=HYPERLINK(\"http://x.example/\",\"x\")",
    "-2+3",
    "@SUM(1)",
    "three",
    std::string(30, '9'),
    "1\r\n2",
    std::string("\xE2\x80\xAE") + "12",  // a right-to-left override
    "",
};

// No byte a terminal acts on: no C0 control but tab and line ends, no DEL, no ESC.
bool HoldsNoControls(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F;
  });
}

TEST(CliTrust, ACountThatIsNoNumberIsNoUsableAnswerForOnePlate) {
  for (const std::string& count : kHostileCounts) {
    SCOPED_TRACE(count);
    LoopbackServer server(Answer{HttpReply(FoundPage(count))});
    Folder folder;
    const Ran ran = RunCli(folder, {"--service", Service(server), Typed(u8"京A12345")});
    EXPECT_EQ(ran.exit_code, 5);
#ifndef _WIN32
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(
        ran.err.starts_with(U8(u8"京A12345: no usable answer: the query service's answer "
                               u8"holds no count that is a number")))
        << ran.err;
    EXPECT_TRUE(HoldsNoControls(ran.err.substr(0, ran.err.size() - 1))) << ran.err;
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1);
#endif
  }
}

// The plates of a list whose counts are all hostile: A12340, A12341, ...
std::string HostileList(CountsByPlate& service) {
  std::string list;
  for (std::size_t i = 0; i < kHostileCounts.size(); ++i) {
    const std::string plate = "A1234" + std::to_string(i);
    service.Set(plate, kHostileCounts[i]);
    list += U8(u8"京") + plate + "\n";
  }
  return list;
}

TEST(CliTrust, CountsThatAreNoNumbersAreRetriedThenRecordedAsFailed) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "JSON lines" : "CSV");
    CountsByPlate counts;
    LoopbackServer server(counts.Rule());
    Folder folder;
    WriteWhole(folder / "list.txt", HostileList(counts));
    const std::string out = json ? "out.jsonl" : "out.csv";
    const Ran ran = RunCli(
        folder, {"--service", Service(server), "--batch", "list.txt", "--out", out, "--format",
                 json ? "jsonl" : "csv", "--pause", "0", "--retries", "1", "--retry-wait", "0.01"});
    EXPECT_EQ(ran.exit_code, 6);
    EXPECT_EQ(server.RequestCount(), 2 * kHostileCounts.size());
    const std::string file = ReadWhole(folder / out);
    EXPECT_TRUE(HoldsNoControls(file));
    if (json) {
      std::size_t lines = 0;
      for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at) ++lines;
      EXPECT_EQ(lines, kHostileCounts.size());
      EXPECT_EQ(file.find("\"count\":\""), std::string::npos) << file;
      EXPECT_EQ(file.find("\"outcome\":\"found\""), std::string::npos) << file;
    } else {
      const auto rows = CsvCells(file);
      EXPECT_EQ(rows.size(), kHostileCounts.size());
      for (const auto& cells : rows) {
        ASSERT_EQ(cells.size(), 9u);
        EXPECT_EQ(cells[2], "");
        EXPECT_EQ(cells[3], "failed");
      }
    }
  }
}

TEST(CliRounds, TwoRoundsCompareEachPlateWithItsPreviousCheck) {
  CountsByPlate counts;
  LoopbackServer server(counts.Rule());
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京B12342\n京C12343\n京D12344\n"));
  const std::vector<std::string> arguments{
      "--service", Service(server), "--batch", "list.txt",  "--out",
      "out.csv",   "--pause",       "0",       "--retries", "0"};
  counts.Set("A12341", "0");
  counts.Set("B12342", "3");
  counts.Set("C12343", "1");
  EXPECT_EQ(RunCli(folder, arguments).exit_code, 6);  // D12344 got no usable answer

  // Up, down, the same, and found after it failed.
  counts.Set("A12341", "2");
  counts.Set("B12342", "1");
  counts.Set("D12344", "4");
  std::vector<std::string> new_round = arguments;
  new_round.push_back("--new-round");
  const Ran second = RunCli(folder, new_round);
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(server.RequestCount(), 8u);
  const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
  ASSERT_EQ(rows.size(), 8u);
  // round, count, previous_count, previous_at, change
  struct Expected {
    const char* count;
    const char* previous_count;
    std::size_t previous_row;  // the row whose answered_at is previous_at; 8: none
    const char* change;
  };
  const Expected expected[] = {
      {"2", "0", 0, "'+2"}, {"1", "3", 1, "'-2"}, {"1", "1", 2, "0"}, {"4", "", 8, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[4 + i];
    EXPECT_EQ(row[2], expected[i].count);
    EXPECT_EQ(row[3], "found");
    EXPECT_EQ(row[5], rows[4][5]);
    EXPECT_NE(row[5], rows[0][5]);
    EXPECT_EQ(rows[i][5], rows[0][5]);
    EXPECT_EQ(row[6], expected[i].previous_count);
    EXPECT_EQ(row[7], expected[i].previous_row < 8 ? rows[expected[i].previous_row][4] : "");
    EXPECT_EQ(row[8], expected[i].change);
  }
  const std::string summary =
      "1 more violations than at the previous check, 1 fewer, 1 the same, "
      "1 first checks, 0 failed\n";
#ifndef _WIN32
  EXPECT_NE(second.err.find(summary), std::string::npos) << second.err;
  EXPECT_NE(
      second.err.find(U8(u8"  京A12341: 0 on ") + rows[0][4] + ", now 2 on " + rows[4][4] + "\n"),
      std::string::npos)
      << second.err;
  EXPECT_EQ(second.err.find('\x1b'), std::string::npos);  // not a terminal: no colour
#endif

  // Going on with a round that is complete asks nothing, and tells the same summary.
  const Ran third = RunCli(folder, arguments);
  EXPECT_EQ(third.exit_code, 0);
  EXPECT_EQ(server.RequestCount(), 8u);
#ifndef _WIN32
  EXPECT_NE(third.err.find(summary), std::string::npos) << third.err;
#endif
}

TEST(CliRounds, ANewRoundCutByAKillGoesOnWhereItStopped) {
  Folder folder;
  WriteWhole(folder / "list.txt", KillList(2));
  const std::vector<std::string> arguments{"--batch", "list.txt", "--out",
                                           "out.csv", "--pause",  "0"};
  const auto by_last_digit = [](const std::string& plate) {
    return Answer{HttpReply(FoundPage(plate.substr(plate.size() - 1)))};
  };
  {
    LoopbackServer answering(by_last_digit);
    std::vector<std::string> first = arguments;
    first.insert(first.end(), {"--service", Service(answering)});
    ASSERT_EQ(RunCli(folder, first).exit_code, 0);
  }
  {
    LoopbackServer holding(ByPlate);
    std::vector<std::string> cut = arguments;
    cut.insert(cut.end(), {"--service", Service(holding), "--new-round"});
    ChildProcess child(CliStart(folder, cut));
    ASSERT_TRUE(holding.WaitForRequests(3));
    EndAbruptly(child);
  }
  LoopbackServer answering(by_last_digit);
  std::vector<std::string> second = arguments;
  second.insert(second.end(), {"--service", Service(answering)});
  EXPECT_EQ(RunCli(folder, second).exit_code, 0);
  EXPECT_EQ(AskedPlates(answering), (std::vector<std::string>{"H12343", "A12344", "A12345"}));
  const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 5; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][5], rows[5][5]);  // one round, begun by the run that was cut
    EXPECT_NE(rows[i][5], rows[0][5]);
    EXPECT_EQ(rows[i][6], rows[i][2]);
    EXPECT_EQ(rows[i][8], "0");
  }
}

TEST(CliRounds, RecheckAfterBeginsANewRoundOnlyWhenTheLatestIsOlder) {
  LoopbackServer server(ByPlate);
  const std::vector<std::string> arguments{
      "--service", Service(server), "--batch", "list.txt",        "--out", "out.csv", "--pause",
      "0",         "--retries",     "0",       "--recheck-after", "30d"};
  {
    // A round of long ago: every plate is asked again.
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n"));
    WriteWhole(
        folder / "out.csv",
        std::string(kBom) + kHeader +
            U8(u8"京,A12341,0,found,2020-01-01T08:00:00+08:00,2020-01-01T08:00:00+08:00,,,\r\n"
               u8"京,A12342,2,found,2020-01-01T08:00:01+08:00,2020-01-01T08:00:00+08:00,,,\r\n"));
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 0);
    EXPECT_EQ(AskedPlates(server), (std::vector<std::string>{"A12341", "A12342"}));
    const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[2][5], rows[0][5]);
    EXPECT_EQ(rows[2][8], "'+1");
    EXPECT_EQ(rows[3][8], "0");
    EXPECT_EQ(rows[3][7], "2020-01-01T08:00:01+08:00");
  }
  {
    // A round begun just now: it goes on, and only the plate it did not find is asked.
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12343\n京N12344\n"));
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 6);
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 6);
    EXPECT_EQ(AskedPlates(server),
              (std::vector<std::string>{"A12341", "A12342", "A12343", "N12344", "N12344"}));
    const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][5], rows[0][5]);
  }
}

TEST(CliRecords, AFileOfTheFirstReleaseGoesOnAndStaysOneCsv) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n"));
  const std::string old_rows =
      U8(u8"京,A12341,1,found,2026-10-01T09:00:00+08:00\r\n"
         u8"京,A12342,,failed,2026-10-01T09:00:01+08:00\r\n");
  WriteWhole(folder / "out.csv",
             std::string(kBom) + "province,plate,count,outcome,answered_at\r\n" + old_rows);
  const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                  "out.csv", "--pause", "0"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(AskedPlates(server), std::vector<std::string>{"A12342"});
  const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{U8(u8"京"), "A12341", "1", "found",
                                               "2026-10-01T09:00:00+08:00", "", "", "", ""}));
  // The records of 1.0.0 were one round, begun with its first record; this run went on with it.
  EXPECT_EQ(rows[2][2], "2");
  EXPECT_EQ(rows[2][5], "2026-10-01T09:00:00+08:00");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.csv.writing"));

  // JSON lines of 1.0.0, with their counts as strings.
  WriteWhole(
      folder / "out.jsonl",
      U8(u8R"({"province":"京","plate":"A12341","count":"1","outcome":"found","answered_at":"2026-10-01T09:00:00+08:00"})"
         u8"\n"));
  EXPECT_EQ(RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                            "out.jsonl", "--format", "jsonl", "--pause", "0"})
                .exit_code,
            0);
  EXPECT_EQ(AskedPlates(server), (std::vector<std::string>{"A12342", "A12342"}));
}

TEST(CliRecords, AFileWithALineThatIsNotARecordIsNamedAndKept) {
  LoopbackServer server(ByPlate);
  const std::string row =
      U8(u8"京,A12341,1,found,2026-10-01T09:00:00+08:00,2026-10-01T09:00:00+08:00,,,\r\n");
  struct Case {
    const char* name;
    std::string file;
    const char* err;  // empty: the file is taken
  };
  const Case cases[] = {
      {"a note in the middle", std::string(kBom) + kHeader + row + "a note\r\n" + row,
       "out.csv:3: not a record"},
      {"one plate without a line end", U8(u8"京A12345"), "out.csv:1: "},
      {"blank lines and an empty row", std::string(kBom) + kHeader + "\r\n" + row + ",,,,\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n"));
    WriteWhole(folder / "out.csv", c.file);
    const std::size_t asked = server.RequestCount();
    const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                    "out.csv", "--pause", "0"});
    if (std::string_view(c.err).empty()) {
      EXPECT_EQ(ran.exit_code, 0);
      EXPECT_EQ(server.RequestCount(), asked + 1);
      continue;
    }
    EXPECT_EQ(ran.exit_code, 3);
    EXPECT_EQ(server.RequestCount(), asked);
    EXPECT_EQ(ReadWhole(folder / "out.csv"), c.file);
#ifndef _WIN32
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
#endif
  }
}

}  // namespace
}  // namespace vq::test
