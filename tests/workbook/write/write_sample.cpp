// Writes the sample workbook to the path given, for the spreadsheet programs to read back.
#include <cstdio>
#include <fstream>

#include "sample_workbook.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: workbook_write_sample OUT.xlsx\n", stderr);
    return 2;
  }
  const std::string bytes = vq::workbook::WriteWorkbook(vq::workbook::test::SampleSheets());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !bytes.empty() && out ? 0 : 1;
}
