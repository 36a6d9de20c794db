/*
 * Words a round's summary as one line of counts, then one line per plate whose violations rose,
 * optionally wrapping parts in ANSI colour codes.
 */
#include "cli/round_summary_text.h"

namespace vq::cli {
namespace {

std::string Painted(const std::string& text, const char* colour, bool on) {
  // An SGR sequence before the text and a reset after it; with `on` false the text comes back
  // unchanged.
  return on ? std::string("\x1b[") + colour + "m" + text + "\x1b[0m" : text;
}

std::string Number(std::int64_t number) {
  return std::to_string(number);
}

}  // namespace

std::string RoundSummaryText(const list::RoundSummary& summary, const std::string& round,
                             bool colour) {
  constexpr const char* kRed = "31";
  constexpr const char* kGreen = "32";
  // The more and fewer counts are coloured only when nonzero, so a round with no change shows no
  // red or green.
  std::string text =
      "round of " + round + ": " +
      Painted(Number(summary.more) + " more violations", kRed, colour && summary.more > 0) +
      " than at the previous check, " +
      Painted(Number(summary.fewer) + " fewer", kGreen, colour && summary.fewer > 0) + ", " +
      Number(summary.same) + " the same, " + Number(summary.first) + " first checks, " +
      Number(summary.failed) + " failed\n";
  for (const list::PlateRise& rise : summary.risen) {
    text += "  " + Painted(list::PlateAndWho(rise.plate, rise.who), kRed, colour) + ": " +
            Number(rise.previous.count) + " on " + rise.previous.at + ", now " +
            Number(rise.now.count) + " on " + rise.now.at + "\n";
  }
  return text;
}

}  // namespace vq::cli
