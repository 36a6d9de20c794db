// Damaged and hostile files: each gives its problem, never a crash, and the limits hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/workbook/read/reading.h"
#include "tests/workbook/read/workbook_maker.h"

namespace vq::test {
namespace {

using namespace std::string_literals;
using workbook::ReadLimits;
using workbook::WorkbookProblem;

// Two rows, each a shared string and a number. Each text is 9 bytes of UTF-8 (one 3-byte character
// and six ASCII), which are the figures the limit test uses.
const WorkbookXml kGood{
    {{"名单", SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1</v></c></row>)"
                       R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>2</v></c></row>)")}},
    SharedStringsXml("<si><t>京A12345</t></si><si><t>沪C88888</t></si>"),
    StylesXml({0}),
    ""};

// The good workbook with one part replaced (or removed when `content` is empty).
std::string WithPart(const std::string& name, const std::string& content) {
  // The named part is dropped and its replacement appended, so a replaced part moves to the end of
  // the archive; empty content leaves it out altogether.
  std::vector<ZipPart> parts;
  for (ZipPart& part : WorkbookParts(kGood)) {
    if (part.name != name) parts.push_back(std::move(part));
  }
  if (!content.empty()) parts.push_back(Deflated(name, content));
  return MakeZip(parts);
}

std::string WithSheet(const std::string& sheet_data) {
  return WithPart("xl/worksheets/sheet1.xml", SheetXml(sheet_data));
}

std::string WithRelationshipTarget(const std::string& target) {
  // The relationships then hold rId1 alone, pointing at target.
  return WithPart(
      "xl/_rels/workbook.xml.rels",
      "<Relationships><Relationship Id=\"rId1\" Target=\"" + target + "\"/></Relationships>");
}

// The good workbook with its first part altered.
std::string WithFirstPart(const std::function<void(ZipPart&)>& alter) {
  std::vector<ZipPart> parts = WorkbookParts(kGood);
  alter(parts.front());
  return MakeZip(parts);
}

// The good workbook with bytes overwritten at an offset from its end.
std::string Overwritten(std::size_t from_end, const std::string& bytes) {
  std::string zip = MakeWorkbook(kGood);
  // Overwrites bytes.size() bytes counted back from the end, where the zip's end record lies;
  // from_end must not exceed the archive size.
  zip.replace(zip.size() - from_end, bytes.size(), bytes);
  return zip;
}

// The nesting is well formed and depth levels deep, so only the depth can make it fail.
std::string Deep(std::size_t depth) {
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

struct ProblemCase {
  const char* what;
  // A builder rather than bytes, so each case's file is made only when the test reaches it.
  std::function<std::string()> bytes;
  WorkbookProblem problem;
};

// Only the two files that do not start like a zip are kNotWorkbook; every case from a lone PK
// signature on is kDamaged.
const std::vector<ProblemCase> kProblemCases = {
    {"empty file", [] { return std::string(); }, WorkbookProblem::kNotWorkbook},
    {"a text list", [] { return std::string("车牌号\n京A12345\n"); },
     WorkbookProblem::kNotWorkbook},
    {"a zip signature alone", [] { return std::string("PK\x03\x04", 4); },
     WorkbookProblem::kDamaged},
    {"an empty zip", [] { return MakeZip({}); }, WorkbookProblem::kDamaged},
    {"truncated to half",
     [] {
       std::string zip = MakeWorkbook(kGood);
       // Half of the archive loses the central directory, which lies at its end.
       return zip.substr(0, zip.size() / 2);
     },
     WorkbookProblem::kDamaged},
    {"directory offset past the end", [] { return Overwritten(6, "\xFF\xFF\xFF\x7F"); },
     WorkbookProblem::kDamaged},
    {"directory size past the end", [] { return Overwritten(10, "\xFF\xFF\x00\x00"s); },
     WorkbookProblem::kDamaged},
    {"ZIP64 markers", [] { return Overwritten(6, "\xFF\xFF\xFF\xFF"); }, WorkbookProblem::kDamaged},
    {"more entries than the directory holds", [] { return Overwritten(12, "\xFF\x00"s); },
     WorkbookProblem::kDamaged},
    {"a local header offset past the end",
     [] {
       std::string zip = MakeWorkbook(kGood);
       // Finds the first central directory record; the four bytes written past it push one field
       // far beyond the end of the archive.
       const std::size_t central = zip.find("PK\x01\x02");
       zip.replace(central + 42, 4, "\x00\x00\x00\x7F", 4);
       return zip;
     },
     WorkbookProblem::kDamaged},
    {"a compressed size past the end",
     [] {
       std::string zip = MakeWorkbook(kGood);
       const std::size_t central = zip.find("PK\x01\x02");
       zip.replace(central + 20, 4, "\x00\x00\x00\x7F", 4);
       return zip;
     },
     WorkbookProblem::kDamaged},
    {"an unknown compression method",
     [] { return WithFirstPart([](ZipPart& part) { part.method = 12; }); },
     WorkbookProblem::kDamaged},
    {"an encrypted entry", [] { return WithFirstPart([](ZipPart& part) { part.flags = 1; }); },
     WorkbookProblem::kDamaged},
    {"a broken deflate stream",
     [] { return WithFirstPart([](ZipPart& part) { part.bytes = "\xFF\xFF\xFF\xFF"; }); },
     WorkbookProblem::kDamaged},
    {"a deflate stream cut short",
     [] { return WithFirstPart([](ZipPart& part) { part.bytes.resize(part.bytes.size() / 2); }); },
     WorkbookProblem::kDamaged},
    {"no workbook.xml", [] { return WithPart("xl/workbook.xml", ""); }, WorkbookProblem::kDamaged},
    {"no relationships", [] { return WithPart("xl/_rels/workbook.xml.rels", ""); },
     WorkbookProblem::kDamaged},
    {"no sheet part", [] { return WithPart("xl/worksheets/sheet1.xml", ""); },
     WorkbookProblem::kDamaged},
    {"no sheets", [] { return WithPart("xl/workbook.xml", "<workbook><sheets/></workbook>"); },
     WorkbookProblem::kDamaged},
    {"a sheet without r:id",
     [] {
       return WithPart("xl/workbook.xml",
                       "<workbook><sheets><sheet name=\"a\"/></sheets></workbook>");
     },
     WorkbookProblem::kDamaged},
    {"a sheet pointing outside the archive",
     [] { return WithRelationshipTarget("../../outside.xml"); }, WorkbookProblem::kDamaged},
    {"a sheet pointing at a part not there",
     [] { return WithRelationshipTarget("worksheets/sheet9.xml"); }, WorkbookProblem::kDamaged},
    {"a sheet's relationship missing",
     [] { return WithPart("xl/_rels/workbook.xml.rels", "<Relationships/>"); },
     WorkbookProblem::kDamaged},
    {"a sheet outside the package",
     [] {
       // TargetMode External marks the target as outside the package, even though it names the
       // sheet part that is present.
       return WithPart("xl/_rels/workbook.xml.rels",
                       "<Relationships><Relationship Id=\"rId1\" TargetMode=\"External\" "
                       "Target=\"worksheets/sheet1.xml\"/></Relationships>");
     },
     WorkbookProblem::kDamaged},
    {"unclosed XML",
     [] { return WithPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"); },
     WorkbookProblem::kDamaged},
    {"mismatched XML", [] { return WithSheet("<row></c>"); }, WorkbookProblem::kDamaged},
    {"an unknown entity", [] { return WithSheet("<row><c t=\"str\"><v>&nbsp;</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"a reference to no character",
     [] { return WithSheet("<row><c t=\"str\"><v>&#0;</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"a DOCTYPE",
     [] { return WithPart("xl/workbook.xml", "<!DOCTYPE x [<!ENTITY a \"b\">]><workbook/>"); },
     WorkbookProblem::kDamaged},
    {"bad UTF-8", [] { return WithSheet("<row><c t=\"str\"><v>\xC3\x28</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"nesting past the depth limit", [] { return WithSheet(Deep(300)); },
     WorkbookProblem::kDamaged},
    {"a bad cell reference", [] { return WithSheet("<row><c r=\"1A\"><v>1</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"a column past XFD", [] { return WithSheet("<row><c r=\"XFE1\"><v>1</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"rows out of order", [] { return WithSheet("<row r=\"3\"/><row r=\"2\"/>"); },
     WorkbookProblem::kDamaged},
    {"a row past the last", [] { return WithSheet("<row r=\"1048577\"/>"); },
     WorkbookProblem::kDamaged},
    {"a shared string not there", [] { return WithSheet("<row><c t=\"s\"><v>2</v></c></row>"); },
     WorkbookProblem::kDamaged},
    {"a shared string index that is no number",
     [] { return WithSheet("<row><c t=\"s\"><v>-1</v></c></row>"); }, WorkbookProblem::kDamaged},
    {"broken shared strings",
     [] { return WithPart("xl/sharedStrings.xml", "<sst><si><t>a</si></sst>"); },
     WorkbookProblem::kDamaged},
    {"broken styles", [] { return WithPart("xl/styles.xml", "<styleSheet><cellXfs>"); },
     WorkbookProblem::kDamaged},
};

TEST(WorkbookProblems, EachDamagedOrForeignFileGivesItsProblem) {
  // The unaltered workbook must read cleanly first, so every later problem comes from its own
  // case's change.
  ASSERT_EQ(ProblemOf(MakeWorkbook(kGood)), std::nullopt);
  for (const ProblemCase& problem_case : kProblemCases) {
    SCOPED_TRACE(problem_case.what);
    // The case builds its bytes once, so both checks see the same file.
    const std::string bytes = problem_case.bytes();
    EXPECT_EQ(ProblemOf(bytes), problem_case.problem);
    // Everything except kNotWorkbook still passes the quick check, so a damaged zip is reported as
    // damaged rather than as a foreign file.
    EXPECT_EQ(workbook::LooksLikeWorkbook(bytes),
              problem_case.problem != WorkbookProblem::kNotWorkbook);
  }
}

TEST(WorkbookProblems, TheGoodWorkbookReadsWhole) {
  const std::vector<workbook::Sheet> sheets = ReadSheets(MakeWorkbook(kGood));
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].name, "名单");
  ASSERT_EQ(sheets[0].rows.size(), 2u);
  // The second row's shared string index 1 resolves to the second item.
  EXPECT_EQ(sheets[0].rows[1].cells, (std::vector<std::string>{"沪C88888", "2"}));
}

TEST(WorkbookProblems, EachLimitRefusesWhatPassesIt) {
  const std::string good = MakeWorkbook(kGood);
  // Starts from the default limits and lets one lambda change a single field, so each check
  // differs from the defaults in one limit only.
  const auto limited = [](auto set) {
    ReadLimits limits;
    set(limits);
    return limits;
  };
  // The good workbook keeps 4 cells of 9 + 1 + 9 + 1 bytes of text.
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.kept_cells = 4; })), std::nullopt);
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.kept_cells = 3; })),
            WorkbookProblem::kTooLarge);
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.kept_text_bytes = 20; })), std::nullopt);
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.kept_text_bytes = 19; })),
            WorkbookProblem::kTooLarge);
  // Two shared strings are listed: more than one cell's worth is too many.
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.kept_cells = 1; })),
            WorkbookProblem::kTooLarge);
  // 100 and 500 bytes are below what the good workbook unpacks to, for its largest part and in
  // total.
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.unpacked_part_bytes = 100; })),
            WorkbookProblem::kTooLarge);
  EXPECT_EQ(ProblemOf(good, limited([](ReadLimits& l) { l.unpacked_total_bytes = 500; })),
            WorkbookProblem::kTooLarge);

  // Empty cells before a row's last count as kept; a stored part is measured as well.
  const std::string wide =
      MakeZip({Stored("xl/workbook.xml",
                      "<workbook><sheets><sheet name=\"s\" r:id=\"a\"/>"
                      "</sheets></workbook>"),
               Stored("xl/_rels/workbook.xml.rels",
                      "<Relationships><Relationship Id=\"a\" "
                      "Target=\"s.xml\"/></Relationships>"),
               Stored("xl/s.xml", SheetXml("<row><c r=\"J1\"><v>1</v></c></row>"))});
  // J1 is column 10, so the one row keeps ten cells, nine of them empty: a limit of 10 passes and
  // 9 fails.
  EXPECT_EQ(ProblemOf(wide, limited([](ReadLimits& l) { l.kept_cells = 10; })), std::nullopt);
  EXPECT_EQ(ProblemOf(wide, limited([](ReadLimits& l) { l.kept_cells = 9; })),
            WorkbookProblem::kTooLarge);
  // The sheet is stored, not deflated, and its full size still counts against unpacked_part_bytes.
  EXPECT_EQ(ProblemOf(wide, limited([](ReadLimits& l) { l.unpacked_part_bytes = 50; })),
            WorkbookProblem::kTooLarge);
}

TEST(WorkbookProblems, AWorkbookOfTooManySheetsIsRefused) {
  // Every tab shows the same part, so only the count of sheets differs.
  const auto listing = [](std::size_t count) {
    std::string sheets;
    for (std::size_t i = 0; i < count; ++i) sheets += "<sheet name=\"s\" r:id=\"rId1\"/>";
    return WithPart("xl/workbook.xml", "<workbook><sheets>" + sheets + "</sheets></workbook>");
  };
  const auto read = workbook::ReadWorkbook(listing(workbook::kSheetLimit));
  // At the limit the read succeeds, and its result holds the sheet list with one sheet per tab.
  ASSERT_TRUE(std::holds_alternative<std::vector<workbook::Sheet>>(read));
  EXPECT_EQ(std::get<std::vector<workbook::Sheet>>(read).size(), workbook::kSheetLimit);
  // One tab more than the limit is refused as too large.
  EXPECT_EQ(ProblemOf(listing(workbook::kSheetLimit + 1)), WorkbookProblem::kTooLarge);
}

}  // namespace
}  // namespace vq::test
