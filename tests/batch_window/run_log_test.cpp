// The unattended runs' log: its line written and read back, lines that are none, a log that grew
// long keeping its newer half, and the last entry as the status line shows it.
#include "batch_window/run_log.h"

#include <gtest/gtest.h>

#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/run_log_file.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using Outcome = RunLogEntry::Outcome;

// Builds an entry timed at one fixed moment, for 120 plates with 118 asked. Its text is two lines,
// so the tests see how a newline inside the text is written and read back.
RunLogEntry Entry(Outcome outcome, std::int64_t rose, std::int64_t failed) {
  return {"2026-12-13T06:30:00+08:00",
          outcome,
          120,
          118,
          rose,
          failed,
          std::string(test::Utf8(u8"查询完毕：已查 118\n违章增加：京A12345 (+2)"))};
}

TEST(RunLog, ALineIsReadBackAsItWasWritten) {
  const RunLogEntry entry = Entry(Outcome::kFinished, 2, 0);
  const std::string line = RunLogLine(entry);
  // The written line holds no newline. The text's own newline comes back as a space, which is why
  // the expected entry has a space in its place.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto read = ReadRunLogLine(line);
  ASSERT_TRUE(read);
  RunLogEntry expected = entry;
  expected.text[expected.text.find('\n')] = ' ';
  EXPECT_EQ(*read, expected);

  // Each of these must be refused: an empty line, a line that stops before its counts, an unknown
  // outcome word, a negative count, an unknown field, and a count too large to take.
  for (const char* none : {"", "2026-12-13T06:30:00+08:00 finished plates=1",
                           "x nope plates=1 asked=1 rose=0 failed=0 | ",
                           "t finished plates=-1 asked=1 rose=0 failed=0 | ",
                           "t finished plates=1 asked=1 rose=0 failed=0 extra=1 | ",
                           "t finished plates=9999999999 asked=1 rose=0 failed=0 | "}) {
    EXPECT_FALSE(ReadRunLogLine(none)) << none;
  }
}

TEST(RunLog, TheLastEntryIsFoundAndALongLogKeepsItsNewerHalf) {
  const test::Folder folder;
  const std::string log = (folder / "fleet.results.log").string();
  // No log file exists yet, so no last entry is found.
  EXPECT_FALSE(LastRunLogEntry(log));
  RunLogEntry entry = Entry(Outcome::kFinished, 0, 0);
  // Each of the 3000 appends has a different asked count, so the entry found last shows that the
  // newest append, 2999, survived the trimming.
  for (int run = 0; run < 3000; ++run) {
    entry.asked = run;
    ASSERT_TRUE(AppendRunLog(log, entry));
  }
  const std::string whole = test::ReadWhole(folder / "fleet.results.log");
  // The log begins with the UTF-8 byte order mark, and after 3000 appends it stays under 256 KiB.
  EXPECT_TRUE(whole.starts_with("\xEF\xBB\xBF"));
  EXPECT_LT(whole.size(), 256u * 1024u);
  const auto last = LastRunLogEntry(log);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->asked, 2999);
  // A torn last line (a run ended while writing) leaves the entry before it the last.
  test::WriteWhole(folder / "fleet.results.log", whole + "2026-12-14T06:30:00+08:00 fini");
  EXPECT_EQ(LastRunLogEntry(log)->asked, 2999);
}

TEST(RunLog, TheStatusLineTellsTheLastRun) {
  const struct {
    RunLogEntry entry;
    std::u8string_view shown;
  } cases[] = {
      {Entry(Outcome::kFinished, 2, 0), u8"上次自动查询：12月13日 06:30，120 辆，2 辆有新违章"},
      {Entry(Outcome::kNothingToAsk, 0, 3),
       u8"上次自动查询：12月13日 06:30，120 辆，没有新违章，3 辆失败"},
      {Entry(Outcome::kResultsBusy, 0, 0),
       u8"上次自动查询：12月13日 06:30，结果文件被占用，未查询"},
      {{"garbled", Outcome::kListProblem, 0, 0, 0, 0, ""},
       u8"上次自动查询：garbled，名单无法打开，见日志"},
  };
  // The status text comes back in GBK and is shown converted to UTF-8 on a mismatch. The "garbled"
  // timestamp appears as it stands instead of as a date.
  for (const auto& c : cases) {
    EXPECT_EQ(LastUnattendedText(c.entry), test::Gbk(c.shown))
        << GbkToUtf8(LastUnattendedText(c.entry));
  }
}

}  // namespace
}  // namespace vq::batch
