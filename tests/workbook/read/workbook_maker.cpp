/*
 * Builds the XML of a small workbook's parts and zips them. The string helpers give the worksheet,
 * shared strings and styles parts, WorkbookParts deflates the given parts and adds a workbook.xml
 * and relationships that point at them, and MakeWorkbook zips the result unchanged. A test that
 * needs an odd archive takes the parts from WorkbookParts, alters them, and calls MakeZip itself.
 */
#include "tests/workbook/read/workbook_maker.h"

namespace vq::test {

namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string Relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationships + "/" + type + "\" Target=\"" +
         target + "\"/>";
}

}  // namespace

std::string SheetXml(const std::string& sheet_data) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheet_data + "</sheetData></worksheet>";
}

std::string SharedStringsXml(const std::string& items) {
  return std::string("<sst xmlns=\"") + kMain + "\">" + items + "</sst>";
}

// Each id becomes one cellXfs entry in order, so a cell's s="k" picks format_ids[k]: StylesXml({0,
// 14}) gives style 1 the id 14. The numFmts element is written even when custom_formats is empty.
std::string StylesXml(const std::vector<int>& format_ids, const std::string& custom_formats) {
  std::string xml = std::string("<styleSheet xmlns=\"") + kMain + "\"><numFmts>" + custom_formats +
                    "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>" + "<cellXfs>";
  for (const int id : format_ids) xml += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
  return xml + "</cellXfs></styleSheet>";
}

std::vector<ZipPart> WorkbookParts(const WorkbookXml& workbook) {
  std::string sheets;
  std::string relationships;
  std::vector<ZipPart> parts;
  // Sheet i gets sheetId i+1 and relationship rId{i+1}, and its tab name goes in as given, without
  // escaping.
  for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    sheets.append("<sheet name=\"")
        .append(workbook.sheets[i].first)
        .append("\" sheetId=\"")
        .append(number)
        .append("\" r:id=\"rId")
        .append(number)
        .append("\"/>");
    relationships +=
        Relationship("rId" + number, "worksheet", "worksheets/sheet" + number + ".xml");
    parts.push_back(Deflated("xl/worksheets/sheet" + number + ".xml", workbook.sheets[i].second));
  }
  // An empty string leaves out both the part and its relationship, as an empty styles string does
  // below.
  if (!workbook.shared_strings.empty()) {
    relationships += Relationship("rIdStrings", "sharedStrings", "sharedStrings.xml");
    parts.push_back(Deflated("xl/sharedStrings.xml", workbook.shared_strings));
  }
  if (!workbook.styles.empty()) {
    relationships += Relationship("rIdStyles", "styles", "styles.xml");
    parts.push_back(Deflated("xl/styles.xml", workbook.styles));
  }
  parts.push_back(Deflated("xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain +
                                                  "\" xmlns:r=\"" + kRelationships + "\">" +
                                                  workbook.workbook_pr + "<sheets>" + sheets +
                                                  "</sheets></workbook>"));
  parts.push_back(Deflated(
      "xl/_rels/workbook.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
          relationships + "</Relationships>"));
  return parts;
}

std::string MakeWorkbook(const WorkbookXml& workbook) {
  return MakeZip(WorkbookParts(workbook));
}

}  // namespace vq::test
