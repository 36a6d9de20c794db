// The Qt batch window, driven as a user drives it: the shared contract against the real window on
// the offscreen platform, then what only the Qt window has.
#include "batch_window/qt/batch_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "tests/batch_window/contract/batch_window_contract.h"
#include "tests/support/child_process.h"
#include "tests/support/utf8.h"
#include "text/gbk_utf8.h"

namespace vq::test {
namespace {

using batch::Action;
using batch::BatchWindow;
using batch::Column;

// Turns a widget's shown QString into the GBK Text the shared contract compares against: the
// QString goes to UTF-8 bytes, then through Utf8ToGbk. Every text this adapter reports passes
// through here, so the contract's expectations hold in GBK whatever Qt stores.
Text GbkOf(const QString& shown) {
  return Utf8ToGbk(shown.toUtf8().toStdString());
}

// Passes the byte count along with the data, so the whole std::string is read as UTF-8 without
// relying on a terminating NUL. Used for the file paths and clipboard text handed to Qt.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Lets the shared BatchWindowContract drive the real Qt window. Each override either reads a
// widget or does what a user would do to it. Widgets are found by object name or type through
// Child, and message boxes through ShownBox.
class QtBatchWindow final : public BatchWindowUnderTest {
 public:
  explicit QtBatchWindow(batch::BatchWindowSetup setup)
      : window_(std::make_unique<BatchWindow>(std::move(setup))) {
    // Shown at once, because IsOpen, ShownBox and the Ctrl+V paste all depend on the window being
    // visible and active; a hidden window would report no box as shown.
    window_->show();
  }

  const batch::BatchSession& Session() override { return window_->Session(); }

  Text Title() override { return GbkOf(window_->windowTitle()); }
  Text StatusLine() override { return GbkOf(window_->StatusLabel()->text()); }
  Text Summary() override { return GbkOf(Child<QLabel>("summary")->text()); }
  int ProgressValue() override { return Child<QProgressBar>()->value(); }
  int ShownRows() override { return Table()->model()->rowCount(); }
  // The Column value is used as the model's column index, so the enum's order has to match the
  // table model's column order.
  Text Cell(int row, Column column) override {
    return GbkOf(Table()->model()->index(row, static_cast<int>(column)).data().toString());
  }
  bool Enabled(Action action) override { return window_->Button(action)->isEnabled(); }
  Text ButtonText(Action action) override { return GbkOf(window_->Button(action)->text()); }
  // Joins the box's main text and informative text with a newline; an empty Text when no
  // "problems" box is visible.
  Text ProblemsQuestionShown() override {
    QMessageBox* box = ShownBox("problems");
    if (box == nullptr) return Text();
    return GbkOf(box->text() + QLatin1Char('\n') + box->informativeText());
  }
  Text NoticeShown() override {
    QMessageBox* box = ShownBox("notice");
    return box == nullptr ? Text() : GbkOf(box->text());
  }
  bool CloseQuestionShown() override { return ShownBox("close") != nullptr; }
  bool IsOpen() override { return window_->isVisible(); }

