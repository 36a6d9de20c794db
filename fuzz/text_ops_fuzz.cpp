// The text operations against plain, literal readings of their rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/text_ops.h"

namespace {

bool BeginsTwoByteCharacter(unsigned char byte) {
  return byte >= 0x80;
}

// TextFind without a start, case kept: the first character position where `sought` begins.
std::int64_t LiteralFind(std::string_view t, std::string_view sought, std::size_t from) {
  if (from >= t.size()) return -1;
  if (sought.empty()) return 1;
  for (std::size_t q = from; q + sought.size() <= t.size();
       q += BeginsTwoByteCharacter(static_cast<unsigned char>(t[q])) ? 2 : 1) {
    if (t.substr(q, sought.size()) == sought) return static_cast<std::int64_t>(q) + 1;
  }
  return -1;
}

std::string AsciiLower(std::string_view bytes) {
  std::string lower(bytes);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The byte cuts, each as its rule reads: counts clamped to the text, a start below 1 gives nothing
// for TextMid but is raised to the first byte for TextRemoveRange.
std::string LiteralLeft(std::string_view t, std::int64_t n) {
  if (n <= 0) return {};
  return std::string(
      t.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(n, std::ssize(t)))));
}

std::string LiteralRight(std::string_view t, std::int64_t n) {
  if (n <= 0) return {};
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(n, std::ssize(t)));
  return std::string(t.substr(t.size() - count));
}

std::string LiteralMid(std::string_view t, std::int64_t start, std::int64_t n) {
  const std::int64_t length = std::ssize(t);
  if (start < 1 || start > length || n <= 0) return {};
  const std::int64_t count = std::min(n, length - start + 1);
  return std::string(
      t.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

std::string LiteralRemoveRange(std::string_view t, std::int64_t start, std::int64_t n) {
  const std::int64_t length = std::ssize(t);
  const std::int64_t p = std::clamp<std::int64_t>(start - 1, 0, length);
  std::string rest(t);
  if (n > 0)
    rest.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(std::min(n, length - p)));
  return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::int64_t start = input.ConsumeIntegralInRange<std::int64_t>(-4, 300);
  const std::int64_t count = input.ConsumeIntegralInRange<std::int64_t>(-4, 300);
  const vq::Text sought(input.ConsumeRandomLengthString(16));
  const vq::Text t(input.ConsumeRemainingBytesAsString());
  const std::string_view bytes = t.View();

  FUZZ_CHECK(vq::TextFind(t, sought) == LiteralFind(bytes, sought.View(), 0));
  // From a start in the middle of a character the search still walks characters from there.
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  FUZZ_CHECK(vq::TextFind(t, sought, start) == LiteralFind(bytes, sought.View(), from));
  // Ignoring case folds every compared ASCII byte, second bytes of characters included.
  FUZZ_CHECK(vq::TextFind(t, sought, true) ==
             LiteralFind(AsciiLower(bytes), AsciiLower(sought.View()), 0));

  FUZZ_CHECK(vq::TextLeft(t, count).View() == LiteralLeft(bytes, count));
  FUZZ_CHECK(vq::TextRight(t, count).View() == LiteralRight(bytes, count));
  FUZZ_CHECK(vq::TextMid(t, start, count).View() == LiteralMid(bytes, start, count));
  FUZZ_CHECK(vq::TextRemoveRange(t, start, count).View() ==
             LiteralRemoveRange(bytes, start, count));
  const std::int64_t length = vq::TextLength(t);
  FUZZ_CHECK(vq::TextLength(vq::TextJoin({t, sought, t})) == 2 * length + vq::TextLength(sought));
  FUZZ_CHECK(vq::TextLength(vq::TextUpper(t)) == length &&
             vq::TextLength(vq::TextLower(t)) == length);
  static_cast<void>(vq::RealToInt(vq::TextToNumber(t)));
  static_cast<void>(vq::TextBetween(t, sought, vq::TextLeft(t, 2)));
  return 0;
}
