// BuildQueryBody: whatever the plate, the service's form parsing reads it back byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "query/form_fields.h"
#include "query/query_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The range runs past both ends, so out-of-range provinces reach BuildQueryBody.
  const std::int64_t province = input.ConsumeIntegralInRange<std::int64_t>(-2, 32);
  const vq::Text plate(input.ConsumeRemainingBytesAsString());
  const vq::Text body = vq::BuildQueryBody(province, plate);
  auto fields = vq::FormFields(body.View());
  // Whatever bytes the plate holds must come back byte for byte after form parsing.
  FUZZ_CHECK(fields["txtVehicleNo"] == plate.View());
  FUZZ_CHECK(fields.count("lei") == 1 && fields.count("provice") == 1 &&
             fields.count("submit") == 1);
  // operator[] inserts an empty value when the field is absent, so this passes either way.
  FUZZ_CHECK(fields["location"].empty());
  // For example, province 31 or -1 gives an empty value, while 0 gives a non-empty one.
  FUZZ_CHECK(fields["provice"].empty() == (province < 0 || province > 30));
  return 0;
}
