// The program stopped by a signal in the middle of a list: the query in flight and a long pause
// end at once. POSIX only.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

#ifndef _WIN32
using namespace std::chrono_literals;

TEST(CliInterrupt, SigtermStopsTheQueryInFlightAndRecordsNothingForIt) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", KillList(1));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "0"}));
  ASSERT_TRUE(server.WaitForRequests(2));
  EXPECT_EQ(child.Stop(kRunLimitMs), kInterrupted);
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "1", "found"}}));
  EXPECT_NE(ReadWhole(folder / "stderr").find("interrupted"), std::string::npos);
}

TEST(CliInterrupt, SigtermEndsALongWaitAtOnce) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n"));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "3600"}));
  ASSERT_TRUE(server.WaitForRequests(1));
  // The record is written before the pause begins; the hour's pause ends with the signal.
  for (int i = 0; i < 200 && CsvRows(ReadWhole(folder / "out.csv")).empty(); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(child.Stop(kRunLimitMs), kInterrupted);
  EXPECT_EQ(server.RequestCount(), 1u);
}
#endif

}  // namespace
}  // namespace vq::test
