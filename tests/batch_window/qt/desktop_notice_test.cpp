// The unattended program's word on the desktop, caught by a stand-in notification service on a
// private session bus: one notice when a plate rose, with the plates and their changes, and none
// when the run found nothing new.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "list_engine/input/answered_records.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

ChildStart BusStart() {
  ChildStart start;
  start.program = "/usr/bin/dbus-daemon";
  start.arguments = {"--session", "--nofork", "--print-address=1"};
  return start;
}

// A session bus of the test's own, and the stand-in service on it.
class PrivateDesktop {
 public:
  explicit PrivateDesktop(const Folder& folder)
      : record_((folder / "notices").string()), bus_(BusStart()) {
    std::string address = bus_.ReadOutput(10000);
    if (const std::size_t end = address.find('\n'); end != std::string::npos) address.resize(end);
    address_ = "DBUS_SESSION_BUS_ADDRESS=" + address;
    ChildStart start;
    start.program = BuildPath(VQ_NOTIFICATION_STANDIN).lexically_normal().string();
    start.arguments = {record_};
    start.environment = {address_};
    standin_ = std::make_unique<ChildProcess>(start);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record_ + ".ready") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  [[nodiscard]] bool Ready() const { return std::filesystem::exists(record_ + ".ready"); }
  [[nodiscard]] const std::string& BusAddress() const { return address_; }
  // Every notice shown so far, a line each.
  [[nodiscard]] std::string Notices() const {
    return std::filesystem::exists(record_) ? ReadWhole(record_) : std::string();
  }

 private:
  std::string record_;
  ChildProcess bus_;
  std::string address_;
  std::unique_ptr<ChildProcess> standin_;
};

TEST(DesktopNotice, AnUnattendedRunTellsOfARiseAndOnlyThen) {
  Folder folder;
  CountingService service;
  PrivateDesktop desktop(folder);
  ASSERT_TRUE(desktop.Ready());
  WriteWhole(folder / "fleet.txt", std::string(Utf8(u8"京U00001\n京A00002\n")));
  WriteWhole(
      folder / "fleet.results.csv",
      "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n" +
          std::string(Utf8(
              u8"京,U00001,0,found,2020-01-01T08:00:01+08:00,2020-01-01T08:00:00+08:00,,,,\r\n"
              u8"京,A00002,2,found,2020-01-01T08:00:02+08:00,2020-01-01T08:00:00+08:00,,,,\r\n")));
  const auto run = [&](std::vector<std::string> more) {
    ChildStart start;
    start.program = BuildPath(VQ_BATCH_PROGRAM).lexically_normal().string();
    start.arguments = {"--unattended", "--service", service.Host()};
    start.arguments.insert(start.arguments.end(), more.begin(), more.end());
    start.arguments.push_back((folder / "fleet.txt").string());
    start.environment = {desktop.BusAddress(), "DISPLAY="};
    ChildProcess program(start);
    return program.WaitForExit(60000);
  };
  // A new round: U00001 went from 0 to 1, A00002 stayed at 2.
  EXPECT_EQ(run({"--recheck-after", "30d"}), 0);
  EXPECT_EQ(desktop.Notices(),
            std::string(Utf8(u8"违章批量查询\t1 辆车有新违章\t京U00001 (+1)\tdefault,打开名单\n")));
  // The round is complete: nothing asked, nothing to tell.
  EXPECT_EQ(run({}), 0);
  const std::string notices = desktop.Notices();
  EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1) << notices;
}

}  // namespace
}  // namespace vq::test
