/*
 * Builds the Qt window's controls and hands every user action to the session, which calls back
 * through the BatchView methods here. Through them it resets or repaints rows, reorders columns,
 * and shows status, controls, summary, notices and questions. Dialogs and message boxes open
 * without blocking and delete themselves on close, and their answers reach the session through
 * connected lambdas. A one-second timer drives the session's Tick. The table reads through
 * BatchTableModel, which holds a reference to the same session.
 */
#include "batch_window/qt/batch_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "batch_window/pacing_choices.h"
#include "ui/qt/qt_text.h"

namespace vq::batch {
namespace {

// Converts the session's Text into what Qt widgets show; every shown string goes through here.
QString Shown(const Text& gbk) {
  return ToQString(gbk);
}

// File names and clipboard text go to the session as UTF-8 bytes.
std::string Utf8Of(const QString& text) {
  return text.toUtf8().toStdString();
}

// Pacing seconds run from 0 to kLongestWaitSeconds in tenths; the box has no parent until a layout
// takes it.
QDoubleSpinBox* SecondsBox(double value) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0, kLongestWaitSeconds);
  box->setDecimals(1);
  box->setValue(value);
  return box;
}

// A label that names `field` for the keyboard and for assistive technology.
QLabel* LabelFor(const Text& text, QWidget* field) {
  auto* label = new QLabel(Shown(text));
  label->setBuddy(field);
  field->setAccessibleName(Shown(text));
  return label;
}

}  // namespace

// The session gets this window as its view and a poster onto the window's event queue;
// setup.service is moved into it, while setup.list_path is still read below.
BatchWindow::BatchWindow(BatchWindowSetup setup)
    : session_(*this, std::make_shared<QtWindowPost>(this), std::move(setup.service)),
      table_model_(new BatchTableModel(this, session_)) {
  BuildControls();
  setAcceptDrops(true);
  // By the time ShowAll and OpenList run, BuildControls has made every widget the session's calls
  // to the view can reach.
  session_.ShowAll();
  if (!setup.list_path.empty()) session_.OpenList(setup.list_path);
}

BatchWindow::~BatchWindow() {
  // The controls outlive the session (they go with QWidget's destructor): the table, which still
  // lays out its headings as it is hidden, must not read the session's columns then.
  table_->setModel(nullptr);
}

