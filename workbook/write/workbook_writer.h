// An .xlsx workbook written from cells, one that Excel, WPS and LibreOffice open without a
// question or a repair prompt. The same cells give the same bytes. Holds no state; any thread.
#pragma once

#include <string>
#include <vector>

namespace vq::workbook {

// A local date and time, shown and sorted as one by the spreadsheet.
struct CivilTime {
  int year = 1900;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// A cell that cannot be shown is written empty: a text with nothing left once invalid UTF-8 is
// replaced and characters XML cannot hold are dropped, a number that is not finite, a time off the
// calendar or outside the years 1900..9999. A text is cut after 32,767 characters.
struct OutCell {
  enum class Kind { kEmpty, kText, kNumber, kTime } kind = Kind::kEmpty;
  std::string text;     // kText: UTF-8
  double number = 0;    // kNumber
  CivilTime time;       // kTime
  bool marked = false;  // drawn in red (a rise)
};

// Rows beyond the spreadsheet's 1,048,576 and columns beyond its 16,384 are left out.
struct OutSheet {
  std::string name;                        // UTF-8; made valid and unique as the sheet's name
  std::vector<std::string> header;         // the first row, frozen, with filters on
  std::vector<std::vector<OutCell>> rows;  // below it
};

// The whole file's bytes; no sheets give one empty sheet. Empty only for a workbook too big for
// the plain zip format (a part of 4 GiB or more).
[[nodiscard]] std::string WriteWorkbook(const std::vector<OutSheet>& sheets);

}  // namespace vq::workbook
