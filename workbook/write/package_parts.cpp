/*
 * Builds the fixed XML parts that wrap the worksheets: the content-type list, the package and
 * workbook relationships, the two property parts and the workbook's sheet list. Only the sheet
 * count and the sheets' names and filter areas vary. The relationship ids tie the parts together:
 * WorkbookRelationshipsXml gives sheet i the id rId(i+1), and WorkbookXml points each <sheet> at
 * that same id, so both must be built from the same sheet count and order.
 */
#include "workbook/write/package_parts.h"

#include "workbook/write/xml_parts.h"
#include "workbook/write/xml_text.h"

namespace vq::workbook::writing {
namespace {

constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Ids are written as "rId" plus the number, so 3 becomes "rId3"; type and target go in unescaped,
// and the callers here pass only fixed strings and SheetPath results.
std::string Relationship(std::size_t id, std::string_view type, const std::string& target) {
  return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + std::string(type) +
         "\" Target=\"" + target + "\"/>";
}

std::string Relationships(const std::string& body) {
  return std::string(kXmlDeclaration) + "<Relationships xmlns=\"" +
         std::string(kPackageRelationships) + "\">" + body + "</Relationships>";
}

// Part names in the content types are absolute, hence the "/" put before package paths such as
// "xl/workbook.xml".
std::string Override(const std::string& part, std::string_view type) {
  return "<Override PartName=\"/" + part + "\" ContentType=\"" + std::string(type) + "\"/>";
}

// A sheet's name inside a formula: quoted, its apostrophes doubled.
std::string QuotedSheetName(const std::string& name) {
  std::string quoted = "'";
  for (const char c : name) {
    quoted += c;
    // Each apostrophe is written twice: it's becomes 'it''s'.
    if (c == '\'') {
      quoted += '\'';
    }
  }
  return quoted + "'";
}

}  // namespace

std::string SheetPath(std::size_t index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string ContentTypesXml(std::size_t sheet_count) {
  constexpr std::string_view kOfficeType = "application/vnd.openxmlformats-officedocument.";
  std::string xml =
      std::string(kXmlDeclaration) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
      Override("xl/workbook.xml", std::string(kOfficeType) + "spreadsheetml.sheet.main+xml");
  // One Override per worksheet, named as SheetPath names it, so these entries and the written
  // sheet parts agree.
  for (std::size_t i = 0; i < sheet_count; ++i) {
    xml += Override(SheetPath(i), std::string(kOfficeType) + "spreadsheetml.worksheet+xml");
  }
  xml +=
      Override("xl/styles.xml", std::string(kOfficeType) + "spreadsheetml.styles+xml") +
      Override("xl/sharedStrings.xml",
               std::string(kOfficeType) + "spreadsheetml.sharedStrings+xml") +
      Override("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml") +
      Override("docProps/app.xml", std::string(kOfficeType) + "extended-properties+xml") +
      "</Types>";
  return xml;
}

std::string PackageRelationshipsXml() {
  return Relationships(
      Relationship(1, std::string(kDocumentRelationship) + "officeDocument", "xl/workbook.xml") +
      Relationship(2,
                   "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                   "core-properties",
                   "docProps/core.xml") +
      Relationship(3, std::string(kDocumentRelationship) + "extended-properties",
                   "docProps/app.xml"));
}

std::string AppPropertiesXml() {
  return std::string(kXmlDeclaration) +
         "<Properties "
         "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop></Properties>";
}

// Only namespace declarations: no title, author or other property is written.
std::string CorePropertiesXml() {
  // No dates: the same cells give the same file whenever it is written.
  return std::string(kXmlDeclaration) +
         "<cp:coreProperties "
         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>";
}

std::string WorkbookRelationshipsXml(std::size_t sheet_count) {
  std::string body;
  for (std::size_t i = 0; i < sheet_count; ++i) {
    // The target drops the first three characters: "xl/worksheets/sheet1.xml" becomes
    // "worksheets/sheet1.xml".
    body += Relationship(i + 1, std::string(kDocumentRelationship) + "worksheet",
                         SheetPath(i).substr(3));  // relative to xl/
  }
  // Styles and shared strings take the ids after the last sheet, N+1 and N+2, so they never
  // collide with a sheet's id.
  body +=
      Relationship(sheet_count + 1, std::string(kDocumentRelationship) + "styles", "styles.xml") +
      Relationship(sheet_count + 2, std::string(kDocumentRelationship) + "sharedStrings",
                   "sharedStrings.xml");
  return Relationships(body);
}

std::string WorkbookXml(const std::vector<SheetEntry>& sheets) {
  std::string list;
  std::string names;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    list.append("<sheet name=\"")
        .append(EscapeXml(sheets[i].name))
        .append("\" sheetId=\"")
        .append(number)
        .append("\" r:id=\"rId")
        .append(number)
        .append("\"/>");
    // localSheetId counts from 0 while sheetId and r:id count from 1; the whole reference, e.g.
    // 'Data'!$A$1:$E$7, is built first and then escaped as one piece of text.
    names.append("<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"")
        .append(std::to_string(i))
        .append("\" hidden=\"1\">")
        .append(EscapeXml(QuotedSheetName(sheets[i].name) + "!" + sheets[i].filter_area))
        .append("</definedName>");
  }
  // The first sheet is the active tab; an empty vector still gives the <sheets> and <definedNames>
  // elements, with nothing inside.
  return std::string(kXmlDeclaration) + "<workbook xmlns=\"" + std::string(kMainNamespace) +
         "\" xmlns:r=\"" + std::string(kRelationshipsNamespace) + "\">" +
         "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>" + list + "</sheets>" +
         "<definedNames>" + names + "</definedNames></workbook>";
}

}  // namespace vq::workbook::writing
