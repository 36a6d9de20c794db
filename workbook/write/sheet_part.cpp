/*
 * Writes one worksheet part and the number text and extents that go with it. SheetXml first sizes
 * the sheet with ExtentOf, then turns the header and each row into cells through TextCell or
 * WriteCell, which put texts into the shared SharedStrings and report each cell's display width.
 * AppendCell keeps the widest width per column, and ColumnsXml turns those into <col> widths.
 * Cells that produce nothing are left out, and so are rows left with no cells.
 */
#include "workbook/write/sheet_part.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "workbook/write/cell_reference.h"
#include "workbook/write/column_widths.h"
#include "workbook/write/styles_part.h"
#include "workbook/write/time_serial.h"
#include "workbook/write/xml_parts.h"
#include "workbook/write/xml_text.h"

namespace vq::workbook::writing {
namespace {

// A cell as written: its value's XML and what the column's width is measured by.
struct WrittenCell {
  std::string attributes;  // after r="..."
  std::string value;       // the <v> content
  // The on-screen width the cell's column is sized by, measured as DisplayColumns or as text
  // length.
  std::size_t display_columns = 0;
};

std::string StyleAttribute(CellStyle style) {
  return " s=\"" + std::to_string(static_cast<int>(style)) + "\"";
}

std::optional<WrittenCell> TextCell(const std::string& text, CellStyle style,
                                    SharedStrings& strings) {
  std::string clean = CleanText(text, kCellTextLimit);
  if (clean.empty()) {
    return std::nullopt;
  }
  const std::size_t columns = DisplayColumns(clean);
  // Text cells are marked t="s" and <v> holds the shared-string index; kText is index 0, the
  // default, so no s attribute is written for it.
  const std::string attributes =
      " t=\"s\"" + (style == CellStyle::kText ? std::string() : StyleAttribute(style));
  // A text left empty never reaches strings.Add, so it counts neither as a use nor as a table
  // entry.
  return WrittenCell{attributes, std::to_string(strings.Add(clean)), columns};
}

std::optional<WrittenCell> WriteCell(const OutCell& cell, SharedStrings& strings) {
  switch (cell.kind) {
    case OutCell::Kind::kEmpty:
      return std::nullopt;
    case OutCell::Kind::kText:
      return TextCell(cell.text, cell.marked ? CellStyle::kMarkedText : CellStyle::kText, strings);
    case OutCell::Kind::kNumber: {
      if (!std::isfinite(cell.number)) {
        return std::nullopt;
      }
      std::string text = NumberText(cell.number);
      // The width is the number's character count: 1234.5 takes 6.
      const std::size_t columns = text.size();
      return WrittenCell{
          StyleAttribute(cell.marked ? CellStyle::kMarkedNumber : CellStyle::kNumber),
          std::move(text), columns};
    }
    case OutCell::Kind::kTime: {
      const std::optional<double> serial = TimeSerial(cell.time);
      if (!serial) {
        return std::nullopt;
      }
      // A time is stored as its serial number but shown in kTimeFormat, so its width is that
      // format's length, 16.
      return WrittenCell{StyleAttribute(cell.marked ? CellStyle::kMarkedTime : CellStyle::kTime),
                         NumberText(*serial), kTimeFormat.size()};
    }
  }
  return std::nullopt;
}

// Appends <c r="B3"...><v>...</v></c> and widens the column's measure.
void AppendCell(std::string& xml, std::size_t column, std::size_t row, const WrittenCell& cell,
                std::vector<std::size_t>& widest) {
  xml.append("<c r=\"")
      .append(CellName(column, row))
      .append("\"")
      .append(cell.attributes)
      .append("><v>")
      .append(cell.value)
      .append("</v></c>");
  widest[column] = std::max(widest[column], cell.display_columns);
}

std::string SheetViewXml(bool selected) {
  return std::string("<sheetViews><sheetView") + (selected ? " tabSelected=\"1\"" : "") +
         " workbookViewId=\"0\">"
         "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
         "</sheetView></sheetViews>";
}

std::string ColumnsXml(const std::vector<std::size_t>& widest) {
  std::string xml = "<cols>";
  std::array<char, 32> width{};
  for (std::size_t column = 0; column < widest.size(); ++column) {
    const std::string number = std::to_string(column + 1);
    // A column with no cells keeps 0 in widest and gets ColumnWidth(0), the narrowest, 8.
    const auto written =
        std::to_chars(width.data(), width.data() + width.size(), ColumnWidth(widest[column]));
    xml.append("<col min=\"")
        .append(number)
        .append("\" max=\"")
        .append(number)
        .append("\" width=\"")
        .append(width.data(), written.ptr)
        .append("\" customWidth=\"1\"/>");
  }
  return xml + "</cols>";
}

}  // namespace

std::string NumberText(double number) {
  if (number == 0) {
    return "0";  // also for -0, which not every reader takes
  }
  std::array<char, 32> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
  return {text.data(), written.ptr};
}

SheetExtent ExtentOf(const OutSheet& sheet) {
  std::size_t columns = sheet.header.size();
  for (const auto& row : sheet.rows) {
    columns = std::max(columns, row.size());
  }
  // Rows count the header: 3 data rows give 4; data rows beyond the grid's last row are dropped,
  // and columns are clamped to 1..kMaxColumns even for an empty sheet.
  return {std::clamp<std::size_t>(columns, 1, kMaxColumns),
          std::min(sheet.rows.size(), kMaxRows - 1) + 1};
}

std::string AreaName(SheetExtent extent, bool absolute) {
  const std::string mark = absolute ? "$" : "";
  return mark + "A" + mark + "1:" + mark + ColumnName(extent.columns - 1) + mark +
         std::to_string(extent.rows);
}

std::string SheetXml(const OutSheet& sheet, bool selected, SharedStrings& strings) {
  const SheetExtent extent = ExtentOf(sheet);
  std::vector<std::size_t> widest(extent.columns, 0);
  std::string data = "<sheetData>";
  std::string row_xml;
  const auto append_row = [&](std::size_t row, const auto& cells, const auto& write) {
    row_xml.clear();
    // Cells past the extent's columns are skipped, which also keeps the column index inside
    // widest.
    const std::size_t count = std::min(cells.size(), extent.columns);
    for (std::size_t column = 0; column < count; ++column) {
      if (const std::optional<WrittenCell> cell = write(cells[column])) {
        AppendCell(row_xml, column, row, *cell, widest);
      }
    }
    // A row whose cells all write nothing gets no <row> element at all.
    if (!row_xml.empty()) {
      data.append("<row r=\"")
          .append(std::to_string(row))
          .append("\">")
          .append(row_xml)
          .append("</row>");
    }
  };
  append_row(1, sheet.header,
             [&](const std::string& text) { return TextCell(text, CellStyle::kHeader, strings); });
  // Row r takes sheet.rows[r - 2], row 1 being the header; extent.rows is at most rows.size() + 1,
  // so the index stays in range.
  for (std::size_t row = 2; row <= extent.rows; ++row) {
    append_row(row, sheet.rows[row - 2],
               [&](const OutCell& cell) { return WriteCell(cell, strings); });
  }
  data += "</sheetData>";

  // The relative area serves both the dimension and the autoFilter; the workbook's filter name
  // uses the absolute form.
  const std::string area = AreaName(extent, false);
  // Elements follow the sequence the worksheet schema requires, so sheetViews and cols come before
  // sheetData, and autoFilter after it.
  return std::string(kXmlDeclaration) + "<worksheet xmlns=\"" + std::string(kMainNamespace) +
         "\" xmlns:r=\"" + std::string(kRelationshipsNamespace) + "\">" + "<dimension ref=\"" +
         area + "\"/>" + SheetViewXml(selected) + "<sheetFormatPr defaultRowHeight=\"15\"/>" +
         ColumnsXml(widest) + data + "<autoFilter ref=\"" + area + "\"/>" +
         "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\""
         " footer=\"0.3\"/></worksheet>";
}

}  // namespace vq::workbook::writing
