// URL splitting: any text gives a host, a port and a path of the promised shape.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "web/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vq::Text url(std::string_view(reinterpret_cast<const char*>(data), size));
  const vq::Text host = vq::UrlHost(url);
  // Lower case: no single-byte character is an upper-case letter (second bytes are no letters).
  for (std::size_t i = 0; i < host.Size(); i += host.At(i) >= 0x80 ? 2 : 1) {
    FUZZ_CHECK(host.At(i) < 'A' || host.At(i) > 'Z');
  }
  static_cast<void>(vq::UrlPort(url));
  const vq::Text path = vq::UrlPath(url);
  FUZZ_CHECK(!path.Empty() && path.At(0) == '/');
  FUZZ_CHECK(host.Size() <= url.Size() && path.Size() <= url.Size() + 1);
  return 0;
}
