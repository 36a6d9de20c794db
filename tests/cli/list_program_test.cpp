// The program's list runs against the stand-in service: bad lines, the rate limit, a service
// that is not there, queries side by side.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/test_files.h"
#ifdef _WIN32
#include "tests/support/windows_win32.h"
#endif

namespace vq::test {
namespace {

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

#ifdef _WIN32
// Where a clerk keeps a list: a folder of Chinese name on drive C:, and a folder nested past the
// 260 characters of MAX_PATH (the program's manifest asks for long paths).
TEST(CliList, AListInAChineseFolderOrUnderALongPathIsRunWithItsResultsBesideIt) {
  LoopbackServer server(ByPlate);
  const Folder folder;
  const ClerksFolders folders(u8"车队台账", folder.Path());
  for (const std::filesystem::path& where : folders.Paths()) {
    SCOPED_TRACE(where.native().size());
    WriteWhole(where / u8"名单.txt", U8(u8"京A12341\n"));
    const std::u8string list = (where / u8"名单.txt").u8string();
    const std::u8string results = (where / u8"名单.results.csv").u8string();
    const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", Typed(list), "--out",
                                    Typed(results), "--pause", "0"});
    EXPECT_EQ(ran.exit_code, 0) << ReadWhole(folder / "stderr");
    EXPECT_EQ(CsvRows(ReadWhole(where / u8"名单.results.csv")),
              (std::vector<Row>{{U8(u8"京A12341"), "1", "found"}}));
  }
  const Module program = LoadImageOnly(BuildPath(VQ_CLI_PROGRAM).string());
  EXPECT_NE(ManifestOf(program.get()).find("<longPathAware"), std::string::npos);
}
#endif

}  // namespace
}  // namespace vq::test
