// The Qt batch window, driven as a user drives it, against the loopback service: a list opened
// from the command line run to its end, bad lines shown before anything is sent, the rate limit
// waited out, pause and go on, closed during a run and opened again, the failed asked again.
#include "batch_window/qt/batch_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "batch_window/batch_arguments.h"
#include "batch_window/list_file.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

// Runs the window's events until `done` holds, thirty seconds at most; whether it held.
bool RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QTest::qWait(5);
  }
  return true;
}

QString Q(std::u8string_view text) {
  return QString::fromUtf8(Utf8(text).data(), static_cast<qsizetype>(text.size()));
}

class BatchWindowTest : public ::testing::Test {
 protected:
  // A window as the program makes it from its command line, the list given there.
  std::unique_ptr<BatchWindow> Open(std::u8string_view list) {
    test::WriteWhole(folder_ / "fleet.txt", std::string(Utf8(list)));
    return OpenAgain();
  }
  std::unique_ptr<BatchWindow> OpenAgain() {
    const auto read = ReadBatchArguments(
        {"violation-query-batch", "--service", service_.Host(), (folder_ / "fleet.txt").string()});
    auto window = std::make_unique<BatchWindow>(std::get<BatchWindowSetup>(read));
    window->show();
    // No waiting between queries unless a test asks for it.
    Box<QDoubleSpinBox>(*window, "pause")->setValue(0);
    WaitLoaded(*window);
    return window;
  }

  template <typename Widget>
  static Widget* Box(const BatchWindow& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // The list's earlier results are read off the window's thread; its rows show them after.
  static void WaitLoaded(BatchWindow& window) {
    EXPECT_TRUE(RunUntil([&] { return !window.Loading(); }));
  }

  static void RunToEnd(BatchWindow& window) {
    ASSERT_TRUE(RunUntil([&] { return !window.Running(); }));
  }

  std::vector<std::string> RecordLines() const {
    const std::string whole = test::ReadWhole(folder_ / "fleet.results.csv");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; (end = whole.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(whole.substr(start, end - start));
    }
    return lines;
  }

  test::Folder folder_;
  test::CountingService service_;
};

TEST_F(BatchWindowTest, AListFromTheCommandLineRunsToTheEnd) {
  auto window = Open(u8"京A00001\n沪A00002\n京A00003\n");
  EXPECT_EQ(window->windowTitle(), Q(u8"违章批量查询 (0/3)"));
  EXPECT_EQ(window->ResultsPath(), (folder_ / "fleet.results.csv").string());
  EXPECT_TRUE(service_.Asked().empty());  // nothing is sent before 开始
  // Shown in the list's order until a column is chosen.
  EXPECT_EQ(GbkToUtf8(window->Rows().Shown(1).plate), Utf8(u8"沪A00002"));

  window->Button(Action::kStart)->click();
  EXPECT_TRUE(window->Running());
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(),
            (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));
  EXPECT_EQ(window->windowTitle(), Q(u8"违章批量查询 (3/3)"));
  EXPECT_EQ(window->StatusLabel()->text(), QStringLiteral("3/3"));
  EXPECT_EQ(Box<QLabel>(*window, "summary")->text(),
            Q(u8"查询完毕：已查 3，失败 0；比上次多 0，少 0，不变 0，首次 3"));
  const std::vector<std::string> lines = RecordLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[2].starts_with(std::string(Utf8(u8"沪,A00002,2,found,"))));
  EXPECT_EQ(GbkToUtf8(CellText(window->Rows().Row(2), Column::kState)), Utf8(u8"已查"));

  // A click on a column's heading sorts by it; the view shows the model's order.
  auto* table = window->findChild<QTableView*>();
  ASSERT_NE(table, nullptr);
  table->sortByColumn(static_cast<int>(Column::kCount), Qt::DescendingOrder);
  EXPECT_EQ(table->model()->index(0, 0).data().toString(), Q(u8"京A00003"));
  EXPECT_EQ(table->model()->index(0, static_cast<int>(Column::kCount)).data().toString(),
            QStringLiteral("3"));
}