  void Press(Action action) override { window_->Button(action)->click(); }
  // Sets the three pacing boxes by object name. Spin boxes clamp out-of-range values, so the
  // window sees the clamped number.
  void SetPacing(double pause_seconds, double rate_wait_seconds, int retries) override {
    Child<QDoubleSpinBox>("pause")->setValue(pause_seconds);
    Child<QDoubleSpinBox>("rate_wait")->setValue(rate_wait_seconds);
    Child<QSpinBox>("retries")->setValue(retries);
  }
  // Clicks the middle of the heading's section with the mouse instead of calling the model, so the
  // header's own click handling runs. Worked example: a section at viewport x 120 that is 80 wide
  // is clicked at x 160, at half the header's height.
  void ClickHeading(Column column) override {
    QHeaderView* header = Table()->horizontalHeader();
    const int section = static_cast<int>(column);
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
  }
  // The Filter value is used as the combo box index, so the combo's items must be in the enum's
  // order.
  void ChooseFilter(batch::Filter filter) override {
    Child<QComboBox>()->setCurrentIndex(static_cast<int>(filter));
  }
  // Matches buttons by their GBK text against the window's own skip and cancel labels, not by
  // button role. If no button has that text, the test records a failure and leaves the box open.
  void AnswerProblems(bool skip) override {
    QMessageBox* box = ShownBox("problems");
    ASSERT_NE(box, nullptr);
    const Text answer = skip ? batch::SkipProblemsText() : batch::CancelText();
    for (QAbstractButton* button : box->buttons()) {
      if (GbkOf(button->text()) == answer) {
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "no such answer";
  }
  void Drop(const std::string& path_utf8) override {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(FromUtf8(path_utf8))});
    // As a drag from a file manager comes: it enters the window, then is dropped.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent only once the enter event was accepted; if the window refused the drag, the
    // assert returns before any drop is sent.
    QApplication::sendEvent(window_.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
  }
  void Paste(const std::string& clipboard_utf8, const std::string& save_as_utf8) override {
    // Ctrl+V reaches the window only while it is active, hence the wait. The paste opens a
    // QFileDialog that asks where to save the list; the test names the file and accepts.
    QApplication::clipboard()->setText(FromUtf8(clipboard_utf8));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
    auto* dialog = window_->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(FromUtf8(save_as_utf8));
    static_cast<QDialog*>(dialog)->accept();  // the Save button
  }
  void Close() override { window_->close(); }
  void AnswerClose(bool yes) override {
    QMessageBox* box = ShownBox("close");
    ASSERT_NE(box, nullptr);
    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  }
  // Nothing while the schedule dialog is missing or hidden. The last field is true only when the
  // secret box is empty but shows placeholder text.
  std::optional<ScheduleDialogShown> ScheduleDialog() override {
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("schedule"));
    if (dialog == nullptr || !dialog->isVisible()) return std::nullopt;
    const auto* secret = dialog->findChild<QLineEdit*>("robot_secret");
    return ScheduleDialogShown{GbkOf(dialog->findChild<QLabel*>("schedule_state")->text()),
                               GbkOf(dialog->findChild<QLabel*>("schedule_said")->text()),
                               dialog->findChild<QPushButton*>("save_schedule")->isEnabled(),
                               GbkOf(dialog->findChild<QLineEdit*>("robot_address")->text()),
                               secret->text().isEmpty() && !secret->placeholderText().isEmpty()};
  }
  void TypeRobot(const std::string& address, const std::string& secret) override {
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("schedule"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("robot_address")->setText(QString::fromStdString(address));
    dialog->findChild<QLineEdit*>("robot_secret")->setText(QString::fromStdString(secret));
  }
  void ChooseSchedule(int hour, int minute, int recheck_days) override {
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("schedule"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QTimeEdit*>("schedule_time")->setTime(QTime(hour, minute));
    dialog->findChild<QSpinBox*>("recheck_days")->setValue(recheck_days);
  }
  void PressScheduleButton(ScheduleButton button) override {
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("schedule"));
    ASSERT_NE(dialog, nullptr);
    // Any value other than kSave or kRemove selects the close button.
    const char* name = button == ScheduleButton::kSave     ? "save_schedule"
                       : button == ScheduleButton::kRemove ? "remove_schedule"
                                                           : "close_schedule";
    dialog->findChild<QPushButton*>(name)->click();
  }
  void DismissNotice() override {
    QMessageBox* box = ShownBox("notice");
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
  }

  // Goes through the header by visual place and maps each place to its logical section, so the
  // headings come out in the order shown, even after columns are moved.
  std::vector<Text> Headings() override {
    QHeaderView* header = Table()->horizontalHeader();
    std::vector<Text> headings;
    for (int place = 0; place < header->count(); ++place) {
      const int logical = header->logicalIndex(place);
      headings.push_back(GbkOf(header->model()->headerData(logical, Qt::Horizontal).toString()));
    }
    return headings;
  }
  // Takes a raw logical column index, unlike Cell's Column, so tests can reach a column by its
  // model position.
  Text CellAt(int row, int logical_column) override {
    return GbkOf(Table()->model()->index(row, logical_column).data().toString());
  }
  void Export(const std::string& save_as_utf8) override {
    Press(Action::kExport);
    auto* dialog = window_->findChild<QFileDialog*>(QStringLiteral("export"));
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(FromUtf8(save_as_utf8));
    // Replacing a file, the dialog asks first (a box of its own, modal): yes.
    QTimer agree;
    QObject::connect(&agree, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
      }
    });
    agree.start(10);
    static_cast<QDialog*>(dialog)->accept();  // the Save button
  }

