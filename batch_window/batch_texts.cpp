/*
 * Turns the batch window's enum values and counts into its fixed Chinese texts. Numbers are
 * written as decimal digits, and strings that arrive as UTF-8 (paths, list lines, system reasons,
 * times) pass through Utf8ToGbk before TextJoin puts the pieces together. Each switch over an enum
 * returns one text per listed value and falls back after the switch when handed a value outside
 * that list. Larger texts are built from smaller ones here: ExportTitle reuses ActionText,
 * NoSchedulerText reuses NoSchedulerHereText, and FailedStateText reuses StateText.
 */
#include "batch_window/batch_texts.h"

#include <algorithm>

#include <string>

#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

// Decimal digits with a leading minus for negatives, so -3 gives "-3". std::to_string writes only
// ASCII, whose bytes are the same in GBK.
Text Number(std::int64_t value) {
  return Text(std::to_string(value));
}

}  // namespace

Text BatchWindowTitle() {
  return "违章批量查询";
}

Text ColumnTitle(Column column) {
  switch (column) {
    case Column::kPlate:
      return "车牌";
    case Column::kState:
      return "状态";
    case Column::kCount:
      return "违章数";
    case Column::kChange:
      return "变化";
    case Column::kAskedAt:
      return "查询时间";
    case Column::kPrevious:
      return "上次";
  }
  // Reached only for a value outside the listed columns; the heading is then empty.
  return {};
}

Text FailedStateText(list::NoAnswerCause cause) {
  switch (cause) {
    case list::NoAnswerCause::kUnreadablePage:
      return "失败（页面无法识别）";
    case list::NoAnswerCause::kCountNotNumber:
      return "失败（违章数不是数字）";
    case list::NoAnswerCause::kRefused:
      return "失败（连接被拒绝）";
    case list::NoAnswerCause::kNoSuchHost:
      return "失败（找不到服务器）";
    case list::NoAnswerCause::kTimedOut:
      return "失败（超时）";
    case list::NoAnswerCause::kBrokenExchange:
      return "失败（连接中断）";
  }
  // A cause outside the listed ones still shows as a failure, just without the reason in brackets.
  return StateText(RowState::kFailed);
}

Text StateText(RowState state) {
  switch (state) {
    case RowState::kWaiting:
      return "等待";
    case RowState::kAsking:
      return "查询中";
    case RowState::kDone:
      return "已查";
    case RowState::kFailed:
      return "失败";
    case RowState::kRateWait:
      return "限流等待";
  }
  return {};
}

Text FilterText(Filter filter) {
  switch (filter) {
    case Filter::kAll:
      return "全部";
    case Filter::kChanged:
      return "有变化";
    case Filter::kFailed:
      return "失败";
  }
  return {};
}

Text FirstCheckText() {
  return "首次";
}
Text SameCountText() {
  return "不变";
}

Text ActionText(Action action) {
  switch (action) {
    case Action::kOpen:
      return "打开名单…";
    case Action::kStart:
      return "开始";
    case Action::kPause:
      return "暂停";
    case Action::kStop:
      return "停止";
    case Action::kRetryFailed:
      return "重试失败";
    case Action::kRecheckAll:
      return "全部重查";
    case Action::kOpenResults:
      return "打开结果";
    case Action::kSchedule:
      return "定时查询…";
    case Action::kExport:
      return "导出 Excel";
  }
  return {};
}

Text GoOnText() {
  return "继续";
}
Text PauseLabel() {
  return "间隔（秒）";
}
Text RateWaitLabel() {
  return "限流等待（秒）";
}
Text RetriesLabel() {
  return "重试次数";
}
Text FilterLabel() {
  return "筛选";
}
Text ProgressName() {
  return "进度";
}
Text TableName() {
  return "车牌列表";
}
Text StatusLineName() {
  return "状态";
}
Text SummaryName() {
  return "汇总";
}

