// The workbook as bytes: the same every time, a zip whose every part reads back, the parts a
// spreadsheet program looks for, and what it is given for cells it cannot show.
#include "workbook/write/workbook_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sample_workbook.h"
#include "unzip_for_test.h"
#include "workbook/write/zip_writer.h"

namespace vq::workbook::writing {
namespace {

using test::EntryData;
using test::Number;
using test::SampleSheets;
using test::Text;
using test::Time;
using test::Unzip;
using test::Unzipped;

// A failed unzip is recorded as a test failure, but the entries are still returned so later checks
// can run.
Unzipped WrittenAndUnzipped(const std::vector<OutSheet>& sheets) {
  const std::string bytes = WriteWorkbook(sheets);
  Unzipped unzipped = Unzip(bytes);
  EXPECT_EQ(unzipped.problem, "");
  return unzipped;
}

// Two writes of equal sheets must match byte for byte, so nothing in the output may vary between
// calls, while one changed number must show in the bytes.
TEST(WorkbookWriter, SameSheetsGiveSameBytes) {
  const std::string first = WriteWorkbook(SampleSheets());
  EXPECT_EQ(WriteWorkbook(SampleSheets()), first);
  std::vector<OutSheet> changed = SampleSheets();
  changed[1].rows[0][2].number = 7;
  EXPECT_NE(WriteWorkbook(changed), first);
}

TEST(WorkbookWriter, EveryPartReadsBackFromTheZip) {
  const Unzipped unzipped = WrittenAndUnzipped(SampleSheets());
  std::vector<std::string> names;
  for (const auto& entry : unzipped.entries) {
    names.push_back(entry.name);
  }
  // Unzip keeps central-directory order, so this checks the order the writer lays parts down in,
  // not only their presence.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}));
  const std::string workbook = EntryData(unzipped, "xl/workbook.xml");
  EXPECT_NE(workbook.find("<sheet name=\"全部记录\" sheetId=\"2\" r:id=\"rId2\"/>"),
            std::string::npos);
  // The hidden defined name is the second sheet's filter range. Its localSheetId counts from zero,
  // the quoted name's apostrophes are escaped, and A1:E4 spans five header columns by one header
  // row plus three data rows.
  EXPECT_NE(workbook.find("localSheetId=\"1\" hidden=\"1\">&#39;全部记录&#39;!$A$1:$E$4<"),
            std::string::npos);
  const std::string strings = EntryData(unzipped, "xl/sharedStrings.xml");
  // Two sheets of five header texts and three rows of two texts each; 11 of them differ.
  EXPECT_NE(strings.find("count=\"22\" uniqueCount=\"11\""), std::string::npos) << strings;
}

TEST(WorkbookWriter, NoSheetsGiveOneEmptySheet) {
  const Unzipped unzipped = WrittenAndUnzipped({});
  EXPECT_NE(EntryData(unzipped, "xl/workbook.xml").find("<sheet name=\"Sheet1\""),
            std::string::npos);
  const std::string sheet = EntryData(unzipped, "xl/worksheets/sheet1.xml");
  // With no sheets, the single sheet still gets an autofilter, covering just A1.
  EXPECT_NE(sheet.find("<sheetData></sheetData><autoFilter ref=\"A1:A1\"/>"), std::string::npos)
      << sheet;
}

// Cells that cannot be shown are NaN, negative infinity, a 30 February time and a text of control
// bytes. Each is written as no cell at all, so "kept" at index 4 is the row's only cell: E2,
// shared string 1 after the header "only" at 0.
TEST(WorkbookWriter, CellsItCannotShowAreEmptyAndTheGridIsBounded) {
  OutSheet sheet{"s", {"only"}, {}};
  // 16390 cells is six more than the 16384 columns A to XFD.
  std::vector<OutCell> row(16390);
  row[0] = Number(std::numeric_limits<double>::quiet_NaN());
  row[1] = Number(-std::numeric_limits<double>::infinity());
  row[2] = Time({2026, 2, 30, 0, 0, 0});
  row[3] = Text(std::string("\x01\x02", 2));
  row[4] = Text("kept");
  row[16389] = Text("past the last column");
  sheet.rows.push_back(row);
  const std::string xml = EntryData(WrittenAndUnzipped({sheet}), "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<row r=\"2\"><c r=\"E2\" t=\"s\"><v>1</v></c></row>"), std::string::npos)
      << xml.substr(0, 2000);
  // The dimension is bounded at XFD even though the cell past it is dropped.
  EXPECT_NE(xml.find("<dimension ref=\"A1:XFD2\"/>"), std::string::npos);
  EXPECT_EQ(xml.find("past the last"), std::string::npos);
}

TEST(ZipWriter, EntriesOfAnySizeInflateBack) {
  // A fixed seed gives the same noise on every run.
  std::mt19937 random(7);
  std::string noise(3 << 20, '\0');  // incompressible: its deflated form outgrows the first guess
  for (char& c : noise) {
    c = static_cast<char>(random());
  }
  const std::vector<ZipEntry> entries{
      {"empty", ""}, {"a/b.xml", "<x/>"}, {"noise", noise}, {"repeat", std::string(1 << 20, 'r')}};
  const std::optional<std::string> archive = WriteZip(entries);
  ASSERT_TRUE(archive.has_value());
  const Unzipped unzipped = Unzip(*archive);
  ASSERT_EQ(unzipped.problem, "");
  ASSERT_EQ(unzipped.entries.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(unzipped.entries[i].name, entries[i].name);
    EXPECT_TRUE(unzipped.entries[i].data == entries[i].data) << entries[i].name;
  }
  // Incompressible data may grow by less than 64 KiB in the archive.
  EXPECT_LT(archive->size(), noise.size() + (1 << 16));
}

TEST(ZipWriter, TooManyEntriesGiveNothing) {
  // 65536 entries exceed what the end record's 16-bit count holds, while repeated names are
  // accepted.
  EXPECT_FALSE(WriteZip(std::vector<ZipEntry>(65536, ZipEntry{"e", "x"})).has_value());
  EXPECT_TRUE(WriteZip(std::vector<ZipEntry>(3, ZipEntry{"e", "x"})).has_value());
}

}  // namespace
}  // namespace vq::workbook::writing
