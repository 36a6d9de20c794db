/*
 * Reads the two workbook-level XML parts with the pull tokenizer and resolves relationship targets
 * into archive part names. Both readers look only at start events and collect the attributes they
 * need. A tokenizer error or a missing required attribute becomes kDamaged. The caller then passes
 * each target through ResolveTarget to get the name it looks up in the zip.
 */
#include "workbook/read/workbook_parts.h"

#include "workbook/read/xml_pull.h"

namespace vq::workbook {

namespace {

// An absent attribute counts as false. Only "1" and "true" count as true, so "0", "false" or
// "TRUE" all give false.
bool IsTrue(std::optional<std::string_view> value) {
  return value && (*value == "1" || *value == "true");
}

}  // namespace

Outcome<WorkbookInfo> ReadWorkbookInfo(std::string_view xml) {
  XmlPull pull(xml);
  WorkbookInfo info;
  for (;;) {
    const XmlEvent event = pull.Next();
    if (event == XmlEvent::kDone) return info;
    if (event == XmlEvent::kError) return WorkbookProblem::kDamaged;
    if (event != XmlEvent::kStart) continue;
    if (pull.Name() == "workbookPr") {
      info.date1904 = IsTrue(pull.Attribute("date1904"));
    } else if (pull.Name() == "sheet") {
      const std::optional<std::string_view> name = pull.Attribute("name");
      // Attribute matches by local name, so the sheet's "r:id" is found as "id", while its
      // "sheetId" attribute is not.
      const std::optional<std::string_view> id = pull.Attribute("id");
      if (!name || !id) return WorkbookProblem::kDamaged;
      info.sheets.push_back(SheetEntry{std::string(*name), std::string(*id)});
    }
  }
}

Outcome<std::vector<Relationship>> ReadRelationships(std::string_view xml) {
  XmlPull pull(xml);
  std::vector<Relationship> relationships;
  for (;;) {
    const XmlEvent event = pull.Next();
    if (event == XmlEvent::kDone) return relationships;
    if (event == XmlEvent::kError) return WorkbookProblem::kDamaged;
    if (event != XmlEvent::kStart || pull.Name() != "Relationship") continue;
    const std::optional<std::string_view> id = pull.Attribute("Id");
    const std::optional<std::string_view> target = pull.Attribute("Target");
    if (!id || !target) return WorkbookProblem::kDamaged;
    // Type becomes "" when absent. external is set only when TargetMode is present and equals
    // "External" exactly.
    relationships.push_back(
        Relationship{std::string(*id), std::string(pull.Attribute("Type").value_or("")),
                     std::string(*target), pull.Attribute("TargetMode") == "External"});
  }
}

// An absolute target drops its leading "/" and ignores the folder; otherwise the folder, ending in
// "/", is put in front. With "xl/" and "../customXml/item1.xml" the segments xl, .., customXml,
// item1.xml fold to "customXml/item1.xml". Empty and "." segments vanish, so "a//./b" gives "a/b".
// "../../a" pops past the root and gives nullopt.
std::optional<std::string> ResolveTarget(std::string_view folder, std::string_view target) {
  std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                             : std::string(folder) + std::string(target);
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else {
      segments.push_back(segment);
    }
  }
  if (segments.empty()) return std::nullopt;
  std::string resolved;
  for (const std::string_view segment : segments) {
    if (!resolved.empty()) resolved.push_back('/');
    resolved.append(segment);
  }
  return resolved;
}

}  // namespace vq::workbook
