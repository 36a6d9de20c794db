// Reading a workbook in the tests: the sheets, or a failure that names the problem.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

#include "workbook/read/workbook_reader.h"

namespace vq::workbook {

inline void PrintTo(WorkbookProblem problem, std::ostream* out) {
  constexpr const char* kNames[] = {"kNotWorkbook", "kEncrypted", "kOldBinary", "kTooLarge",
                                    "kDamaged"};
  *out << kNames[static_cast<int>(problem)];
}

}  // namespace vq::workbook

namespace vq::test {

// The sheets, or none after a test failure naming the problem.
inline std::vector<workbook::Sheet> ReadSheets(std::string_view bytes) {
  auto read = workbook::ReadWorkbook(bytes);
  if (const auto* problem = std::get_if<workbook::WorkbookProblem>(&read)) {
    ADD_FAILURE() << "read as " << testing::PrintToString(*problem);
    return {};
  }
  return std::get<std::vector<workbook::Sheet>>(std::move(read));
}

// The problem, or nullopt when the bytes read as sheets.
inline std::optional<workbook::WorkbookProblem> ProblemOf(std::string_view bytes,
                                                          const workbook::ReadLimits& limits = {}) {
  const auto read = workbook::ReadWorkbook(bytes, limits);
  if (const auto* problem = std::get_if<workbook::WorkbookProblem>(&read)) return *problem;
  return std::nullopt;
}

}  // namespace vq::test
