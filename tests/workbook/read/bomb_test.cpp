// A zip bomb: a sheet that unpacks to gigabytes is refused as its bytes come, quickly and with
// memory bounded by the limit, whatever its headers declare.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/workbook/read/peak_memory.h"
#include "tests/workbook/read/reading.h"
#include "tests/workbook/read/workbook_maker.h"

namespace vq::test {
namespace {

using workbook::WorkbookProblem;

constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;
constexpr std::uint64_t kBombSegments = 4096;  // of 1 MiB each: 4 GiB of sheet

// A workbook whose sheet is "<worksheet><sheetData>", then 4 GiB of rows, then its end: one
// deflated megabyte (a row and spaces, which deflate best) repeated, each copy starting afresh (a
// full flush), so the stream is valid throughout. Its headers declare a sheet of 100 bytes.
std::string Bomb() {
  std::string rows = "<row><c t=\"inlineStr\"><is><t>A</t></is></c></row>";
  rows.resize(kMiB, ' ');
  const std::string segment = RawDeflate(rows, false);
  std::string stream = RawDeflate("<worksheet><sheetData>", false);
  stream.reserve(stream.size() + segment.size() * kBombSegments + 64);
  for (std::uint64_t i = 0; i < kBombSegments; ++i) stream += segment;
  stream += RawDeflate("</sheetData></worksheet>", true);

  std::vector<ZipPart> parts = WorkbookParts({{{"S", SheetXml("")}}, "", "", ""});
  for (ZipPart& part : parts) {
    if (part.name == "xl/worksheets/sheet1.xml") part = ZipPart{part.name, 8, stream, 100};
  }
  return MakeZip(parts);
}

TEST(WorkbookBomb, ASheetOfGigabytesIsRefusedWithMemoryBoundedByTheLimit) {
  const std::string bomb = Bomb();
  ASSERT_LT(bomb.size(), 8 * kMiB);

  workbook::ReadLimits limits;
  limits.unpacked_part_bytes = kMiB;
  const PeakMemory peak;
  EXPECT_EQ(ProblemOf(bomb, limits), WorkbookProblem::kTooLarge);
  const std::optional<std::uint64_t> growth = peak.Growth();
  ASSERT_TRUE(growth.has_value());
  EXPECT_LT(*growth, 32 * kMiB);

  EXPECT_EQ(ProblemOf(bomb), WorkbookProblem::kTooLarge);
}

}  // namespace
}  // namespace vq::test
