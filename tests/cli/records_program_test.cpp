// The program's records across runs: a run cut by a kill goes on where it stopped, rounds
// compare each plate with its previous check, and files of earlier releases and damaged files
// are read or named.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/abrupt_end.h"
#include "tests/cli/cli_child.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

// The held plate is the one at `held` in KillList, which the holding server keeps waiting. The
// first run is ended while that plate is being asked. The second run, against a server that
// answers, must complete the same file.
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
      // held + 1 requests means every earlier plate was answered and the held one has been sent.
      ASSERT_TRUE(holding.WaitForRequests(point.held + 1));
      // The plates before the held one are on record before it was asked.
      EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")).size(), point.held);
      EndAbruptly(child);
    }
    // A partial record with no line end is appended, as a write cut by a kill would leave.
    if (point.torn) {
      std::string file = ReadWhole(folder / "out.csv");
      WriteWhole(folder / "out.csv", file + U8(u8"京,A1234"));
    }

    // The count is the plate's last character, so 京A12341 gets 1; this matches the digit in the
    // expected rows.
    LoopbackServer answering([](const std::string& plate) {
      return Answer{HttpReply(FoundPage(plate.substr(plate.size() - 1)))};
    });
    std::vector<std::string> second = arguments;
    second.insert(second.end(), {"--service", Service(answering)});
    const Ran ran = RunCli(folder, second);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // Only the held plate and those after it are asked again; for example, held 2 gives 3
    // requests. With held 3 and the torn fragment, 2 requests show the fragment was not taken as a
    // record of A12344.
    EXPECT_EQ(answering.RequestCount(), 5 - point.held);
    std::vector<Row> expected;
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string digit = std::to_string(i + 1);
      expected.push_back(
          {U8(u8"京") + (i == point.held ? "H" : "A") + "1234" + digit, digit, "found"});
    }
    // Exactly five rows in list order, so the torn fragment left no row of its own.
    EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")), expected);
  }
}

// Killed while the third plate (H12343) is held, then the file gets a cut-off {"province": with no
// line end.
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
  // Counts line feeds; five means one record per plate and no line left from the fragment.
  for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 5u);
  // The count is written as the number 1, not a string.
  EXPECT_TRUE(
      file.starts_with(U8(u8"{\"province\":\"京\",\"plate\":\"A12341\",\"count\":1,"
                          u8"\"outcome\":\"found\",\"answered_at\":\"")))
      << file;
  // A record glued onto the fragment would show as {"province":{, so its absence shows the
  // fragment was dropped.
  EXPECT_EQ(file.find("{\"province\":{"), std::string::npos);
}

// D12344 has no count set, so it draws an unusable page; with --retries 0 the first run ends with
// exit 6.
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
  // Four requests per round, the failed plate included.
  EXPECT_EQ(server.RequestCount(), 8u);
  // Columns as read back: 0 province, 1 plate, 2 count, 3 outcome, 4 answered_at, 5 round, 6
  // previous_count, 7 previous_at, 8 change.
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
      {"2", "0", 0, "2"}, {"1", "3", 1, "-2"}, {"1", "1", 2, "0"}, {"4", "", 8, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[4 + i];
    EXPECT_EQ(row[2], expected[i].count);
    EXPECT_EQ(row[3], "found");
    // Rows 4 to 7 share one round name, which differs from the round of rows 0 to 3.
    EXPECT_EQ(row[5], rows[4][5]);
    EXPECT_NE(row[5], rows[0][5]);
    EXPECT_EQ(rows[i][5], rows[0][5]);
    EXPECT_EQ(row[6], expected[i].previous_count);
    // previous_row 8 is past the last row, so it stands for an empty previous_at.
    EXPECT_EQ(row[7], expected[i].previous_row < 8 ? rows[expected[i].previous_row][4] : "");
    EXPECT_EQ(row[8], expected[i].change);
  }
  const std::string summary =
      "1 more violations than at the previous check, 1 fewer, 1 the same, "
      "1 first checks, 0 failed\n";
#ifndef _WIN32
  EXPECT_NE(second.err.find(summary), std::string::npos) << second.err;
  // Each changed plate gets its own line with both counts and both answered_at times.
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

// A full first round is followed by a --new-round run killed at the third plate. A plain run then
// finishes that cut round instead of starting another.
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
  // Five rows from the first round and five from the second.
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 5; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][5], rows[5][5]);  // one round, begun by the run that was cut
    EXPECT_NE(rows[i][5], rows[0][5]);
    // The same answering rule gives the same counts, so each previous count equals the new one and
    // each change is 0.
    EXPECT_EQ(rows[i][6], rows[i][2]);
    EXPECT_EQ(rows[i][8], "0");
  }
}

