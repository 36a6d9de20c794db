/*
 * Builds, edits and reads back crontab entries of two lines each: a marker comment that carries
 * the list's fingerprint and path, then a daily job line whose program and arguments are
 * single-quoted words. WithEntry removes every entry of the same list before appending, so
 * afterwards the list has one entry. CrontabEntries accepts any marker with the fixed prefix and
 * reads the time and the program back from the line after it.
 */
#include "schedule/crontab_table.h"

#include "schedule/unit_lines.h"

namespace vq::schedule {
namespace {

constexpr std::string_view kMarker = "# 违章批量查询 ";

// The fingerprint ties the marker to one list; the trailing ": " separates it from the path that
// follows.
std::string Marker(std::string_view list) {
  return std::string(kMarker) + ListFingerprint(list) + ": ";
}

// A "minute hour * * *" line's time; nothing for any other.
std::optional<DailyTime> JobTime(std::string_view job) {
  const std::size_t space = job.find(' ');
  const std::size_t next = job.find(' ', space + 1);
  if (space == std::string_view::npos || next == std::string_view::npos) return std::nullopt;
  const std::string minute(job.substr(0, space));
  const std::string hour(job.substr(space + 1, next - space - 1));
  if (minute.size() > 2 || hour.size() > 2) return std::nullopt;
  // Rebuilt as hour:minute with a two-digit minute: "5 6 ..." gives "6:05", and "30 6 ..." gives
  // "6:30".
  return ReadDailyTime(hour + ":" + (minute.size() == 1 ? "0" : "") + minute);
}

// What follows the job's five time fields.
std::string_view JobCommand(std::string_view job) {
  std::size_t at = 0;
  for (int field = 0; field < 5; ++field) {
    // For "30 6 * * * 'p' 'a'", the text after the fifth space is "'p' 'a'"; fewer than five
    // spaces gives the empty command.
    at = job.find(' ', at);
    if (at == std::string_view::npos) return {};
    ++at;
  }
  return job.substr(at);
}

std::string Joined(const std::vector<std::string_view>& lines) {
  std::string table;
  for (const std::string_view line : lines) (table += line) += '\n';
  return table;
}

}  // namespace

std::string CronQuoted(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Closes the quote, writes an escaped quote and reopens: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else if (c == '%') {
      quoted += "\\%";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::optional<std::string> CronUnquoted(std::string_view text) {
  constexpr std::string_view kQuote = "'\\''";
  if (!text.starts_with('\'')) return std::nullopt;
  std::string word;
  for (std::size_t i = 1; i < text.size();) {
    // The escapes are matched before a bare quote, so the quote that opens '\'' is not taken as
    // the word's end.
    if (text.substr(i, 2) == "\\%") {
      word += '%';
      i += 2;
    } else if (text.substr(i, kQuote.size()) == kQuote) {
      word += '\'';
      i += kQuote.size();
    } else if (text[i] == '\'') {
      return word;
    } else {
      word += text[i++];
    }
  }
  return std::nullopt;  // never closed
}

std::string CrontabEntry(const Schedule& schedule) {
  std::string job = std::to_string(schedule.time.minute) + " " +
                    std::to_string(schedule.time.hour) + " * * * " + CronQuoted(schedule.program);
  for (const std::string& argument : UnattendedArguments(schedule)) {
    job += " " + CronQuoted(argument);
  }
  return Marker(schedule.list) + schedule.list + "\n" + job + "\n";
}

std::string WithoutEntry(std::string_view table, std::string_view list) {
  const std::string marker = Marker(list);
  const std::vector<std::string_view> lines = Lines(table);
  std::vector<std::string_view> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(marker)) {
      // The line after a marker goes too, whatever it holds; a marker on the last line is dropped
      // alone.
      ++i;  // and its job
      continue;
    }
    kept.push_back(lines[i]);
  }
  return Joined(kept);
}

std::string WithEntry(std::string_view table, const Schedule& schedule) {
  return WithoutEntry(table, schedule.list) + CrontabEntry(schedule);
}

bool HasEntry(std::string_view table, std::string_view list) {
  return ValueAfter(table, Marker(list)).has_value();
}

std::vector<ListedSchedule> CrontabEntries(std::string_view table) {
  std::vector<ListedSchedule> entries;
  const std::vector<std::string_view> lines = Lines(table);
  // Stops one line short of the end, since a marker needs its job line after it; an entry whose
  // job line gives no time is skipped.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with(kMarker)) continue;
    const std::size_t colon = lines[i].find(": ", kMarker.size());
    if (colon == std::string_view::npos) continue;
    const std::string_view list = lines[i].substr(colon + 2);
    if (const std::optional<DailyTime> time = JobTime(lines[i + 1])) {
      // A program that does not unquote is listed as empty.
      entries.push_back({ScheduleName(list), std::string(list), *time, "crontab",
                         CronUnquoted(JobCommand(lines[i + 1])).value_or("")});
    }
  }
  return entries;
}

}  // namespace vq::schedule
