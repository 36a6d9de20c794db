#include "list_engine/input/plate_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "list_engine/input/csv_fields.h"
#include "list_engine/input/plate_encoding.h"
#include "list_engine/input/province_characters.h"
#include "list_engine/input/roster_header.h"
#include "list_engine/input/utf8_check.h"
#include "list_engine/input/workbook_list.h"
#include "query/provinces.h"
#include "text/gbk_utf8.h"
#include "text/gbk_utf8_units.h"
#include "workbook/read/workbook_reader.h"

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
  bool lower_case = false;           // a letter was upper-cased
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
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
        shaped.lower_case = true;
      }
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

// The part after the province with the spaces and dashes people write inside a plate
// (京A 12345, 京A-12345) dropped, when each stands between two other characters; otherwise as it
// is, so that a stray one is still not a plate. Neither byte can be part of a GBK character.
std::string WithoutSeparators(std::string_view rest) {
  if (rest.starts_with('-') || rest.ends_with('-')) return std::string(rest);
  std::string compact;
  compact.reserve(rest.size());
  for (const char c : rest) {
    if (c != ' ' && c != '-') compact.push_back(c);
  }
  return compact;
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
  const std::string compact = WithoutSeparators(rest);
  ShapedPlate shaped = UpperCasedPlate(compact);
  if (shaped.not_plate_character) return ListProblem::Kind::kNotPlateCharacter;
  plate.plate = Text(shaped.bytes);
  plate.unusual_shape = shaped.unusual_shape;
  plate.written_loosely = shaped.lower_case || compact.size() != rest.size();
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

// Puts the fields of a list into it one by one: plates, repeats and problems.
class ListCollector {
 public:
  ListCollector(PlateList& list, Encoding encoding)
      : list_(list),
        encoding_(encoding),
        province_at_start_(encoding == Encoding::kUtf8 ? ProvinceAtStartOfUtf8
                                                       : ProvinceAtStartOfGbk) {}

  [[nodiscard]] Encoding ListEncoding() const { return encoding_; }
  [[nodiscard]] ProvinceAtStart ProvinceReader() const { return province_at_start_; }
  PlateList& List() { return list_; }

  // `plain_row`: the line is a plain list's, whose plate may stand in the wrong column.
  void Problem(std::int64_t number, ListProblem::Kind kind, std::string_view line, bool plain_row) {
    list_.problems.push_back(ProblemOf(number, kind, line, encoding_));
    list_.problems.back().plate_outside_first_column =
        plain_row && PlateOutsideFirstColumn(line, kind, province_at_start_);
    // A UTF-8 line in a list read as GBK: the file was put together from two sources.
    const std::string_view trimmed = Trimmed(line);
    list_.mixed_encodings =
        list_.mixed_encodings || (encoding_ == Encoding::kGbk && HasNonAscii(trimmed) &&
                                  IsUtf8(trimmed) && ProvinceAtStartOfUtf8(trimmed) >= 0);
  }

  // The plate of line `number` read from `field`: the new plate, or null when it is a problem
  // or a repeat.
  ListedPlate* Take(std::int64_t number, std::string_view field, std::string_view line,
                    bool plain_row) {
    auto read = PlateOfField(field, encoding_);
    if (auto* kind = std::get_if<ListProblem::Kind>(&read)) {
      Problem(number, *kind, line, plain_row);
      return nullptr;
    }
    ListedPlate& plate = std::get<ListedPlate>(read);
    plate.line = number;
    if (!seen_.insert(std::string(FullPlate(plate).View())).second) {
      ++list_.duplicates;
      return nullptr;
    }
    if (plate.written_loosely) ++list_.written_loosely;
    list_.plates.push_back(std::move(plate));
    return &list_.plates.back();
  }

 private:
  PlateList& list_;
  Encoding encoding_;
  ProvinceAtStart province_at_start_;
  std::unordered_set<std::string> seen_;
};

// One plate per line, or the first column of a CSV whose first line may be a header.
void ReadPlainList(std::string_view body, ListCollector& collector) {
  bool first_content = true;
  ForEachLine(body, [&](std::int64_t number, std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.size() > kPlateLineByteLimit && !trimmed.starts_with('#')) {
      collector.Problem(number, ListProblem::Kind::kTooLong, line, true);
      first_content = false;
      return true;
    }
    const LineContent content = ContentOf(line);
    if (content.kind == LineContent::Kind::kNothing) return true;
    const bool header_candidate = std::exchange(first_content, false);
    if (content.kind == LineContent::Kind::kBadQuotes) {
      collector.Problem(number, ListProblem::Kind::kBadQuotes, line, true);
      return true;
    }
    if (header_candidate && content.has_comma && !HasDigit(content.field) &&
        collector.ProvinceReader()(content.field) < 0) {
      collector.List().header_line = number;
      return true;
    }
    collector.Take(number, content.field, line, true);
    return true;
  });
}

