/*
 * Defines tests that every batch window under test must pass, each driven through
 * BatchWindowUnderTest: the test parameter builds a window from a command line, with the list file
 * and a counting service in the test's own folder. Open writes fleet.txt and calls OpenAgain,
 * which builds the window, removes the wait between queries and waits for the list's earlier
 * results to load. Tests then press actions, run the window's loop with RunUntil, and read its
 * cells, title, status line and notices. The command-line and unattended programs run beside an
 * open window in the same folder, so they share fleet.results.csv, which RecordLines reads back
 * line by line. The window's texts are GBK, so expected UTF-8 text is converted with Gbk before it
 * is compared.
 */
#include "tests/batch_window/contract/batch_window_contract.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "batch_window/schedule_robot_texts.h"
#include "schedule/crontab_table.h"
#include "schedule/user_scheduler.h"
#include "tests/batch_window/cli_run.h"
#include "tests/batch_window/expected_workbook.h"
#include "tests/support/held_file.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

using batch::Action;
using batch::Column;
using batch::Filter;

// Compares in the window's GBK encoding: the UTF-8 piece is converted first, then found by a plain
// byte search.
bool Holds(const Text& shown, std::u8string_view piece) {
  return shown.View().find(Gbk(piece).View()) != std::string_view::npos;
}

bool StartsWith(const Text& shown, std::u8string_view piece) {
  return shown.View().starts_with(Gbk(piece).View());
}

}  // namespace

std::unique_ptr<BatchWindowUnderTest> BatchWindowContract::Open(std::u8string_view list) {
  WriteWhole(folder_.Path() / "fleet.txt", std::string(Utf8(list)));
  return OpenAgain();
}

std::unique_ptr<BatchWindowUnderTest> BatchWindowContract::OpenAgain() {
  // The arguments form a whole command line, program name first, with the service host that points
  // the window at the counting service, and the list path.
  auto window = GetParam()({"violation-query-batch", "--service", service_.Host(),
                            (folder_.Path() / "fleet.txt").string()});
  // No waiting between queries unless a test asks for it.
  window->SetPacing(0, 30, 3);
  // Waiting here means every test starts with the list's earlier results already in its rows, so
  // cells read at once are not still plain waiting rows.
  WaitLoaded(*window);
  return window;
}

void BatchWindowContract::WaitLoaded(BatchWindowUnderTest& window) {
  // The list's earlier results are read off the window's thread; its rows show them after.
  EXPECT_TRUE(window.RunUntil([&] { return !window.Session().Loading(); }));
}

void BatchWindowContract::RunToEnd(BatchWindowUnderTest& window) {
  ASSERT_TRUE(window.RunUntil([&] { return !window.Session().Running(); }));
}

std::optional<int> BatchWindowContract::RunCommandLine(std::vector<std::string> arguments) {
  // The list and results file are relative names, found in the test's folder because RunProgramIn
  // starts the program there; a test's own arguments are appended after these defaults.
  std::vector<std::string> whole = {"--batch",   "fleet.txt",     "--out",   "fleet.results.csv",
                                    "--service", service_.Host(), "--pause", "0"};
  whole.insert(whole.end(), arguments.begin(), arguments.end());
  return RunProgramIn(folder_, VQ_CLI_PROGRAM, std::move(whole));
}

