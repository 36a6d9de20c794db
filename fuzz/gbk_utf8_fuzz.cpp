// GBK <-> UTF-8: never fails, and GBK that came from UTF-8 goes there and back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/gbk_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Any bytes as UTF-8: whatever comes out is GBK that survives a round trip.
  const vq::Text gbk = vq::Utf8ToGbk(input);
  const std::string utf8 = vq::GbkToUtf8(gbk);
  FUZZ_CHECK(vq::Utf8ToGbk(utf8) == gbk);
  // Any bytes as GBK: the UTF-8 made of them is stable from then on.
  const std::string from_gbk = vq::GbkToUtf8(vq::Text(input));
  FUZZ_CHECK(vq::GbkToUtf8(vq::Utf8ToGbk(from_gbk)) == from_gbk);
  return 0;
}
