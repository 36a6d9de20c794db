// The batch window's command line: violation-query-batch [--service HOST[:PORT]] [LIST].
#pragma once

#include <QStringList>

#include <string>
#include <variant>

#include "batch_window/qt/batch_window.h"

namespace vq::batch {

// Help, the version, or a usage error: what to print and the exit code.
struct ArgumentsExit {
  int exit_code = 0;
  std::string text;
};

// `arguments` as the program got them, its name first.
[[nodiscard]] std::variant<BatchWindowSetup, ArgumentsExit> ReadBatchArguments(
    const QStringList& arguments);

}  // namespace vq::batch