// Splits on CRLF and keeps only complete lines, so text after the last CRLF is dropped and the
// header is the first line: a header and three records give 4.
std::vector<std::string> BatchWindowContract::RecordLines() const {
  const std::string whole = ReadWhole(folder_.Path() / "fleet.results.csv");
  std::vector<std::string> lines;
  for (std::size_t start = 0, end = 0; (end = whole.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(whole.substr(start, end - start));
  }
  return lines;
}

TEST_P(BatchWindowContract, AListFromTheCommandLineRunsToTheEnd) {
  auto window = Open(u8"京A00001\n沪A00002\n京A00003\n");
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (0/3)"));
  EXPECT_EQ(window->Session().ResultsPath(), (folder_.Path() / "fleet.results.csv").string());
  EXPECT_TRUE(Asked().empty());  // nothing is sent before 开始
  // Shown in the list's order until a column is chosen.
  ASSERT_EQ(window->ShownRows(), 3);
  EXPECT_EQ(window->Cell(1, Column::kPlate), Gbk(u8"沪A00002"));
  EXPECT_EQ(window->Cell(1, Column::kState), Gbk(u8"等待"));
  EXPECT_FALSE(window->Enabled(Action::kPause));

  window->Press(Action::kStart);
  EXPECT_TRUE(window->Session().Running());
  // Start turns itself off while the run is on, so a second press cannot begin another run.
  EXPECT_FALSE(window->Enabled(Action::kStart));
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (3/3)"));
  EXPECT_EQ(window->StatusLine(), Text("3/3"));
  EXPECT_EQ(window->ProgressValue(), 3);
  EXPECT_EQ(window->Summary(), Gbk(u8"查询完毕：已查 3，失败 0；比上次多 0，少 0，不变 0，首次 3"));
  EXPECT_EQ(window->Cell(1, Column::kState), Gbk(u8"已查"));
  EXPECT_EQ(window->Cell(1, Column::kCount), Text("2"));
  EXPECT_EQ(window->Cell(1, Column::kChange), Gbk(u8"首次"));
  const std::vector<std::string> lines = RecordLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[2].starts_with(std::string(Utf8(u8"沪,A00002,2,found,"))));

  // A heading's clicks: ascending, descending, then the list's order again.
  window->ClickHeading(Column::kCount);
  // Ascending by count puts the first plate first, descending puts the third plate with 3 first,
  // and the third click brings back the list's order, with the second plate in row 1 again.
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"京A00001"));
  window->ClickHeading(Column::kCount);
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"京A00003"));
  EXPECT_EQ(window->Cell(0, Column::kCount), Text("3"));
  window->ClickHeading(Column::kCount);
  EXPECT_EQ(window->Cell(1, Column::kPlate), Gbk(u8"沪A00002"));
}

TEST_P(BatchWindowContract, BadLinesAreShownAndNothingIsSentUntilAgreed) {
  // The same list is opened twice: first the problems are declined, which leaves no rows and no
  // run, then they are skipped and the run goes to its end, so each good plate is asked once over
  // both passes.
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    auto window = Open(u8"京A00001\nXYZ\n京\n京A00004\n");
    ASSERT_TRUE(window->RunUntil([&] { return !window->ProblemsQuestionShown().Empty(); }));
    const Text question = window->ProblemsQuestionShown();
    EXPECT_TRUE(Holds(question, u8"第 2 行：XYZ"));
    EXPECT_TRUE(Holds(question, u8"第 3 行：京 —— 省份简称后没有号码"));
    EXPECT_EQ(window->ShownRows(), 0);
    EXPECT_FALSE(window->Enabled(Action::kStart));

    window->AnswerProblems(skip);
    EXPECT_TRUE(window->RunUntil([&] { return window->ProblemsQuestionShown().Empty(); }));
    WaitLoaded(*window);
    EXPECT_EQ(window->ShownRows(), skip ? 2 : 0);
    if (!skip) continue;
    window->Press(Action::kStart);
    RunToEnd(*window);
  }
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"A00004", 1}}));
}

TEST_P(BatchWindowContract, TheRateLimitIsWaitedOut) {
  auto window = Open(u8"京R00001\n京A00002\n");
  // With the second pacing value cut to 0.1 the run reaches its end: the test expects the R plate
  // asked twice and then shown as done with count 1, and the other plate asked once.
  window->SetPacing(0, 0.1, 3);
  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"R00001", 2}, {"A00002", 1}}));
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"已查"));
  EXPECT_EQ(window->Cell(0, Column::kCount), Text("1"));
}

TEST_P(BatchWindowContract, TheStatusLineCountsDownTheRateLimitUntilStopped) {
  auto window = Open(u8"京R00001\n京A00002\n");
  // With 600 in place of 0.1 the rate-limit wait outlasts the test, so it is Stop that ends the
  // run while the wait is still counted down in the status line.
  window->SetPacing(0, 600, 3);
  window->Press(Action::kStart);
  ASSERT_TRUE(window->RunUntil([&] { return Holds(window->StatusLine(), u8"限流等待"); }));
  EXPECT_TRUE(StartsWith(window->StatusLine(), u8"0/2 · 限流等待 "));
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"限流等待"));
  window->Press(Action::kStop);
  RunToEnd(*window);
  EXPECT_EQ(window->Summary(), Gbk(u8"已停止：没有写入任何记录。"));
  EXPECT_EQ(window->StatusLine(), Text("0/2"));
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"等待"));
  // The limited plate was asked once and nothing was written, so its row goes back to waiting and
  // the status line to the bare count.
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"R00001", 1}}));
}

