/*
 * Turns a RunLogEntry into one text line and reads it back. RunLogLine writes the start time, the
 * outcome's word, four name=count words, the " | " mark and the text. ReadRunLogLine splits at the
 * first mark, takes words off the head in that same order, and rejects a line whose head has a
 * missing, misnamed, extra or out-of-range word. Both directions pair outcomes with words through
 * one table.
 */
#include "batch_window/run_log.h"

#include <charconv>
#include <utility>

#include "text/word_table.h"

namespace vq::batch {
namespace {

using Outcome = RunLogEntry::Outcome;

// Writing and reading both go through this table, so an outcome with no word here cannot be
// written, and a renamed word leaves lines already in a log unreadable.
constexpr WordTable<Outcome, 6> kOutcomeWords = {{
    {Outcome::kFinished, "finished"},
    {Outcome::kNothingToAsk, "nothing-to-ask"},
    {Outcome::kStopped, "stopped"},
    {Outcome::kResultsBusy, "results-busy"},
    {Outcome::kResultsProblem, "results-problem"},
    {Outcome::kListProblem, "list-problem"},
}};

// Reading splits at the first occurrence, so the text after it may itself contain the mark.
constexpr std::string_view kTextMark = " | ";

// The next space-separated word of `rest`, taken off it.
std::string_view NextWord(std::string_view& rest) {
  // With no space left, npos makes the word the whole rest and empties it: "a b" gives "a" and
  // leaves "b". Two spaces in a row yield an empty word, which fails whatever reads it.
  const std::size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return word;
}

// "name=N": N when the word is that, a count of at most 9 digits.
std::optional<std::int64_t> CountOf(std::string_view word, std::string_view name) {
  // The exact name must be followed by '=': "platesx=3" and a bare "plates" both fail.
  if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != '=') {
    return std::nullopt;
  }
  const std::string_view digits = word.substr(name.size() + 1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Every digit must be consumed, so "asked=1x" fails, and so does an empty "asked=". The
  // nine-digit cap keeps values below a billion, and the sign test rejects "-5", which from_chars
  // accepts.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.size() > 9 ||
      value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string RunLogLine(const RunLogEntry& entry) {
  std::string line =
      entry.at + " " + std::string(WordOf(kOutcomeWords, entry.outcome)) +
      " plates=" + std::to_string(entry.plates) + " asked=" + std::to_string(entry.asked) +
      " rose=" + std::to_string(entry.rose) + " failed=" + std::to_string(entry.failed);
  line += kTextMark;
  // CR and LF become spaces so the entry stays one line for a reader that splits the log on '\n'.
  for (const char c : entry.text) line += c == '\r' || c == '\n' ? ' ' : c;
  return line;
}

std::optional<RunLogEntry> ReadRunLogLine(std::string_view line) {
  const std::size_t mark = line.find(kTextMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view head = line.substr(0, mark);
  RunLogEntry entry;
  entry.at = NextWord(head);
  const auto outcome = ValueOfWord(kOutcomeWords, NextWord(head));
  // An empty time, as from a line starting with a space, or an unknown outcome word rejects the
  // line.
  if (entry.at.empty() || !outcome) return std::nullopt;
  entry.outcome = *outcome;
  const std::pair<std::string_view, std::int64_t*> counts[] = {{"plates", &entry.plates},
                                                               {"asked", &entry.asked},
                                                               {"rose", &entry.rose},
                                                               {"failed", &entry.failed}};
  for (const auto& [name, value] : counts) {
    const auto count = CountOf(NextWord(head), name);
    if (!count) return std::nullopt;
    *value = *count;
  }
  // Words left after failed= mean it is not an entry.
  if (!head.empty()) return std::nullopt;
  entry.text = line.substr(mark + kTextMark.size());
  return entry;
}

}  // namespace vq::batch
