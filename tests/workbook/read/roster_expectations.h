// What the rosters of make_rosters.py hold, as a spreadsheet shows them, whoever saved them.
#pragma once

#include <filesystem>
#include <vector>

#include "workbook/read/workbook_reader.h"

namespace vq::test {

// Reads the roster file and checks every sheet, row and cell of it.
void ExpectRosterFile(const std::filesystem::path& path);

}  // namespace vq::test