TEST_P(BatchWindowContract, PausesAndGoesOn) {
  auto window = Open(u8"京H00001\n京A00002\n京A00003\n");
  window->Press(Action::kStart);
  // The first request is open when Pause is pressed; its answer, let through by the service
  // afterwards, still completes that row, and no second request is sent while paused.
  ASSERT_TRUE(window->RunUntil([&] { return service_.Server().RequestCount() == 1; }));
  window->Press(Action::kPause);
  EXPECT_EQ(window->ButtonText(Action::kPause), Gbk(u8"继续"));
  service_.Server().Let("H00001");
  ASSERT_TRUE(window->RunUntil([&] { return window->Cell(0, Column::kState) == Gbk(u8"已查"); }));
  EXPECT_TRUE(StartsWith(window->StatusLine(), u8"1/3 · 已暂停"));
  EXPECT_EQ(service_.Server().RequestCount(), 1);

  window->Press(Action::kPause);
  EXPECT_EQ(window->ButtonText(Action::kPause), Gbk(u8"暂停"));
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"H00001", 1}, {"A00002", 1}, {"A00003", 1}}));
}

TEST_P(BatchWindowContract, ClosedDuringARunAndOpenedAgainAsksEachPlateOnce) {
  auto window = Open(u8"京A00001\n京A00002\n京A00003\n");
  // A long pause after the first plate: the window is closed while the run waits.
  window->SetPacing(600, 30, 3);
  window->Press(Action::kStart);
  ASSERT_TRUE(window->RunUntil([&] { return window->Session().Rows().Tally().done == 1; }));
  window->Close();
  ASSERT_TRUE(window->RunUntil([&] { return window->CloseQuestionShown(); }));
  EXPECT_TRUE(window->IsOpen());  // asked first
  window->AnswerClose(true);
  ASSERT_TRUE(window->RunUntil([&] { return !window->IsOpen(); }));
  // Resetting the pointer destroys the closed window before a new one is opened on the same files.
  window.reset();

  window = OpenAgain();
  // Reopened, the title counts the one plate already recorded and Start asks only the two left, so
  // each plate is asked once overall and the file ends with a header and three records.
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (1/3)"));
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"已查"));
  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));
  EXPECT_EQ(RecordLines().size(), 4u);
}

TEST_P(BatchWindowContract, ClosingWhenNotRunningAsksNothing) {
  auto window = Open(u8"京A00001\n");
  window->Close();
  ASSERT_TRUE(window->RunUntil([&] { return !window->IsOpen(); }));
  // Nothing was running, so the window closes without asking.
  EXPECT_FALSE(window->CloseQuestionShown());
}

TEST_P(BatchWindowContract, RetryFailedAsksOnlyTheFailed) {
  auto window = Open(u8"京A00001\n京N00002\n京A00003\n");
  // With the third pacing value at 0 the failing plate is asked once in the first run, so its
  // second ask in the totals below comes from RetryFailed alone.
  window->SetPacing(0, 30, 0);
  EXPECT_FALSE(window->Enabled(Action::kRetryFailed));
  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(window->Cell(1, Column::kState), Gbk(u8"失败（页面无法识别）"));
  ASSERT_TRUE(window->Enabled(Action::kRetryFailed));
  // The failed filter narrows the table to the one failed plate; the all filter brings back all
  // three rows.
  window->ChooseFilter(Filter::kFailed);
  ASSERT_EQ(window->ShownRows(), 1);
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"京N00002"));
  window->ChooseFilter(Filter::kAll);
  EXPECT_EQ(window->ShownRows(), 3);

  window->Press(Action::kRetryFailed);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"N00002", 2}, {"A00003", 1}}));
}

