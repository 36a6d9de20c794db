#include "batch_window/batch_session.h"

#include <algorithm>
#include <utility>

#include "batch_window/export_notice.h"
#include "batch_window/list_file.h"
#include "batch_window/pasted_list.h"
#include "batch_window/run_log_file.h"
#include "batch_window/schedule_robot_texts.h"
#include "batch_window/status_line.h"
#include "list_engine/files.h"
#include "list_engine/input/held_records.h"
#include "list_engine/results_workbook.h"
#include "platform/thread.h"
#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

constexpr std::size_t kProblemLinesShown = 100;

// How often, in ticks (seconds), an idle window looks at its results file.
constexpr std::uint64_t kLookEveryTicks = 2;
// Enough of a file's start to tell our records.
constexpr std::uint64_t kRecordsHeadBytes = 64;

// "<file>: <why>", the file's name shown as it is spelt.
Text AboutFile(const std::string& path_utf8, const Text& why) {
  return TextJoin({Utf8ToGbk(path_utf8), ": ", why});
}

}  // namespace

BatchSession::BatchSession(BatchView& view, std::shared_ptr<WindowPost> post,
                           ServiceSettings service)
    : view_(view),
      post_(std::move(post)),
      service_host_(service.host),
      run_(post_, std::move(service)) {
  post_->OnUpdates([this] { Drain(); });
}

BatchSession::~BatchSession() {
  Close();
}

void BatchSession::Close() {
  post_->MarkGone();
  run_.Stop();
}

void BatchSession::ShowAll() {
  RefreshStatus();
  RefreshControls();
}

void BatchSession::OpenList(const std::string& path_utf8) {
  if (run_.Running()) return;
  Read(path_utf8, std::nullopt);
}

void BatchSession::SkipProblems() {
  if (!awaiting_agreement_ || run_.Running()) return;
  list::PlateList list = std::move(*awaiting_agreement_);
  awaiting_agreement_.reset();
  list.problems.clear();
  Read(awaiting_path_, std::move(list));
}

void BatchSession::Read(const std::string& path_utf8, std::optional<list::PlateList> checked) {
  // A list and its results file may be large: they are read, and the rows made of them, off
  // this thread. The rows shown stay until then, and no run starts.
  const std::uint64_t reading = ++readings_started_;
  reading_awaited_ = reading;
  auto work = [post = post_, session = this, reading, path = path_utf8,
               checked = std::move(checked)]() mutable {
    auto read = std::make_shared<ListReading>();
    if (checked) {
      read->opened.read = true;
      read->opened.list = std::move(*checked);
    } else {
      read->opened = OpenListFile(path);
    }
    if (read->opened.read && read->opened.list.problems.empty()) {
      read->results = ReadFollowed(ResultsPathFor(path));
      read->rows = RowsOfList(read->opened.list.plates, read->results.records);
      read->last_unattended = LastRunLogEntry(RunLogPathFor(path));
    }
    post->Post([session, reading, path, read] { session->ListRead(reading, path, *read); });
  };
  if (!StartDetachedThread(work)) work();
  ShowAll();
}

void BatchSession::ListRead(std::uint64_t reading, const std::string& path_utf8,
                            ListReading& read) {
  if (reading != reading_awaited_) return;  // a later list was opened meanwhile
  reading_awaited_ = 0;
  OpenedList& opened = read.opened;
  if (!opened.read) {
    view_.ShowNotice(AboutFile(path_utf8, opened.error));
  } else if (!opened.list.problems.empty()) {
    AskAboutProblems(path_utf8, std::move(opened.list));
  } else {
    list_path_ = path_utf8;
    results_path_ = ResultsPathFor(path_utf8);
    results_ = std::move(read.results);
    last_unattended_ = std::move(read.last_unattended);
    look_awaited_ = 0;  // a look at the last list's file is of no use now
    TableColumns columns(RosterTitles(opened.list));
    const bool other_columns = columns != columns_;
    columns_ = std::move(columns);
    // Plates written with a space, a dash or in lower case are said once, under the table.
    const Text loosely = LooselyWrittenText(opened.list);
    plates_ = std::move(opened.list.plates);
    rows_.Reset(std::move(read.rows));
    // A sort by a column this list has not is the list's order.
    if (const auto sorted = rows_.SortedBy(); sorted && !columns_.Has(*sorted)) rows_.Unsort();
    if (other_columns) view_.ColumnsReset();
    view_.RowsReset();
    view_.ShowSummary(loosely);
    // A daily run whose program or list has gone is said as soon as the scheduler answers.
    schedule_broken_ = Text();
    ScheduleAside(LookUpScheduleState, ShownIn::kStatusLine);
  }
  ShowAll();
}

