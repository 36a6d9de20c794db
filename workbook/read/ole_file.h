// OLE compound files (the container of old .xls files and of password-protected .xlsx files):
// which of the two a file is, from the names in its directory.
#pragma once

#include <string_view>

#include "workbook/read/workbook_reader.h"

namespace vq::workbook {

// Whether the bytes start with the compound file signature.
[[nodiscard]] bool IsOleFile(std::string_view bytes);

// kEncrypted when the directory holds an "EncryptedPackage" or "EncryptionInfo" stream, else
// kOldBinary (also when the directory cannot be read: the user's remedy is the same).
[[nodiscard]] WorkbookProblem ClassifyOleFile(std::string_view bytes);

}  // namespace vq::workbook