TEST_P(BatchWindowContract, RecheckAllGivesASecondRoundWithTheChangesShown) {
  auto window = Open(u8"京U00001\n京D00003\n京A00005\n");
  window->Press(Action::kStart);
  RunToEnd(*window);
  // The test expects the second round to differ by plate: one rise, one fall and one unchanged,
  // and only the rise is named, with its difference.
  window->Press(Action::kRecheckAll);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"U00001", 2}, {"D00003", 2}, {"A00005", 2}}));
  EXPECT_EQ(window->Summary(), Gbk(u8"查询完毕：已查 3，失败 0；比上次多 1，少 1，不变 1，首次 0\n"
                                   u8"违章增加：京U00001 (+2)"));
  window->ChooseFilter(Filter::kChanged);
  EXPECT_EQ(window->ShownRows(), 2);

  // Opened again, the second round's rows show their change and previous check; 开始 asks none,
  // and says so.
  window.reset();
  window = OpenAgain();
  struct Shown {
    std::u8string_view change;
    std::u8string_view previous_count;
  };
  // The expected change and previous count of each row: the U plate went from 1 to 3, the D plate
  // from 3 to 2, the A plate stayed at 5; the previous cell begins with the old count and a
  // bracket.
  const Shown shown[] = {{u8"+2", u8"1 ("}, {u8"-1", u8"3 ("}, {u8"不变", u8"5 ("}};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(window->Cell(row, Column::kState), Gbk(u8"已查"));
    EXPECT_EQ(window->Cell(row, Column::kChange), Gbk(shown[row].change));
    EXPECT_TRUE(StartsWith(window->Cell(row, Column::kPrevious), shown[row].previous_count));
  }
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (3/3)"));
  window->Press(Action::kStart);
  ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
  // Every plate is already done in the latest round, so Start asks nothing and shows this notice
  // instead of beginning a run.
  EXPECT_EQ(window->NoticeShown(), batch::NothingLeftText());
  EXPECT_TRUE(Holds(window->NoticeShown(), u8"全部重查"));
  window->DismissNotice();
  EXPECT_EQ(Asked().at("U00001"), 2);
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (3/3)"));
  // A header and three records for each of two rounds: 1 + 3 + 3 = 7.
  EXPECT_EQ(RecordLines().size(), 7u);
}

TEST_P(BatchWindowContract, ADroppedListIsOpened) {
  auto window = Open(u8"京A00001\n");
  WriteWhole(folder_.Path() / "other.csv", std::string(Utf8(u8"车牌,车主\n沪A00002,张三\n")));
  window->Drop((folder_.Path() / "other.csv").string());
  ASSERT_TRUE(
      window->RunUntil([&] { return window->ShownRows() == 1 && !window->Session().Loading(); }));
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"沪A00002"));
  // The results path follows the dropped list's name: other.csv gives other.results.csv.
  EXPECT_EQ(window->Session().ResultsPath(), (folder_.Path() / "other.results.csv").string());
}

TEST_P(BatchWindowContract, APastedColumnIsSavedAsAListAndOpened) {
  auto window = Open(u8"京A00001\n");
  const std::string saved = (folder_.Path() / "pasted.txt").string();
  // The pasted block is tab-separated with a heading row; only the plate column is kept, saved one
  // plate per CRLF line to the path given with the paste, and then opened.
  window->Paste(std::string(Utf8(u8"车牌号\t车主\r\n沪A00002\t张三\r\n粤A00003\t李四\r\n")), saved);
  ASSERT_TRUE(window->RunUntil(
      [&] { return window->Session().ResultsPath().ends_with("pasted.results.csv"); }));
  EXPECT_EQ(ReadWhole(folder_.Path() / "pasted.txt"), Utf8(u8"沪A00002\r\n粤A00003\r\n"));
  ASSERT_EQ(window->ShownRows(), 2);
  WaitLoaded(*window);
  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00002", 1}, {"A00003", 1}}));
}

