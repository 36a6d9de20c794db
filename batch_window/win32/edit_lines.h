// GBK text of several lines as an edit control shows it: each line ended by CR LF.
#pragma once

#include <string>

#include "text/text.h"

namespace vq::batch {

[[nodiscard]] std::wstring EditLines(const Text& text);

}  // namespace vq::batch