  // Runs the event loop in 5 ms steps until done holds. Returns false after 30 seconds, so a
  // stalled window fails the test instead of hanging it.
  bool RunUntil(const std::function<bool()>& done) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QTest::qWait(5);
    }
    return true;
  }

  // Gives the Qt-only tests the window itself.
  [[nodiscard]] BatchWindow& Window() { return *window_; }

 private:
  template <typename Widget>
  Widget* Child(const char* name = nullptr) {
    // Matches by type alone when no name is given. A missing widget is recorded as a non-fatal
    // failure and the caller gets nullptr.
    auto* widget = name == nullptr ? window_->findChild<Widget*>()
                                   : window_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << (name == nullptr ? "" : name);
    return widget;
  }
  QTableView* Table() { return Child<QTableView>(); }
  // The newest visible box of that name.
  QMessageBox* ShownBox(const char* name) {
    QMessageBox* shown = nullptr;
    // When several boxes of the name are visible, the last one in findChildren order wins.
    for (auto* box : window_->findChildren<QMessageBox*>(QString::fromLatin1(name))) {
      if (box->isVisible()) shown = box;
    }
    return shown;
  }

  std::unique_ptr<BatchWindow> window_;
};

std::unique_ptr<QtBatchWindow> MakeQtWindow(const std::vector<std::string>& arguments) {
  // Reads the arguments as the program does. A setup opens a window; an ArgumentsExit fails the
  // test with its text and yields nullptr.
  auto read = batch::ReadBatchArguments(arguments);
  if (auto* setup = std::get_if<batch::BatchWindowSetup>(&read)) {
    return std::make_unique<QtBatchWindow>(std::move(*setup));
  }
  ADD_FAILURE() << std::get<batch::ArgumentsExit>(read).text;
  return nullptr;
}

std::unique_ptr<BatchWindowUnderTest> OpenQtWindow(const std::vector<std::string>& arguments) {
  return MakeQtWindow(arguments);
}

// Runs every BatchWindowContract test against the Qt window.
INSTANTIATE_TEST_SUITE_P(Qt, BatchWindowContract, ::testing::Values(&OpenQtWindow));

TEST(QtBatchWindowTest, EveryControlHasANameAndTakesTheKeyboard) {
  Folder folder;
  WriteWhole(folder / "fleet.txt", std::string(Utf8(u8"京A00001\n")));
  auto opened = MakeQtWindow({"violation-query-batch", (folder / "fleet.txt").string()});
  ASSERT_NE(opened, nullptr);
  BatchWindow& window = opened->Window();
  int named = 0;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Skips widgets that cannot take focus or are hidden within this window; only buttons, spin
    // boxes, the combo box and the table are counted.
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&window)) continue;
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
        widget->inherits("QComboBox") || widget->inherits("QTableView")) {
      EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
      EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << widget->metaObject()->className();
      ++named;
    }
  }
  // The nine buttons, the filter, three pacing boxes and the table.
  EXPECT_EQ(named, 14);
}

// The program itself, unattended: the round is run with no display to show a window on.
TEST(QtBatchProgram, UnattendedNeedsNoDisplay) {
  CountingService service;
  Folder folder;
  WriteWhole(folder / "fleet.txt", std::string(Utf8(u8"京A00001\n")));
  ChildStart start;
  start.program = BuildPath(VQ_BATCH_PROGRAM).lexically_normal().string();
  start.arguments = {"--unattended", "--service", service.Host(), (folder / "fleet.txt").string()};
  // Empties every variable that names a display or Qt platform, so the child has no display to
  // open a window on. An exit code of 0 and exactly one query of A00001 show that the round ran
  // without one.
  start.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
  ChildProcess program(start);
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.WaitForExit(30000), 0);
  // The service counts plates without the province character: the list's 京A00001 shows up as
  // "A00001", asked once.
  EXPECT_EQ(service.Asked(), (std::map<std::string, int>{{"A00001", 1}}));
}

}  // namespace
}  // namespace vq::test