TEST_P(BatchWindowContract, PlatesTheCommandLineFailedShowAsFailedAndAreRetriedAlone) {
  WriteWhole(folder_.Path() / "fleet.txt", std::string(Utf8(u8"京A00001\n京N00002\n京A00003\n")));
  // The command line runs the list first with no retries, leaving the N plate failed; the test
  // expects it to end with exit code 6.
  EXPECT_EQ(RunCommandLine({"--retries", "0"}), 6);
  auto window = OpenAgain();
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"已查"));
  EXPECT_EQ(window->Cell(1, Column::kState), Gbk(u8"失败（页面无法识别）"))
      << GbkToUtf8(window->Cell(1, Column::kState));
  // The failed row keeps the time the command line asked it, read from its record.
  EXPECT_FALSE(window->Cell(1, Column::kAskedAt).Empty());
  // The title counts a failed plate among those handled: 3/3 with one of them failed.
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (3/3)"));
  ASSERT_TRUE(window->Enabled(Action::kRetryFailed));
  window->ChooseFilter(Filter::kFailed);
  ASSERT_EQ(window->ShownRows(), 1);
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"京N00002"));
  window->ChooseFilter(Filter::kAll);

  window->SetPacing(0, 30, 0);
  window->Press(Action::kRetryFailed);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"N00002", 2}, {"A00003", 1}}));
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"已查"));
}

TEST_P(BatchWindowContract, ARoundTheCommandLineWritesShowsWhileTheWindowIsOpen) {
  auto window = Open(u8"京U00001\n京A00002\n");
  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(window->Cell(0, Column::kCount), Text("1"));

  // The command line begins a new round while the window stays open, and the window follows the
  // file as it grows: the U plate's count goes from 1 to 3 without the list being opened again.
  EXPECT_EQ(RunCommandLine({"--new-round"}), 0);
  ASSERT_TRUE(window->RunUntil([&] { return window->Cell(0, Column::kCount) == Text("3"); }));
  EXPECT_EQ(window->Cell(0, Column::kChange), Text("+2"));
  EXPECT_EQ(window->Cell(1, Column::kChange), Gbk(u8"不变"));
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (2/2)"));
  // A run plans from the file: the command line's round is complete.
  window->Press(Action::kStart);
  ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
  window->DismissNotice();
  // Each plate is asked twice, once by the window's run and once by the command line's round.
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"U00001", 2}, {"A00002", 2}}));
}

TEST_P(BatchWindowContract, ARecheckRefusedWhileAnotherProgramHoldsTheFileChangesNothing) {
  auto window = Open(u8"京A00001\n京A00002\n");
  window->Press(Action::kStart);
  RunToEnd(*window);
  {
    // While another handle holds the results file the recheck cannot begin a round: the notice
    // names the file and carries no command-line option, the rows stay done and no summary
    // appears.
    const HeldFile held(folder_.Path() / "fleet.results.csv");
    ASSERT_TRUE(held.Held());
    window->Press(Action::kRecheckAll);
    RunToEnd(*window);
    ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
    const Text notice = window->NoticeShown();
    EXPECT_TRUE(Holds(notice, u8"fleet.results.csv")) << GbkToUtf8(notice);
    EXPECT_TRUE(Holds(notice, u8"请关闭正在使用")) << GbkToUtf8(notice);
    EXPECT_FALSE(Holds(notice, u8"--")) << GbkToUtf8(notice);
    window->DismissNotice();
    for (int row = 0; row < 2; ++row) EXPECT_EQ(window->Cell(row, Column::kState), Gbk(u8"已查"));
    EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (2/2)"));
    // No round was begun: no summary of one.
    EXPECT_TRUE(window->Summary().Empty());
  }
  // The header and two records: the refused recheck wrote nothing.
  EXPECT_EQ(RecordLines().size(), 3u);

  // Free again: a real recheck, and its summary.
  window->Press(Action::kRecheckAll);
  RunToEnd(*window);
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 2}, {"A00002", 2}}));
  // After the recheck with the file free: a header and two rounds of two records, 5 lines.
  EXPECT_EQ(RecordLines().size(), 5u);
  EXPECT_TRUE(
      StartsWith(window->Summary(), u8"查询完毕：已查 2，失败 0；比上次多 0，少 0，不变 2"));
}

