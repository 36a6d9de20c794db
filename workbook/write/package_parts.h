// The package's parts around the sheets: the content types, the relationships, the document's
// properties and the workbook's list of sheets. Fixed content but for the sheets' count and names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vq::workbook::writing {

// The path of the sheet at `index` (from 0) in the package: "xl/worksheets/sheet1.xml".
[[nodiscard]] std::string SheetPath(std::size_t index);

[[nodiscard]] std::string ContentTypesXml(std::size_t sheet_count);
[[nodiscard]] std::string PackageRelationshipsXml();
[[nodiscard]] std::string AppPropertiesXml();
[[nodiscard]] std::string CorePropertiesXml();
[[nodiscard]] std::string WorkbookRelationshipsXml(std::size_t sheet_count);

struct SheetEntry {
  std::string name;         // as CleanSheetNames leaves it
  std::string filter_area;  // absolute, "$A$1:$E$7"
};

// xl/workbook.xml: the sheets in order, the first shown, each one's filter area named as the
// spreadsheet names the area of a sheet's filter.
[[nodiscard]] std::string WorkbookXml(const std::vector<SheetEntry>& sheets);

}  // namespace vq::workbook::writing
