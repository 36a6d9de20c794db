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
#include <QSaveFile>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "batch_window/list_file.h"
#include "batch_window/pasted_list.h"
#include "batch_window/status_line.h"
#include "platform/thread.h"
#include "ui/qt/qt_text.h"

namespace vq::batch {
namespace {

// The command line's defaults; the boxes change them for the window's runs.
constexpr double kDefaultPauseSeconds = 2;
constexpr double kDefaultRateWaitSeconds = 30;
constexpr int kDefaultRetries = 3;
constexpr double kLongestWaitSeconds = 3600;
constexpr int kMostRetries = 10;

QString Shown(const Text& gbk) {
  return ToQString(gbk);
}

std::string Utf8Of(const QString& text) {
  return text.toUtf8().toStdString();
}

list::Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<list::Clock::duration>(std::chrono::duration<double>(seconds));
}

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

bool IsNotDone(const BatchRow& row) {
  return row.state != RowState::kDone;
}
bool IsFailed(const BatchRow& row) {
  return row.state == RowState::kFailed;
}
bool IsAny(const BatchRow& /*row*/) {
  return true;
}

}  // namespace

BatchWindow::BatchWindow(BatchWindowSetup setup)
    : ops_(std::make_shared<QtBatchOps>(this, [this] { Drain(); })),
      run_(ops_, std::move(setup.service)),
      table_model_(new BatchTableModel(this)) {
  BuildControls();
  setAcceptDrops(true);
  RefreshStatus();
  RefreshButtons();
  if (!setup.list_path.empty()) OpenList(setup.list_path);
}

BatchWindow::~BatchWindow() {
  ops_->MarkGone();
  run_.Stop();
}

void BatchWindow::BuildControls() {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);

  auto* actions = new QHBoxLayout;
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    auto* button = new QPushButton(Shown(ActionText(action)));
    button->setAccessibleName(button->text());
    buttons_[static_cast<std::size_t>(i)] = button;
    actions->addWidget(button);
  }
  filter_ = new QComboBox;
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
  table_->horizontalHeader()->setStretchLastSection(true);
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
  ticker_->setInterval(1000);
  connect(ticker_, &QTimer::timeout, this, [this] { RefreshStatus(); });

  connect(Button(Action::kOpen), &QPushButton::clicked, this, [this] {
    auto* dialog = new QFileDialog(this, Shown(OpenListTitle()), QString(), Shown(ListFileTypes()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { OpenList(Utf8Of(file)); });
    dialog->open();
  });
  connect(Button(Action::kStart), &QPushButton::clicked, this,
          [this] { StartRun(IsNotDone, list::RoundRule::Kind::kContinue); });
  connect(Button(Action::kPause), &QPushButton::clicked, this, [this] { TogglePause(); });
  connect(Button(Action::kStop), &QPushButton::clicked, this, [this] { run_.Stop(); });
  connect(Button(Action::kRetryFailed), &QPushButton::clicked, this,
          [this] { StartRun(IsFailed, list::RoundRule::Kind::kContinue); });
  connect(Button(Action::kRecheckAll), &QPushButton::clicked, this,
          [this] { StartRun(IsAny, list::RoundRule::Kind::kNew); });
  connect(Button(Action::kOpenResults), &QPushButton::clicked, this, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(results_path_)));
  });
  connect(filter_, &QComboBox::currentIndexChanged, this,
          [this](int index) { table_model_->SetFilter(static_cast<Filter>(index)); });
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  connect(paste, &QShortcut::activated, this, [this] { PasteList(); });
}

