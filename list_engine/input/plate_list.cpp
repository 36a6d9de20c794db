#include "list_engine/input/plate_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "list_engine/input/csv_fields.h"
#include "list_engine/input/plate_encoding.h"
#include "list_engine/input/province_characters.h"
#include "list_engine/input/utf8_check.h"
#include "query/provinces.h"
#include "text/gbk_utf8.h"
#include "text/gbk_utf8_units.h"

namespace vq::list {
namespace {

// Every byte the readers below look for (line ends, ',', '"', '#', space, tab, digits) lies below
// 0x40, and in both encodings such a byte always stands for itself: UTF-8 continuation bytes are
// 0x80 and up, GBK second bytes 0x40 and up. So lines and fields are cut in the list's own bytes;
// only ASCII letters, which can be a GBK second byte, need the character boundaries (see
// UpperCasedPlate).
enum class Encoding { kUtf8, kGbk };

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Calls visit(line number, line without its end) for each line, as long as it returns true. A
// last line without a line end is a line; an empty text has none.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  std::int64_t number = 0;
  while (!bytes.empty()) {
    ++number;
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!visit(number, line) || end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
  }
}

// What a line of the list holds: nothing to read (blank, a comment, a row of empty fields), a
// first field, or a quote it does not close.
struct LineContent {
  enum class Kind { kNothing, kField, kBadQuotes } kind = Kind::kNothing;
  std::string field;  // trimmed
  bool has_comma = false;
};

bool AllFieldsEmpty(std::string_view line) {
  const CsvFields all = ReadCsvFields(line, line.size() + 1);
  return all.well_formed && std::all_of(all.fields.begin(), all.fields.end(),
                                        [](const auto& f) { return Trimmed(f).empty(); });
}

LineContent ContentOf(std::string_view line) {
  LineContent content;
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() == '#') return content;
  const CsvFields first = ReadCsvFields(trimmed, 1);
  if (!first.well_formed) {
    content.kind = LineContent::Kind::kBadQuotes;
    return content;
  }
  content.field = std::string(Trimmed(first.fields.front()));
  content.has_comma = first.more;
  if (content.field.empty() && AllFieldsEmpty(trimmed)) return content;
  content.kind = LineContent::Kind::kField;
  return content;
}

using ProvinceAtStart = std::int32_t (*)(std::string_view);

bool AnyFieldStartsWithProvince(std::string_view bytes, ProvinceAtStart province_at_start) {
  bool found = false;
  ForEachLine(bytes, [&](std::int64_t, std::string_view line) {
    const LineContent content = ContentOf(line);
    found = content.kind == LineContent::Kind::kField && province_at_start(content.field) >= 0;
    return !found;
  });
  return found;
}

// UTF-8 first: GBK text of Chinese characters is seldom valid UTF-8 (its second bytes are mostly
// not continuation bytes), while valid UTF-8 with Chinese in it is never sensible GBK. The one
// trap is a GBK list whose only provinces are 鲁 (C2 B3) and 豫 (D4 A5): those two are valid UTF-8
// as they stand ("³", "ԥ"). Read so, no line would start with a province, so the list is read as
// GBK when that makes lines start with one. A wrong guess shows as problems, never as a wrong
// plate sent: in UTF-8 a province takes three bytes from E4 up, in GBK two bytes from B2 to D5,
// so a line that starts with a province in one encoding does not in the other.
Encoding ChooseEncoding(std::string_view body) {
  if (!HasNonAscii(body)) return Encoding::kUtf8;  // ASCII reads the same either way
  if (!IsUtf8(body)) return Encoding::kGbk;
  if (AnyFieldStartsWithProvince(body, ProvinceAtStartOfUtf8) ||
      !AnyFieldStartsWithProvince(body, ProvinceAtStartOfGbk)) {
    return Encoding::kUtf8;
  }
  return Encoding::kGbk;
}