Text ProblemReason(list::ListProblem::Kind kind) {
  using Kind = list::ListProblem::Kind;
  switch (kind) {
    case Kind::kUnknownProvince:
      return "开头不是省份简称";
    case Kind::kNoPlate:
      return "省份简称后没有号码";
    case Kind::kNotGbk:
      return "含有无法使用的字符";
    case Kind::kTooLong:
      return "这一行太长";
    case Kind::kBadQuotes:
      return "引号不成对";
    case Kind::kControlCharacter:
      return "含有控制字符";
    case Kind::kUtf16:
      return "文件是 UTF-16 编码，请另存为 UTF-8 或 ANSI";
    case Kind::kNotPlateCharacter:
      return "含有车牌不会有的字符（省份简称后只能是字母、数字和汉字）";
    case Kind::kWorkbookEncrypted:
      return "工作簿设有密码，无法读取：请去掉密码后另存为 .xlsx 或 .csv";
    case Kind::kWorkbookOldBinary:
      return "这是旧版 Excel 97-2003 工作簿（.xls）：请另存为 .xlsx 或 .csv";
    case Kind::kWorkbookTooLarge:
      return "工作簿解压后太大（超过 64 MB）：请只把车牌所在的工作表另存为 .xlsx 或 .csv";
    case Kind::kWorkbookDamaged:
      return "工作簿已损坏或不是 .xlsx 文件：请重新另存为 .xlsx 或 .csv";
  }
  return {};
}

Text ProblemLineText(const list::ListProblem& problem) {
  return TextJoin({"第 ", Number(problem.line), " 行：", Utf8ToGbk(problem.line_utf8), " —— ",
                   ProblemReason(problem.kind)});
}

Text ProblemsTitle() {
  return "名单中有无法使用的行";
}
Text ProblemsQuestion(std::int64_t bad, std::int64_t good) {
  return TextJoin({"有 ", Number(bad), " 行无法使用（见下）。跳过这些行，查询其余 ", Number(good),
                   " 个车牌吗？"});
}
Text MoreProblemLinesText(std::int64_t more) {
  return TextJoin({"……另有 ", Number(more), " 行"});
}
// The count comes from list.written_loosely, while the example is the first plate flagged
// written_loosely. When no plate carries the flag, the text is empty whatever the count says.
Text LooselyWrittenText(const list::PlateList& list) {
  const auto first =
      std::find_if(list.plates.begin(), list.plates.end(),
                   [](const list::ListedPlate& plate) { return plate.written_loosely; });
  if (first == list.plates.end()) return {};
  return TextJoin({"已按车牌读取 ", Number(list.written_loosely),
                   " 个写有空格、横线或小写字母的车牌（如第 ", Number(first->line), " 行的 ",
                   list::FullPlate(*first), "）。"});
}
Text SkipProblemsText() {
  return "跳过这些行";
}
Text CancelText() {
  return "取消";
}

Text NoSuchFileText() {
  return "找不到文件";
}
Text TooLargeText() {
  return "文件太大";
}
Text EmptyListText() {
  return "名单中没有车牌";
}
Text NoticeTitle() {
  return "提示";
}

// Builds the full path, then a newline, then the reason and what to do. Every kind but
// kCannotWrite says nothing was asked this round.
Text ResultsProblemText(const list::ResultsFileProblem& problem) {
  using Kind = list::ResultsFileProblem::Kind;
  const Text path = Utf8ToGbk(problem.path);
  // The file name is whatever follows the last slash or backslash, so "a/b.csv" gives "b.csv"; a
  // path with neither separator is used whole.
  const std::size_t name_start = problem.path.find_last_of("/\\");
  const Text name = Utf8ToGbk(
      name_start == std::string::npos ? problem.path : problem.path.substr(name_start + 1));
  const Text system = Utf8ToGbk(problem.system_reason);
  const Text nothing_asked = "本次没有查询。";
  const Text save_list_anew = "请把名单另存为新的文件名，结果将写入新的结果文件。";
  Text why;
  switch (problem.kind) {
    case Kind::kBusy:
      why = TextJoin({"结果文件正被另一个程序使用，", nothing_asked, "请关闭正在使用 ", name,
                      " 的程序（例如 Excel，或另一个正在查询的窗口或命令），然后再试。"});
      break;
    case Kind::kCannotOpen:
    // Both kinds share one text, which carries the system's own reason.
    case Kind::kCannotRead:
      why = TextJoin({"结果文件无法打开：", system, "。", nothing_asked,
                      "请确认文件夹存在并且可以写入，然后再试。"});
      break;
    case Kind::kUnsuitable:
      why = TextJoin({"结果文件不是普通文件，无法写入记录。", nothing_asked, save_list_anew});
      break;
    case Kind::kTooLarge:
      why = TextJoin({"结果文件太大，无法读取。", nothing_asked, save_list_anew});
      break;
    case Kind::kOtherFormat:
    case Kind::kSameAsList:
    case Kind::kNotOurs: {
      // A line of 0 means no particular line is known, so the position is left out rather than
      // shown as 第 0 行.
      const Text where =
          problem.line == 0
              ? Text()
              : TextJoin({"第 ", Number(static_cast<std::int64_t>(problem.line)), " 行"});
      why = TextJoin({"结果文件", where, "不是本程序写的记录，文件保持原样，", nothing_asked,
                      "请修正或删除那一行，或", save_list_anew});
      break;
    }
    // The only kind that reports a stop partway through a run; it points the user to 开始 to carry
    // on from where the records end.
    case Kind::kCannotWrite:
      why = TextJoin({"记录无法写入结果文件：", system,
                      "。已停止。请腾出磁盘空间，或确认网络共享仍然连接，然后按“开始”接着查询。"});
      break;
  }
  return TextJoin({path, "\n", why});
}