#ifndef _WIN32
// A device that takes no more bytes stands for a full disk (Windows has none to hand): the
// header is the first write to fail.
TEST_P(BatchWindowContract, AWriteThatFailsIsShownWithTheSystemsReason) {
  WriteWhole(folder_.Path() / "fleet.txt", std::string(Utf8(u8"京A00001\n京A00002\n")));
  // The results path is a link to a device that takes no bytes, so opening succeeds and the header
  // write fails with the system's own message.
  std::filesystem::create_symlink("/dev/full", folder_.Path() / "fleet.results.csv");
  auto window = OpenAgain();
  window->Press(Action::kStart);
  RunToEnd(*window);
  ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
  const Text notice = window->NoticeShown();
  EXPECT_TRUE(Holds(notice, u8"No space left on device")) << GbkToUtf8(notice);
  EXPECT_TRUE(Holds(notice, u8"腾出磁盘空间")) << GbkToUtf8(notice);
  window->DismissNotice();
  // Because the header write fails first, no plate is asked and the first row stays waiting.
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"等待"));
}
#endif

TEST_P(BatchWindowContract, AnUnattendedRunShowsInTheTableAndTheStatusLine) {
  auto window = Open(u8"京A00001\n京A00002\n");
  // The unattended program runs on the same list and results file while the window stays open; the
  // window reports its run in the status line and its records in the table.
  EXPECT_EQ(RunProgramIn(folder_, VQ_BATCH_PROGRAM,
                         {"--unattended", "--service", service_.Host(), "fleet.txt"}),
            0);
  ASSERT_TRUE(window->RunUntil([&] { return Holds(window->StatusLine(), u8"上次自动查询："); }));
  EXPECT_TRUE(Holds(window->StatusLine(), u8"，2 辆，没有新违章"))
      << GbkToUtf8(window->StatusLine());
  ASSERT_TRUE(window->RunUntil([&] { return window->Cell(1, Column::kState) == Gbk(u8"已查"); }));
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (2/2)"));
  EXPECT_EQ(Asked(), (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}}));
}

