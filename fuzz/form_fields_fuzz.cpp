// The stand-in service's form parsing: any body parses, and a value encoded the plain way (every
// byte as %XX) decodes back to its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form_fields.h"
#include "fuzz/fuzz_check.h"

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
  const auto fields = query_service::ParseFormFields(body);
  for (const auto& [name, value] : fields) FUZZ_CHECK(name.size() + value.size() <= body.size());
  FUZZ_CHECK(query_service::PercentDecode(EncodeEveryByte(body)) == body);
  auto wrapped = query_service::ParseFormFields("v=" + EncodeEveryByte(body) + "&w=1");
  FUZZ_CHECK(wrapped["v"] == body && wrapped["w"] == "1");
  return 0;
}
