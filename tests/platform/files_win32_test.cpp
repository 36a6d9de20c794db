/*
 * Windows side of the attribute tests. AttributeCases pairs each bit set given to
 * FileSetAttributes with the Win32 attribute word that GetFileAttributesA must then report, and
 * FileState reads that word. The four bits each map to their Win32 flag, any other bit is dropped,
 * and an empty result reads as FILE_ATTRIBUTE_NORMAL. Under Wine, ExpectedState also expects the
 * archive bit. MakeRemovable puts the file back to normal attributes after each case.
 */
#include <windows.h>

#include "platform/files.h"
#include "tests/platform/files_platform.h"
#include "tests/support/under_wine.h"

namespace vq::test {

std::vector<AttributeCase> AttributeCases() {
  // The four bits are kept, every other bit is dropped; nothing left is "normal".
  return {{0, FILE_ATTRIBUTE_NORMAL},
          {kFileAttributeReadOnly, FILE_ATTRIBUTE_READONLY},
          {kFileAttributeHidden, FILE_ATTRIBUTE_HIDDEN},
          {kFileAttributeSystem, FILE_ATTRIBUTE_SYSTEM},
          {kFileAttributeArchive, FILE_ATTRIBUTE_ARCHIVE},
          {kFileAttributeReadOnly | kFileAttributeHidden,
           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
          {0x80 | kFileAttributeHidden, FILE_ATTRIBUTE_HIDDEN}};
}

std::uint32_t FileState(const Text& path) {
  return GetFileAttributesA(path.CStr());
}

// The state before the call is not used here. Under Wine, the row {kFileAttributeHidden, HIDDEN}
// expects HIDDEN | ARCHIVE, and the row {0, NORMAL} expects ARCHIVE alone.
std::uint32_t ExpectedState(std::uint32_t, const AttributeCase& c) {
  if (!RunningUnderWine()) return c.expected;
  return c.expected == FILE_ATTRIBUTE_NORMAL ? FILE_ATTRIBUTE_ARCHIVE
                                             : c.expected | FILE_ATTRIBUTE_ARCHIVE;
}

void MakeRemovable(const Text& path) {
  SetFileAttributesA(path.CStr(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace vq::test
