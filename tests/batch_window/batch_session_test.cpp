// The session on a recording view, where the windows' own tests cannot easily look: a list of
// many bad lines, a pasted list that cannot be saved, the close rules, the table following what
// another program writes to the results file.
#include "batch_window/batch_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "list_engine/input/answered_records.h"
#include "tests/batch_window/counting_service.h"
#include "tests/batch_window/expected_workbook.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "text/gbk_utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

// Calls for the window's thread wait here until the test runs them.
class QueuedPost final : public WindowPost {
 public:
  // Runs what came, until `done` holds (thirty seconds at most); whether it held.
  bool RunUntil(const std::function<bool()>& done) {
    // The deadline is fixed once, and `done` is tested before anything runs, so a condition
    // already true returns at once with queued calls left unrun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::deque<std::function<void()>> calls;
      {
        std::lock_guard lock(mutex_);
        // The queue is swapped out under the lock and the calls run after it is released, so a
        // call that posts again through Deliver does not block on the same mutex; what it posts
        // runs on the next pass.
        calls.swap(calls_);
      }
      for (auto& call : calls) call();
      // The short sleep lets the session's other threads make progress between polls instead of
      // the loop spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 protected:
  // Only queues: nothing posted reaches the view until the test thread calls RunUntil, which is
  // what lets each test choose when posted work happens.
  void Deliver(std::function<void()> call) override {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

// What the session told the view, as it told it.
class RecordingView final : public BatchView {
 public:
  // Row notices are dropped; tests read rows straight from the session's Rows().
  void RowsReset() override {}
  void RowsChanged(std::size_t /*first*/, std::size_t /*last*/) override {}
  // Counting resets lets a test tell whether opening a list changed the table's columns: the
  // roster test expects one reset per change of column set, not one per list opened.
  void ColumnsReset() override { ++columns_reset_; }
  // Each Show keeps only its latest value, so assertions see what the view would display now.
  void ShowStatus(const StatusShown& status) override { status_ = status; }
  void ShowControls(const ControlStates& states) override { controls_ = states; }
  void ShowSummary(const Text& summary) override { summary_ = summary; }
  // Notices pile up, unlike the other fields, so tests can count them and check that none
  // appeared.
  void ShowNotice(const Text& text) override { notices_.push_back(text); }
  void AskToSkipProblems(const Text& question, const Text& lines) override {
    question_ = question;
    problem_lines_ = lines;
  }
  void AskWhereToSavePasted() override { ++save_asked_; }
  void AskWhereToExport(const std::string& suggested_utf8) override {
    export_suggested_ = suggested_utf8;
  }
  void AskToClose() override { ++close_asked_; }
  void ShowSchedule(const ScheduleShown& shown) override { schedule_ = shown; }
  void RunEnded() override {}
  // Only the pause is set; the other fields keep list::Pacing's defaults.
  [[nodiscard]] list::Pacing ChosenPacing() const override {
    list::Pacing pacing;
    pacing.pause = std::chrono::seconds(600);  // the run stays on after its first plate
    return pacing;
  }

  StatusShown status_;
  ControlStates controls_;
  Text summary_;
  std::vector<Text> notices_;
  Text question_;
  Text problem_lines_;
  int save_asked_ = 0;
  int close_asked_ = 0;
  int columns_reset_ = 0;
  std::string export_suggested_;
  ScheduleShown schedule_;
};

// Members are built in declaration order, so the service exists before the session takes its
// endpoint, and the session, declared last, is destroyed before the view and post it holds.
struct Fixture {
  test::Folder folder;
  test::CountingService service;
  RecordingView view;
  std::shared_ptr<QueuedPost> post = std::make_shared<QueuedPost>();
  BatchSession session{view, post, {Text(service.Server().Endpoint()), 10000}};

  // Writes the list as UTF-8 into the test folder and returns the full path, the form OpenList
  // takes.
  std::string Write(const std::string& name, std::u8string_view list) {
    test::WriteWhole(folder / name, std::string(Utf8(list)));
    return (folder / name).string();
  }
};

TEST(BatchSession, AListOfManyBadLinesShowsTheFirstHundred) {
  Fixture f;
  std::u8string list = u8"京A00001\n";
  for (int i = 0; i < 150; ++i) list += u8"not a plate\n";
  f.session.OpenList(f.Write("fleet.txt", list));
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.view.problem_lines_.Empty(); }));
  const std::string lines = GbkToUtf8(f.view.problem_lines_);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 101);
  EXPECT_TRUE(lines.starts_with(std::string(Utf8(u8"第 2 行：not a plate"))));
  EXPECT_TRUE(lines.ends_with(
      std::string(Utf8(u8"第 101 行：not a plate —— 开头不是省份简称\n……另有 50 行\n"))))
      << lines;
  // No rows yet: the list is held back while its problems are asked about.
  EXPECT_EQ(f.session.Rows().RowCount(), 0u);
  f.session.SkipProblems();
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().RowCount() == 1; }));
  f.session.SkipProblems();  // a second answer finds nothing waiting
  EXPECT_FALSE(f.session.Loading());
}

