// What the window says once 导出 Excel has written a list's workbook, or why it could not.
#pragma once

#include <string>

#include "list_engine/results_workbook.h"
#include "text/text.h"

namespace vq::batch {

// The notice (GBK) for `outcome` of writing the workbook at `book_path_utf8`.
[[nodiscard]] Text ExportNotice(const list::ExportOutcome& outcome,
                                const std::string& book_path_utf8);

}  // namespace vq::batch