void BatchSession::AskAboutProblems(const std::string& path_utf8, list::PlateList list) {
  // Nothing is taken, and so nothing sent, until the user agrees to leave these lines out. A
  // list of thousands of bad lines (not a list at all, most likely) shows its first ones.
  std::string lines;
  const std::size_t problems = list.problems.size();
  for (std::size_t i = 0; i < std::min(problems, kProblemLinesShown); ++i) {
    lines += ProblemLineText(list.problems[i]).View();
    lines += '\n';
  }
  if (problems > kProblemLinesShown) {
    lines += MoreProblemLinesText(static_cast<std::int64_t>(problems - kProblemLinesShown)).View();
    lines += '\n';
  }
  const Text question = ProblemsQuestion(static_cast<std::int64_t>(problems),
                                         static_cast<std::int64_t>(list.plates.size()));
  awaiting_agreement_ = std::move(list);
  awaiting_path_ = path_utf8;
  view_.AskToSkipProblems(question, Text(lines));
}

void BatchSession::Press(Action action) {
  switch (action) {
    case Action::kStart:
      StartRun(RunPick::kUnfinished);
      break;
    case Action::kPause:
      TogglePause();
      break;
    case Action::kStop:
      run_.Stop();
      break;
    case Action::kRetryFailed:
      StartRun(RunPick::kFailed);
      break;
    case Action::kRecheckAll:
      StartRun(RunPick::kAll);
      break;
    case Action::kSchedule:
      ScheduleAside(LookUpSchedule);
      break;
    case Action::kExport:
      if (!list_path_.empty() && !Loading()) view_.AskWhereToExport(WorkbookPathFor(list_path_));
      break;
    case Action::kOpen:
    case Action::kOpenResults:
      break;  // the body's
  }
}

void BatchSession::StartRun(RunPick pick) {
  if (Loading() || run_.Running() || plates_.empty()) return;
  // The run chooses its plates from the file as it finds it; the rows change only as it reports.
  RunPlan plan;
  plan.plates = plates_;
  plan.rows.resize(plates_.size());
  for (std::size_t i = 0; i < plan.rows.size(); ++i) plan.rows[i] = i;
  plan.results_path = results_path_;
  plan.pick = pick;
  plan.pacing = view_.ChosenPacing();
  if (!run_.Start(std::move(plan))) return;
  look_awaited_ = 0;  // what a look brings back now is older than the run
  view_.ShowSummary(Text());
  ShowAll();
}

void BatchSession::SaveSchedule(int hour, int minute, int recheck_days, RobotChoice robot) {
  ScheduleAside([hour, minute, recheck_days, host = service_host_,
                 robot = std::move(robot)](const std::string& list) {
    return batch::SaveSchedule(list, hour, minute, recheck_days, host, robot);
  });
}

void BatchSession::RemoveSchedule() {
  ScheduleAside(batch::RemoveSchedule);
}

void BatchSession::ScheduleAside(std::function<ScheduleShown(const std::string& list)> work,
                                 ShownIn shown_in) {
  if (list_path_.empty()) return;
  auto aside = [post = post_, session = this, list = list_path_, work = std::move(work), shown_in] {
    auto shown = std::make_shared<ScheduleShown>(work(list));
    post->Post([session, list, shown, shown_in] {
      session->ScheduleKnown(list, *shown);
      if (shown_in == ShownIn::kDialog) session->view_.ShowSchedule(*shown);
    });
  };
  if (!StartDetachedThread(aside)) aside();
}