TEST(BatchSession, PlatesWrittenLooselyAreSaidOnceUnderTheTable) {
  Fixture f;
  f.session.OpenList(f.Write("fleet.txt", u8"京A12345\n京B 23456\n沪c-34567\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().RowCount() == 3; }));
  // Two of the three plates were written loosely, one with a space and one with a hyphen and lower
  // case; the summary counts them and names the first with its plain form.
  EXPECT_EQ(
      f.view.summary_,
      test::Gbk(u8"已按车牌读取 2 个写有空格、横线或小写字母的车牌（如第 2 行的 京B23456）。"));
  // A clean list clears the summary, so the remark belongs to the list that caused it.
  f.session.OpenList(f.Write("other.txt", u8"京A12345\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().RowCount() == 1; }));
  EXPECT_TRUE(f.view.summary_.Empty());
}

TEST(BatchSession, APastedListThatCannotBeSavedIsANotice) {
  Fixture f;
  f.session.Paste(std::string(Utf8(u8"沪A00002\r\n")));
  // A paste that holds a plate first asks where to save it; nothing is opened yet.
  EXPECT_EQ(f.view.save_asked_, 1);
  const std::string nowhere = (f.folder / "no such folder" / "pasted.txt").string();
  // Saving into a folder that does not exist gives a notice that begins with the path, and no
  // results file is chosen.
  f.session.SavePastedAs(nowhere);
  ASSERT_EQ(f.view.notices_.size(), 1u);
  EXPECT_TRUE(GbkToUtf8(f.view.notices_[0]).starts_with(nowhere + ": "));
  EXPECT_TRUE(f.session.ResultsPath().empty());

  // The pasted list waits for another choice.
  const std::string there = (f.folder / "pasted.txt").string();
  // The pasted text is still held, so a second path works: the text is written byte for byte, CRLF
  // included, and the results path takes the list's name, pasted.txt giving pasted.results.csv.
  f.session.SavePastedAs(there);
  EXPECT_EQ(test::ReadWhole(f.folder / "pasted.txt"), Utf8(u8"沪A00002\r\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  EXPECT_EQ(f.session.ResultsPath(), (f.folder / "pasted.results.csv").string());

  // Nothing that is a plate, nothing asked.
  f.session.Paste("\r\n \r\n");
  EXPECT_EQ(f.view.save_asked_, 1);
}

TEST(BatchSession, APastedListIsNotSavedOverRecords) {
  Fixture f;
  // A file that begins with the UTF-8 byte order mark and the records header counts as records,
  // and saving the paste over it must leave it untouched.
  const std::string records = "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n";
  test::WriteWhole(f.folder / "fleet.results.csv", records);
  f.session.Paste(std::string(Utf8(u8"沪A00002\r\n")));
  f.session.SavePastedAs((f.folder / "fleet.results.csv").string());
  ASSERT_EQ(f.view.notices_.size(), 1u);
  EXPECT_EQ(test::ReadWhole(f.folder / "fleet.results.csv"), records);
  EXPECT_TRUE(f.session.ResultsPath().empty());
}

// Two ticks: one look at the results file, and its news shown.
bool LookOnce(Fixture& f) {
  f.session.Tick();
  f.session.Tick();
  // RunUntil also runs whatever the look posted, which is how its news reaches the rows.
  return f.post->RunUntil([&] { return !f.session.Looking(); });
}

TEST(BatchSession, TheTableFollowsWhatAnotherProgramWrites) {
  Fixture f;
  f.session.OpenList(f.Write("fleet.txt", u8"京A00001\n京A00002\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  const auto row_state = [&](std::size_t row) { return f.session.Rows().Row(row).state; };
  const std::string round = "2026-12-13T10:00:00+08:00";

  // The file appears, then grows by a failure: each shows without opening the list again.
  test::WriteWhole(f.folder / "fleet.results.csv",
                   "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n" +
                       std::string(Utf8(u8"京,A00001,3,found,2026-12-13T10:00:01+08:00,")) + round +
                       ",,,,\r\n");
  ASSERT_TRUE(LookOnce(f));
  EXPECT_EQ(row_state(0), RowState::kDone);
  EXPECT_EQ(row_state(1), RowState::kWaiting);
  // Appending in binary mode keeps the CRLF and leaves the earlier bytes as they were, so the
  // session sees a file that only grew.
  std::ofstream(f.folder / "fleet.results.csv", std::ios::binary | std::ios::app)
      << Utf8(u8"京,A00002,,failed,2026-12-13T10:00:02+08:00,") << round << ",,,,timed-out\r\n";
  ASSERT_TRUE(LookOnce(f));
  EXPECT_EQ(row_state(1), RowState::kFailed);
  EXPECT_EQ(f.session.Rows().Row(1).reason, "timed-out");
  EXPECT_TRUE(f.view.controls_.Enabled(Action::kRetryFailed));

  // Rewritten from the start (a new file of another round): read whole.
  test::WriteWhole(f.folder / "fleet.results.csv",
                   "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n");
  ASSERT_TRUE(LookOnce(f));
  // With only the header left, both rows go back to waiting, and no notice is raised.
  EXPECT_EQ(row_state(0), RowState::kWaiting);
  EXPECT_EQ(row_state(1), RowState::kWaiting);
  EXPECT_TRUE(f.view.notices_.empty());
}

TEST(BatchSession, ClosingDuringARunAsksFirst) {
  Fixture f;
  f.session.OpenList(f.Write("fleet.txt", u8"京A00001\n京A00002\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  EXPECT_TRUE(f.view.controls_.Enabled(Action::kStart));
  f.session.Press(Action::kStart);
  ASSERT_TRUE(f.session.Running());
  EXPECT_EQ(f.view.status_.phase, StatusShown::Phase::kRunning);
  // The view's pacing holds the run ten minutes after the first plate, so it is still on when the
  // close is tried.
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().Tally().done == 1; }));

  // During a run MayClose refuses and asks the view once; CloseAgreed then lets it close and stops
  // the run.
  EXPECT_FALSE(f.session.MayClose());
  EXPECT_EQ(f.view.close_asked_, 1);
  f.session.CloseAgreed();
  EXPECT_TRUE(f.session.MayClose());
  // The run stopped during its pause: the second plate was never asked.
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"A00001", 1}}));
}

TEST(BatchSession, ARostersColumnsComeWithItsRowsAndGoWithAnotherList) {
  Fixture f;
  f.session.OpenList(f.Write("roster.csv",
                             u8"车队名单\n部门,车牌号,司机\n运输,京A00001,张三\n"
                             u8"后勤,京A00002\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().RowCount() == 2; }));
  EXPECT_EQ(f.view.columns_reset_, 1);
  const TableColumns& columns = f.session.Columns();
  // The roster's two columns besides the plate follow the fixed columns in file order; the title
  // line above the headings is not a column.
  ASSERT_EQ(columns.Count(), kColumnCount + 2);
  EXPECT_EQ(GbkToUtf8(columns.Title(kColumnCount)), Utf8(u8"部门"));
  EXPECT_EQ(GbkToUtf8(columns.Title(kColumnCount + 1)), Utf8(u8"司机"));
  EXPECT_EQ(GbkToUtf8(TableColumns::Cell(f.session.Rows().Row(0), kColumnCount + 1)),
            Utf8(u8"张三"));
  // The second data row has no driver, so its extra cell is empty rather than missing.
  EXPECT_TRUE(TableColumns::Cell(f.session.Rows().Row(1), kColumnCount + 1).Empty());

  // Sorted by 部门: 后勤 before 运输.
  f.session.SortBy(kColumnCount, true);
  EXPECT_EQ(f.session.Rows().Shown(0).line, 4);

  // The same roster again brings no new columns; a plain list takes them away.
  f.session.OpenList((f.folder / "roster.csv").string());
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  // columns_reset_ counts only changes of column set: the same roster keeps it at 1, the plain
  // list raises it to 2.
  EXPECT_EQ(f.view.columns_reset_, 1);
  f.session.OpenList(f.Write("fleet.txt", u8"京A00001\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().RowCount() == 1; }));
  EXPECT_EQ(f.view.columns_reset_, 2);
  EXPECT_EQ(f.session.Columns().Count(), kColumnCount);
  // A sort by a column the table no longer has is the list's order.
  f.session.SortBy(kColumnCount, true);
  EXPECT_EQ(f.session.Rows().Shown(0).line, 1);
}

TEST(BatchSession, TheWorkbookIsExportedDuringARunAndAFailureSaysWhy) {
  Fixture f;
  f.session.Press(Action::kExport);  // no list: nothing to ask
  EXPECT_TRUE(f.view.export_suggested_.empty());
  EXPECT_FALSE(f.view.controls_.Enabled(Action::kExport));
  f.session.OpenList(f.Write("fleet.txt", u8"京A00001\n京A00002\n"));
  // Export stays off while the list is read, and is on during a run once the list has loaded.
  EXPECT_FALSE(f.view.controls_.Enabled(Action::kExport));  // still reading
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  f.session.Press(Action::kStart);
  ASSERT_TRUE(f.post->RunUntil([&] { return f.session.Rows().Tally().done == 1; }));
  ASSERT_TRUE(f.session.Running());
  EXPECT_TRUE(f.view.controls_.Enabled(Action::kExport));

  f.session.Press(Action::kExport);
  // The suggested workbook takes the list's path with .xlsx in place of .txt.
  EXPECT_EQ(f.view.export_suggested_, (f.folder / "fleet.xlsx").string());
  f.session.ExportTo(f.view.export_suggested_);
  ASSERT_TRUE(f.post->RunUntil([&] { return f.view.notices_.size() == 1; }));
  // Two latest rows, one per plate in the list, but one record, the only one written before the
  // pause.
  EXPECT_EQ(GbkToUtf8(f.view.notices_[0]),
            Utf8(u8"已导出到 fleet.xlsx：最新 2 辆，全部记录 1 条。"));
  EXPECT_EQ(test::ReadWhole(f.folder / "fleet.xlsx"),
            test::ExpectedWorkbook(f.folder / "fleet.txt", f.folder / "fleet.results.csv"));

  const std::string nowhere = (f.folder / "no such folder" / "fleet.xlsx").string();
  f.session.ExportTo(nowhere);
  ASSERT_TRUE(f.post->RunUntil([&] { return f.view.notices_.size() == 2; }));
  EXPECT_TRUE(GbkToUtf8(f.view.notices_[1]).starts_with(Utf8(u8"工作簿 fleet.xlsx 无法写入：")))
      << GbkToUtf8(f.view.notices_[1]);
  // Ends the run, still in its pause, before the fixture is torn down.
  f.session.CloseAgreed();
}

TEST(BatchSession, AResultsFileThatIsNotRecordsIsNotExported) {
  Fixture f;
  f.session.OpenList(f.Write("fleet.txt", u8"京A00001\n"));
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.session.Loading(); }));
  // The results file exists but does not begin with the records header, so the export stops with a
  // notice and writes no workbook.
  test::WriteWhole(f.folder / "fleet.results.csv", "not,our,records\r\n1,2,3\r\n");
  f.session.ExportTo((f.folder / "fleet.xlsx").string());
  ASSERT_TRUE(f.post->RunUntil([&] { return !f.view.notices_.empty(); }));
  EXPECT_TRUE(GbkToUtf8(f.view.notices_[0]).starts_with(Utf8(u8"结果文件无法读取：")))
      << GbkToUtf8(f.view.notices_[0]);
  EXPECT_FALSE(std::filesystem::exists(f.folder / "fleet.xlsx"));
}

}  // namespace
}  // namespace vq::batch