// The three blocks share one server, so AskedPlates keeps growing across them. --recheck-after 30d
// begins a new round only when the latest round began more than 30 days ago.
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
            U8(u8"京,A12341,0,found,2020-01-01T08:00:00+08:00,2020-01-01T08:00:00+08:00,,,,\r\n"
               u8"京,A12342,2,found,2020-01-01T08:00:01+08:00,2020-01-01T08:00:00+08:00,,,,\r\n"));
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 0);
    EXPECT_EQ(AskedPlates(server), (std::vector<std::string>{"A12341", "A12342"}));
    const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[2][5], rows[0][5]);
    // A12341 went from 0 to 1, a change of 1; A12342 stayed at 2, a change of 0.
    EXPECT_EQ(rows[2][8], "1");
    EXPECT_EQ(rows[3][8], "0");
    // previous_at is that plate's own earlier answered_at, not the time its round began.
    EXPECT_EQ(rows[3][7], "2020-01-01T08:00:01+08:00");
  }
  {
    // A round begun just now: it goes on, and only the plate it did not find is asked.
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12343\n京N12344\n"));
    // The first run begins a round and N12344 fails, with exit 6; the second run is within 30
    // days, so it keeps that round and asks only N12344 again.
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 6);
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 6);
    EXPECT_EQ(AskedPlates(server),
              (std::vector<std::string>{"A12341", "A12342", "A12343", "N12344", "N12344"}));
    const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
    // A12343 appears once and N12344 twice, once per failed attempt, all in one round.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][5], rows[0][5]);
  }
  {
    // A round that begins in 2099 (a clock that was wrong): long past, not years away.
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12345\n"));
    WriteWhole(
        folder / "out.csv",
        std::string(kBom) + kHeader +
            U8(u8"京,A12345,5,found,2099-01-01T08:00:01+08:00,2099-01-01T08:00:00+08:00,,,,\r\n"));
    // A round start in the future is treated as long past: a new round begins with the current
    // time, so its name sorts before "2099", and it compares with the count of 5.
    EXPECT_EQ(RunCli(folder, arguments).exit_code, 0);
    const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[1][5], "2099");
    EXPECT_EQ(rows[1][6], "5");
  }
}

TEST(CliRounds, RoundsBegunWithinOneSecondGetDistinctNames) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n"));
  const std::vector<std::string> arguments{"--service",  Service(server), "--batch", "list.txt",
                                           "--out",      "out.csv",       "--pause", "0",
                                           "--new-round"};
  // Four --new-round runs in quick succession; the first starts on a file that does not exist yet.
  for (int run = 0; run < 4; ++run) ASSERT_EQ(RunCli(folder, arguments).exit_code, 0);
  const auto rows = CsvCells(ReadWhole(folder / "out.csv"));
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Round names compared as strings must rise from row to row, even when runs begin in the same
    // second.
    EXPECT_GT(rows[i][5], rows[i - 1][5]);  // in the file's order, each later than the last
    EXPECT_EQ(rows[i][7], rows[i - 1][4]);  // compared with the round just before
  }
}

// A five-column file of the first release: A12341 was found and is skipped, and A12342 had failed
// and is asked again.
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
  // As read back, the old record holds the five newer columns, all empty.
  EXPECT_EQ(rows[0], (std::vector<std::string>{U8(u8"京"), "A12341", "1", "found",
                                               "2026-10-01T09:00:00+08:00", "", "", "", "", ""}));
  // The records of 1.0.0 were one round, begun with its first record; this run went on with it.
  EXPECT_EQ(rows[2][2], "2");
  // This run's row takes the round name from the old file's first answered_at.
  EXPECT_EQ(rows[2][5], "2026-10-01T09:00:00+08:00");
  // No temporary .writing file is left once the file has been rewritten.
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
  // The JSON count given as the string "1" is taken, so only A12342 is asked again; AskedPlates
  // accumulates, which gives two entries.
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
    // The server is shared by all cases, so requests are counted from this point.
    const std::size_t asked = server.RequestCount();
    const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                    "out.csv", "--pause", "0"});
    if (std::string_view(c.err).empty()) {
      EXPECT_EQ(ran.exit_code, 0);
      // A12341 is already found, so only A12342 is asked.
      EXPECT_EQ(server.RequestCount(), asked + 1);
      continue;
    }
    EXPECT_EQ(ran.exit_code, 3);
    EXPECT_EQ(server.RequestCount(), asked);
    // A refused file is left byte for byte as it was, and nothing is asked.
    EXPECT_EQ(ReadWhole(folder / "out.csv"), c.file);
#ifndef _WIN32
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
#endif
  }
}

}  // namespace
}  // namespace vq::test