Text PastedOverRecordsText() {
  return "这个文件里是查询结果，不能用粘贴的名单覆盖。请换一个文件名保存。";
}
Text NothingLeftText() {
  return "最近一轮的车牌都已查过，没有要查的了。要再查一遍，请按“全部重查”。";
}
Text StoppedBeforeAnyText() {
  return "已停止：没有写入任何记录。";
}
Text SkippedLinesText(std::int64_t lines) {
  return TextJoin({"另有 ", Number(lines), " 行不是车牌，已跳过。"});
}

Text RisenNewsTitle(std::int64_t plates) {
  return TextJoin({Number(plates), " 辆车有新违章"});
}
Text FailedNewsTitle(std::int64_t plates) {
  return TextJoin({Number(plates), " 辆车查询失败"});
}
Text FailedNewsBody() {
  return "没有查到违章数，详见结果文件。";
}
Text FailedNewsPiece(std::int64_t plates) {
  return TextJoin({"；", Number(plates), " 辆查询失败"});
}
Text RobotToldText(const Text& robot) {
  return TextJoin({"已发到", robot, "群。"});
}
Text RobotNotToldText(const Text& robot, const Text& reason) {
  return TextJoin({"没能发到", robot, "群：", reason});
}
Text OpenListAction() {
  return "打开名单";
}
Text MorePlatesLeftOut(std::int64_t plates) {
  return TextJoin({"……另有 ", Number(plates), " 辆"});
}

Text ScheduleTitle() {
  return "定时查询";
}
Text ScheduleTimeLabel() {
  return "每天查询时间";
}
Text RecheckDaysLabel() {
  return "最近一轮超过几天就重新查一轮";
}
Text SaveScheduleText() {
  return "保存";
}
Text RemoveScheduleText() {
  return "取消定时";
}
Text CloseScheduleText() {
  return "关闭";
}
Text ScheduledText(const Text& time, const Text& where) {
  return TextJoin({"已定时：每天 ", time, " 自动查询（", where, "）"});
}
Text NotScheduledText() {
  return "尚未定时。";
}
Text NoSchedulerHereText() {
  return "这台电脑上找不到可用的计划程序。";
}
Text NoSchedulerText(const Text& command) {
  return TextJoin({NoSchedulerHereText(), "可以请管理员让系统每天运行这条命令：\n", command});
}
Text NeverRunText() {
  return "还没有自动查询过。";
}
Text ScheduleSavedText(const Text& time, int recheck_days) {
  return TextJoin({"已保存：每天 ", time, " 自动查询，最近一轮超过 ", Number(recheck_days),
                   " 天就重新查一轮。"});
}
Text ScheduleRemovedText() {
  return "已取消定时。";
}
Text ScheduleRefusedText(const Text& reason) {
  return TextJoin({"计划程序没有接受：", reason});
}
Text ScheduleProblemText(const Text& problem) {
  return TextJoin({"无法定时：", problem});
}

