// The texts the batch window shows, as GBK bytes; the front ends take them from here.
#pragma once

#include <cstdint>

#include "batch_window/batch_row.h"
#include "batch_window/run_log.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/no_answer_cause.h"
#include "list_engine/results_file.h"
#include "list_engine/round_summary.h"
#include "text/text.h"

namespace vq::batch {

enum class Filter { kAll, kChanged, kFailed };
inline constexpr int kFilterCount = 3;

[[nodiscard]] Text BatchWindowTitle();  // 违章批量查询
[[nodiscard]] Text ColumnTitle(Column column);
[[nodiscard]] Text StateText(RowState state);
// A failed plate's state with why: 失败（超时）, 失败（连接被拒绝）...
[[nodiscard]] Text FailedStateText(list::NoAnswerCause cause);
[[nodiscard]] Text FilterText(Filter filter);  // 全部, 有变化, 失败
[[nodiscard]] Text FirstCheckText();           // 首次
[[nodiscard]] Text SameCountText();            // 不变

// The buttons, in the order of the tool bar.
enum class Action {
  kOpen,
  kStart,
  kPause,
  kStop,
  kRetryFailed,
  kRecheckAll,
  kOpenResults,
  kSchedule,
  kExport,
};
inline constexpr int kActionCount = 9;
[[nodiscard]] Text ActionText(Action action);
[[nodiscard]] Text GoOnText();  // 继续: the pause button while paused

// The pacing boxes and the filter's label.
[[nodiscard]] Text PauseLabel();      // 间隔（秒）
[[nodiscard]] Text RateWaitLabel();   // 限流等待（秒）
[[nodiscard]] Text RetriesLabel();    // 重试次数
[[nodiscard]] Text FilterLabel();     // 筛选
[[nodiscard]] Text ProgressName();    // 进度
[[nodiscard]] Text TableName();       // 车牌列表
[[nodiscard]] Text StatusLineName();  // 状态
[[nodiscard]] Text SummaryName();     // 汇总 (the summary under the table)

// Why a line of a list cannot be used.
[[nodiscard]] Text ProblemReason(list::ListProblem::Kind kind);
// 第 3 行：<the line> —— <why>
[[nodiscard]] Text ProblemLineText(const list::ListProblem& problem);
// The dialog over the bad lines: its title, what it asks, its two answers.
[[nodiscard]] Text ProblemsTitle();  // 名单中有无法使用的行
[[nodiscard]] Text ProblemsQuestion(std::int64_t bad, std::int64_t good);  // 有 N 行… 其余 M 个…
// After the first lines shown, how many more there are: ……另有 N 行
[[nodiscard]] Text MoreProblemLinesText(std::int64_t more);
// 已按车牌读取 2 个写有空格、横线或小写字母的车牌（如第 5 行的 京A12345）。 Empty when none was.
[[nodiscard]] Text LooselyWrittenText(const list::PlateList& list);
[[nodiscard]] Text SkipProblemsText();  // 跳过这些行
[[nodiscard]] Text CancelText();        // 取消

// Why a list or the results could not be read (after the file's name).
[[nodiscard]] Text NoSuchFileText();  // 找不到文件
[[nodiscard]] Text TooLargeText();    // 文件太大
[[nodiscard]] Text EmptyListText();   // 名单中没有车牌
[[nodiscard]] Text NoticeTitle();     // 提示

// The results file could not be used (the run asked nothing) or written (the run stopped): its
// path, the system's words where it gave some, and what to do, in the window's words.
[[nodiscard]] Text ResultsProblemText(const list::ResultsFileProblem& problem);
// A pasted list was to be saved over a file of records.
[[nodiscard]] Text PastedOverRecordsText();
// 开始 with nothing left to ask in the latest round: points to 全部重查.
[[nodiscard]] Text NothingLeftText();
// A stopped run that wrote no record.
[[nodiscard]] Text StoppedBeforeAnyText();
// An unattended run left out lines that are no plates: 另有 3 行不是车牌，已跳过。
[[nodiscard]] Text SkippedLinesText(std::int64_t lines);
// An unattended run's word to the desktop.
[[nodiscard]] Text RisenNewsTitle(std::int64_t plates);   // 2 辆车有新违章
[[nodiscard]] Text FailedNewsTitle(std::int64_t plates);  // 3 辆车查询失败
[[nodiscard]] Text FailedNewsBody();  // 没有查到违章数，详见结果文件。
[[nodiscard]] Text FailedNewsPiece(std::int64_t plates);    // ；1 辆查询失败
[[nodiscard]] Text MorePlatesLeftOut(std::int64_t plates);  // ……另有 3 辆
[[nodiscard]] Text OpenListAction();
// The run's news to an office group robot, for the log: 已发到钉钉群。 / 没能发到钉钉群：….
[[nodiscard]] Text RobotToldText(const Text& robot);
[[nodiscard]] Text RobotNotToldText(const Text& robot,
                                    const Text& reason);  // 打开名单: a click on the word
// The 定时查询 dialog: its title, labels and buttons, and what it says.
[[nodiscard]] Text ScheduleTitle();       // 定时查询
[[nodiscard]] Text ScheduleTimeLabel();   // 每天查询时间
[[nodiscard]] Text RecheckDaysLabel();    // 最近一轮超过几天就重新查一轮
[[nodiscard]] Text SaveScheduleText();    // 保存
[[nodiscard]] Text RemoveScheduleText();  // 取消定时
[[nodiscard]] Text CloseScheduleText();   // 关闭
// `time`: 06:30.
[[nodiscard]] Text ScheduledText(const Text& time, const Text& where);  // 已定时：每天 06:30…
[[nodiscard]] Text NotScheduledText();                                  // 尚未定时。
[[nodiscard]] Text NoSchedulerHereText();  // 这台电脑上找不到可用的计划程序。
[[nodiscard]] Text NoSchedulerText(const Text& command);  // …and the command to run daily
[[nodiscard]] Text NeverRunText();                        // 还没有自动查询过。
[[nodiscard]] Text ScheduleSavedText(const Text& time, int recheck_days);
[[nodiscard]] Text ScheduleRemovedText();                     // 已取消定时。
[[nodiscard]] Text ScheduleRefusedText(const Text& reason);   // 计划程序没有接受：…
[[nodiscard]] Text ScheduleProblemText(const Text& problem);  // 无法定时：…
// The last unattended run, for the status line: 上次自动查询：12月13日 06:30，120 辆，2 辆有新违章.
[[nodiscard]] Text LastUnattendedText(const RunLogEntry& entry);

// Closing during a run.
[[nodiscard]] Text CloseQuestion();  // 查询正在进行。关闭窗口吗？…

// The file dialogs.
[[nodiscard]] Text OpenListTitle();      // 打开名单
[[nodiscard]] Text ListFileTypes();      // 名单 (*.txt *.csv *.xlsx)
[[nodiscard]] Text SavePastedTitle();    // 保存粘贴的名单
[[nodiscard]] Text ExportTitle();        // 导出 Excel
[[nodiscard]] Text WorkbookFileTypes();  // Excel 工作簿 (*.xlsx)

// What became of 导出 Excel; `name` is the workbook's file name, `reason` the system's or the
// reader's words.
[[nodiscard]] Text ExportedText(const Text& name, std::int64_t plates,
                                std::int64_t records);  // 已导出到 fleet.xlsx：最新 3 辆，…
[[nodiscard]] Text WorkbookNotWrittenText(const Text& name, const Text& reason);  // 工作簿…无法写入
[[nodiscard]] Text ListNotReadText(const Text& reason);     // 名单无法读取：…
[[nodiscard]] Text ResultsNotReadText(const Text& reason);  // 结果文件无法读取：…

// Pieces of the status line and the summary.
[[nodiscard]] Text RateWaitPiece(std::int64_t seconds);  // 限流等待 25 秒
[[nodiscard]] Text TimeLeftPiece(std::int64_t seconds);  // 预计剩余 4 分钟 / 预计剩余 40 秒
[[nodiscard]] Text PausedPiece();                        // 已暂停
[[nodiscard]] Text StatusSeparator();                    // " · "
// 查询完毕：已查 3，失败 0；… (or 已停止：… for a stopped run)
[[nodiscard]] Text SummaryCounts(const list::RoundSummary& round, bool stopped);
[[nodiscard]] Text MorePlatesIntro();  // 违章增加：
[[nodiscard]] Text ListSeparator();    // 、

}  // namespace vq::batch
