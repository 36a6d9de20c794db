// The list's round with nobody at the keyboard, against the loopback service: a round begun anew
// once the latest is older than asked, then continued; a results file another program holds; a
// list that was moved. Each leaves its line in the log beside the results.
#include "batch_window/unattended_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <variant>

#include "batch_window/list_file.h"
#include "batch_window/robot_settings.h"
#include "batch_window/run_log_file.h"
#include "list_engine/input/answered_records.h"
#include "notify/robot_address.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/held_file.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using Outcome = RunLogEntry::Outcome;
using test::Utf8;

// Each test gets a fresh folder and its own counting service. The log is read from beside the
// list, as fleet.results.log.
struct Fixture {
  test::Folder folder;
  test::CountingService service;

  // Writes the list as UTF-8 and points the setup at the service. There is no pause between
  // plates, a 1 ms retry wait and no retries, so a plate without an answer fails at once.
  BatchWindowSetup Setup(std::u8string_view list) {
    test::WriteWhole(folder / "fleet.txt", std::string(Utf8(list)));
    BatchWindowSetup setup;
    setup.service = {Text(service.Server().Endpoint()), 10000};
    setup.list_path = (folder / "fleet.txt").string();
    setup.unattended = true;
    setup.pacing.pause = std::chrono::milliseconds(0);
    setup.pacing.retry_wait = std::chrono::milliseconds(1);
    setup.pacing.retries = 0;
    return setup;
  }
  // A missing log fails the test here and a default entry is returned, so the caller's checks can
  // still run.
  [[nodiscard]] RunLogEntry LastEntry() const {
    const auto entry = LastRunLogEntry((folder / "fleet.results.log").string());
    EXPECT_TRUE(entry);
    return entry.value_or(RunLogEntry{});
  }
};

TEST(UnattendedRun, BeginsARoundWhenTheLatestIsOlderThanAskedThenContinuesIt) {
  Fixture f;
  BatchWindowSetup setup = f.Setup(u8"京A00001\n京N00002\n");
  // The stored check for A00001 is dated 2020, far older than 720 hours, so this run begins a new
  // round and does not treat A00001 as already done.
  setup.recheck_after = std::chrono::hours(720);
  test::WriteWhole(
      f.folder / "fleet.results.csv",
      "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n" +
          std::string(
              Utf8(u8"京,A00001,0,found,2020-01-01T08:00:01+08:00,2020-01-01T08:00:00+08:00,"
                   u8",,,\r\n")));
  const UnattendedOutcome first = RunUnattended(setup);
  EXPECT_EQ(first.exit_code, 6);  // N00002 got no usable answer
  // Both plates are asked once. A00001 rises by one over its stored check, and that rise is the
  // news together with the failure.
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"A00001", 1}, {"N00002", 1}}));
  ASSERT_TRUE(first.news);
  EXPECT_EQ(first.news->title, test::Gbk(u8"1 辆车有新违章"));
  EXPECT_EQ(first.news->body, test::Gbk(u8"京A00001 (+1)；1 辆查询失败"));
  RunLogEntry entry = f.LastEntry();
  EXPECT_EQ(entry.outcome, Outcome::kFinished);
  EXPECT_EQ(entry.plates, 2);
  EXPECT_EQ(entry.asked, 2);
  EXPECT_EQ(entry.rose, 1);
  EXPECT_EQ(entry.failed, 1);
  EXPECT_NE(entry.text.find(Utf8(u8"京A00001")), std::string::npos) << entry.text;

  // The round just begun goes on: only the plate it did not find is asked, and it is the news.
  const UnattendedOutcome second = RunUnattended(setup);
  EXPECT_EQ(second.exit_code, 6);
  ASSERT_TRUE(second.news);
  // Nothing new rose in this run, so the title speaks only of the failure.
  EXPECT_EQ(second.news->title, test::Gbk(u8"1 辆车查询失败"));
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"A00001", 1}, {"N00002", 2}}));
  entry = f.LastEntry();
  // asked counts only this run's one plate.
  EXPECT_EQ(entry.asked, 1);
  EXPECT_EQ(entry.rose, 1);  // the round's, so far
}

TEST(UnattendedRun, AsksNothingWhileAnotherProgramHoldsTheResults) {
  Fixture f;
  const BatchWindowSetup setup = f.Setup(u8"京A00001\n");
  // An empty results file is written first so that HeldFile has a file to hold.
  test::WriteWhole(f.folder / "fleet.results.csv", "");
  {
    const test::HeldFile held(f.folder / "fleet.results.csv");
    ASSERT_TRUE(held.Held());
    // While another program holds the results file, the run exits with code 3. The service is
    // never asked, and the log names the held file.
    EXPECT_EQ(RunUnattended(setup).exit_code, 3);
  }
  EXPECT_TRUE(f.service.Asked().empty());
  const RunLogEntry entry = f.LastEntry();
  EXPECT_EQ(entry.outcome, Outcome::kResultsBusy);
  EXPECT_NE(entry.text.find("fleet.results.csv"), std::string::npos) << entry.text;
  // Free again, it runs; a complete round then leaves nothing to ask.
  const UnattendedOutcome free = RunUnattended(setup);
  EXPECT_EQ(free.exit_code, 0);
  EXPECT_FALSE(free.news);  // a first check is no news
  EXPECT_EQ(f.LastEntry().outcome, Outcome::kFinished);
  // The third run finds the round complete: it exits 0, asks nothing and logs nothing to ask. Over
  // all three runs A00001 was asked only once.
  EXPECT_EQ(RunUnattended(setup).exit_code, 0);
  EXPECT_EQ(f.LastEntry().outcome, Outcome::kNothingToAsk);
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"A00001", 1}}));
}

