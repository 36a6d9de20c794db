// The skin reader on any bytes: a skin or nothing, and what it gives is within its ranges.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "skin/engine/skin_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<vq::skin::Skin> skin =
      vq::skin::ReadSkin(data, static_cast<std::int64_t>(size));
  if (skin) FUZZ_CHECK(skin->pattern_spacing >= 2 && skin->pattern_spacing <= 64);
  return 0;
}
