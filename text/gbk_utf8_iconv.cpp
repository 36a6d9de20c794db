#include "text/gbk_utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "text/gbk_utf8_units.h"
#include "text/text_storage.h"

namespace vq {
namespace {

struct IconvCloser {
  void operator()(void* descriptor) const { iconv_close(static_cast<iconv_t>(descriptor)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenConversion(const char* to, const char* from) {
  iconv_t descriptor = iconv_open(to, from);
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(descriptor);
}

// Opening a conversion sets up the code page's tables, which costs more than converting a short
// text: each thread opens each direction once and keeps it. Null without the CP936 module.
iconv_t GbkToUtf8Conversion() {
  thread_local const IconvHandle conversion = OpenConversion("UTF-8", "CP936");
  return static_cast<iconv_t>(conversion.get());
}

iconv_t Utf8ToGbkConversion() {
  thread_local const IconvHandle conversion = OpenConversion("CP936", "UTF-8");
  return static_cast<iconv_t>(conversion.get());
}

// The bytes of the input sequence that cannot be converted, replaced by one "?" as a unit.
using UnitLength = std::size_t (*)(std::string_view rest);

// Where in `rest` the first unit lies that iconv would pass over without a word although the
// target cannot hold it, and its length; npos when there is none.
struct Skipped {
  std::size_t at = std::string_view::npos;
  std::size_t length = 0;
};
using FindSkipped = Skipped (*)(std::string_view rest);

Skipped NothingSkipped(std::string_view) {
  return {};
}

// glibc's iconv drops the tag characters U+E0000 to U+E007F (UTF-8 F3 A0 80 80 to F3 A0 81 BF)
// instead of reporting them; code page 936 holds none of them.
Skipped TagCharacters(std::string_view rest) {
  for (std::size_t at = rest.find('\xF3'); at != std::string_view::npos;
       at = rest.find('\xF3', at + 1)) {
    const std::string_view unit = rest.substr(at, 4);
    if (unit.size() == 4 && unit[1] == '\xA0' && (unit[2] == '\x80' || unit[2] == '\x81') &&
        (static_cast<unsigned char>(unit[3]) & 0xC0) == 0x80) {
      return {at, 4};
    }
  }
  return {};
}

// Converts `input` through iconv, writing "?" for every unit it cannot convert. Without the
// conversion (no CP936 module installed) ASCII passes and every other byte becomes "?".
std::string Convert(std::string_view input, iconv_t descriptor, UnitLength unit_length,
                    FindSkipped find_skipped) {
  // ASCII is the same bytes in both (a plate's letters and digits, a count).
  if (std::all_of(input.begin(), input.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(input);
  }
  std::string output = text_storage::ReserveBytes(input.size() * 3 + 16);
  if (descriptor == nullptr) {
    for (const char c : input) output.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return output;
  }
  // A kept conversion starts from its initial state, whatever the last text left.
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char chunk[4096];
  std::string_view rest = input;
  Skipped skipped = find_skipped(rest);
  while (!rest.empty()) {
    if (skipped.at == 0) {
      output.push_back('?');
      rest.remove_prefix(skipped.length);
      skipped = find_skipped(rest);
      continue;
    }
    // Up to the next unit that iconv would drop; the rest waits for the next turn.
    const std::size_t part = std::min(rest.size(), skipped.at);
    char* in = const_cast<char*>(rest.data());  // iconv's interface is not const-correct
    std::size_t in_left = part;
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t status = iconv(descriptor, &in, &in_left, &out, &out_left);
    const int error = errno;
    output.append(chunk, static_cast<std::size_t>(out - chunk));
    const std::size_t used = part - in_left;
    std::size_t dropped = 0;
    if (status == static_cast<std::size_t>(-1) && error != E2BIG) {
      // EILSEQ (an invalid or unconvertible sequence) or EINVAL (cut off at the end of the part).
      output.push_back('?');
      dropped = error == EINVAL ? in_left : unit_length(rest.substr(used));
    }
    rest.remove_prefix(used + dropped);
    if (skipped.at != std::string_view::npos) skipped.at -= used + dropped;
  }
  return output;
}

}  // namespace

std::string GbkToUtf8(const Text& gbk) {
  return Convert(gbk.View(), GbkToUtf8Conversion(), gbk_units::GbkUnitLength, NothingSkipped);
}

Text Utf8ToGbk(std::string_view utf8) {
  // Text ends at a zero byte; so does the input.
  const std::string_view before_zero = utf8.substr(0, utf8.find('\0'));
  return Text(
      Convert(before_zero, Utf8ToGbkConversion(), gbk_units::Utf8UnitLength, TagCharacters));
}

}  // namespace vq
