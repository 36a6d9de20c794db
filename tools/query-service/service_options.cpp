/*
 * Reads the command line as pairs of option name and value into ServiceOptions, starting from its
 * defaults. The first unknown name, missing value or unusable value stops the parse, with an error
 * that names the pair.
 */
#include "service_options.h"

#include <charconv>
#include <string_view>

namespace query_service {
namespace {

// The whole text must be a decimal number of 0 or more. Empty text, leading spaces, a "+" sign or
// a negative value are all refused.
bool ParseNumber(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= 0;
}

bool ParseListen(std::string_view text, ServiceOptions& options) {
  // The last colon splits host from port, so the host may itself hold colons; "::1:8080" gives
  // host "::1" and port 8080. A text such as ":8080" is refused because its host is empty. Port 0
  // is accepted and means any free port.
  const std::size_t colon = text.rfind(':');
  std::int64_t port = 0;
  if (colon == std::string_view::npos || colon == 0 || !ParseNumber(text.substr(colon + 1), port) ||
      port > 65535) {
    return false;
  }
  options.host = std::string(text.substr(0, colon));
  options.port = static_cast<int>(port);
  return true;
}

}  // namespace

std::optional<ServiceOptions> ParseServiceOptions(int argc, char** argv, std::string& error) {
  ServiceOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Every option takes a value, so a name in last place is an error before it is compared.
    if (i + 1 >= argc) {
      error = "missing value after " + std::string(name);
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    bool understood = true;
    if (name == "--listen") {
      understood = ParseListen(value, options);
    } else if (name == "--data") {
      options.data_path = value;
    } else if (name == "--log") {
      options.log_path = value;
    } else if (name == "--rate-limit") {
      understood = ParseNumber(value, options.rate_limit);
    } else if (name == "--delay-ms") {
      understood = ParseNumber(value, options.delay_ms);
    } else if (name == "--idle-seconds") {
      // Unlike the other numbers, 0 is refused here.
      understood = ParseNumber(value, options.idle_seconds) && options.idle_seconds > 0;
    } else {
      understood = false;
    }
    if (!understood) {
      error = "cannot use " + std::string(name) + " " + std::string(value);
      return std::nullopt;
    }
  }
  // With no arguments at all, the defaults are returned unchanged.
  return options;
}

}  // namespace query_service
