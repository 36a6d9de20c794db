#include "cli/run_cli.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/export_command.h"
#include "cli/interruption.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/round_summary_text.h"
#include "cli/schedule_command.h"
#include "list_engine/files.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/input/usable_count.h"
#include "list_engine/list_run.h"
#include "list_engine/local_time.h"
#include "list_engine/printable.h"
#include "list_engine/records_out.h"
#include "list_engine/results_file.h"
#include "list_engine/round_summary.h"
#include "list_engine/rounds.h"
#include "list_engine/run_stop.h"
#include "list_engine/service.h"
#include "notify/round_news.h"
#include "query/provinces.h"
#include "query/query_texts.h"
#include "text/gbk_utf8.h"

namespace vq::cli {
namespace {

using list::Answer;
using list::AskService;
using list::FileRead;
using list::kPlateListByteLimit;
using list::ListRunCounts;
using list::LocalIsoTime;
using list::PlateList;
using list::Printable;
using list::PrintableInLine;
using list::ReadPlateArgument;
using list::ReadPlateList;
using list::ReadWholeFile;
using list::RecordsOut;
using list::RunList;
using list::RunStop;
using list::Settled;

// Whether a terminal of this platform shows ANSI colours (a Windows console needs them turned on).
constexpr bool kAnsiColour = VQ_ANSI_COLOUR != 0;

void Say(std::string_view text) {
  WriteText(Stream::kError, text);
}

void Say(Terminal& terminal, std::string_view text) {
  terminal.Write(Stream::kError, text);
}

// What the page showed where a count goes, quoted with its control characters escaped and cut
// to a length a message can hold; empty when the page showed no count at all.
std::string ShownCount(const Answer& answer) {
  constexpr std::size_t kShownBytes = 80;
  if (answer.count.Empty()) return {};
  std::string shown = GbkToUtf8(answer.count);
  if (shown.size() > kShownBytes) {
    std::size_t cut = kShownBytes;
    // Back to the start of a character, so the cut makes no broken byte of its own.
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  return " (it shows \"" + PrintableInLine(shown) + "\")";
}

// Until the first query is about to start, an interruption has nothing to finish and ends the
// process at once: a read blocked on a terminal or a pipe would not notice the run's stop.
std::atomic<bool> g_nothing_to_finish{true};

void StartFinishing() {
  g_nothing_to_finish = false;
}

// A file name, or standard input or output, as a message names it.
std::string Named(const std::string& name, const char* standard) {
  return name.empty() || name == "-" ? std::string(standard) : PrintableInLine(name);
}

Answer AskOnce(const Options& options, const ListedPlate& plate, RunStop& stop) {
  ExchangeStop exchange_stop;
  stop.Attach(exchange_stop);
  Answer answer = AskService(options.endpoint, plate.province_index, plate.plate,
                             options.timeout_ms, exchange_stop);
  stop.Detach(exchange_stop);
  return answer;
}

// Plates typed on the command line: each asked once, as the window asks, its line printed.
int RunPlates(const Options& options, RunStop& stop) {
  std::vector<ListedPlate> plates;
  std::unordered_set<std::string> typed;
  bool bad = false;
  for (const std::string& argument : options.plates) {
    const auto read = ReadPlateArgument(argument);
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
      Say(ProblemLine(argument, *problem));
      bad = true;
      continue;
    }
    // A plate typed twice is asked once, as a list asks it.
    if (!typed.insert(std::string(FullPlate(std::get<ListedPlate>(read)).View())).second) continue;
    plates.push_back(std::get<ListedPlate>(read));
    if (plates.back().unusual_shape) Say(UnusualShapeLine("warning", plates.back()));
  }
  if (bad) return kExitBadInput;

  StartFinishing();
  const bool one = plates.size() == 1;
  int exit_code = kExitAnswered;
  for (std::size_t i = 0; i < plates.size(); ++i) {
    const ListedPlate& plate = plates[i];
    if (i > 0 && !stop.WaitUntil(stop.Now() + options.pacing.pause)) return kExitInterrupted;
    const Answer answer = AskOnce(options, plate, stop);
    const std::string whole = PrintableInLine(GbkToUtf8(FullPlate(plate)));
    // With several plates a message says which one it is about.
    const std::string about = one ? "" : whole + ": ";
    switch (answer.kind) {
      case Answer::Kind::kFound: {
        const std::string line = PrintableInLine(GbkToUtf8(
            ResultLine(ProvinceAbbreviation(plate.province_index), plate.plate, answer.count)));
        if (!WriteText(Stream::kOutput, line + "\n")) {
          Say("standard output: the result cannot be written (" + WriteProblem() + ")\n");
          return kExitBadInput;
        }
        break;
      }
      case Answer::Kind::kRateLimited:
        Say(about + GbkToUtf8(RateLimitMessage()) + "\n");
        exit_code = one ? kExitRateLimited : kExitSomeFailed;
        break;
      case Answer::Kind::kNoAnswer:
        Say(whole + ": no usable answer: " + CauseText(answer.cause) + ShownCount(answer) + "\n");
        exit_code = one ? kExitNoAnswer : kExitSomeFailed;
        break;
      case Answer::Kind::kStopped:
        return kExitInterrupted;
    }
  }
  return exit_code;
}

// The list, read whole (it is checked whole before anything is sent); its bytes are let go once
// it is read, so a long run holds only the plates.
std::optional<PlateList> ReadList(const Options& options) {
  const bool standard_input = options.batch == "-";
  if (standard_input && InputIsTerminal()) {
    Say("reading plates from standard input; end with " + std::string(EndOfInputKeys()) + "\n");
  }
  FileRead read = standard_input ? ReadStandardInput(kPlateListByteLimit)
                                 : ReadWholeFile(options.batch, kPlateListByteLimit);
  if (read.state == FileRead::State::kRead) return ReadPlateList(read.bytes);
  Say(Named(options.batch, "standard input") + ": " +
      (read.state == FileRead::State::kMissing ? std::string("no such file") : read.error) + "\n");
  return std::nullopt;
}

// The round's news to the office's robot, after the summary; a failure is one line on standard
// error and changes nothing else.
void TellRobot(const Options& options, const list::RoundSummary& summary, const std::string& round,
               Terminal& terminal) {
  if (!options.notify_robot) return;
  const notify::NewsOutcome outcome =
      notify::SendRoundNews(*options.notify_robot, notify::SecretFromEnvironment(), summary, round);
  if (outcome.kind == notify::NewsOutcome::Kind::kFailed) {
    Say(terminal, "notify: " + outcome.reason + "\n");
  }
}

// A list: every line checked before anything is sent, then each plate asked until settled.
int RunBatch(const Options& options, RunStop& stop) {
  if (!options.out.empty() && options.batch != "-") {
    if (const auto same = list::SameAsList(options.out, options.batch)) {
      Say(same->Line() + "\n");
      return kExitBadInput;
    }
  }
  const std::optional<PlateList> read = ReadList(options);
  if (!read) return kExitBadInput;
  const PlateList& list = *read;
  const std::string name = Named(options.batch, "standard input");
  if (const ListProblem* whole = list::WholeFileProblem(list)) {
    Say(name + ": " + ProblemText(whole->kind) + "\n");
    return kExitBadInput;
  }
  // Rows with the plate outside the first column are one mistake of the whole file: said once.
  std::int64_t outside = 0;
  for (const ListProblem& problem : list.problems) {
    if (problem.plate_outside_first_column) {
      if (outside++ == 0) Say(ProblemLine(name + ":" + std::to_string(problem.line), problem));
      continue;
    }
    Say(ProblemLine(name + ":" + std::to_string(problem.line), problem));
  }
  if (outside > 0) {
    Say(name + ": " + Counted(outside, "line") + (outside == 1 ? " holds" : " hold") +
        " the plate outside the first column (the province and the rest in two columns, "
        "or the plate in a later one): the plate must be whole in the first column, or in the "
        "column a header row names 车牌号\n");
  }
  if (list.written_loosely > 0) Say(LooselyWrittenLine(name, list));
  if (list.mixed_encodings) {
    Say(name + ": some lines are UTF-8 and others GBK: save the whole list in one encoding\n");
  }
  if (!list.problems.empty() && !options.skip_invalid) {
    Say(list.problems.size() == 1
            ? "nothing was asked: correct this line, or leave it out with --skip-invalid\n"
            : "nothing was asked: correct these lines, or leave them out with --skip-invalid\n");
    return kExitBadInput;
  }
  for (const ListedPlate& plate : list.plates) {
    if (plate.unusual_shape) Say(UnusualShapeLine(name + ":" + std::to_string(plate.line), plate));
  }
  if (list.plates.empty()) {
    Say(name + ": no plates to ask\n");
    return kExitBadInput;
  }

  Terminal terminal(IsTerminal(Stream::kError));
  // Why standard output took no more records, for the message (written by one worker at a time).
  std::string output_problem;
  RecordsOut out = options.out.empty()
                       ? RecordsOut(
                             options.format,
                             [&terminal, &output_problem](std::string_view line) {
                               const bool written = terminal.Write(Stream::kOutput, line);
                               if (!written) output_problem = " (" + WriteProblem() + ")";
                               return written;
                             },
                             !IsTerminal(Stream::kOutput))
                       : RecordsOut(options.format, options.out);
  if (const auto problem = out.Open()) {
    Say(Printable(problem->Line()) + output_problem + "\n");
    return kExitBadInput;
  }
  const std::time_t started = std::time(nullptr);
  const list::RoundPlan plan = list::PlanRound(out.TakeRecords(), options.round_rule, started);
  std::vector<const ListedPlate*> to_ask;
  to_ask.reserve(list.plates.size());
  list::RoundSummary summary;
  for (const ListedPlate& plate : list.plates) {
    const list::PlateChecks* checks = plan.Find(std::string(FullPlate(plate).View()));
    if (checks != nullptr && checks->this_round) {
      // Found earlier in this round: done, and part of its summary.
      summary.Add(GbkToUtf8(FullPlate(plate)), checks->this_round, checks->before,
                  plate.roster_values);
    } else {
      to_ask.push_back(&plate);
    }
  }
  const auto answered_before = static_cast<std::int64_t>(list.plates.size() - to_ask.size());

  StartFinishing();
  Progress progress(static_cast<std::int64_t>(list.plates.size()), answered_before, Clock::now());
  terminal.Show(progress);
  ProgressOfRun progress_of_run(progress);
  const ListRunCounts counts = RunList(
      to_ask, [&](const ListedPlate& plate) { return AskOnce(options, plate, stop); },
      [&](const ListedPlate& plate, const Settled& settled) {
        const list::Record record =
            list::RecordInRound(plan, plate, settled, LocalIsoTime(std::time(nullptr)));
        if (!out.Write(record)) return false;
        summary.Add(record, plate.roster_values);
        return true;
      },
      stop, options.pacing, options.jobs, &progress_of_run);

  if (counts.write_failed) {
    const std::string& reason = out.WriteError();
    Say(terminal, Named(options.out, "standard output") + ": a record could not be written" +
                      (reason.empty() ? output_problem : ": " + reason) + "; stopped\n");
    return kExitBadInput;
  }
  if (counts.unreachable) {
    Say(terminal, "stopped: " + CauseText(*counts.unreachable) +
                      "; nothing more was asked (the plate asked is recorded as failed)\n");
    return kExitSomeFailed;
  }
  if (counts.interrupted) {
    Say(terminal, "interrupted: " + Counted(counts.found + counts.failed, "plate") + " recorded" +
                      (options.out.empty() ? "" : "; run again with the same --out to go on") +
                      "\n");
    return kExitInterrupted;
  }
  Say(terminal, RoundSummaryText(summary, plan.round, kAnsiColour && IsTerminal(Stream::kError)));
  TellRobot(options, summary, plan.round, terminal);
  if (counts.failed > 0) {
    Say(terminal, std::to_string(counts.failed) + " of " +
                      Counted(static_cast<std::int64_t>(to_ask.size()), "plate") +
                      " got no usable answer (recorded as failed; a run with the same --out asks " +
                      (counts.failed == 1 ? "it" : "them") + " again)\n");
    return kExitSomeFailed;
  }
  return kExitAnswered;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments) {
  const auto read = ReadOptions(arguments);
  if (const auto* exit = std::get_if<OptionsExit>(&read)) {
    WriteText(exit->exit_code == 0 ? Stream::kOutput : Stream::kError, exit->text);
    return exit->exit_code;
  }
  const Options& options = std::get<Options>(read);
  if (options.schedule_action != ScheduleAction::kNone) return RunScheduleCommand(options);
  if (!options.export_book.empty()) return RunExport(options);
  // Lives as long as the process: an interruption may come at any moment until it ends.
  static RunStop stop;
  CatchInterruption([] {
    stop.Stop();
    if (g_nothing_to_finish) {
      Say("interrupted: nothing was asked\n");
      std::_Exit(kExitInterrupted);
    }
  });
  return options.batch.empty() ? RunPlates(options, stop) : RunBatch(options, stop);
}

}  // namespace vq::cli
