// The results file (--out) under careless use, the real program against the loopback stand-in:
// files that cannot take the records are refused before anything is asked and left as they
// were, a second run on the same file is turned away while the first holds it, and a write that
// fails says why.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "tests/support/under_wine.h"

namespace vq::test {
namespace {

using namespace std::chrono_literals;

// A device every write to fails for want of room: Linux's, or the same through Wine's drive of
// the root folder; empty on Windows itself, which has none.
std::string FullDevice() {
#ifdef _WIN32
  return RunningUnderWine() ? "Z:\\dev\\full" : "";
#else
  return "/dev/full";
#endif
}

// The list of one plate, and the arguments of a run writing `out` with `format`.
std::vector<std::string> ListRun(const Folder& folder, const LoopbackServer& server,
                                 const std::string& out, const std::string& format = "csv") {
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n"));
  return {"--service", Service(server), "--batch", "list.txt", "--out",
          out,         "--format",      format,    "--pause",  "0"};
}

TEST(CliResultsFile, FilesThatCannotTakeTheRecordsAreRefusedUntouched) {
  LoopbackServer server(ByPlate);
  struct Case {
    const char* name;
    std::string out;
    std::string holds;  // written there first (a folder: "sub" is one)
    std::string format;
    const char* err;
  };
  const Case cases[] = {
      {"the list itself", "list.txt", "", "csv", "list.txt: is the list being read"},
      {"the list by another path", "sub/../list.txt", "", "csv",
       "sub/../list.txt: is the list being read"},
      {"a folder", "sub", "", "csv", "sub: cannot be opened: "},
      {"JSON lines as CSV", "r.csv", "{\"province\":\"x\"}\n", "csv",
       "r.csv: holds JSON lines: use --format jsonl"},
      {"CSV as JSON lines", "r.jsonl", U8(u8"\uFEFF") + kHeader, "jsonl",
       "r.jsonl: holds CSV records: use --format csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    std::filesystem::create_directories(folder / "sub");
    std::vector<std::string> arguments = ListRun(folder, server, c.out, c.format);
    if (!c.holds.empty()) WriteWhole(folder / c.out, c.holds);
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, 3);
#ifndef _WIN32
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
#endif
    EXPECT_EQ(ReadWhole(folder / "list.txt"), U8(u8"京A12341\n"));
    if (!c.holds.empty()) {
      EXPECT_EQ(ReadWhole(folder / c.out), c.holds);
    }
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(CliResultsFile, ASecondRunOnTheSameFileIsTurnedAwayWhileTheFirstHoldsIt) {
  LoopbackServer server(ByPlate);  // holds the answer for an H plate until let go
  Folder folder;
  WriteWhole(folder / "held.txt", U8(u8"京H12341\n"));
  ChildProcess first(CliStart(folder, {"--service", Service(server), "--batch", "held.txt", "--out",
                                       "out.csv", "--pause", "0"}));
  ASSERT_TRUE(server.WaitForRequests(1));

  Folder second_folder;  // its own streams; the same results file
  std::vector<std::string> arguments =
      ListRun(second_folder, server, (folder / "out.csv").string());
  const Ran second = RunCli(second_folder, arguments);
  EXPECT_EQ(second.exit_code, 3);
#ifndef _WIN32
  EXPECT_NE(second.err.find("out.csv: busy"), std::string::npos) << second.err;
#endif
  EXPECT_EQ(server.RequestCount(), 1u);  // the second asked nothing

  server.Let("H12341");
  EXPECT_EQ(first.WaitForExit(kRunLimitMs), 0);
  // Once the first has ended the file is free again.
  EXPECT_EQ(RunCli(second_folder, arguments).exit_code, 0);
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST(CliResultsFile, AFullDeviceEndsTheRunWithTheSystemsReason) {
  const std::string device = FullDevice();
  if (device.empty()) GTEST_SKIP() << "no full device on this system";
  LoopbackServer server(ByPlate);
  struct Case {
    std::string format;
    const char* err;
    std::size_t asked;
  };
  // CSV fails on its header, before anything is asked; JSON lines on the first record.
  const Case cases[] = {
      {"csv", ": cannot be written: No space left on device", 0},
      {"jsonl", ": a record could not be written: No space left on device; stopped", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Folder folder;
    const std::size_t before = server.RequestCount();
    const Ran ran = RunCli(folder, ListRun(folder, server, device, c.format));
    EXPECT_EQ(ran.exit_code, 3);
    EXPECT_EQ(server.RequestCount() - before, c.asked);
#ifndef _WIN32
    EXPECT_NE(ran.err.find(device + c.err), std::string::npos) << ran.err;
#endif
  }
}

#ifndef _WIN32
TEST(CliResultsFile, FilesItMayNotOpenSayPermissionDenied) {
  LoopbackServer server(ByPlate);
  for (const std::string locked : {"list.txt", "out.csv"}) {
    SCOPED_TRACE(locked);
    Folder folder;
    ChildStart start = CliStart(folder, ListRun(folder, server, "out.csv"));
    WriteWhole(folder / "out.csv", "");
    ASSERT_EQ(chmod((folder / locked).c_str(), 0), 0);
    start.unprivileged = true;  // as root, permissions would not hold
    const Ran ran = RunStarted(folder, start);
    EXPECT_EQ(ran.exit_code, 3);
    EXPECT_NE(ran.err.find(locked + ": cannot be opened: Permission denied"), std::string::npos)
        << ran.err;
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

// A pipe is written to and never read: with no reader it is refused at once instead of waiting;
// with one, the records arrive there.
TEST(CliResultsFile, APipeIsWrittenToOnlyWhenSomethingReadsIt) {
  LoopbackServer server(ByPlate);
  Folder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  const Ran alone = RunCli(folder, ListRun(folder, server, "pipe"));
  EXPECT_EQ(alone.exit_code, 3);
  EXPECT_NE(alone.err.find("pipe: cannot be opened: a pipe that nothing reads"), std::string::npos)
      << alone.err;
  EXPECT_EQ(server.RequestCount(), 0u);

  const int reader = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const Ran read = RunCli(folder, ListRun(folder, server, "pipe"));
  EXPECT_EQ(read.exit_code, 0) << read.err;
  std::string got(4096, '\0');  // the records of one plate fit in the pipe's buffer
  const ssize_t size = ::read(reader, got.data(), got.size());
  close(reader);
  ASSERT_GT(size, 0);
  got.resize(static_cast<std::size_t>(size));
  EXPECT_TRUE(got.starts_with(U8(u8"\uFEFF") + kHeader + U8(u8"京,A12341,1,found,"))) << got;
}

TEST(CliResultsFile, OneSignalEndsARunWhoseRecordWaitsForAPipeNobodyReads) {
  LoopbackServer server(ByPlate);
  Folder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  const int reader = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // The smallest pipe the system gives (a page): a few dozen records fill it.
  const int room = fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(room, 0);
  std::string list;
  for (int plate = 10000; plate < 12000; ++plate)
    list += U8(u8"京A") + std::to_string(plate) + "\n";
  WriteWhole(folder / "list.txt", list);
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "pipe", "--pause", "0"}));
  // Full to less than a record's room: the next record's write waits for a reader.
  const auto full = [&] {
    int held = 0;
    return ioctl(reader, FIONREAD, &held) == 0 && held > room - 128;
  };
  for (int i = 0; i < kRunLimitMs / 10 && !full(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(full());
  ASSERT_EQ(kill(static_cast<pid_t>(child.Id()), SIGTERM), 0);
  EXPECT_EQ(child.WaitForExit(kRunLimitMs), kInterrupted);
  close(reader);
}
#endif

}  // namespace
}  // namespace vq::test
