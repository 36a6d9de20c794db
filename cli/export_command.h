// --export-xlsx: the workbook of a list and its records file, written without asking anything.
#pragma once

#include "cli/options.h"

namespace vq::cli {

// Writes options.export_book; says what was written, or why not, on standard error. The exit code.
[[nodiscard]] int RunExport(const Options& options);

}  // namespace vq::cli
