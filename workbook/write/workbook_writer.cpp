/*
 * Builds an .xlsx package. The sheet names are cleaned once, each sheet's XML is built in order
 * with one shared-strings table passed to all of them, and the parts go to the zip writer in a
 * fixed order.
 */
#include "workbook/write/workbook_writer.h"

#include "workbook/write/package_parts.h"
#include "workbook/write/sheet_names.h"
#include "workbook/write/sheet_part.h"
#include "workbook/write/styles_part.h"
#include "workbook/write/zip_writer.h"

namespace vq::workbook {

std::string WriteWorkbook(const std::vector<OutSheet>& sheets) {
  // The parts' writers; the reader has a zip and shared strings of its own.
  using namespace writing;  // NOLINT(google-build-using-namespace)
  // A workbook holds at least one sheet.
  const std::vector<OutSheet> one_empty_sheet(1);
  const std::vector<OutSheet>& written = sheets.empty() ? one_empty_sheet : sheets;

  std::vector<std::string> names;
  names.reserve(written.size());
  for (const OutSheet& sheet : written) {
    names.push_back(sheet.name);
  }
  // The loop below indexes names[i] for each sheet, so this must return one name per sheet, in the
  // same order.
  names = CleanSheetNames(names);

  std::vector<ZipEntry> entries{
      {"[Content_Types].xml", ContentTypesXml(written.size())},
      {"_rels/.rels", PackageRelationshipsXml()},
      {"docProps/app.xml", AppPropertiesXml()},
      {"docProps/core.xml", CorePropertiesXml()},
  };
  std::vector<SheetEntry> listed;
  SharedStrings strings;
  std::vector<ZipEntry> sheet_entries;
  for (std::size_t i = 0; i < written.size(); ++i) {
    listed.push_back({names[i], AreaName(ExtentOf(written[i]), true)});
    sheet_entries.push_back({SheetPath(i), SheetXml(written[i], i == 0, strings)});
  }
  // The sheet parts are held back so they follow the workbook, its relationships, the styles and
  // the shared strings. strings.Xml() is called only after every SheetXml call has been given
  // `strings`.
  entries.push_back({"xl/workbook.xml", WorkbookXml(listed)});
  entries.push_back({"xl/_rels/workbook.xml.rels", WorkbookRelationshipsXml(written.size())});
  entries.push_back({"xl/styles.xml", StylesXml()});
  entries.push_back({"xl/sharedStrings.xml", strings.Xml()});
  for (ZipEntry& entry : sheet_entries) {
    entries.push_back(std::move(entry));
  }
  // When the zip cannot be written, the result is the empty string the header promises.
  return WriteZip(entries).value_or(std::string());
}

}  // namespace vq::workbook
