// The bytes a zip entry unpacks to, refused as soon as they pass a limit: the declared sizes are
// not trusted, and no more than the limit is ever held.
#pragma once

#include <cstdint>
#include <string>

#include "workbook/read/read_outcome.h"
#include "workbook/read/zip_archive.h"

namespace vq::workbook {

// kTooLarge past `limit` bytes; kDamaged for an encrypted entry, a method other than stored or
// deflated, or a deflate stream that is broken or ends early.
[[nodiscard]] Outcome<std::string> UnpackEntry(const ZipEntry& entry, std::uint64_t limit);

}  // namespace vq::workbook