void BatchWindow::BuildControls() {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);

  auto* actions = new QHBoxLayout;
  // One button per Action, stored at the action's number so that Button(action) finds it; the
  // handlers are connected at the end of this method.
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    auto* button = new QPushButton(Shown(ActionText(action)));
    button->setAccessibleName(button->text());
    buttons_[static_cast<std::size_t>(i)] = button;
    actions->addWidget(button);
  }
  filter_ = new QComboBox;
  // Items are added in Filter order, so the combo's current index casts straight back to a Filter
  // below.
  for (int i = 0; i < kFilterCount; ++i)
    filter_->addItem(Shown(FilterText(static_cast<Filter>(i))));
  actions->addStretch();
  actions->addWidget(LabelFor(FilterLabel(), filter_));
  actions->addWidget(filter_);
  layout->addLayout(actions);

  auto* pacing = new QHBoxLayout;
  pause_ = SecondsBox(kDefaultPauseSeconds);
  pause_->setObjectName(QStringLiteral("pause"));
  rate_wait_ = SecondsBox(kDefaultRateWaitSeconds);
  rate_wait_->setObjectName(QStringLiteral("rate_wait"));
  retries_ = new QSpinBox;
  retries_->setObjectName(QStringLiteral("retries"));
  retries_->setRange(0, kMostRetries);
  retries_->setValue(kDefaultRetries);
  pacing->addWidget(LabelFor(PauseLabel(), pause_));
  pacing->addWidget(pause_);
  pacing->addWidget(LabelFor(RateWaitLabel(), rate_wait_));
  pacing->addWidget(rate_wait_);
  pacing->addWidget(LabelFor(RetriesLabel(), retries_));
  pacing->addWidget(retries_);
  pacing->addStretch();
  layout->addLayout(pacing);

  table_ = new QTableView;
  table_->setModel(table_model_);
  // The list's order until a column is chosen; a third click on a heading goes back to it.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->horizontalHeader()->setSortIndicatorClearable(true);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setAccessibleName(Shown(TableName()));
  // Rows of one height: the view never measures rows it does not draw.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height is the font's line height plus 8 pixels of room.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->horizontalHeader()->setStretchLastSection(true);
  // A check's time stays on one line: its column is as wide as one.
  table_->setWordWrap(false);
  // Worked width: a sample timestamp measured in the table's font, plus two average characters of
  // margin.
  table_->horizontalHeader()->resizeSection(
      static_cast<int>(Column::kAskedAt),
      table_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00T00:00:00+00:00")) +
          2 * table_->fontMetrics().averageCharWidth());
  layout->addWidget(table_, 1);

  progress_ = new QProgressBar;
  progress_->setAccessibleName(Shown(ProgressName()));
  layout->addWidget(progress_);
  status_ = new QLabel;
  status_->setAccessibleName(Shown(StatusLineName()));
  layout->addWidget(status_);
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  summary_->setFocusPolicy(Qt::TabFocus);
  layout->addWidget(summary_);
  setCentralWidget(central);
  resize(900, 600);

  ticker_ = new QTimer(this);
  // Every 1000 ms the session gets a Tick, for as long as the window lives.
  ticker_->setInterval(1000);
  connect(ticker_, &QTimer::timeout, this, [this] { session_.Tick(); });
  ticker_->start();

  connect(Button(Action::kOpen), &QPushButton::clicked, this, [this] {
    // The dialog is window-modal through open(), not exec(), and deletes itself on close; only a
    // chosen file reaches OpenList.
    auto* dialog = new QFileDialog(this, Shown(OpenListTitle()), QString(), Shown(ListFileTypes()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { session_.OpenList(Utf8Of(file)); });
    dialog->open();
  });
  // These seven actions go straight to the session's Press; kOpen and kOpenResults have their own
  // handlers here.
  for (const Action action : {Action::kStart, Action::kPause, Action::kStop, Action::kRetryFailed,
                              Action::kRecheckAll, Action::kSchedule, Action::kExport}) {
    connect(Button(action), &QPushButton::clicked, this,
            [this, action] { session_.Press(action); });
  }
  connect(Button(Action::kOpenResults), &QPushButton::clicked, this, [this] {
    // Opens the session's results path with the desktop's default handler for that local file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(session_.ResultsPath())));
  });
  connect(filter_, &QComboBox::currentIndexChanged, this,
          [this](int index) { session_.SetFilter(static_cast<Filter>(index)); });
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  // The platform's paste key sequence hands the clipboard's plain text to the session while this
  // window is active.
  connect(paste, &QShortcut::activated, this,
          [this] { session_.Paste(Utf8Of(QApplication::clipboard()->text())); });
}

