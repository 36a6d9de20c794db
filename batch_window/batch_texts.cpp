#include "batch_window/batch_texts.h"

#include <string>

#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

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
  return {};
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
Text ResultsUnusableText() {
  return "结果文件无法使用";
}
Text WriteFailedText() {
  return "结果无法写入，已停止";
}
Text NoticeTitle() {
  return "提示";
}
Text CloseQuestion() {
  return "查询正在进行。关闭窗口吗？已查的结果都已保存，下次打开这个名单时接着查询。";
}
Text OpenListTitle() {
  return "打开名单";
}
Text ListFileTypes() {
  return "名单 (*.txt *.csv);;所有文件 (*)";
}
Text SavePastedTitle() {
  return "保存粘贴的名单";
}

Text RateWaitPiece(std::int64_t seconds) {
  return TextJoin({"限流等待 ", Number(seconds), " 秒"});
}
Text TimeLeftPiece(std::int64_t seconds) {
  if (seconds < 60) return TextJoin({"预计剩余 ", Number(seconds), " 秒"});
  return TextJoin({"预计剩余 ", Number((seconds + 59) / 60), " 分钟"});
}
Text PausedPiece() {
  return "已暂停";
}
Text StatusSeparator() {
  return " · ";
}
Text SummaryCounts(const list::RoundSummary& round) {
  const std::int64_t found = round.more + round.fewer + round.same + round.first;
  return TextJoin({"查询完毕：已查 ", Number(found), "，失败 ", Number(round.failed), "；比上次多 ",
                   Number(round.more), "，少 ", Number(round.fewer), "，不变 ", Number(round.same),
                   "，首次 ", Number(round.first)});
}
Text MorePlatesIntro() {
  return "违章增加：";
}
Text ListSeparator() {
  return "、";
}

}  // namespace vq::batch
