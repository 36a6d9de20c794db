#include "batch_window/batch_arguments.h"

#include <cstddef>
#include <string_view>

#include "query/query_exchange.h"

namespace vq::batch {
namespace {

constexpr std::string_view kHelp =
    "Usage: violation-query-batch [--service HOST[:PORT]] [LIST]\n"
    "Asks the query service about every plate of a list, in a window.\n"
    "\n"
    "  LIST                    the list of plates to open at start (.txt or .csv)\n"
    "  --service HOST[:PORT]   ask this query service instead of the built-in one\n"
    "  -h, --help              show this help and exit\n"
    "  --version               show the version and exit\n";

ArgumentsExit Usage(std::string_view problem) {
  return ArgumentsExit{2, "violation-query-batch: " + std::string(problem) +
                              "\nRun with --help for more information.\n"};
}

}  // namespace

std::variant<BatchWindowSetup, ArgumentsExit> ReadBatchArguments(
    const std::vector<std::string>& arguments) {
  BatchWindowSetup setup;
  setup.service.endpoint = QueryEndpoint();
  std::vector<std::string> lists;
  bool options_end = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_end || argument == "-" || !argument.starts_with('-')) {
      lists.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      return ArgumentsExit{0, std::string(kHelp)};
    } else if (argument == "--version") {
      return ArgumentsExit{0, "violation-query-batch " VQ_VERSION "\n"};
    } else if (argument == "--service" || argument.starts_with("--service=")) {
      std::string_view host;
      if (argument == "--service") {
        if (i + 1 == arguments.size()) return Usage("--service needs HOST[:PORT]");
        host = arguments[++i];
      } else {
        host = argument.substr(std::string_view("--service=").size());
      }
      const auto endpoint = QueryEndpointFor(host);
      if (!endpoint) return Usage("--service: not a host name or address and port");
      setup.service.endpoint = *endpoint;
    } else {
      return Usage("unknown option " + std::string(argument));
    }
  }
  if (lists.size() > 1) return Usage("one list at a time");
  if (!lists.empty()) setup.list_path = lists.front();
  return setup;
}

}  // namespace vq::batch