namespace {

// This user's scheduler as the test has it. On Windows, the real Task Scheduler (under Wine it
// keeps a task by name, not its trigger); elsewhere, with no systemd user manager to be found, a
// stand-in crontab on PATH keeping its table in the test's folder (each test is a process).
class TestScheduler {
 public:
  // Puts the folder's bin alone on PATH so the crontab copied there is the one found, and points
  // the table file and the XDG runtime and config folders at the test's folder; setenv overwrites,
  // and each test runs as its own process.
  explicit TestScheduler(const Folder& folder) {
#ifndef _WIN32
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::copy_file(VQ_STAND_IN_CRONTAB, folder / "bin" / "crontab");
    setenv("PATH", (folder / "bin").c_str(), 1);
    setenv("CRONTAB_TABLE", (folder / "crontab-table").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
#else
    (void)folder;
#endif
  }
};

}  // namespace

TEST_P(BatchWindowContract, TheListsDailyRunIsScheduledAndRemovedFromTheWindow) {
  const TestScheduler scheduler(folder_);
  auto window = Open(u8"京A00001\n");
  const std::string list = std::filesystem::absolute(folder_.Path() / "fleet.txt").string();
  // Waits for the dialog to exist and be ready and, when `answered`, for a message to be shown;
  // the dialog is fetched again on each poll because it may not be there yet.
  const auto ready = [&](bool answered) {
    return window->RunUntil([&] {
      const auto dialog = window->ScheduleDialog();
      return dialog && dialog->ready && (!answered || !dialog->said.Empty());
    });
  };
  window->Press(Action::kSchedule);
  ASSERT_TRUE(ready(false));
  EXPECT_EQ(window->ScheduleDialog()->state, batch::NotScheduledText());

  // An address of no known robot registers nothing.
  window->ChooseSchedule(7, 15, 10);
  window->TypeRobot("https://example.com/hook", "");
  window->PressScheduleButton(ScheduleButton::kSave);
  ASSERT_TRUE(ready(true));
  EXPECT_TRUE(StartsWith(window->ScheduleDialog()->said, u8"群机器人地址不可用："))
      << GbkToUtf8(window->ScheduleDialog()->said);
  // The refused address leaves nothing registered for the list.
  EXPECT_TRUE(schedule::ScheduleOfList(list).schedules.empty());

  const std::string robot = "https://oapi.dingtalk.com/robot/send?access_token=T";
  window->TypeRobot(robot, "SEC-secret");
  window->PressScheduleButton(ScheduleButton::kSave);
  // Waits until the dialog has answered with something other than the refusal left from the first
  // attempt.
  ASSERT_TRUE(window->RunUntil([&] {
    const auto dialog = window->ScheduleDialog();
    return dialog && dialog->ready && !StartsWith(dialog->said, u8"群机器人地址不可用：");
  }));
  EXPECT_EQ(window->ScheduleDialog()->said, batch::ScheduleSavedText(Text("07:15"), 10))
      << GbkToUtf8(window->ScheduleDialog()->said);
  EXPECT_TRUE(StartsWith(window->ScheduleDialog()->state, u8"已定时：每天 07:15 自动查询"))
      << GbkToUtf8(window->ScheduleDialog()->state);
  EXPECT_EQ(window->ScheduleDialog()->robot_address, Text(robot));
  EXPECT_TRUE(window->ScheduleDialog()->secret_saved);
  const schedule::ScheduleListing listing = schedule::ScheduleOfList(list);
  ASSERT_EQ(listing.schedules.size(), 1u);
#ifndef _WIN32
  EXPECT_EQ(listing.schedules[0].time, (schedule::DailyTime{7, 15}));
#endif

  // Remove clears the robot address and the saved secret as well as the registered run.
  window->PressScheduleButton(ScheduleButton::kRemove);
  ASSERT_TRUE(window->RunUntil(
      [&] { return window->ScheduleDialog()->said == batch::ScheduleRemovedText(); }));
  EXPECT_EQ(window->ScheduleDialog()->state, batch::NotScheduledText());
  EXPECT_TRUE(window->ScheduleDialog()->robot_address.Empty());
  EXPECT_FALSE(window->ScheduleDialog()->secret_saved);
  EXPECT_TRUE(schedule::ScheduleOfList(list).schedules.empty());
  window->PressScheduleButton(ScheduleButton::kClose);
  EXPECT_TRUE(window->RunUntil([&] { return !window->ScheduleDialog(); }));
}

// A daily run whose program has gone is said in the status line as soon as the list opens, and
// the word goes once 修复 in the dialog has registered it again.
TEST_P(BatchWindowContract, ABrokenDailyRunIsSaidAsTheListOpensUntilMended) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine's Task Scheduler keeps no task's program, so none is ever found gone";
#endif
  const TestScheduler scheduler(folder_);
  const std::string list = std::filesystem::absolute(folder_.Path() / "fleet.txt").string();
  const std::string gone = (folder_.Path() / "gone" / "violation-query-batch").string();
  // A crontab entry for the list whose program lies in a folder never made, so the scheduled
  // program is missing when the window opens.
  WriteWhole(folder_ / "crontab-table",
             schedule::CrontabEntry(schedule::Schedule{list, {6, 30}, 30, {}, gone}));
  auto window = Open(u8"京A00001\n");
  const std::string broken = GbkToUtf8(batch::BrokenScheduleStatusText(batch::BrokenProgramText()));
  const auto says_broken = [&] {
    return GbkToUtf8(window->StatusLine()).find(broken) != std::string::npos;
  };
  ASSERT_TRUE(window->RunUntil(says_broken)) << GbkToUtf8(window->StatusLine());

  window->Press(Action::kSchedule);
  ASSERT_TRUE(window->RunUntil([&] {
    const auto dialog = window->ScheduleDialog();
    return dialog && dialog->ready;
  }));
  EXPECT_EQ(window->ScheduleDialog()->state, batch::BrokenProgramText());
  window->PressScheduleButton(ScheduleButton::kSave);
  // Saving from the dialog registers the run again, after which the status line drops the
  // broken-run text.
  ASSERT_TRUE(window->RunUntil([&] { return !window->ScheduleDialog()->said.Empty(); }));
  EXPECT_TRUE(window->RunUntil([&] { return !says_broken(); })) << GbkToUtf8(window->StatusLine());
  window->PressScheduleButton(ScheduleButton::kClose);
  EXPECT_TRUE(window->RunUntil([&] { return !window->ScheduleDialog(); }));
}

}  // namespace vq::test

