/*
 * Produces the fixed styles part whose cellXfs entries the sheets' s attributes index into. The
 * entries must stay in CellStyle's order: the header uses font 1, the three marked kinds font 2,
 * and both time kinds the custom format 164; plain text and plain numbers have identical entries.
 */
#include "workbook/write/styles_part.h"

#include "workbook/write/xml_parts.h"

namespace vq::workbook::writing {

// Takes no input, so every workbook gets the same styles; adding a CellStyle means adding an xf
// and raising the cellXfs count.
std::string StylesXml() {
  // Fonts: 0 the default, 1 bold (the header), 2 red (marked cells). Fills: the two every
  // workbook must start with. The time format is the first custom number format, 164.
  constexpr std::string_view kBody =
      "<fonts count=\"3\">"
      "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><sz val=\"11\"/><color rgb=\"FFFF0000\"/><name val=\"Calibri\"/><family val=\"2\"/>"
      "</font>"
      "</fonts>"
      "<fills count=\"2\">"
      "<fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill>"
      "</fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "</cellStyleXfs>"
      "<cellXfs count=\"7\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\""
      " applyNumberFormat=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
      "<xf numFmtId=\"164\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\""
      " applyNumberFormat=\"1\"/>"
      "</cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "<dxfs count=\"0\"/>"
      "<tableStyles count=\"0\"/>";
  // The time format code comes from kTimeFormat, the same text sheet_part measures time columns
  // by; it is inserted unescaped, and its shown value holds nothing XML would need escaped.
  return std::string(kXmlDeclaration) + "<styleSheet xmlns=\"" + std::string(kMainNamespace) +
         "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" +
         std::string(kTimeFormat) + "\"/></numFmts>" + std::string(kBody) + "</styleSheet>";
}

}  // namespace vq::workbook::writing