void BatchWindow::ShowNotice(const Text& text) {
  // A window-modal warning box that deletes itself; closing it tells the session nothing.
  auto* box = new QMessageBox(QMessageBox::Warning, Shown(NoticeTitle()), Shown(text),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("notice"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void BatchWindow::AskToSkipProblems(const Text& question, const Text& lines) {
  auto* box = new QMessageBox(QMessageBox::Warning, Shown(ProblemsTitle()), Shown(question),
                              QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("problems"));
  box->setInformativeText(Shown(lines));
  // Only the skip button reaches the session. Cancel, which is also the default, or closing the
  // box simply drops the question.
  QPushButton* skip = box->addButton(Shown(SkipProblemsText()), QMessageBox::AcceptRole);
  skip->setAccessibleName(skip->text());
  QPushButton* cancel = box->addButton(Shown(CancelText()), QMessageBox::RejectRole);
  cancel->setAccessibleName(cancel->text());
  box->setDefaultButton(cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(skip, &QPushButton::clicked, this, [this] { session_.SkipProblems(); });
  box->open();
}

void BatchWindow::ShowSchedule(const ScheduleShown& shown) {
  // The dialog is made on the first request and kept, so later requests refill and reopen the same
  // one.
  if (schedule_ == nullptr) schedule_ = new ScheduleDialog(this, session_);
  schedule_->Show(shown);
  schedule_->open();
}

void BatchWindow::AskWhereToSavePasted() {
  auto* dialog = new QFileDialog(this, Shown(SavePastedTitle()), QString(), Shown(ListFileTypes()));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets .txt added.
  dialog->setDefaultSuffix(QStringLiteral("txt"));
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { session_.SavePastedAs(Utf8Of(file)); });
  dialog->open();
}

void BatchWindow::AskWhereToExport(const std::string& suggested_utf8) {
  auto* dialog = new QFileDialog(this, Shown(ExportTitle()), QString(), Shown(WorkbookFileTypes()));
  dialog->setObjectName(QStringLiteral("export"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("xlsx"));
  // The session's suggested name, given in UTF-8, is preselected; a name without an extension gets
  // .xlsx.
  dialog->selectFile(
      QString::fromUtf8(suggested_utf8.data(), static_cast<qsizetype>(suggested_utf8.size())));
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { session_.ExportTo(Utf8Of(file)); });
  dialog->open();
}

void BatchWindow::AskToClose() {
  auto* box = new QMessageBox(QMessageBox::Question, Shown(NoticeTitle()), Shown(CloseQuestion()),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("close"));
  // No is the default, so pressing Enter keeps the window open.
  box->setDefaultButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box->button(QMessageBox::Yes), &QPushButton::clicked, this, [this] {
    // The session is told first. close() then runs closeEvent again, so the window closes only if
    // MayClose agrees now.
    session_.CloseAgreed();
    close();
  });
  box->open();
}

void BatchWindow::RowsReset() {
  table_model_->RowsReset();
}

void BatchWindow::RowsChanged(std::size_t first_place, std::size_t last_place) {
  table_model_->RowsChanged(first_place, last_place);
}

void BatchWindow::ColumnsReset() {
  // The header follows the model's columns; a logical column keeps its index, only where it
  // shows changes.
  table_model_->RowsReset();
  const TableColumns& columns = session_.Columns();
  QHeaderView* header = table_->horizontalHeader();
  // A sort indicator on a column that no longer exists is cleared, back to no sort column.
  if (!columns.Has(header->sortIndicatorSection())) {
    header->setSortIndicator(-1, Qt::AscendingOrder);
  }
  const std::vector<int> order = columns.DisplayOrder();
  // Moves each logical column in DisplayOrder to its place. For example, order {2,0,1} on a header
  // showing 0,1,2 moves section 2 to the front, after which 0 and 1 already sit at places 1 and 2.
  for (int place = 0; place < static_cast<int>(order.size()); ++place) {
    const int shown_at = header->visualIndex(order[static_cast<std::size_t>(place)]);
    if (shown_at != place) header->moveSection(shown_at, place);
  }
  // Columns numbered from kColumnCount up are sized to their contents; the ones below keep their
  // widths.
  for (int logical = kColumnCount; logical < columns.Count(); ++logical) {
    table_->resizeColumnToContents(logical);
  }
}

void BatchWindow::ShowStatus(const StatusShown& status) {
  status_->setText(Shown(status.line));
  setWindowTitle(Shown(status.title));
  // The top of the range is at least 1. With a total of 0 the bar would run from 0 to 0, which Qt
  // shows as busy; instead it shows 0 of 1.
  progress_->setRange(0, static_cast<int>(std::max<std::int64_t>(status.total, 1)));
  progress_->setValue(static_cast<int>(status.done));
}

void BatchWindow::ShowControls(const ControlStates& states) {
  for (int i = 0; i < kActionCount; ++i) {
    // Every button takes its enabled state from states; the pause button also takes its text from
    // it, and its accessible name follows the text.
    Button(static_cast<Action>(i))->setEnabled(states.Enabled(static_cast<Action>(i)));
  }
  Button(Action::kPause)->setText(Shown(states.pause_text));
  Button(Action::kPause)->setAccessibleName(Button(Action::kPause)->text());
  // The three pacing boxes are enabled or disabled together.
  for (QWidget* box : {static_cast<QWidget*>(pause_), static_cast<QWidget*>(rate_wait_),
                       static_cast<QWidget*>(retries_)}) {
    box->setEnabled(states.pacing_enabled);
  }
}

void BatchWindow::ShowSummary(const Text& summary) {
  summary_->setText(Shown(summary));
}

list::Pacing BatchWindow::ChosenPacing() const {
  // The pacing is built from the boxes' current values each time it is asked for.
  return PacingOf(pause_->value(), rate_wait_->value(), retries_->value());
}

void BatchWindow::closeEvent(QCloseEvent* event) {
  // The session decides; an ignored event leaves the window open.
  if (session_.MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void BatchWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is taken only while the session takes lists, and only when it carries URLs.
  if (session_.TakesLists() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BatchWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first dropped URL counts, and only when it is a local file; anything else is ignored
  // and the drop is not accepted.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  session_.OpenList(Utf8Of(urls.first().toLocalFile()));
}

}  // namespace vq::batch
