/*
 * Reads an .xlsx workbook from its bytes. The zip is opened, the workbook part lists the sheets,
 * its relationships map each sheet's r:id to a part, and each sheet part is unpacked and turned
 * into rows. Parts carries the unpacked-byte allowance across every part of one reading, and
 * KeptBudget carries the remaining cells and text bytes across all sheets. The shared strings and
 * date styles are read once, before any sheet, because every sheet's cells refer to them through
 * CellContext. The first problem met ends the reading, and no partial list of sheets is returned.
 */
#include "workbook/read/workbook_reader.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "workbook/read/cell_styles.h"
#include "workbook/read/inflate_part.h"
#include "workbook/read/ole_file.h"
#include "workbook/read/shared_strings.h"
#include "workbook/read/sheet_cells.h"
#include "workbook/read/workbook_parts.h"
#include "workbook/read/zip_archive.h"

namespace vq::workbook {

namespace {

constexpr std::string_view kZipStart("PK\x03\x04", 4);
// A zip with no entries starts directly with its end record, so that signature also counts as a
// zip start.
constexpr std::string_view kEmptyZipStart("PK\x05\x06", 4);
constexpr std::string_view kWorkbookFolder = "xl/";
constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRelationships = "xl/_rels/workbook.xml.rels";

// The parts of one archive, unpacked on demand against the limits of one reading.
class Parts {
 public:
  Parts(const ZipArchive& archive, const ReadLimits& limits)
      : archive_(archive), limits_(limits), total_left_(limits.unpacked_total_bytes) {}

  // nullopt when the archive has no such part.
  std::optional<Outcome<std::string>> Unpack(std::string_view name) {
    const ZipEntry* entry = archive_.Find(name);
    if (entry == nullptr) return std::nullopt;
    // Each part gets the smaller of the per-part limit and what is left of the total. With 10 MB
    // left and a 64 MB part limit, the part may unpack to at most 10 MB. Only a successful unpack
    // is charged against total_left_.
    const bool total_binds = total_left_ < limits_.unpacked_part_bytes;
    Outcome<std::string> part =
        UnpackEntry(*entry, total_binds ? total_left_ : limits_.unpacked_part_bytes);
    if (const std::string* bytes = std::get_if<std::string>(&part)) total_left_ -= bytes->size();
    return part;
  }

