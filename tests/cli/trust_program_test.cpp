// What the service puts where the count goes is trusted in nothing: a count that is no number is
// no answer, and nothing a terminal or a spreadsheet acts on reaches the output or the records.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

// What the service may put where the count goes; none of it is a count.
const std::vector<std::string> kHostileCounts = {
    "3\x1b]0;PWNED\x07\x1b[2J",
    "=HYPERLINK(\"http://x.example/\",\"x\")",
    "-2+3",
    "@SUM(1)",
    "three",
    std::string(30, '9'),
    "1\r\n2",
    std::string("\xE2\x80\xAE") + "12",  // a right-to-left override
    "",
};

// No byte a terminal acts on: no C0 control but tab and line ends, no DEL, no ESC.
bool HoldsNoControls(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F;
  });
}

TEST(CliTrust, ACountThatIsNoNumberIsNoUsableAnswerForOnePlate) {
  for (const std::string& count : kHostileCounts) {
    SCOPED_TRACE(count);
    LoopbackServer server(Answer{HttpReply(FoundPage(count))});
    Folder folder;
    const Ran ran = RunCli(folder, {"--service", Service(server), Typed(u8"京A12345")});
    EXPECT_EQ(ran.exit_code, 5);
#ifndef _WIN32
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(
        ran.err.starts_with(U8(u8"京A12345: no usable answer: the query service's answer "
                               u8"holds no count that is a number")))
        << ran.err;
    EXPECT_TRUE(HoldsNoControls(ran.err.substr(0, ran.err.size() - 1))) << ran.err;
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1);
#endif
  }
}

// The plates of a list whose counts are all hostile: A12340, A12341, ...
std::string HostileList(CountsByPlate& service) {
  std::string list;
  for (std::size_t i = 0; i < kHostileCounts.size(); ++i) {
    const std::string plate = "A1234" + std::to_string(i);
    service.Set(plate, kHostileCounts[i]);
    list += U8(u8"京") + plate + "\n";
  }
  return list;
}

TEST(CliTrust, CountsThatAreNoNumbersAreRetriedThenRecordedAsFailed) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "JSON lines" : "CSV");
    CountsByPlate counts;
    LoopbackServer server(counts.Rule());
    Folder folder;
    WriteWhole(folder / "list.txt", HostileList(counts));
    const std::string out = json ? "out.jsonl" : "out.csv";
    const Ran ran = RunCli(
        folder, {"--service", Service(server), "--batch", "list.txt", "--out", out, "--format",
                 json ? "jsonl" : "csv", "--pause", "0", "--retries", "1", "--retry-wait", "0.01"});
    EXPECT_EQ(ran.exit_code, 6);
    EXPECT_EQ(server.RequestCount(), 2 * kHostileCounts.size());
    const std::string file = ReadWhole(folder / out);
    EXPECT_TRUE(HoldsNoControls(file));
    if (json) {
      std::size_t lines = 0;
      for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at) ++lines;
      EXPECT_EQ(lines, kHostileCounts.size());
      EXPECT_EQ(file.find("\"count\":\""), std::string::npos) << file;
      EXPECT_EQ(file.find("\"outcome\":\"found\""), std::string::npos) << file;
    } else {
      const auto rows = CsvCells(file);
      EXPECT_EQ(rows.size(), kHostileCounts.size());
      for (const auto& cells : rows) {
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[2], "");
        EXPECT_EQ(cells[3], "failed");
        EXPECT_EQ(cells[9], "count-not-number");
      }
    }
  }
}

}  // namespace
}  // namespace vq::test