// Shortens the log entry's time to month, day and hour:minute when it has that layout, and
// otherwise shows the stored string whole. The outcome then picks what follows the shared 上次自动查询：…
// prefix.
Text LastUnattendedText(const RunLogEntry& entry) {
  using Outcome = RunLogEntry::Outcome;
  // 2026-12-13T06:30:00+08:00: the day and the time as written on this computer.
  const std::string& at = entry.at;
  const auto digit = [&](std::size_t i) { return at[i] >= '0' && at[i] <= '9'; };
  // Checks only the date separators, the T and the month and day digits. The five characters taken
  // from position 11 as the time are used as they stand, unchecked.
  const bool readable = at.size() >= 16 && at[4] == '-' && at[7] == '-' && at[10] == 'T' &&
                        digit(5) && digit(6) && digit(8) && digit(9);
  // Two digit characters become one number, so "03" becomes 3 and the month shows without a
  // leading zero.
  const auto number = [&](std::size_t i) { return Number((at[i] - '0') * 10 + (at[i + 1] - '0')); };
  const Text when = readable
                        ? TextJoin({number(5), "月", number(8), "日 ", Utf8ToGbk(at.substr(11, 5))})
                        : Utf8ToGbk(at);
  Text start = TextJoin({"上次自动查询：", when, "，"});
  switch (entry.outcome) {
    case Outcome::kFinished:
    // A run with nothing to ask is shown the same way as a finished one. The failure piece is
    // added only when entry.failed > 0.
    case Outcome::kNothingToAsk: {
      Text shown = TextJoin(
          {start, Number(entry.plates), " 辆，",
           entry.rose > 0 ? TextJoin({Number(entry.rose), " 辆有新违章"}) : Text("没有新违章")});
      return entry.failed > 0 ? TextJoin({shown, "，", Number(entry.failed), " 辆失败"}) : shown;
    }
    // A stopped run reports how many were asked, not the plate total.
    case Outcome::kStopped:
      return TextJoin({start, "未查完（已查 ", Number(entry.asked), " 辆）"});
    case Outcome::kResultsBusy:
      return TextJoin({start, "结果文件被占用，未查询"});
    case Outcome::kResultsProblem:
      return TextJoin({start, "结果文件无法使用，见日志"});
    case Outcome::kListProblem:
      return TextJoin({start, "名单无法打开，见日志"});
  }
  // An outcome outside the listed ones shows only the prefix, ending in its comma.
  return start;
}
Text CloseQuestion() {
  return "查询正在进行。关闭窗口吗？已查的结果都已保存，下次打开这个名单时接着查询。";
}
Text OpenListTitle() {
  return "打开名单";
}
Text ListFileTypes() {
  return "名单 (*.txt *.csv *.xlsx);;所有文件 (*)";
}
Text SavePastedTitle() {
  return "保存粘贴的名单";
}
Text ExportTitle() {
  // Reuses the button's words, so the save dialog's title always matches the 导出 Excel button.
  return ActionText(Action::kExport);
}
Text WorkbookFileTypes() {
  return "Excel 工作簿 (*.xlsx)";
}
Text ExportedText(const Text& name, std::int64_t plates, std::int64_t records) {
  return TextJoin(
      {"已导出到 ", name, "：最新 ", Number(plates), " 辆，全部记录 ", Number(records), " 条。"});
}
Text WorkbookNotWrittenText(const Text& name, const Text& reason) {
  return TextJoin({"工作簿 ", name, " 无法写入：", reason,
                   "\n如果它正在 Excel 等程序中打开，请先关闭，再导出一次。"});
}
Text ListNotReadText(const Text& reason) {
  return TextJoin({"名单无法读取：", reason});
}
Text ResultsNotReadText(const Text& reason) {
  return TextJoin({"结果文件无法读取：", reason});
}

Text RateWaitPiece(std::int64_t seconds) {
  return TextJoin({"限流等待 ", Number(seconds), " 秒"});
}
Text TimeLeftPiece(std::int64_t seconds) {
  // Below a minute the estimate is given in seconds.
  if (seconds < 60) return TextJoin({"预计剩余 ", Number(seconds), " 秒"});
  // Minutes are rounded up, so 61 seconds shows 2 minutes, 120 shows 2 and 121 shows 3; the
  // estimate never reads lower than the time really left.
  return TextJoin({"预计剩余 ", Number((seconds + 59) / 60), " 分钟"});
}
Text PausedPiece() {
  return "已暂停";
}
Text StatusSeparator() {
  return " · ";
}
Text SummaryCounts(const list::RoundSummary& round, bool stopped) {
  // 已查 counts only plates with an answer (more, fewer, same or first), so failures are left out.
  // For example, 2 more, 1 same and 1 failed reads 已查 3，失败 1.
  const std::int64_t found = round.more + round.fewer + round.same + round.first;
  // The stopped flag changes only the opening words; the counts that follow are the same either
  // way.
  return TextJoin({stopped ? "已停止：已查 " : "查询完毕：已查 ", Number(found), "，失败 ",
                   Number(round.failed), "；比上次多 ", Number(round.more), "，少 ",
                   Number(round.fewer), "，不变 ", Number(round.same), "，首次 ",
                   Number(round.first)});
}
Text MorePlatesIntro() {
  return "违章增加：";
}
Text ListSeparator() {
  return "、";
}

}  // namespace vq::batch