 private:
  const ZipArchive& archive_;
  const ReadLimits& limits_;
  std::uint64_t total_left_;
};

// The workbook's relationship of a kind, by the last segment of its Type ("sharedStrings").
const Relationship* FindRelationshipOfType(const std::vector<Relationship>& relationships,
                                           std::string_view type) {
  for (const Relationship& relationship : relationships) {
    // Matching "/" plus the kind means a Type ending ".../styles" matches "styles" but one ending
    // ".../stylesWithEffects" does not. The first match in document order wins.
    if (relationship.type.ends_with("/" + std::string(type))) return &relationship;
  }
  return nullptr;
}

// The relationships by Id, the first of each.
std::unordered_map<std::string_view, const Relationship*> ById(
    const std::vector<Relationship>& relationships) {
  // The keys view the ids inside `relationships`, so that vector must outlive the map and stay
  // unchanged. With duplicate ids, emplace keeps the first.
  std::unordered_map<std::string_view, const Relationship*> by_id;
  for (const Relationship& relationship : relationships)
    by_id.emplace(relationship.id, &relationship);
  return by_id;
}

// The text of a required part, or the problem of reading it (kDamaged when it is missing).
Outcome<std::string> RequiredPart(Parts& parts, std::string_view name) {
  std::optional<Outcome<std::string>> part = parts.Unpack(name);
  // A missing part counts as damage, while an unpacking problem such as kTooLarge passes through
  // unchanged.
  if (!part) return WorkbookProblem::kDamaged;
  return std::move(*part);
}

// An optional part of the workbook (shared strings, styles) read by `read`; `empty` when the
// workbook has none.
template <typename Value, typename ReadPart>
Outcome<Value> OptionalPart(Parts& parts, const std::vector<Relationship>& relationships,
                            std::string_view type, std::string_view usual_name, ReadPart read) {
  std::string name(usual_name);
  // A relationship of the kind takes precedence over the usual name. If it is external or its
  // target leaves the archive root, the workbook is damaged and the usual name is not tried.
  if (const Relationship* relationship = FindRelationshipOfType(relationships, type)) {
    const std::optional<std::string> resolved =
        ResolveTarget(kWorkbookFolder, relationship->target);
    if (!resolved || relationship->external) return WorkbookProblem::kDamaged;
    name = *resolved;
  }
  std::optional<Outcome<std::string>> part = parts.Unpack(name);
  // With no such part, an empty value is used, an empty vector here. This also happens when a
  // relationship names a part the archive lacks.
  if (!part) return Value{};
  if (const WorkbookProblem* problem = std::get_if<WorkbookProblem>(&*part)) return *problem;
  return read(std::get<std::string>(*part));
}

Outcome<std::vector<Sheet>> ReadZipWorkbook(const ZipArchive& archive, const ReadLimits& limits) {
  Parts parts(archive, limits);
  const Outcome<std::string> workbook_xml = RequiredPart(parts, kWorkbookPart);
  if (const auto* problem = std::get_if<WorkbookProblem>(&workbook_xml)) return *problem;
  const Outcome<WorkbookInfo> info = ReadWorkbookInfo(std::get<std::string>(workbook_xml));
  if (const auto* problem = std::get_if<WorkbookProblem>(&info)) return *problem;
  const auto& [sheet_entries, date1904] = std::get<WorkbookInfo>(info);
  if (sheet_entries.empty()) return WorkbookProblem::kDamaged;
  if (sheet_entries.size() > kSheetLimit) return WorkbookProblem::kTooLarge;

  const Outcome<std::string> relationships_xml = RequiredPart(parts, kWorkbookRelationships);
  if (const auto* problem = std::get_if<WorkbookProblem>(&relationships_xml)) return *problem;
  const Outcome<std::vector<Relationship>> relationships_read =
      ReadRelationships(std::get<std::string>(relationships_xml));
  if (const auto* problem = std::get_if<WorkbookProblem>(&relationships_read)) return *problem;
  const auto& relationships = std::get<std::vector<Relationship>>(relationships_read);

  const Outcome<std::vector<std::string>> shared_strings = OptionalPart<std::vector<std::string>>(
      parts, relationships, "sharedStrings", "xl/sharedStrings.xml",
      [&](std::string_view xml) { return ReadSharedStrings(xml, limits.kept_cells); });
  if (const auto* problem = std::get_if<WorkbookProblem>(&shared_strings)) return *problem;
  const Outcome<std::vector<bool>> date_styles = OptionalPart<std::vector<bool>>(
      parts, relationships, "styles", "xl/styles.xml", ReadDateStyles);
  if (const auto* problem = std::get_if<WorkbookProblem>(&date_styles)) return *problem;

  // The context holds references into shared_strings and date_styles, which stay alive as locals
  // until the loop ends.
  const CellContext context{std::get<std::vector<std::string>>(shared_strings),
                            std::get<std::vector<bool>>(date_styles), date1904};
  // One budget serves all sheets, so cells kept by an earlier sheet leave less for later ones.
  KeptBudget budget{limits.kept_cells, limits.kept_text_bytes};
  const std::unordered_map<std::string_view, const Relationship*> by_id = ById(relationships);
  std::vector<Sheet> sheets;
  for (const SheetEntry& entry : sheet_entries) {
    const auto found = by_id.find(entry.relationship_id);
    if (found == by_id.end() || found->second->external) return WorkbookProblem::kDamaged;
    const Relationship* relationship = found->second;
    const std::optional<std::string> name = ResolveTarget(kWorkbookFolder, relationship->target);
    if (!name) return WorkbookProblem::kDamaged;
    // Two sheets that resolve to the same part unpack it twice, and both copies count against the
    // total.
    const Outcome<std::string> sheet_xml = RequiredPart(parts, *name);
    if (const auto* problem = std::get_if<WorkbookProblem>(&sheet_xml)) return *problem;
    Outcome<std::vector<SheetRow>> rows =
        ReadSheetRows(std::get<std::string>(sheet_xml), context, budget);
    if (const auto* problem = std::get_if<WorkbookProblem>(&rows)) return *problem;
    sheets.push_back(Sheet{entry.name, std::move(std::get<std::vector<SheetRow>>(rows))});
  }
  return sheets;
}

}  // namespace

bool LooksLikeWorkbook(std::string_view bytes) {
  return bytes.starts_with(kZipStart) || bytes.starts_with(kEmptyZipStart) || IsOleFile(bytes);
}

std::variant<std::vector<Sheet>, WorkbookProblem> ReadWorkbook(std::string_view bytes) {
  return ReadWorkbook(bytes, ReadLimits{});
}

std::variant<std::vector<Sheet>, WorkbookProblem> ReadWorkbook(std::string_view bytes,
                                                               const ReadLimits& limits) {
  // OLE files are handled first because LooksLikeWorkbook also accepts them, and they are never
  // opened as zips.
  if (IsOleFile(bytes)) return ClassifyOleFile(bytes);
  if (!LooksLikeWorkbook(bytes)) return WorkbookProblem::kNotWorkbook;
  const std::optional<ZipArchive> archive = ZipArchive::Open(bytes);
  if (!archive) return WorkbookProblem::kDamaged;
  return ReadZipWorkbook(*archive, limits);
}

}  // namespace vq::workbook
