// The results file as the engine opens it: held against a second writer, read back within its
// limit, refused with the system's reason. Real files in a temporary folder; the full device where
// the system has one.
#include "list_engine/results_file.h"
#include "list_engine/input/held_records.h"

#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "tests/support/under_wine.h"

namespace vq::list {
namespace {

namespace fs = std::filesystem;
using test::Folder;
using test::ReadWhole;
using test::WriteWhole;
using Kind = ResultsFileProblem::Kind;

// Gives the path's UTF-8 bytes in a std::string, the form OpenResultsFile takes, where
// path.string() would use the native narrow encoding on Windows.
std::string Utf8Path(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

// A device every write to fails for want of room: Linux's, or the same seen through Wine's
// drive of the root folder. Empty on Windows itself, which has none.
std::string FullDevice() {
#ifdef _WIN32
  return test::RunningUnderWine() ? "Z:\\dev\\full" : "";
#else
  return "/dev/full";
#endif
}

// Fails the current test when the open succeeded and then returns a default problem, so the
// caller's checks fail on it instead of crashing.
ResultsFileProblem ProblemOf(std::variant<OpenedResults, ResultsFileProblem> opened) {
  EXPECT_TRUE(std::holds_alternative<ResultsFileProblem>(opened));
  if (auto* problem = std::get_if<ResultsFileProblem>(&opened)) return *problem;
  return {};
}

TEST(SniffRecords, TellsTheFormatFromTheFirstBytes) {
  struct Case {
    std::string_view bytes;
    HeldRecords held;
  };
  // A leading BOM and blank lines are skipped and the first line with content decides: a brace
  // means JSON lines, a comma CSV, anything else unknown, so a comma on a later line does not
  // count.
  const Case cases[] = {
      {"", HeldRecords::kNothing},
      {"\xEF\xBB\xBF \r\n\n", HeldRecords::kNothing},
      {"\xEF\xBB\xBFprovince,plate,count,outcome,answered_at\r\n", HeldRecords::kCsv},
      {"x,A12345,3,found,t\r\n", HeldRecords::kCsv},
      {"{\"province\":\"x\"}\n", HeldRecords::kJsonLines},
      {"\n  {\"a\":1,\"b\":2}", HeldRecords::kJsonLines},
      {"a note without commas\nand, a line with one\n", HeldRecords::kUnknown},
      {"\xEF\xBB\xBF", HeldRecords::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SniffRecords(c.bytes), c.held) << c.bytes;
  }
}

TEST(ResultsFile, ASecondWriterIsRefusedUntilTheFirstLetsGo) {
  Folder folder;
  const std::string path = Utf8Path(folder / "out.csv");
  auto first = OpenResultsFile(path, RecordFormat::kCsv);
  ASSERT_TRUE(std::holds_alternative<OpenedResults>(first));
  const ResultsFileProblem busy = ProblemOf(OpenResultsFile(path, RecordFormat::kCsv));
  EXPECT_EQ(busy.kind, Kind::kBusy);
  // rfind from position 0 tests that the line starts with the path followed by ": busy".
  EXPECT_EQ(busy.Line().rfind(path + ": busy", 0), 0u) << busy.Line();

  // Assigning a problem destroys the OpenedResults held in the variant, which closes the file and
  // releases its hold.
  first = ResultsFileProblem{};  // lets the file go
  EXPECT_TRUE(std::holds_alternative<OpenedResults>(OpenResultsFile(path, RecordFormat::kCsv)));
}

TEST(ResultsFile, WhatTheFileHoldsIsReadBackAndAppendsGoToItsEnd) {
  Folder folder;
  const fs::path path = folder / "out.jsonl";
  auto missing = OpenResultsFile(Utf8Path(path), RecordFormat::kJsonLines);
  ASSERT_TRUE(std::holds_alternative<OpenedResults>(missing));
  EXPECT_EQ(std::get<OpenedResults>(missing).existing, "");
  // Opening a missing file creates it empty.
  EXPECT_TRUE(fs::is_regular_file(path));
  missing = ResultsFileProblem{};

  WriteWhole(path, "{\"a\":1}\n{\"b\":");
  auto opened = OpenResultsFile(Utf8Path(path), RecordFormat::kJsonLines);
  ASSERT_TRUE(std::holds_alternative<OpenedResults>(opened));
  OpenedResults& results = std::get<OpenedResults>(opened);
  // existing holds the whole file, the cut-off second record included.
  EXPECT_EQ(results.existing, "{\"a\":1}\n{\"b\":");
  ASSERT_TRUE(results.file->IsRegular());
  // CutTo(8) keeps exactly the first whole line, since {"a":1} and its line feed are 8 bytes,
  // dropping the partial record; the appends then follow it.
  EXPECT_TRUE(results.file->CutTo(8).Ok());
  EXPECT_TRUE(results.file->Append("{\"c\":3}\n").Ok());
  EXPECT_TRUE(results.file->Append("{\"d\":4}\n").Ok());
  EXPECT_EQ(ReadWhole(path), "{\"a\":1}\n{\"c\":3}\n{\"d\":4}\n");
}

TEST(ResultsFile, RecordsOfTheOtherFormatAreRefusedAndLeftAsTheyAre) {
  struct Case {
    std::string bytes;
    RecordFormat format;
    const char* reason;  // empty: taken
  };
  const Case cases[] = {
      {"{\"province\":1}\n", RecordFormat::kCsv, "holds JSON lines: use --format jsonl"},
      {"\xEF\xBB\xBFprovince,plate\r\n", RecordFormat::kJsonLines,
       "holds CSV records: use --format csv"},
      {"{\"province\":1}\n", RecordFormat::kJsonLines, ""},
      {"province,plate\r\n", RecordFormat::kCsv, ""},
      {"a note\n", RecordFormat::kCsv, ""},  // not ours either way: the records reader says so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Folder folder;
    WriteWhole(folder / "r", c.bytes);
    auto opened = OpenResultsFile(Utf8Path(folder / "r"), c.format);
    // An empty reason string marks a case where the open must succeed.
    if (*c.reason == '\0') {
      EXPECT_TRUE(std::holds_alternative<OpenedResults>(opened));
      continue;
    }
    const ResultsFileProblem problem = ProblemOf(std::move(opened));
    EXPECT_EQ(problem.kind, Kind::kOtherFormat);
    EXPECT_EQ(problem.reason, c.reason);
    EXPECT_EQ(ReadWhole(folder / "r"), c.bytes);
  }
}

TEST(ResultsFile, AFileOverTheLimitIsNotRead) {
  Folder folder;
  const fs::path path = folder / "big.csv";
  WriteWhole(path, "");
  // One byte over kResultsReadLimit; the message below gives the limit as 268435456 bytes, which
  // is 2^28, or 256 MiB.
  fs::resize_file(path, kResultsReadLimit + 1);  // sparse where the file system allows
  const ResultsFileProblem problem = ProblemOf(OpenResultsFile(Utf8Path(path), RecordFormat::kCsv));
  EXPECT_EQ(problem.kind, Kind::kTooLarge);
  EXPECT_NE(problem.reason.find("larger than 268435456 bytes"), std::string::npos)
      << problem.reason;
}

TEST(ResultsFile, AFolderCannotBeOpenedAndSaysWhy) {
  Folder folder;
  const ResultsFileProblem problem =
      ProblemOf(OpenResultsFile(Utf8Path(folder.Path()), RecordFormat::kCsv));
  EXPECT_EQ(problem.kind, Kind::kCannotOpen);
  // The prefix is fixed, and the length check requires the system's own reason to follow it.
  EXPECT_EQ(problem.reason.rfind("cannot be opened: ", 0), 0u) << problem.reason;
  EXPECT_GT(problem.reason.size(), std::string("cannot be opened: ").size());
}

TEST(ResultsFile, AFullDeviceIsWrittenWithoutReadingAndSaysWhyAWriteFailed) {
  const std::string device = FullDevice();
  // Plain Windows has no such device, so the case is skipped there.
  if (device.empty()) GTEST_SKIP() << "no full device on this system";
  auto opened = OpenResultsFile(device, RecordFormat::kCsv);
  ASSERT_TRUE(std::holds_alternative<OpenedResults>(opened));
  const OpenedResults& results = std::get<OpenedResults>(opened);
  // existing is empty because the device is opened for writing without being read.
  EXPECT_EQ(results.existing, "");
  const FileStatus written = results.file->Append("province\r\n");
  EXPECT_FALSE(written.Ok());
#ifndef _WIN32
  // The reason is the system's message for a full device; its exact wording is checked only in
  // builds where _WIN32 is not defined.
  EXPECT_EQ(written.reason, "No space left on device");
#endif
}

TEST(SameAsList, ComparesTheFilesNotTheirNames) {
  Folder folder;
  fs::create_directories(folder / "sub");
  WriteWhole(folder / "list.txt", "x\n");
  WriteWhole(folder / "other.txt", "x\n");
  const std::string list = Utf8Path(folder / "list.txt");
  struct Case {
    std::string results;
    bool same;
  };
  // A path through sub/.. still names the list, while other.txt, though byte for byte the same, is
  // a different file, and a missing results file cannot be the list.
  const Case cases[] = {
      {list, true},
      {Utf8Path(folder / "sub" / ".." / "list.txt"), true},
      {Utf8Path(folder / "other.txt"), false},
      {Utf8Path(folder / "missing.csv"), false},
  };
  for (const Case& c : cases) {
    const auto problem = SameAsList(c.results, list);
    // SameAsList gives a problem only when both paths name one file.
    EXPECT_EQ(problem.has_value(), c.same) << c.results;
    if (problem) {
      EXPECT_EQ(problem->kind, Kind::kSameAsList);
    }
  }
}

}  // namespace
}  // namespace vq::list