void BatchSession::ScheduleKnown(const std::string& list, const ScheduleShown& shown) {
  if (list != list_path_) return;  // another list was opened meanwhile
  Text broken = shown.broken ? BrokenScheduleStatusText(shown.state) : Text();
  if (broken == schedule_broken_) return;
  schedule_broken_ = std::move(broken);
  RefreshStatus();
}

void BatchSession::TogglePause() {
  if (!run_.Running()) return;
  if (run_.Paused()) {
    run_.GoOn();
  } else {
    run_.Pause();
  }
  ShowAll();
}

void BatchSession::Drain() {
  RunNews news = run_.TakeUpdates();
  if (!news.updates.empty()) {
    std::vector<std::size_t> places;
    const bool reset = rows_.Apply(news.updates, places);
    ShowChanged(reset, places);
  }
  if (news.end) ShowEnd(*news.end);
  RefreshStatus();
  if (news.end) {
    RefreshControls();
    view_.RunEnded();
  }
}

void BatchSession::ShowChanged(bool reset, const std::vector<std::size_t>& places) {
  if (reset) {
    view_.RowsReset();
    return;
  }
  if (places.empty()) return;
  const auto [first, last] = std::minmax_element(places.begin(), places.end());
  view_.RowsChanged(*first, *last);
}

void BatchSession::ShowEnd(const RunEnd& end) {
  std::vector<std::size_t> places;
  ShowChanged(rows_.SettleUnfinished(places), places);
  switch (end.kind) {
    case RunEnd::Kind::kFinished:
      view_.ShowSummary(Summarize(end.summary).Shown());
      break;
    case RunEnd::Kind::kStopped:
      view_.ShowSummary(end.found + end.failed == 0 ? StoppedBeforeAnyText()
                                                    : Summarize(end.summary, true).Shown());
      break;
    case RunEnd::Kind::kNothingToAsk:
      view_.ShowNotice(NothingLeftText());
      break;
    case RunEnd::Kind::kResultsError:
    case RunEnd::Kind::kWriteFailed:
      if (end.problem) view_.ShowNotice(ResultsProblemText(*end.problem));
      break;
  }
  // What the file now holds is the table's last word: rows a run left waiting in a round it
  // never wrote show again as they were.
  LookAtResults();
}

void BatchSession::LookAtResults() {
  if (results_path_.empty() || run_.Running()) return;
  const std::uint64_t look = ++looks_started_;
  look_awaited_ = look;
  auto work = [post = post_, session = this, look, path = results_path_, stamp = results_.stamp,
               intact = results_.records.intact_bytes, log = RunLogPathFor(list_path_)] {
    auto change = std::make_shared<ResultsChange>(LookForChange(path, stamp, intact));
    post->Post([session, look, change, last = LastRunLogEntry(log)] {
      session->LookDone(look, *change, last);
    });
  };
  if (!StartDetachedThread(work)) work();
}

void BatchSession::LookDone(std::uint64_t look, ResultsChange& change,
                            std::optional<RunLogEntry> last_unattended) {
  if (look != look_awaited_) return;  // a run or another list came since
  look_awaited_ = 0;
  if (last_unattended != last_unattended_) {
    last_unattended_ = std::move(last_unattended);
    RefreshStatus();
  }
  if (!TakeChange(results_, change)) {
    // Not records that follow on: the file was rewritten, and is read whole.
    results_.stamp = {};
    LookAtResults();
    return;
  }
  if (change.kind != ResultsChange::Kind::kNone) ShowFromFile();
}

void BatchSession::ShowFromFile() {
  std::vector<std::size_t> places;
  ShowChanged(rows_.Refresh(RowsOfList(plates_, results_.records), places), places);
  ShowAll();
}

void BatchSession::Paste(std::string_view clipboard_utf8) {
  if (run_.Running()) return;
  std::string list = ListFromPasted(std::string(clipboard_utf8));
  if (list.find_first_not_of("\r\n ") == std::string::npos) return;
  // A pasted list is kept as a file, so that its results can go beside it and be continued.
  pasted_ = std::move(list);
  view_.AskWhereToSavePasted();
}