void BatchWindow::Notice(const QString& text) {
  auto* box =
      new QMessageBox(QMessageBox::Warning, Shown(NoticeTitle()), text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void BatchWindow::OpenList(const std::string& path_utf8) {
  if (run_.Running()) return;
  const OpenedList opened = OpenListFile(path_utf8);
  if (!opened.read) {
    Notice(QString::fromStdString(path_utf8) + QStringLiteral(": ") + Shown(opened.error));
    return;
  }
  if (opened.list.problems.empty()) {
    TakeList(opened.list, path_utf8);
    return;
  }
  // Nothing is taken, and so nothing sent, until the user agrees to leave these lines out.
  QString lines;
  for (const list::ListProblem& problem : opened.list.problems) {
    lines += Shown(ProblemLineText(problem)) + QLatin1Char('\n');
  }
  auto* box =
      new QMessageBox(QMessageBox::Warning, Shown(ProblemsTitle()),
                      Shown(ProblemsQuestion(static_cast<std::int64_t>(opened.list.problems.size()),
                                             static_cast<std::int64_t>(opened.list.plates.size()))),
                      QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("problems"));
  box->setDetailedText(lines);
  box->setInformativeText(lines);
  QPushButton* skip = box->addButton(Shown(SkipProblemsText()), QMessageBox::AcceptRole);
  skip->setAccessibleName(skip->text());
  QPushButton* cancel = box->addButton(Shown(CancelText()), QMessageBox::RejectRole);
  cancel->setAccessibleName(cancel->text());
  box->setDefaultButton(cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(skip, &QPushButton::clicked, this,
          [this, list = opened.list, path_utf8] { TakeList(list, path_utf8); });
  box->open();
}

void BatchWindow::TakeList(const list::PlateList& list, const std::string& path_utf8) {
  if (run_.Running()) return;
  results_path_ = ResultsPathFor(path_utf8);
  plates_ = list.plates;
  table_model_->Reset(RowsOfList(list, {}));
  summary_->clear();
  // The results file may be large: it is read, and the rows made from it, off this thread; no run
  // starts until they are shown.
  const std::uint64_t reading = ++readings_started_;
  reading_awaited_ = reading;
  const bool started = StartDetachedThread([ops = ops_, window = this, reading, list,
                                            path = results_path_] {
    auto rows = std::make_shared<std::vector<BatchRow>>(RowsOfList(list, ReadResults(path)));
    ops->Post([window, reading, rows] { window->ShowEarlierResults(reading, std::move(*rows)); });
  });
  if (!started) ShowEarlierResults(reading, RowsOfList(list, ReadResults(results_path_)));
  RefreshStatus();
  RefreshButtons();
}

void BatchWindow::ShowEarlierResults(std::uint64_t reading, std::vector<BatchRow> rows) {
  if (reading != reading_awaited_) return;
  reading_awaited_ = 0;
  table_model_->Reset(std::move(rows));
  RefreshStatus();
  RefreshButtons();
}

void BatchWindow::StartRun(bool (*pick)(const BatchRow& row), list::RoundRule::Kind round) {
  if (Loading()) return;
  RunPlan plan;
  const BatchModel& rows = Rows();
  for (std::size_t i = 0; i < rows.RowCount(); ++i) {
    if (!pick(rows.Row(i))) continue;
    plan.plates.push_back(plates_[i]);
    plan.rows.push_back(i);
  }
  if (plan.plates.empty()) return;
  plan.results_path = results_path_;
  plan.round = round;
  plan.pacing.pause = Seconds(pause_->value());
  plan.pacing.rate_wait = Seconds(rate_wait_->value());
  plan.pacing.retries = retries_->value();
  if (!run_.Start(std::move(plan))) return;
  summary_->clear();
  ticker_->start();
  RefreshStatus();
  RefreshButtons();
}

void BatchWindow::TogglePause() {
  if (!run_.Running()) return;
  if (run_.Paused()) {
    run_.GoOn();
  } else {
    run_.Pause();
  }
  RefreshStatus();
  RefreshButtons();
}

void BatchWindow::Drain() {
  RunNews news = run_.TakeUpdates();
  table_model_->Apply(news.updates);
  if (news.end) ShowEnd(*news.end);
  RefreshStatus();
  if (news.end) RefreshButtons();
}

void BatchWindow::ShowEnd(const RunEnd& end) {
  ticker_->stop();
  table_model_->SettleUnfinished();
  const QString file = QString::fromStdString(results_path_) + QStringLiteral(": ");
  switch (end.kind) {
    case RunEnd::Kind::kFinished:
    case RunEnd::Kind::kStopped:
      summary_->setText(Shown(Summarize(end.summary).Shown()));
      break;
    case RunEnd::Kind::kResultsError:
      Notice(file + Shown(ResultsUnusableText()) + QStringLiteral(" (") + Shown(end.error) +
             QStringLiteral(")"));
      break;
    case RunEnd::Kind::kWriteFailed:
      Notice(file + Shown(WriteFailedText()));
      break;
  }
}

void BatchWindow::RefreshStatus() {
  const StatusFacts facts = StatusFactsOf(Rows(), run_, list::Clock::now());
  status_->setText(Shown(StatusLine(facts)));
  setWindowTitle(Shown(TitleWithProgress(facts.done, facts.total)));
  progress_->setRange(0, static_cast<int>(std::max<std::int64_t>(facts.total, 1)));
  progress_->setValue(static_cast<int>(facts.done));
}

void BatchWindow::RefreshButtons() {
  const bool running = run_.Running();
  const bool listed = Rows().RowCount() > 0 && !Loading();
  Button(Action::kOpen)->setEnabled(!running);
  Button(Action::kStart)->setEnabled(!running && listed);
  Button(Action::kPause)->setEnabled(running);
  Button(Action::kPause)->setText(Shown(run_.Paused() ? GoOnText() : ActionText(Action::kPause)));
  Button(Action::kPause)->setAccessibleName(Button(Action::kPause)->text());
  Button(Action::kStop)->setEnabled(running);
  Button(Action::kRetryFailed)->setEnabled(!running && Rows().Tally().failed > 0);
  Button(Action::kRecheckAll)->setEnabled(!running && listed);
  Button(Action::kOpenResults)->setEnabled(!results_path_.empty());
  for (QWidget* box : {static_cast<QWidget*>(pause_), static_cast<QWidget*>(rate_wait_),
                       static_cast<QWidget*>(retries_)}) {
    box->setEnabled(!running);
  }
}

void BatchWindow::PasteList() {
  if (run_.Running()) return;
  const std::string list = ListFromPasted(Utf8Of(QApplication::clipboard()->text()));
  if (list.find_first_not_of("\r\n ") == std::string::npos) return;
  // A pasted list is kept as a file, so that its results can go beside it and be continued.
  auto* dialog = new QFileDialog(this, Shown(SavePastedTitle()), QString(), Shown(ListFileTypes()));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("txt"));
  connect(dialog, &QFileDialog::fileSelected, this, [this, list](const QString& file) {
    QSaveFile saved(file);
    if (!saved.open(QIODevice::WriteOnly) ||
        saved.write(list.data(), static_cast<qint64>(list.size())) !=
            static_cast<qint64>(list.size()) ||
        !saved.commit()) {
      Notice(file + QStringLiteral(": ") + saved.errorString());
      return;
    }
    OpenList(Utf8Of(file));
  });
  dialog->open();
}

void BatchWindow::closeEvent(QCloseEvent* event) {
  if (!run_.Running() || close_agreed_) {
    ops_->MarkGone();
    run_.Stop();
    event->accept();
    return;
  }
  event->ignore();
  auto* box = new QMessageBox(QMessageBox::Question, Shown(NoticeTitle()), Shown(CloseQuestion()),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("close"));
  box->setDefaultButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box->button(QMessageBox::Yes), &QPushButton::clicked, this, [this] {
    close_agreed_ = true;
    close();
  });
  box->open();
}

void BatchWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!run_.Running() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BatchWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  OpenList(Utf8Of(urls.first().toLocalFile()));
}

}  // namespace vq::batch