namespace vq::test {
namespace {

// The headings as UTF-8, for messages that read.
std::vector<std::string> Utf8Headings(BatchWindowUnderTest& window) {
  std::vector<std::string> headings;
  for (const Text& heading : window.Headings()) headings.push_back(GbkToUtf8(heading));
  return headings;
}

}  // namespace

TEST_P(BatchWindowContract, ARostersColumnsShowBesideThePlateAndItsWorkbookIsExported) {
  auto window = Open(u8"京A00001\n");
  // A plain list has only the fixed columns, six headings.
  EXPECT_EQ(window->Headings().size(), 6u);
  WriteWhole(folder_.Path() / "roster.csv",
             std::string(Utf8(u8"车队名单\n部门,车牌号,司机\n运输,京A00001,张三\n"
                              u8"后勤,沪A00002,李四\n安保,京A00003,王五\n")));
  window->Drop((folder_.Path() / "roster.csv").string());
  ASSERT_TRUE(
      window->RunUntil([&] { return window->ShownRows() == 3 && !window->Session().Loading(); }));
  std::vector<std::string> shown;
  for (const std::u8string_view heading :
       {u8"车牌", u8"部门", u8"司机", u8"状态", u8"违章数", u8"变化", u8"查询时间", u8"上次"}) {
    shown.emplace_back(Utf8(heading));
  }
  // The roster's columns are shown right after the plate and before the fixed state columns,
  // though their cell indices start at kColumnCount, after all fixed columns.
  EXPECT_EQ(Utf8Headings(*window), shown);
  const int department = batch::kColumnCount;
  const int driver = batch::kColumnCount + 1;
  EXPECT_EQ(window->CellAt(1, static_cast<int>(Column::kPlate)), Gbk(u8"沪A00002"));
  EXPECT_EQ(window->CellAt(1, department), Gbk(u8"后勤"));
  EXPECT_EQ(window->CellAt(2, driver), Gbk(u8"王五"));
  EXPECT_TRUE(window->Enabled(Action::kExport));

  window->Press(Action::kStart);
  RunToEnd(*window);
  EXPECT_EQ(window->CellAt(0, static_cast<int>(Column::kCount)), Text("1"));
  EXPECT_EQ(window->CellAt(0, driver), Gbk(u8"张三"));

  // Sorted by 部门: 安保, 后勤, 运输.
  window->ClickHeading(static_cast<Column>(department));
  EXPECT_EQ(window->CellAt(0, static_cast<int>(Column::kPlate)), Gbk(u8"京A00003"));
  EXPECT_EQ(window->CellAt(2, department), Gbk(u8"运输"));

  const std::filesystem::path book = folder_.Path() / "roster.xlsx";
  window->Export(book.string());
  ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
  // One full run of three plates: three latest rows and three records.
  EXPECT_EQ(window->NoticeShown(), Gbk(u8"已导出到 roster.xlsx：最新 3 辆，全部记录 3 条。"))
      << GbkToUtf8(window->NoticeShown());
  window->DismissNotice();
  const std::string written = ReadWhole(book);
  EXPECT_EQ(written,
            ExpectedWorkbook(folder_.Path() / "roster.csv", folder_.Path() / "roster.results.csv"));

  // Over a workbook another program holds: nothing written, and why.
  {
#ifdef _WIN32
    const HeldFile held(book);
    ASSERT_TRUE(held.Held());
#else
    // A lock does not stop a file being replaced here: the writer's file beside it is made
    // impossible instead.
    std::filesystem::create_directory(folder_.Path() / "roster.xlsx.writing");
#endif
    window->Export(book.string());
    ASSERT_TRUE(window->RunUntil([&] { return !window->NoticeShown().Empty(); }));
    const Text notice = window->NoticeShown();
    EXPECT_TRUE(StartsWith(notice, u8"工作簿 roster.xlsx 无法写入：")) << GbkToUtf8(notice);
    window->DismissNotice();
  }
  // The refused export left the earlier workbook exactly as it was.
  EXPECT_EQ(ReadWhole(book), written);
}

}  // namespace vq::test