TEST_F(BatchWindowTest, BadLinesAreShownAndNothingIsSentUntilAgreed) {
  for (const bool agree : {false, true}) {
    auto window = Open(u8"京A00001\nXYZ\n京\n京A00004\n");
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("problems"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return box->isVisible(); }));
    EXPECT_TRUE(box->informativeText().contains(Q(u8"第 2 行：XYZ")));
    EXPECT_TRUE(box->informativeText().contains(Q(u8"第 3 行：京 —— 省份简称后没有号码")));
    EXPECT_EQ(window->Rows().RowCount(), 0u);
    EXPECT_FALSE(window->Button(Action::kStart)->isEnabled());

    const QString answer = agree ? Q(u8"跳过这些行") : Q(u8"取消");
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == answer) button->click();
    }
    EXPECT_EQ(window->Rows().RowCount(), agree ? 2u : 0u);
    WaitLoaded(*window);
    window->Button(Action::kStart)->click();
    RunToEnd(*window);
  }
  EXPECT_EQ(service_.Asked(), (std::map<std::string, int>{{"A00001", 1}, {"A00004", 1}}));
}

TEST_F(BatchWindowTest, TheRateLimitIsWaitedOut) {
  auto window = Open(u8"京R00001\n京A00002\n");
  Box<QDoubleSpinBox>(*window, "rate_wait")->setValue(0.1);
  window->Button(Action::kStart)->click();
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(), (std::map<std::string, int>{{"R00001", 2}, {"A00002", 1}}));
  EXPECT_EQ(window->Rows().Tally().found, 2);
}

TEST_F(BatchWindowTest, TheStatusLineCountsDownTheRateLimitUntilStopped) {
  auto window = Open(u8"京R00001\n京A00002\n");
  Box<QDoubleSpinBox>(*window, "rate_wait")->setValue(600);
  window->Button(Action::kStart)->click();
  ASSERT_TRUE(RunUntil([&] { return window->StatusLabel()->text().contains(Q(u8"限流等待")); }));
  EXPECT_TRUE(window->StatusLabel()->text().startsWith(Q(u8"0/2 · 限流等待 ")));
  EXPECT_EQ(GbkToUtf8(CellText(window->Rows().Row(0), Column::kState)), Utf8(u8"限流等待"));
  window->Button(Action::kStop)->click();
  RunToEnd(*window);
  EXPECT_EQ(window->StatusLabel()->text(), QStringLiteral("0/2"));
  EXPECT_EQ(window->Rows().Row(0).state, RowState::kWaiting);
  EXPECT_EQ(service_.Asked(), (std::map<std::string, int>{{"R00001", 1}}));
}

TEST_F(BatchWindowTest, PausesAndGoesOn) {
  auto window = Open(u8"京H00001\n京A00002\n京A00003\n");
  window->Button(Action::kStart)->click();
  ASSERT_TRUE(RunUntil([&] { return service_.Server().RequestCount() == 1; }));
  window->Button(Action::kPause)->click();
  EXPECT_EQ(window->Button(Action::kPause)->text(), Q(u8"继续"));
  service_.Server().Let("H00001");
  ASSERT_TRUE(RunUntil([&] { return window->Rows().Row(0).state == RowState::kDone; }));
  EXPECT_EQ(window->StatusLabel()->text().left(9), Q(u8"1/3 · 已暂停"));

  window->Button(Action::kPause)->click();
  EXPECT_EQ(window->Button(Action::kPause)->text(), Q(u8"暂停"));
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(),
            (std::map<std::string, int>{{"H00001", 1}, {"A00002", 1}, {"A00003", 1}}));
}

TEST_F(BatchWindowTest, ClosedDuringARunAndOpenedAgainAsksEachPlateOnce) {
  auto window = Open(u8"京A00001\n京A00002\n京A00003\n");
  // A long pause after the first plate: the window is closed while the run waits.
  Box<QDoubleSpinBox>(*window, "pause")->setValue(600);
  window->Button(Action::kStart)->click();
  ASSERT_TRUE(RunUntil([&] { return window->Rows().Tally().done == 1; }));
  window->close();
  auto* question = window->findChild<QMessageBox*>(QStringLiteral("close"));
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(RunUntil([&] { return question->isVisible(); }));
  EXPECT_TRUE(window->isVisible());  // asked first
  question->button(QMessageBox::Yes)->click();
  EXPECT_FALSE(window->isVisible());
  window.reset();

  window = OpenAgain();
  EXPECT_EQ(window->Rows().Tally().done, 1);
  EXPECT_EQ(window->windowTitle(), Q(u8"违章批量查询 (1/3)"));
  window->Button(Action::kStart)->click();
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(),
            (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));
  EXPECT_EQ(RecordLines().size(), 4u);
}