// A field of the list as UTF-8 for the roster's columns, cut to `max_bytes`.
std::string FieldUtf8(std::string_view field, Encoding encoding, std::size_t max_bytes) {
  if (encoding == Encoding::kUtf8) return Utf8ForMessage(Trimmed(field), max_bytes);
  std::string without_zero(Trimmed(field));
  std::replace(without_zero.begin(), without_zero.end(), '\0', '?');
  return Utf8ForMessage(GbkToUtf8(Text(without_zero)), max_bytes);
}

struct RosterHeader {
  std::int64_t line = 0;
  std::size_t plate_column = 0;
  std::vector<std::string> names;  // every column's, UTF-8
};

// The header row among the first rows that hold something, when one names the plate column.
std::optional<RosterHeader> FindRosterHeader(std::string_view body, Encoding encoding) {
  std::optional<RosterHeader> found;
  std::size_t rows = 0;
  ForEachLine(body, [&](std::int64_t number, std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.starts_with('#')) return true;
    const CsvFields fields =
        ReadCsvFields(trimmed.substr(0, kRosterLineByteLimit), kRosterColumnLimit + 1);
    RosterHeader header;
    header.line = number;
    for (const std::string& field : fields.fields) {
      header.names.push_back(FieldUtf8(field, encoding, kRosterValueByteLimit));
    }
    if (const auto column = PlateColumnOf(header.names); column && fields.well_formed) {
      header.plate_column = *column;
      found = std::move(header);
      return false;
    }
    return ++rows < kRosterHeaderSearchRows;
  });
  return found;
}

// A roster: the plate from its header's plate column, below the header; the other named columns
// come along with each plate.
void ReadRoster(std::string_view body, const RosterHeader& header, ListCollector& collector) {
  PlateList& list = collector.List();
  list.header_line = header.line;
  std::vector<std::size_t> kept_columns;
  for (std::size_t column = 0; column < header.names.size(); ++column) {
    if (column == header.plate_column || header.names[column].empty()) continue;
    if (kept_columns.size() == kRosterColumnLimit) break;
    kept_columns.push_back(column);
    list.roster_columns.push_back(header.names[column]);
  }
  const std::size_t wanted = header.names.size();
  ForEachLine(body, [&](std::int64_t number, std::string_view line) {
    if (number <= header.line) return true;
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.starts_with('#')) return true;
    if (trimmed.size() > kRosterLineByteLimit) {
      collector.Problem(number, ListProblem::Kind::kTooLong, line, false);
      return true;
    }
    const CsvFields fields = ReadCsvFields(trimmed, wanted);
    if (!fields.well_formed) {
      collector.Problem(number, ListProblem::Kind::kBadQuotes, line, false);
      return true;
    }
    if (AllFieldsEmpty(trimmed)) return true;
    const std::string_view plate_field = header.plate_column < fields.fields.size()
                                             ? Trimmed(fields.fields[header.plate_column])
                                             : std::string_view();
    if (plate_field.size() > kPlateLineByteLimit) {
      collector.Problem(number, ListProblem::Kind::kTooLong, line, false);
      return true;
    }
    ListedPlate* plate = collector.Take(number, plate_field, line, false);
    if (plate == nullptr) return true;
    for (const std::size_t column : kept_columns) {
      plate->roster_values.push_back(
          column < fields.fields.size()
              ? FieldUtf8(fields.fields[column], collector.ListEncoding(), kRosterValueByteLimit)
              : std::string());
    }
    return true;
  });
}

}  // namespace

PlateList ReadPlateList(std::string_view bytes) {
  if (workbook::LooksLikeWorkbook(bytes)) return ReadWorkbookList(bytes);
  PlateList list;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    list.problems.push_back({1, ListProblem::Kind::kUtf16, {}});
    return list;
  }
  const bool has_bom = bytes.starts_with(kUtf8Bom);
  const std::string_view body = has_bom ? bytes.substr(kUtf8Bom.size()) : bytes;
  const Encoding encoding = has_bom ? Encoding::kUtf8 : ChooseEncoding(body);
  ListCollector collector(list, encoding);
  if (const std::optional<RosterHeader> header = FindRosterHeader(body, encoding)) {
    ReadRoster(body, *header, collector);
  } else {
    ReadPlainList(body, collector);
  }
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

const ListProblem* WholeFileProblem(const PlateList& list) {
  const bool whole = list.problems.size() == 1 && list.problems.front().line == 0;
  return whole ? &list.problems.front() : nullptr;
}

Text FullPlate(const ListedPlate& plate) {
  std::string whole(ProvinceAbbreviation(plate.province_index).View());
  whole.append(plate.plate.View());
  return Text(whole);
}

}  // namespace vq::list