void BatchSession::SavePastedAs(const std::string& path_utf8) {
  if (pasted_.empty() || run_.Running()) return;
  // The save dialog asked before replacing a file, but a file of records is another list's
  // results: they are not lost to a pasted column.
  if (list::HoldsRecords(list::ReadFileHead(path_utf8, kRecordsHeadBytes).bytes)) {
    view_.ShowNotice(AboutFile(path_utf8, PastedOverRecordsText()));
    return;
  }
  const std::string failed = list::ReplaceWholeFile(path_utf8, pasted_);
  if (!failed.empty()) {
    view_.ShowNotice(AboutFile(path_utf8, Utf8ToGbk(failed)));
    return;
  }
  pasted_.clear();
  OpenList(path_utf8);
}

void BatchSession::ExportTo(const std::string& book_path_utf8) {
  if (list_path_.empty() || Loading() || book_path_utf8.empty()) return;
  // The files are read whole and the workbook packed: seconds for a large list, off this thread.
  auto work = [post = post_, session = this, list = list_path_, results = results_path_,
               book = book_path_utf8] {
    auto notice = std::make_shared<Text>(ExportNotice(
        list::ExportResultsWorkbook(list, results, list::RecordFormat::kCsv, book), book));
    post->Post([session, notice] { session->view_.ShowNotice(*notice); });
  };
  if (!StartDetachedThread(work)) work();
}

void BatchSession::SortBy(std::optional<int> logical_column, bool ascending) {
  if (logical_column && columns_.Has(*logical_column)) {
    rows_.SortBy(*logical_column, ascending);
  } else {
    rows_.Unsort();
  }
  view_.RowsReset();
}

void BatchSession::SetFilter(Filter filter) {
  rows_.SetFilter(filter);
  view_.RowsReset();
}

bool BatchSession::MayClose() {
  if (closing_ || !run_.Running()) {
    Close();
    return true;
  }
  view_.AskToClose();
  return false;
}

void BatchSession::CloseAgreed() {
  closing_ = true;
  Close();
}

void BatchSession::Tick() {
  if (run_.Running()) {
    RefreshStatus();
    return;
  }
  if (++ticks_ % kLookEveryTicks == 0 && !Loading() && !Looking()) LookAtResults();
}

void BatchSession::RefreshStatus() {
  StatusFacts facts = StatusFactsOf(rows_, run_, list::Clock::now());
  if (!run_.Running() && last_unattended_) {
    facts.last_unattended = LastUnattendedText(*last_unattended_);
  }
  facts.schedule_broken = schedule_broken_;
  StatusShown shown;
  shown.line = StatusLine(facts);
  shown.title = TitleWithProgress(facts.done, facts.total);
  shown.done = facts.done;
  shown.total = facts.total;
  if (!run_.Running()) {
    shown.phase = StatusShown::Phase::kIdle;
  } else if (facts.paused) {
    shown.phase = StatusShown::Phase::kPaused;
  } else if (facts.rate_wait_seconds) {
    shown.phase = StatusShown::Phase::kRateWait;
  } else {
    shown.phase = StatusShown::Phase::kRunning;
  }
  view_.ShowStatus(shown);
}

void BatchSession::RefreshControls() {
  const bool running = run_.Running();
  const bool listed = rows_.RowCount() > 0 && !Loading();
  ControlStates states;
  const auto set = [&states](Action action, bool enabled) {
    states.enabled[static_cast<std::size_t>(action)] = enabled;
  };
  set(Action::kOpen, !running);
  set(Action::kStart, !running && listed);
  set(Action::kPause, running);
  set(Action::kStop, running);
  set(Action::kRetryFailed, !running && !Loading() && rows_.Tally().failed > 0);
  set(Action::kRecheckAll, !running && listed);
  set(Action::kOpenResults, !results_path_.empty());
  set(Action::kSchedule, !list_path_.empty() && !Loading());
  set(Action::kExport, !list_path_.empty() && !Loading());
  states.pause_text = run_.Paused() ? GoOnText() : ActionText(Action::kPause);
  states.pacing_enabled = !running;
  view_.ShowControls(states);
}

}  // namespace vq::batch
