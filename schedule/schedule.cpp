/*
 * Turns a Schedule into the pieces every scheduler shares: the time of day read from and shown as
 * text, a name built from the list's file name and a 32-bit fingerprint of its whole path, the
 * unattended program's argument vector, a command line a person can type, and the checks that
 * refuse a schedule. The name, the arguments and the command all derive from the same Schedule
 * fields, so any scheduler rebuilding them from a list path gets identical values.
 */
#include "schedule/schedule.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace vq::schedule {
namespace {

constexpr int kMostRecheckDays = 3650;

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// The bytes are taken as char8_t so that filesystem::path decodes them as UTF-8; what counts as
// absolute follows this platform's rules.
bool IsAbsolute(const std::string& utf8) {
  const std::u8string bytes(utf8.begin(), utf8.end());
  return std::filesystem::path(bytes).is_absolute();
}

// The file name without folder and extension, from either separator.
std::string_view Stem(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // dot > 0 keeps a name that only begins with a dot whole: "/x/.lists" stays ".lists", while
  // "C:\lists\fleet.csv" gives "fleet".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

}  // namespace

std::optional<DailyTime> ReadDailyTime(std::string_view text) {
  const std::size_t colon = text.find(':');
  // The colon must sit at index 1 or 2 with exactly two characters after it: "6:30" and "06:30"
  // pass, while "630", "6:3" and "123:45" do not.
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != colon && !Digit(text[i])) return std::nullopt;
  }
  const int hour = colon == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return DailyTime{hour, minute};
}

std::string ShownTime(DailyTime time) {
  // Eight bytes hold the five characters of an in-range time and the terminator; snprintf
  // truncates anything longer.
  std::array<char, 8> shown{};
  std::snprintf(shown.data(), shown.size(), "%02d:%02d", time.hour, time.minute);
  return shown.data();
}

std::string ListFingerprint(std::string_view list) {
  // FNV-1a: fixed by its definition, so the name is the same in every version and on every
  // platform.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : list) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  std::array<char, 12> shown{};
  // The 64-bit hash is folded to 32 bits by xoring its halves, so %08x gives exactly eight hex
  // digits.
  std::snprintf(shown.data(), shown.size(), "%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
  return shown.data();
}

std::string ScheduleName(std::string_view list) {
  std::string stem;
  // Bytes of multi-byte UTF-8 characters are 0x80 or above and pass unchanged. The fingerprint
  // covers the whole path, so two lists named alike in different folders still get different
  // names.
  for (const char c : Stem(list)) {
    const auto byte = static_cast<unsigned char>(c);
    const bool refused = byte < 0x20 || byte == 0x7F ||
                         std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    stem += refused ? '_' : c;
  }
  return std::string(kNamePrefix) + stem + " - " + ListFingerprint(list);
}

std::vector<std::string> UnattendedArguments(const Schedule& schedule) {
  // recheck_days 30 becomes "30d"; the list is always passed as one argument, spaces included.
  std::vector<std::string> arguments{"--unattended", schedule.list, "--recheck-after",
                                     std::to_string(schedule.recheck_days) + "d"};
  if (!schedule.service.empty()) {
    arguments.emplace_back("--service");
    arguments.push_back(schedule.service);
  }
  return arguments;
}

std::optional<std::string> ScheduleProblem(const Schedule& schedule) {
  // The list is checked before the program, and only the first problem found is returned. An empty
  // path fails as not absolute, while an empty service is allowed.
  for (const auto& [what, path] : {std::pair{"the list", &schedule.list},
                                   std::pair{"the unattended program", &schedule.program}}) {
    if (HasControl(*path)) return std::string(what) + "'s path holds a control character";
    if (!IsAbsolute(*path)) return std::string(what) + "'s path is not absolute";
  }
  if (HasControl(schedule.service)) return "the service holds a control character";
  if (schedule.recheck_days < 1 || schedule.recheck_days > kMostRecheckDays) {
    return "the days before a new round must be from 1 to " + std::to_string(kMostRecheckDays);
  }
  if (schedule.time.hour < 0 || schedule.time.hour > 23 || schedule.time.minute < 0 ||
      schedule.time.minute > 59) {
    return "the time of day must be from 00:00 to 23:59";
  }
  return std::nullopt;
}

std::string DailyCommand(const Schedule& schedule) {
  const auto shown = [](const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/\\._:-") == std::string::npos;
    // An empty word is quoted too, as "", so it still counts as an argument; "/opt/bin/run" stays
    // bare, while a path with a space is wrapped.
    return plain ? word : "\"" + word + "\"";
  };
  std::string command = shown(schedule.program);
  for (const std::string& argument : UnattendedArguments(schedule))
    command += " " + shown(argument);
  return command;
}

}  // namespace vq::schedule