TEST(UnattendedRun, TellsTheOfficeRobotOfItsNewsAndLogsWhatCameOfIt) {
  // For each robot: the reply the loopback robot gives, how many requests it should receive, and
  // the words the log should contain.
  const struct {
    const char* reply;
    std::size_t asked;
    std::u8string_view logged;
  } robots[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 27\r\nConnection: close\r\n\r\n"
       R"({"errcode":0,"errmsg":"ok"})",
       1, u8"已发到企业微信群。"},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 2,
       u8"没能发到企业微信群："},
  };
  for (const auto& r : robots) {
    SCOPED_TRACE(r.asked);
    Fixture f;
    BatchWindowSetup setup = f.Setup(u8"京A00001\n京N00002\n");
    test::LoopbackServer robot(test::Answer{r.reply});
    // std::get throws if the address was not read as a RobotAddress, which fails the test.
    setup.notify_robot = std::get<notify::RobotAddress>(
        notify::ReadRobotAddress(robot.Url("/cgi-bin/webhook/send?key=K")));
    EXPECT_EQ(RunUnattended(setup).exit_code, 6);  // N00002 failed: news
    // The successful reply gets one request; the 500 reply draws a second request.
    ASSERT_EQ(robot.RequestCount(), r.asked);
    EXPECT_NE(robot.Bodies().front().find("N00002"), std::string::npos) << robot.Bodies().front();
    const RunLogEntry entry = f.LastEntry();
    EXPECT_NE(entry.text.find(Utf8(r.logged)), std::string::npos) << entry.text;
    // The key taken from the robot's address never appears in the log.
    EXPECT_EQ(entry.text.find("key=K"), std::string::npos) << entry.text;
  }
}

TEST(UnattendedRun, TellsTheRobotSavedForTheListSignedWithItsSecret) {
  Fixture f;
  BatchWindowSetup setup = f.Setup(u8"京A00001\n京N00002\n");
  test::LoopbackServer robot(
      test::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 27\r\nConnection: close\r\n\r\n"
                   R"({"errcode":0,"errmsg":"ok"})"});
  setup.settings_folder = f.folder / "settings";
  // The robot is saved for this list in the settings folder, together with its secret; nullopt is
  // expected back.
  ASSERT_EQ(SaveRobotSettings(setup.settings_folder, setup.list_path,
                              {robot.Url("/robot/send?access_token=T"), "SEC-secret"}),
            std::nullopt);
  EXPECT_EQ(RunUnattended(setup).exit_code, 6);
  ASSERT_EQ(robot.RequestCount(), 1U);
  const std::string request = robot.Requests().front();
  // The request carries the token, then a timestamp and a signature, but never the secret itself.
  EXPECT_NE(request.find("access_token=T&timestamp="), std::string::npos) << request;
  EXPECT_NE(request.find("&sign="), std::string::npos) << request;
  EXPECT_EQ(request.find("SEC-secret"), std::string::npos) << request;
  EXPECT_NE(f.LastEntry().text.find(Utf8(u8"已发到钉钉群。")), std::string::npos);

  // Another list, with news of its own, has no robot saved: nobody is told.
  setup.list_path = (f.folder / "vans.txt").string();
  // vans.txt has no robot saved. Its outcome is not checked, only that the robot receives no
  // further request.
  test::WriteWhole(setup.list_path, std::string(Utf8(u8"京N00003\n")));
  static_cast<void>(RunUnattended(setup));
  EXPECT_EQ(robot.RequestCount(), 1U);
}

TEST(UnattendedRun, AMovedListIsLoggedBesideWhereItWas) {
  Fixture f;
  BatchWindowSetup setup = f.Setup(u8"京A00001\n");
  // The setup points at moved.txt, which was never written, while fleet.txt stays. The run exits 3
  // without asking anything and logs to moved.results.log, named from the missing list's path.
  setup.list_path = (f.folder / "moved.txt").string();
  EXPECT_EQ(RunUnattended(setup).exit_code, 3);
  const auto entry = LastRunLogEntry((f.folder / "moved.results.log").string());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->outcome, Outcome::kListProblem);
  EXPECT_NE(entry->text.find("moved.txt"), std::string::npos) << entry->text;
  EXPECT_TRUE(f.service.Asked().empty());
}

}  // namespace
}  // namespace vq::batch
