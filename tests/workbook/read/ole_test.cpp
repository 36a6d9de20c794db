// OLE compound files: a password-protected workbook is told from an old binary one by the
// streams in its directory, and a directory that cannot be read is never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/workbook/read/reading.h"

namespace vq::test {
namespace {

using workbook::WorkbookProblem;

// These values stand in an allocation-table slot in place of a next-sector number.
constexpr std::uint32_t kFatSector = 0xFFFFFFFDu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFree = 0xFFFFFFFFu;

// Writes the width low-order bytes of value at position at, least significant byte first.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct OleShape {
  int sector_shift = 9;
  std::vector<std::string> streams;         // after the root entry, in directory order
  // A value of 2 continues the directory into sector 2; 1 makes sector 1 its own successor, a
  // loop; 4000 points past the file's sectors.
  std::uint32_t after_first_directory = 2;  // the chain's link out of sector 1
  // A value of 77 starts the directory past the end of the file.
  std::uint32_t first_directory = 1;
};

// Sector 0 holds the allocation table, sectors 1 and 2 the directory.
std::string MakeOle(const OleShape& shape) {
  // Four sectors of bytes. The header fills the first one whatever the sector size, so sector n
  // starts at (n + 1) * sector.
  const std::size_t sector = std::size_t{1} << shape.sector_shift;
  std::string bytes(sector * 4, '\0');
  bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  PutLe(bytes, 24, 0x3E, 2);
  PutLe(bytes, 26, shape.sector_shift == 9 ? 3 : 4, 2);
  PutLe(bytes, 28, 0xFFFE, 2);
  PutLe(bytes, 30, static_cast<std::uint32_t>(shape.sector_shift), 2);
  PutLe(bytes, 32, 6, 2);
  PutLe(bytes, 44, 1, 4);  // one allocation table sector
  PutLe(bytes, 48, shape.first_directory, 4);
  PutLe(bytes, 56, 4096, 4);
  PutLe(bytes, 60, kEndOfChain, 4);
  PutLe(bytes, 68, kEndOfChain, 4);
  // Of the header's table slots, the first names sector 0 and the rest are marked free.
  for (std::size_t slot = 0; slot < 109; ++slot)
    PutLe(bytes, 76 + 4 * slot, slot == 0 ? 0 : kFree, 4);

  const std::size_t fat = sector;
  for (std::size_t i = 0; i < sector / 4; ++i) PutLe(bytes, fat + 4 * i, kFree, 4);
  PutLe(bytes, fat, kFatSector, 4);
  // Sector 1's link is the shape's choice, so a looping or stray directory chain needs only this
  // one value.
  PutLe(bytes, fat + 4, shape.after_first_directory, 4);
  PutLe(bytes, fat + 8, kEndOfChain, 4);

  std::vector<std::string> names = {"Root Entry"};
  names.insert(names.end(), shape.streams.begin(), shape.streams.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Entries are 128 bytes each, starting at sector 1. With 512-byte sectors four entries fit, so
    // the fifth entry (index 4) falls in sector 2 and is found only by following the chain.
    const std::size_t entry = 2 * sector + 128 * i;
    for (std::size_t c = 0; c < names[i].size(); ++c) PutLe(bytes, entry + 2 * c, names[i][c], 2);
    // The name length is in bytes and includes the terminator: Root Entry's 10 characters give 22.
    PutLe(bytes, entry + 64, static_cast<std::uint32_t>(2 * names[i].size() + 2), 2);
    bytes[entry + 66] = static_cast<char>(i == 0 ? 5 : 2);
    // No entry has any content, so only the stream names can decide the problem.
    PutLe(bytes, entry + 116, kEndOfChain, 4);
  }
  return bytes;
}

TEST(WorkbookOle, AnEncryptedPackageIsAPasswordProtectedWorkbook) {
  const std::vector<std::string> summary = {"\x05SummaryInformation",
                                            "\x05DocumentSummaryInformation"};
  struct Case {
    const char* what;
    OleShape shape;
    WorkbookProblem problem;
  };
  const std::vector<Case> cases = {
      {"encrypted", {9, {"EncryptionInfo", "EncryptedPackage"}}, WorkbookProblem::kEncrypted},
      {"encrypted, 4096-byte sectors", {12, {"EncryptedPackage"}}, WorkbookProblem::kEncrypted},
      {"the package's entry in the directory's second sector",
       {9, {summary[0], summary[1], "DataSpaces", "EncryptedPackage"}},
       WorkbookProblem::kEncrypted},
      {"an old workbook", {9, {"Workbook", summary[0]}}, WorkbookProblem::kOldBinary},
      {"an older one", {9, {"Book"}}, WorkbookProblem::kOldBinary},
      {"a directory chain that loops",
       {9, {summary[0], summary[1], "Workbook", "EncryptedPackage"}, 1},
       WorkbookProblem::kOldBinary},
      {"a directory chain that leaves the file",
       {9, {summary[0], summary[1], "Workbook", "EncryptedPackage"}, 4000},
       WorkbookProblem::kOldBinary},
      {"a directory past the end", {9, {"EncryptedPackage"}, 2, 77}, WorkbookProblem::kOldBinary},
  };
  for (const Case& ole : cases) {
    SCOPED_TRACE(ole.what);
    const std::string bytes = MakeOle(ole.shape);
    EXPECT_TRUE(workbook::LooksLikeWorkbook(bytes));
    // In the loop and stray-chain cases, EncryptedPackage is the fifth entry, in sector 2, which
    // the broken chain never reaches; Workbook, in sector 1, still marks an old binary file.
    EXPECT_EQ(ProblemOf(bytes), ole.problem);
  }
}

TEST(WorkbookOle, AHeaderCutShortIsAnOldBinaryFile) {
  const std::string whole = MakeOle({9, {"EncryptedPackage"}});
  // A size of 8 keeps only the signature, 511 stops one byte short of a 512-byte header, and 700
  // cuts off the allocation table sector.
  for (const std::size_t size :
       {std::size_t{8}, std::size_t{100}, std::size_t{511}, std::size_t{700}}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ProblemOf(whole.substr(0, size)), WorkbookProblem::kOldBinary);
  }
}

}  // namespace
}  // namespace vq::test
