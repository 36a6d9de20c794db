// The real Task Scheduler through COM (under Wine here): a list's daily run registered, found in
// this user's listing by its name, registered again in its place, and removed.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <string>

#include "schedule/user_scheduler.h"
#include "tests/cli/cli_child.h"
#include "tests/support/under_wine.h"

namespace vq::schedule {
namespace {

using Kind = SchedulerResult::Kind;

struct ServiceCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using UniqueService = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceCloser>;

// On Windows the Task Scheduler service always runs. Under Wine it runs once the prefix has
// booted after its setup (scripts/lib/wine.sh); a session that began before that has it
// registered but not started, so the test starts it when it does not run yet.
class TaskScheduler : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    ASSERT_TRUE(manager) << GetLastError();
    const UniqueService service(
        OpenServiceW(manager.get(), L"Schedule", SERVICE_START | SERVICE_QUERY_STATUS));
    ASSERT_TRUE(service) << GetLastError();
    if (!StartServiceW(service.get(), 0, nullptr)) {
      ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));
    }
    SERVICE_STATUS status{};
    for (int i = 0; i < 100 && QueryServiceStatus(service.get(), &status) &&
                    status.dwCurrentState != SERVICE_RUNNING;
         ++i) {
      Sleep(100);
    }
    ASSERT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  }
};

// The list's schedule by its name; and the whole listing, which Wine's Task Scheduler leaves
// empty (it enumerates no tasks), answers too.
std::vector<ListedSchedule> Ours(const std::string& list) {
  const ScheduleListing all = ListSchedules();
  EXPECT_EQ(all.result.kind, Kind::kDone) << all.result.reason;
  const ScheduleListing listing = ScheduleOfList(list);
  EXPECT_EQ(listing.result.kind, Kind::kDone) << listing.result.reason;
  return listing.schedules;
}

TEST_F(TaskScheduler, RegistersListsReplacesAndRemovesByName) {
  const Schedule daily{"C:\\我的 车队\\fleet list.txt",
                       {6, 30},
                       30,
                       {},
                       "C:\\Program Files\\违章查询\\violation-query-batch.exe"};
  const std::string where = "Task Scheduler \\" + ScheduleName(daily.list);
  // Wine's Task Scheduler keeps no action of a task: the program it starts cannot be read there.
  const std::string program = test::RunningUnderWine() ? std::string() : daily.program;
  static_cast<void>(Unregister(daily.list));  // what an earlier run may have left

  const SchedulerResult registered = Register(daily);
  ASSERT_EQ(registered.kind, Kind::kDone) << registered.reason;
  EXPECT_EQ(registered.where, where);
  EXPECT_EQ(Ours(daily.list),
            (std::vector<ListedSchedule>{
                {ScheduleName(daily.list), daily.list, {6, 30}, where, program}}));

  Schedule later = daily;
  later.time = {21, 5};
  ASSERT_EQ(Register(later).kind, Kind::kDone);
  EXPECT_EQ(Ours(daily.list),
            (std::vector<ListedSchedule>{
                {ScheduleName(daily.list), daily.list, {21, 5}, where, program}}));

  const SchedulerResult removed = Unregister(daily.list);
  EXPECT_EQ(removed.kind, Kind::kDone) << removed.reason;
  EXPECT_EQ(removed.where, where);
  EXPECT_TRUE(Ours(daily.list).empty());
  EXPECT_EQ(Unregister(daily.list).kind, Kind::kNotScheduled);
}

// The command line registers, shows and removes the list's daily run in the same Task Scheduler.
TEST_F(TaskScheduler, CommandLineSchedulesAndUnschedules) {
  const test::Folder folder;
  const std::filesystem::path list =
      (folder.Path() / u8"我的 车队" / "fleet.txt").lexically_normal();
  std::filesystem::create_directories(list.parent_path());
  test::WriteWhole(list, "A12345\n");
  const std::u8string utf8 = list.u8string();
  const std::string list_utf8(utf8.begin(), utf8.end());
  // In the ANSI code page, as the helper's narrow start hands it over.
  const std::string typed = test::Typed(utf8);

  const test::Ran scheduled = test::RunCli(folder, {"--batch", typed, "--schedule", "06:30"});
  EXPECT_EQ(scheduled.exit_code, 0);
  const ScheduleListing listing = ScheduleOfList(list_utf8);
  ASSERT_EQ(listing.schedules.size(), 1U);
  EXPECT_EQ(listing.schedules[0].time, (DailyTime{6, 30}));
  EXPECT_EQ(test::RunCli(folder, {"--batch", typed, "--schedules"}).exit_code, 0);
  EXPECT_EQ(test::RunCli(folder, {"--batch", typed, "--schedule", "25:00"}).exit_code, 2);

  EXPECT_EQ(test::RunCli(folder, {"--batch", typed, "--unschedule"}).exit_code, 0);
  EXPECT_TRUE(ScheduleOfList(list_utf8).schedules.empty());
}

TEST_F(TaskScheduler, FindsTheProgramBesideThisOne) {
  const std::string program = UnattendedProgramPath();
  EXPECT_TRUE(program.ends_with("\\violation-query-batch.exe")) << program;
  EXPECT_EQ(program.find(':'), 1U) << program;
}

}  // namespace
}  // namespace vq::schedule