bool HasControlByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// A two-byte GBK character in one of the areas of Chinese characters (GB 2312's B0-F7 rows, and
// GBK's additions below and beside them), as opposed to symbols and full-width forms.
bool IsChineseCharacter(unsigned char lead, unsigned char trail) {
  return (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) || (lead >= 0x81 && lead <= 0xA0) ||
         (lead >= 0xAA && lead <= 0xFE && trail < 0xA1);
}

struct ShapedPlate {
  std::string bytes;
  bool unusual_shape = false;
  bool not_plate_character = false;  // a character that no plate holds
};

// The part after the province, valid GBK, with ASCII letters upper-cased character by character
// (a GBK second byte can be an ASCII letter's byte and must stay as it is).
ShapedPlate UpperCasedPlate(std::string_view gbk) {
  ShapedPlate shaped;
  shaped.bytes.reserve(gbk.size());
  std::size_t characters = 0;
  bool odd_character = false;
  while (!gbk.empty()) {
    const std::size_t length = gbk_units::GbkUnitLength(gbk);
    const auto lead = static_cast<unsigned char>(gbk[0]);
    if (length == 1) {
      char c = gbk[0];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      const bool letter_or_digit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      shaped.not_plate_character = shaped.not_plate_character || !letter_or_digit;
      odd_character = odd_character || c == 'I' || c == 'O';
      shaped.bytes.push_back(c);
    } else {
      shaped.not_plate_character = shaped.not_plate_character ||
                                   !IsChineseCharacter(lead, static_cast<unsigned char>(gbk[1]));
      shaped.bytes.append(gbk.substr(0, length));
    }
    ++characters;
    gbk.remove_prefix(length);
  }
  shaped.unusual_shape = odd_character || (characters != 6 && characters != 7);
  return shaped;
}

// A plate from one field (trimmed, in the list's encoding), or why it cannot be one.
std::variant<ListedPlate, ListProblem::Kind> PlateOfField(std::string_view field,
                                                          Encoding encoding) {
  if (HasControlByte(field)) return ListProblem::Kind::kControlCharacter;
  Text gbk;
  if (encoding == Encoding::kUtf8) {
    std::optional<Text> converted = Utf8ToHeldGbk(field);
    if (!converted) return ListProblem::Kind::kNotGbk;
    gbk = std::move(*converted);
  } else {
    if (!IsDefinedGbk(field)) return ListProblem::Kind::kNotGbk;
    gbk = Text(field);
  }
  ListedPlate plate;
  plate.province_index = ProvinceAtStartOfGbk(gbk.View());
  if (plate.province_index < 0) return ListProblem::Kind::kUnknownProvince;
  const std::string_view rest = Trimmed(gbk.View().substr(2));
  if (rest.empty()) return ListProblem::Kind::kNoPlate;
  ShapedPlate shaped = UpperCasedPlate(rest);
  if (shaped.not_plate_character) return ListProblem::Kind::kNotPlateCharacter;
  plate.plate = Text(shaped.bytes);
  plate.unusual_shape = shaped.unusual_shape;
  return plate;
}

ListProblem ProblemOf(std::int64_t line_number, ListProblem::Kind kind, std::string_view line,
                      Encoding encoding) {
  ListProblem problem;
  problem.line = line_number;
  problem.kind = kind;
  // Enough of the line for the message, whatever its encoding takes per character.
  const std::string_view shown = line.substr(0, kProblemLineByteLimit + 4);
  if (encoding == Encoding::kUtf8) {
    problem.line_utf8 = Utf8ForMessage(shown, kProblemLineByteLimit);
  } else {
    // A zero byte would end the Text: it shows as "?" like every control byte.
    std::string without_zero(shown);
    std::replace(without_zero.begin(), without_zero.end(), '\0', '?');
    problem.line_utf8 = Utf8ForMessage(GbkToUtf8(Text(without_zero)), kProblemLineByteLimit);
  }
  return problem;
}

