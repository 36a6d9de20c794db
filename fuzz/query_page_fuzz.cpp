// ReadQueryPage on any page, against a literal reading of its rule.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "query/query_exchange.h"
#include "text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vq::Text page(std::string_view(reinterpret_cast<const char*>(data), size));
  // The markers are GBK in this build too (compiled from a converted copy of their source).
  FUZZ_CHECK(vq::AnswerMarker().View() == "\xC4\xFA\xB2\xE9\xD1\xAF\xB5\xC4");  // 您查询的
  const vq::QueryOutcome outcome = vq::ReadQueryPage(page);
  const bool answered = vq::TextFind(page, vq::AnswerMarker()) > 1;
  const bool limited = vq::TextFind(page, vq::RateLimitMarker()) > 1;
  if (answered) {
    FUZZ_CHECK(outcome.kind == vq::QueryOutcome::Kind::kFound);
    FUZZ_CHECK(outcome.count ==
               vq::TextBetween(page, vq::CountStartMarker(), vq::CountEndMarker()));
    FUZZ_CHECK(outcome.count.Size() < page.Size());
  } else {
    FUZZ_CHECK(outcome.kind == (limited ? vq::QueryOutcome::Kind::kRateLimited
                                        : vq::QueryOutcome::Kind::kNoAnswer));
    FUZZ_CHECK(outcome.count.Empty());
  }
  return 0;
}
