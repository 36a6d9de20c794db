// The Task Scheduler task as the program builds it: every setting that decides whether a laptop's
// daily run happens, and the program and arguments with spaces and Chinese read back as given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/task_definition.h"

namespace vq::schedule {
namespace {

// The path has a space and Chinese, and it must reach the task's command unchanged and unquoted.
constexpr const char* kProgram = "C:\\Program Files\\违章查询\\violation-query-batch.exe";

// The start boundary always has the date 2000-01-01, with only the time of day taken from the
// schedule.
TEST(TaskDefinition, HoldsTheDailyRunOfTheList) {
  struct Case {
    Schedule schedule;
    const char* start_boundary;
    const char* arguments;
  };
  const Case cases[] = {
      {{"C:\\fleet\\fleet.txt", {6, 30}, 30, {}, kProgram},
       "2000-01-01T06:30:00",
       "--unattended C:\\fleet\\fleet.txt --recheck-after 30d"},
      {{"C:\\我的 车队\\名单 一.txt", {0, 5}, 7, "10.0.0.2:8080", kProgram},
       "2000-01-01T00:05:00",
       "--unattended \"C:\\我的 车队\\名单 一.txt\" --recheck-after 7d --service 10.0.0.2:8080"},
      {{"\\\\server\\share\\a b\\", {23, 59}, 30, {}, kProgram},
       "2000-01-01T23:59:00",
       "--unattended \"\\\\server\\share\\a b\\\\\" --recheck-after 30d"},
  };
  for (const Case& c : cases) {
    const TaskDefinition task = TaskDefinitionOf(c.schedule);
    EXPECT_EQ(task.name, ScheduleName(c.schedule.list));
    EXPECT_EQ(task.start_boundary, c.start_boundary);
    EXPECT_EQ(task.days_interval, 1);
    // These settings let a missed run start later and let a run on battery power go ahead. The run
    // happens in the logged-on user's session, and a start while one still runs is ignored.
    EXPECT_TRUE(task.start_when_available);
    EXPECT_FALSE(task.disallow_start_if_on_batteries);
    EXPECT_FALSE(task.stop_if_going_on_batteries);
    EXPECT_EQ(task.logon_type, "InteractiveToken");
    EXPECT_EQ(task.multiple_instances, "IgnoreNew");
    EXPECT_EQ(task.command, kProgram);
    EXPECT_EQ(task.arguments, c.arguments);
    // The description carries the list and time, so a listing can tell which list a task belongs
    // to.
    const std::optional<ListedSchedule> read = ReadTaskDescription(task.description);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->list, c.schedule.list);
    EXPECT_EQ(read->time, c.schedule.time);
  }
}

// WindowsQuoted quotes only an empty argument or one holding a space or tab. Backslashes stay
// literal unless they come before a quote. In that case they are doubled and the quote is escaped,
// so `a\"b` becomes `"a\\\"b"`.
TEST(TaskDefinition, QuotesAsTheCommandLineReaderSplits) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"名单.txt", "名单.txt"},
      {"a\\b", "a\\b"},
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"a b\\", "\"a b\\\\\""},
      {"tab\there", "\"tab\there\""},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsQuoted(c.argument), c.quoted) << c.argument;
}

TEST(TaskDefinition, XmlHoldsEverySettingEscaped) {
  Schedule schedule{"C:\\R&D <fleet>\\名单.txt", {6, 30}, 30, {}, kProgram};
  // The list's quotes become `&quot;` and its `&`, `<` and `>` become entities inside <Arguments>.
  const std::string xml = TaskXml(TaskDefinitionOf(schedule));
  const std::string list = "&quot;C:\\R&amp;D &lt;fleet&gt;\\名单.txt&quot;";
  const std::string arguments =
      "<Arguments>--unattended " + list + " --recheck-after 30d</Arguments>";
  for (const std::string& part : std::vector<std::string>{
           "<StartBoundary>2000-01-01T06:30:00</StartBoundary>",
           "<ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>",
           "<LogonType>InteractiveToken</LogonType>",
           "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
           "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
           "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>",
           "<StartWhenAvailable>true</StartWhenAvailable>",
           "<Command>C:\\Program Files\\违章查询\\violation-query-batch.exe</Command>",
           arguments,
       }) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
}

TEST(TaskDefinition, DescriptionsOfOthersAreNotOurs) {
  // Descriptions that resemble this program's but differ in form are not read as its schedules.
  // One example is an hour without its leading zero.
  for (const char* other : {"", "每天", "每天 6:30 检查名单 x", "Daily at 06:30", "每天 06:30 x"}) {
    EXPECT_FALSE(ReadTaskDescription(other)) << other;
  }
}

}  // namespace
}  // namespace vq::schedule
