// Printable: whatever the bytes, what comes out is valid UTF-8 holding nothing a terminal acts on.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "list_engine/input/utf8_check.h"
#include "list_engine/printable.h"

namespace {

void CheckShown(const std::string& shown, bool line_feed_kept) {
  FUZZ_CHECK(vq::list::IsUtf8(shown));
  std::string_view rest = shown;
  while (!rest.empty()) {
    const std::size_t length = vq::list::Utf8CharLength(rest);
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (length == 1) {
      FUZZ_CHECK(lead >= 0x20 || lead == '\t' || (lead == '\n' && line_feed_kept));
      FUZZ_CHECK(lead != 0x7F);
    }
    if (length == 2) FUZZ_CHECK(!(lead == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0));
    // U+202A to U+202E and U+2066 to U+2069: E2 80 AA..AE, E2 81 A6..A9.
    if (length == 3 && lead == 0xE2) {
      const auto second = static_cast<unsigned char>(rest[1]);
      const auto third = static_cast<unsigned char>(rest[2]);
      FUZZ_CHECK(!(second == 0x80 && third >= 0xAA && third <= 0xAE));
      FUZZ_CHECK(!(second == 0x81 && third >= 0xA6 && third <= 0xA9));
    }
    rest.remove_prefix(length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckShown(vq::list::Printable(bytes), true);
  CheckShown(vq::list::PrintableInLine(bytes), false);
  // Valid text without controls comes out as it went in.
  bool plain = vq::list::IsUtf8(bytes);
  for (const char c : bytes) plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
  if (plain && bytes.find("\xC2") == std::string_view::npos &&
      bytes.find("\xE2\x80") == std::string_view::npos &&
      bytes.find("\xE2\x81") == std::string_view::npos &&
      bytes.find("\xD8\x9C") == std::string_view::npos) {
    FUZZ_CHECK(vq::list::Printable(bytes) == bytes);
  }
  return 0;
}
