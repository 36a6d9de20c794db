// Workbooks made in the tests from the XML of their parts, as the zip parts a test may then alter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/workbook/read/zip_maker.h"

namespace vq::test {

struct WorkbookXml {
  // Tab name and the worksheet's XML, in tab order; sheet i is xl/worksheets/sheet{i+1}.xml.
  std::vector<std::pair<std::string, std::string>> sheets;
  std::string shared_strings;  // the whole part, or "" for none
  std::string styles;          // the whole part, or "" for none
  std::string workbook_pr;     // e.g. <workbookPr date1904="1"/>
};

// A worksheet part around the given <sheetData> content.
[[nodiscard]] std::string SheetXml(const std::string& sheet_data);

// A shared strings part of the given <si> elements.
[[nodiscard]] std::string SharedStringsXml(const std::string& items);

// A styles part whose cellXfs have these number format ids, with custom formats as given
// (<numFmt .../> elements).
[[nodiscard]] std::string StylesXml(const std::vector<int>& format_ids,
                                    const std::string& custom_formats = "");

[[nodiscard]] std::vector<ZipPart> WorkbookParts(const WorkbookXml& workbook);
[[nodiscard]] std::string MakeWorkbook(const WorkbookXml& workbook);

}  // namespace vq::test
