/*
 * Turns the program's arguments into either a setup for the batch window or an exit with its text
 * and code. ReadBatchArguments walks the arguments once. An argument that does not start with a
 * dash, a lone dash, or anything after "--" is collected as a list path. Every other argument is
 * matched through IsOption and read through OptionValue. Combinations are checked only after the
 * loop, so options may come in any order, and Usage builds each error exit with code 2.
 */
#include "batch_window/batch_arguments.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "batch_window/private_files.h"
#include "list_engine/rounds.h"
#include "query/query_exchange.h"

namespace vq::batch {
namespace {

constexpr std::string_view kHelp =
    "Usage: violation-query-batch [--service HOST[:PORT]] [LIST]\n"
    "       violation-query-batch --unattended [--recheck-after DURATION] [--service ...] LIST\n"
    "Asks the query service about every plate of a list, in a window.\n"
    "\n"
    "  LIST                    the list of plates to open at start (.txt or .csv)\n"
    "  --service HOST[:PORT]   ask this query service instead of the built-in one\n"
    "  --unattended            run the list's round with no window (for a scheduled run): its\n"
    "                          records go to the results file beside the list, a line of what\n"
    "                          happened to the log beside them (LIST.results.log)\n"
    "  --recheck-after DURATION  with --unattended: begin a new round when the latest began\n"
    "                          longer ago (30d, 12h, 90m); else the latest round goes on\n"
    "  --notify-webhook URL    with --unattended: post the run's news (plates that rose or\n"
    "                          failed) to this 企业微信, 钉钉 or 飞书 group robot; its signing\n"
    "                          secret from the environment variable "
    "VIOLATION_QUERY_WEBHOOK_SECRET; without this option, the robot\n"
    "                          saved for the list in the window's 定时查询 dialog\n"
    "  -h, --help              show this help and exit\n"
    "  --version               show the version and exit\n";

// Every mistake on the command line exits with code 2: the problem behind the program's name, then
// a pointer to --help.
ArgumentsExit Usage(std::string_view problem) {
  return ArgumentsExit{2, "violation-query-batch: " + std::string(problem) +
                              "\nRun with --help for more information.\n"};
}

// "--name VALUE" or "--name=VALUE".
bool IsOption(std::string_view argument, std::string_view name) {
  // The bare name matches, and so does the name followed directly by '='. So "--service=h" matches
  // "--service", but "--services" does not, and a longer option never passes for a shorter one.
  return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                              argument[name.size()] == '=');
}

// The value of the option `name` at arguments[i], which moves past it; nothing when it is missing.
std::optional<std::string_view> OptionValue(const std::vector<std::string>& arguments,
                                            std::size_t& i, std::string_view name) {
  // Called only after IsOption matched. An argument other than the bare name is "name=VALUE", and
  // its value starts one past the '='; this form may give an empty value. The bare form takes the
  // next argument and advances the caller's index so the loop skips it. A bare name as the last
  // argument gives nothing.
  const std::string_view argument = arguments[i];
  if (argument != name) return argument.substr(name.size() + 1);
  if (i + 1 == arguments.size()) return std::nullopt;
  return arguments[++i];
}

}  // namespace

std::variant<BatchWindowSetup, ArgumentsExit> ReadBatchArguments(
    const std::vector<std::string>& arguments) {
  BatchWindowSetup setup;
  // The built-in endpoint is set first, so a later --service replaces it.
  setup.service.endpoint = QueryEndpoint();
  std::vector<std::string> lists;
  bool options_end = false;
  // Starts at 1 because the first argument is the program's name.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Each argument taken here counts as a list path, even when it begins with a dash. How many
    // were given is checked only after the loop.
    if (options_end || argument == "-" || !argument.starts_with('-')) {
      lists.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      // Help and version return at once with exit code 0, before any later argument is read or
      // checked.
      return ArgumentsExit{0, std::string(kHelp)};
    } else if (argument == "--version") {
      // VQ_VERSION is joined to the surrounding literals at compile time, so it must expand to a
      // string literal.
      return ArgumentsExit{0, "violation-query-batch " VQ_VERSION "\n"};
    } else if (argument == "--unattended") {
      setup.unattended = true;
    } else if (IsOption(argument, "--recheck-after")) {
      const auto after = OptionValue(arguments, i, "--recheck-after");
      if (!after) return Usage("--recheck-after needs a DURATION");
      // Text that ReadRecheckAfter cannot read gives nothing, which becomes a usage error. A
      // repeated option replaces the earlier value.
      setup.recheck_after = list::ReadRecheckAfter(*after);
      if (!setup.recheck_after) return Usage("--recheck-after: a DURATION such as 30d, 12h or 90m");
    } else if (IsOption(argument, "--notify-webhook")) {
      const auto url = OptionValue(arguments, i, "--notify-webhook");
      if (!url) return Usage("--notify-webhook needs a URL");
      auto read = notify::ReadRobotAddress(*url);
      // A refused address exits with the refusal's reason; otherwise the variant holds the address
      // and is moved out.
      if (const auto* refusal = std::get_if<notify::AddressRefusal>(&read)) {
        return Usage("--notify-webhook: " + refusal->reason);
      }
      setup.notify_robot = std::get<notify::RobotAddress>(std::move(read));
    } else if (IsOption(argument, "--service")) {
      const auto host = OptionValue(arguments, i, "--service");
      if (!host) return Usage("--service needs HOST[:PORT]");
      // The resolved endpoint and the text as typed are both kept. Nothing is stored when the text
      // cannot be read as an endpoint.
      const auto endpoint = QueryEndpointFor(*host);
      if (!endpoint) return Usage("--service: not a host name or address and port");
      setup.service.endpoint = *endpoint;
      setup.service.host = *host;
    } else {
      return Usage("unknown option " + std::string(argument));
    }
  }
  // These checks run after every argument is seen, so "--recheck-after 30d --unattended LIST" is
  // as valid as any other order.
  if (lists.size() > 1) return Usage("one list at a time");
  if (setup.unattended && lists.empty()) return Usage("--unattended needs a LIST");
  if (setup.recheck_after && !setup.unattended) return Usage("--recheck-after needs --unattended");
  if (setup.notify_robot && !setup.unattended) return Usage("--notify-webhook needs --unattended");
  if (!lists.empty()) setup.list_path = lists.front();
  // Only an unattended run looks up a saved robot, so the settings folder is filled in for it
  // alone.
  if (setup.unattended) setup.settings_folder = UserSettingsFolder();
  return setup;
}

}  // namespace vq::batch