TEST_F(BatchWindowTest, RetryFailedAsksOnlyTheFailed) {
  auto window = Open(u8"京A00001\n京N00002\n京A00003\n");
  Box<QSpinBox>(*window, "retries")->setValue(0);
  EXPECT_FALSE(window->Button(Action::kRetryFailed)->isEnabled());
  window->Button(Action::kStart)->click();
  RunToEnd(*window);
  EXPECT_EQ(window->Rows().Tally().failed, 1);
  window->Button(Action::kRetryFailed)->click();
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(),
            (std::map<std::string, int>{{"A00001", 1}, {"N00002", 2}, {"A00003", 1}}));
}

TEST_F(BatchWindowTest, RecheckAllGivesASecondRoundWithTheChangesShown) {
  auto window = Open(u8"京U00001\n京D00003\n京A00005\n");
  window->Button(Action::kStart)->click();
  RunToEnd(*window);
  window->Button(Action::kRecheckAll)->click();
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(),
            (std::map<std::string, int>{{"U00001", 2}, {"D00003", 2}, {"A00005", 2}}));
  EXPECT_EQ(Box<QLabel>(*window, "summary")->text(),
            Q(u8"查询完毕：已查 3，失败 0；比上次多 1，少 1，不变 1，首次 0\n"
              u8"违章增加：京U00001 (+2)"));

  // Opened again, the second round's rows show their change and previous check; 开始 asks none.
  window.reset();
  window = OpenAgain();
  const auto cell = [&](int row, Column column) {
    return window->findChild<QTableView*>()
        ->model()
        ->index(row, static_cast<int>(column))
        .data()
        .toString();
  };
  const std::vector<std::pair<QString, QString>> shown = {
      {QStringLiteral("+2"), QStringLiteral("1")},
      {QStringLiteral("-1"), QStringLiteral("3")},
      {Q(u8"不变"), QStringLiteral("5")},
  };
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(cell(row, Column::kState), Q(u8"已查")) << row;
    EXPECT_EQ(cell(row, Column::kChange), shown[static_cast<std::size_t>(row)].first) << row;
    EXPECT_TRUE(
        cell(row, Column::kPrevious).startsWith(shown[static_cast<std::size_t>(row)].second))
        << row;
  }
  EXPECT_EQ(window->windowTitle(), Q(u8"违章批量查询 (3/3)"));
}

TEST_F(BatchWindowTest, ADroppedListIsOpened) {
  auto window = Open(u8"京A00001\n");
  test::WriteWhole(folder_ / "other.csv", std::string(Utf8(u8"车牌,车主\n沪A00002,张三\n")));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder_ / "other.csv").string()))});
  // As a drag from a file manager comes: it enters the window, then is dropped.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  ASSERT_EQ(window->Rows().RowCount(), 1u);
  EXPECT_EQ(GbkToUtf8(window->Rows().Row(0).plate), Utf8(u8"沪A00002"));
  EXPECT_EQ(window->ResultsPath(), (folder_ / "other.results.csv").string());
}

TEST_F(BatchWindowTest, APastedColumnIsSavedAsAListAndOpened) {
  auto window = Open(u8"京A00001\n");
  QApplication::clipboard()->setText(Q(u8"车牌号\t车主\r\n沪A00002\t张三\r\n粤A00003\t李四\r\n"));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
  auto* dialog = window->findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  const QString saved = QString::fromStdString((folder_ / "pasted.txt").string());
  dialog->selectFile(saved);
  static_cast<QDialog*>(dialog)->accept();  // the Save button
  EXPECT_EQ(test::ReadWhole(folder_ / "pasted.txt"), Utf8(u8"沪A00002\r\n粤A00003\r\n"));
  ASSERT_EQ(window->Rows().RowCount(), 2u);
  EXPECT_EQ(window->ResultsPath(), (folder_ / "pasted.results.csv").string());
  WaitLoaded(*window);
  window->Button(Action::kStart)->click();
  RunToEnd(*window);
  EXPECT_EQ(service_.Asked(), (std::map<std::string, int>{{"A00002", 1}, {"A00003", 1}}));
}

TEST_F(BatchWindowTest, EveryControlHasANameAndTakesTheKeyboard) {
  auto window = Open(u8"京A00001\n");
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window.get())) continue;
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
        widget->inherits("QComboBox") || widget->inherits("QTableView")) {
      EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
      EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << widget->metaObject()->className();
    }
  }
}

}  // namespace
}  // namespace vq::batch
