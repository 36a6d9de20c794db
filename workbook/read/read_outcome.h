// What each step of the reading gives: its value, or the problem that ends the reading.
#pragma once

#include <variant>

#include "workbook/read/workbook_reader.h"

namespace vq::workbook {

template <typename T>
using Outcome = std::variant<T, WorkbookProblem>;

}  // namespace vq::workbook
