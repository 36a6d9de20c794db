/*
 * Decides which round a run writes and builds each record of that round. PlanRound reads the
 * file's latest round and either goes on with it or names a new one. It then copies each plate's
 * checks, and when the round is new it moves the last round's found check into `before`. Later,
 * RecordInRound looks up a plate in that plan and fills the record's previous check from it.
 * SecondsOfIsoTime and a days-from-civil calculation turn a round's name into seconds for the
 * recheck rule.
 */
#include "list_engine/rounds.h"

#include <charconv>

#include "list_engine/failure_cause.h"
#include "list_engine/input/usable_count.h"
#include "list_engine/local_time.h"
#include "query/provinces.h"

namespace vq::list {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The number at `text[at, at + digits)`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
  // Any sign is rejected, along with non-digits and short fields, so a result of -1 always means
  // unreadable.
  int value = 0;
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, begin + digits, value);
  return error == std::errc() && end == begin + digits && begin[0] != '-' && begin[0] != '+' ? value
                                                                                             : -1;
}

// Days from 1970-01-01 to the civil date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // The year is counted from March, which puts the leap day at the end. As a check, 1970-01-01
  // gives year 1969, era 4, year_of_era 369, day_of_year 306 and day_of_era 135080; then 4*146097
  // + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

}  // namespace

std::optional<std::chrono::seconds> ReadRecheckAfter(std::string_view text) {
  // Between 2 and 7 characters means 1 to 6 digits plus the unit letter, so the number fits an
  // int, and times 86400 it stays far inside int64.
  if (text.size() < 2 || text.size() > 7) return std::nullopt;
  std::int64_t unit = 0;
  switch (text.back()) {
    case 'd':
      unit = kSecondsPerDay;
      break;
    case 'h':
      unit = 3600;
      break;
    case 'm':
      unit = 60;
      break;
    default:
      return std::nullopt;
  }
  // For example, "12h" gives Digits("12") = 12, and 12 * 3600 = 43200 seconds.
  const int number = Digits(text, 0, text.size() - 1);
  if (number < 0) return std::nullopt;
  return std::chrono::seconds(number * unit);
}

std::optional<std::int64_t> SecondsOfIsoTime(std::string_view iso) {
  // 2026-12-12T22:30:05+08:00
  if (iso.size() != 25 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' ||
      iso[16] != ':' || (iso[19] != '+' && iso[19] != '-') || iso[22] != ':') {
    return std::nullopt;
  }
  const int year = Digits(iso, 0, 4);
  const int month = Digits(iso, 5, 2);
  const int day = Digits(iso, 8, 2);
  const int hour = Digits(iso, 11, 2);
  const int minute = Digits(iso, 14, 2);
  const int second = Digits(iso, 17, 2);
  const int offset_hours = Digits(iso, 20, 2);
  const int offset_minutes = Digits(iso, 23, 2);
  // A second of 60 is allowed, for a leap second.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60 || offset_hours < 0 ||
      offset_hours > 23 || offset_minutes < 0 || offset_minutes > 59) {
    return std::nullopt;
  }
  // The offset is subtracted to reach UTC: 1970-01-01T08:00:00+08:00 gives 28800 - 28800 = 0.
  const std::int64_t offset =
      (std::int64_t{offset_hours} * 3600 + std::int64_t{offset_minutes} * 60) *
      (iso[19] == '-' ? -1 : 1);
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
             kSecondsPerDay +
         std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second - offset;
}

const PlateChecks* RoundPlan::Find(const std::string& plate_key) const {
  const auto it = plates.find(plate_key);
  return it == plates.end() ? nullptr : &it->second;
}

RoundPlan PlanRound(const AnsweredRecords& records, const RoundRule& rule, std::time_t now) {
  // A file with no round always starts a new one, whatever the rule.
  bool go_on = !records.latest_round.empty();
  if (go_on && rule.kind == RoundRule::Kind::kNew) go_on = false;
  if (go_on && rule.kind == RoundRule::Kind::kRecheckAfter) {
    // A round whose start cannot be read, or lies ahead (a clock set back, a file from another
    // machine), is taken as long past. Only rounds begun in one second are named ahead of their
    // start, by at most one second for each round the file holds: those have just begun.
    const std::optional<std::int64_t> began = SecondsOfIsoTime(records.latest_round);
    // An unreadable start makes `began` empty, so go_on becomes false and a new round begins.
    const std::int64_t age = began ? static_cast<std::int64_t>(now) - *began : -1;
    const auto named_ahead = static_cast<std::int64_t>(records.rounds.size());
    // For example, a file holding 3 rounds whose latest is named 2 s ahead gives age -2 ≥ -3, so
    // that round goes on.
    go_on = began && age >= -named_ahead && age <= rule.after.count();
  }
  RoundPlan plan;
  plan.continued = go_on;
  if (go_on) {
    plan.round = records.latest_round;
  } else {
    // Starts at `now` and steps one second at a time until the name is not yet used: if the file
    // already has a round named at now, the new round is named at now + 1.
    for (std::time_t second = now; plan.round.empty() || records.rounds.contains(plan.round);
         ++second) {
      plan.round = LocalIsoTime(second);
    }
  }
  plan.plates.reserve(records.plates.size());
  for (const auto& [key, history] : records.plates) {
    PlateChecks checks = records.ChecksOf(key);
    if (!go_on) {
      // The latest round is over: its checks are now the ones to compare with.
      if (checks.this_round) checks.before = std::move(checks.this_round);
      // In a new round no plate is done yet, so both this round's check and its failure are
      // cleared.
      checks.this_round.reset();
      checks.failed.reset();
    }
    plan.plates.emplace(key, std::move(checks));
  }
  return plan;
}

Record RecordInRound(const RoundPlan& plan, const ListedPlate& plate, const Settled& settled,
                     std::string at) {
  // A plate with no earlier records is not in the plan; its record then carries no previous check.
  const PlateChecks* checks = plan.Find(std::string(FullPlate(plate).View()));
  const bool found = settled.kind == Settled::Kind::kFound;
  // A found count is a usable one already (the service's answer checked it).
  return {ProvinceAbbreviation(plate.province_index),
          plate.plate,
          found ? UsableCount(settled.count.View()) : std::nullopt,
          std::move(at),
          plan.round,
          checks != nullptr ? checks->before : std::nullopt,
          found ? std::string() : std::string(CauseWord(settled.cause))};
}

}  // namespace vq::list
