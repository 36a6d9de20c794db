// The workbook part (xl/workbook.xml) and its relationships (xl/_rels/workbook.xml.rels): which
// sheets there are, in tab order, and which part holds each of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/read/read_outcome.h"

namespace vq::workbook {

struct SheetEntry {
  std::string name;             // as on its tab
  std::string relationship_id;  // r:id
};

struct WorkbookInfo {
  std::vector<SheetEntry> sheets;  // in tab order
  bool date1904 = false;           // serial numbers count days from 1904-01-01
};

struct Relationship {
  std::string id;
  std::string type;    // a URI whose last segment names the kind ("worksheet", "styles", ...)
  std::string target;  // as written: relative to the source's folder, or absolute from "/"
  bool external = false;
};

// kDamaged when the XML breaks or a sheet lacks its name or r:id.
[[nodiscard]] Outcome<WorkbookInfo> ReadWorkbookInfo(std::string_view xml);

// kDamaged when the XML breaks or a relationship lacks its Id or Target.
[[nodiscard]] Outcome<std::vector<Relationship>> ReadRelationships(std::string_view xml);

// The part name a target reaches from a source folder ("xl/"), with "." and ".." resolved, or
// nullopt when it leaves the archive's root or names no part.
[[nodiscard]] std::optional<std::string> ResolveTarget(std::string_view folder,
                                                       std::string_view target);

}  // namespace vq::workbook