// Whether a CSV row that could not be read as a plate holds one split over its columns or in a
// later one: "京,A12345" (the province alone first) or "Zhang San,京A12345".
bool PlateOutsideFirstColumn(std::string_view line, ListProblem::Kind kind,
                             ProvinceAtStart province_at_start) {
  if (kind != ListProblem::Kind::kNoPlate && kind != ListProblem::Kind::kUnknownProvince) {
    return false;
  }
  const std::string_view trimmed = Trimmed(line);
  const CsvFields all = ReadCsvFields(trimmed, trimmed.size() + 1);
  if (!all.well_formed || all.fields.size() < 2) return false;
  if (kind == ListProblem::Kind::kNoPlate) return !Trimmed(all.fields[1]).empty();
  return std::any_of(all.fields.begin() + 1, all.fields.end(), [&](const std::string& field) {
    return province_at_start(Trimmed(field)) >= 0;
  });
}

bool HasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PlateList ReadPlateList(std::string_view bytes) {
  PlateList list;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    list.problems.push_back({1, ListProblem::Kind::kUtf16, {}});
    return list;
  }
  const bool has_bom = bytes.starts_with(kUtf8Bom);
  const std::string_view body = has_bom ? bytes.substr(kUtf8Bom.size()) : bytes;
  const Encoding encoding = has_bom ? Encoding::kUtf8 : ChooseEncoding(body);

  const ProvinceAtStart province_at_start =
      encoding == Encoding::kUtf8 ? ProvinceAtStartOfUtf8 : ProvinceAtStartOfGbk;
  std::unordered_set<std::string> seen;
  bool first_content = true;
  ForEachLine(body, [&](std::int64_t number, std::string_view line) {
    const auto problem = [&](ListProblem::Kind kind) {
      list.problems.push_back(ProblemOf(number, kind, line, encoding));
      list.problems.back().plate_outside_first_column =
          PlateOutsideFirstColumn(line, kind, province_at_start);
      // A UTF-8 line in a list read as GBK: the file was put together from two sources.
      const std::string_view trimmed = Trimmed(line);
      list.mixed_encodings =
          list.mixed_encodings || (encoding == Encoding::kGbk && HasNonAscii(trimmed) &&
                                   IsUtf8(trimmed) && ProvinceAtStartOfUtf8(trimmed) >= 0);
    };
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.size() > kPlateLineByteLimit && !trimmed.starts_with('#')) {
      problem(ListProblem::Kind::kTooLong);
      first_content = false;
      return true;
    }
    const LineContent content = ContentOf(line);
    if (content.kind == LineContent::Kind::kNothing) return true;
    const bool header_candidate = std::exchange(first_content, false);
    if (content.kind == LineContent::Kind::kBadQuotes) {
      problem(ListProblem::Kind::kBadQuotes);
      return true;
    }
    if (header_candidate && content.has_comma && !HasDigit(content.field) &&
        province_at_start(content.field) < 0) {
      list.header_line = number;
      return true;
    }
    auto read = PlateOfField(content.field, encoding);
    if (auto* kind = std::get_if<ListProblem::Kind>(&read)) {
      problem(*kind);
      return true;
    }
    ListedPlate& plate = std::get<ListedPlate>(read);
    plate.line = number;
    if (!seen.insert(std::string(FullPlate(plate).View())).second) {
      ++list.duplicates;
      return true;
    }
    list.plates.push_back(std::move(plate));
    return true;
  });
  return list;
}

std::variant<ListedPlate, ListProblem> ReadPlateArgument(std::string_view utf8) {
  const std::string_view trimmed = Trimmed(utf8);
  const auto problem = [&](ListProblem::Kind kind) {
    return ProblemOf(0, kind, utf8, Encoding::kUtf8);
  };
  if (trimmed.empty()) return problem(ListProblem::Kind::kUnknownProvince);
  if (trimmed.size() > kPlateLineByteLimit) return problem(ListProblem::Kind::kTooLong);
  auto read = PlateOfField(trimmed, Encoding::kUtf8);
  if (auto* kind = std::get_if<ListProblem::Kind>(&read)) return problem(*kind);
  return std::get<ListedPlate>(std::move(read));
}

Text FullPlate(const ListedPlate& plate) {
  std::string whole(ProvinceAbbreviation(plate.province_index).View());
  whole.append(plate.plate.View());
  return Text(whole);
}

}  // namespace vq::list
