// The stand-in service's form parsing: any body parses, and a value encoded the plain way (every
// byte as %XX) decodes back to its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "query/form_fields.h"

namespace {

std::string EncodeEveryByte(std::string_view bytes) {
  std::string encoded;
  char hex[4];
  for (const char c : bytes) {
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    encoded += hex;
  }
  return encoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto fields = vq::FormFields(body);
  for (const auto& [name, value] : fields) FUZZ_CHECK(name.size() + value.size() <= body.size());
  FUZZ_CHECK(vq::FormDecoded(EncodeEveryByte(body)) == body);
  auto wrapped = vq::FormFields("v=" + EncodeEveryByte(body) + "&w=1");
  FUZZ_CHECK(wrapped["v"] == body && wrapped["w"] == "1");
  return 0;
}
