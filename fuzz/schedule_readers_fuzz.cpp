// What is read back from a scheduler (a crontab, a timer and its service, a task's description):
// any bytes give entries or none, never a crash; a crontab entry read is one of ours.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "schedule/crontab_table.h"
#include "schedule/systemd_units.h"
#include "schedule/task_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const vq::schedule::ListedSchedule& listed : vq::schedule::CrontabEntries(text)) {
    FUZZ_CHECK(listed.name == vq::schedule::ScheduleName(listed.list));
    FUZZ_CHECK(listed.time.hour >= 0 && listed.time.hour < 24);
  }
  static_cast<void>(vq::schedule::CronUnquoted(text));
  static_cast<void>(vq::schedule::ReadTimerUnit(text));
  static_cast<void>(vq::schedule::ReadServiceProgram(text));
  static_cast<void>(vq::schedule::ReadTaskDescription(text));
  return 0;
}
