#include "list_engine/input/plate_encoding.h"

#include <algorithm>
#include <string>

#include "list_engine/input/province_characters.h"
#include "list_engine/input/utf8_check.h"
#include "query/provinces.h"
#include "text/gbk_utf8.h"

namespace vq::list {
namespace {

// Both conversions write "?" for what they cannot convert, so more "?" after the conversion
// than before means something was lost.
bool LostNothing(std::string_view from, std::string_view to) {
  return std::count(from.begin(), from.end(), '?') == std::count(to.begin(), to.end(), '?');
}

}  // namespace

// Nearly every plate is a province and ASCII: those take no conversion (a list of a hundred
// thousand plates would otherwise open as many conversions).
std::optional<Text> Utf8ToHeldGbk(std::string_view utf8) {
  const std::int32_t province = ProvinceAtStartOfUtf8(utf8);
  if (province >= 0 && !HasNonAscii(utf8.substr(3))) {
    std::string gbk(ProvinceAbbreviation(province).View());
    gbk.append(utf8.substr(3));
    return Text(gbk);
  }
  Text gbk = Utf8ToGbk(utf8);
  if (!LostNothing(utf8, gbk.View())) return std::nullopt;
  return gbk;
}

bool IsDefinedGbk(std::string_view gbk) {
  const std::int32_t province = ProvinceAtStartOfGbk(gbk);
  if (province >= 0 && !HasNonAscii(gbk.substr(2))) return true;
  return LostNothing(gbk, GbkToUtf8(Text(gbk)));
}

}  // namespace vq::list
