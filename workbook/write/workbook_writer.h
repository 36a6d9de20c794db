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

struct OutCell {
  enum class Kind { kEmpty, kText, kNumber, kTime } kind = Kind::kEmpty;
  std::string text;  // kText: UTF-8
  double number = 0;  // kNumber
  CivilTime time;     // kTime
  bool marked = false;  // drawn in red (a rise)
};

struct OutSheet {
  std::string name;                         // UTF-8, at most 31 characters, none of []:*?/\ 
  std::vector<std::string> header;          // the first row, frozen, with filters on
  std::vector<std::vector<OutCell>> rows;   // below it
};

// The whole file's bytes.
[[nodiscard]] std::string WriteWorkbook(const std::vector<OutSheet>& sheets);

}  // namespace vq::workbook
