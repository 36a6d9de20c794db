// The skin setup as the program runs it: a probe program (and, where needed, a stand-in engine
// that records what it receives) is copied into a fresh folder and started there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "skin/skin_setup.h"
#include "tests/skin/child_run.h"
#include "tests/skin/fatal_outcome.h"
#include "tests/skin/file_state.h"
#include "tests/support/test_files.h"

namespace vq {
namespace {

namespace fs = std::filesystem;
using test::BuildPath;
using test::ExpectFatalNamingEngine;
using test::Folder;
using test::ReadWhole;
using test::WriteWhole;

// The file name the setup looks for in the program folder; each test below puts a file or a
// directory of this name there, or leaves it out, before the probe starts.
const std::string kEngineName = "SkinH_EL.dll";

// Appending VQ_EXECUTABLE_SUFFIX lets the same copy step find the built probe on each platform.
const std::string kProbeName = std::string("skin_probe") + VQ_EXECUTABLE_SUFFIX;

// One call as the stand-in engine recorded it.
struct RecordedCall {
  // The fields are filled in declaration order from one group of seven whitespace-separated
  // numbers in attach-calls.txt: the address the engine received, the byte count, whether a text
  // was given and its first character, then three integers that every test expects to be zero.
  std::uintptr_t skin = 0;
  long long length = 0;
  int text_present = 0;
  int text_first = 0;
  int reserved[3] = {0, 0, 0};
};

// Reads groups of seven until extraction fails, so a trailing incomplete group is dropped instead
// of being pushed with some fields left from the previous call.
std::vector<RecordedCall> RecordedCalls(const Folder& folder) {
  std::istringstream lines(ReadWhole(folder / "attach-calls.txt"));
  std::vector<RecordedCall> calls;
  RecordedCall call;
  while (lines >> call.skin >> call.length >> call.text_present >> call.text_first >>
         call.reserved[0] >> call.reserved[1] >> call.reserved[2]) {
    calls.push_back(call);
  }
  return calls;
}

// Puts the probe into `folder` and starts it there with the skin number.
test::ChildOutcome RunProbe(const Folder& folder, int number) {
  // Without an overwrite option, copy_file throws when the probe is already in the folder, so
  // RunProbe serves one run per Folder; tests that start the probe twice build their ChildStart by
  // hand.
  fs::copy_file(BuildPath(kProbeName), folder / kProbeName);
  test::ChildStart run;
  run.program = (folder / kProbeName).string();
  run.arguments = {std::to_string(number)};
  // The probe runs with the folder as its current directory, and the test then reads the files it
  // leaves there.
  run.directory = folder.Path().string();
  return test::RunChild(run);
}

// The engine built under recording/ is put in place first, so the probe binds to it rather than
// writing the stored image, and what it was handed can be read back.
TEST(ApplySkin, HandsThePrivateCopyOfSkin33WithItsLengthAnEmptyTextAndZeros) {
  Folder folder;
  fs::copy_file(BuildPath("recording/" + kEngineName), folder / kEngineName);
  const test::ChildOutcome outcome = RunProbe(folder, kAppliedSkin);
  ASSERT_TRUE(outcome.finished);
  ASSERT_EQ(outcome.exit_code, 0) << outcome.fatal_message;

  const std::vector<RecordedCall> calls = RecordedCalls(folder);
  ASSERT_EQ(calls.size(), 1u);
  const Bytes skin = StoredSkin(kAppliedSkin);
  // A non-empty skin keeps the length and byte comparisons from passing trivially when both sides
  // are zero or empty.
  ASSERT_FALSE(skin.Empty());
  EXPECT_EQ(calls[0].length, static_cast<long long>(skin.Size()));
  EXPECT_EQ(ReadWhole(folder / "attach-bytes.bin"), std::string(skin.View()));
  EXPECT_EQ(calls[0].text_present, 1);
  EXPECT_EQ(calls[0].text_first, 0);
  EXPECT_EQ(calls[0].reserved[0], 0);
  EXPECT_EQ(calls[0].reserved[1], 0);
  EXPECT_EQ(calls[0].reserved[2], 0);

  // Not the stored block itself: a copy somewhere else.
  std::uintptr_t stored_begin = 0;
  std::uintptr_t stored_end = 0;
  // probe-stored.txt holds the half-open range [begin, end) of the stored skin block as the probe
  // saw it.
  std::istringstream(ReadWhole(folder / "probe-stored.txt")) >> stored_begin >> stored_end;
  // Without this check, a missing file would leave begin and end at 0, and then "skin < 0 || skin
  // >= 0" would hold for any address.
  ASSERT_NE(stored_begin, 0u);
  EXPECT_NE(calls[0].skin, 0u);
  EXPECT_TRUE(calls[0].skin < stored_begin || calls[0].skin >= stored_end)
      << "the engine got an address inside the stored skin";
}

class ApplySkinWithoutSkin : public testing::TestWithParam<int> {};

// For a number outside the stored range, the engine is still loaded and called exactly once, with
// a null address, length 0 and the same empty text.
TEST_P(ApplySkinWithoutSkin, StillBindsAndCallsWithNullAndZero) {
  Folder folder;
  fs::copy_file(BuildPath("recording/" + kEngineName), folder / kEngineName);
  const test::ChildOutcome outcome = RunProbe(folder, GetParam());
  ASSERT_TRUE(outcome.finished);
  ASSERT_EQ(outcome.exit_code, 0) << outcome.fatal_message;
  const std::vector<RecordedCall> calls = RecordedCalls(folder);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].skin, 0u);
  EXPECT_EQ(calls[0].length, 0);
  EXPECT_EQ(calls[0].text_present, 1);
  EXPECT_EQ(calls[0].text_first, 0);
  // The OR of the three values is zero only when each of them is zero.
  EXPECT_EQ(calls[0].reserved[0] | calls[0].reserved[1] | calls[0].reserved[2], 0);
  // No bytes file shows that nothing was recorded as skin content for the null address.
  EXPECT_FALSE(fs::exists(folder / "attach-bytes.bin"));
}

// 0 and 34 sit just outside each end of the range, and -1 checks a negative number.
INSTANTIATE_TEST_SUITE_P(NumbersOutside1To33, ApplySkinWithoutSkin, testing::Values(0, 34, -1));

// No engine file is present, so the probe must write the stored image; requiring more than 1000
// bytes keeps a trivially short image from passing the content check.
TEST(EnsureSkinEngine, AFreshStartWritesTheStoredImageHiddenAndNothingElse) {
  Folder folder;
  const test::ChildOutcome outcome = RunProbe(folder, kAppliedSkin);
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.exit_code, 0) << outcome.fatal_message;
  const Bytes image = SkinEngineImage();
  ASSERT_GT(image.Size(), 1000u);
  EXPECT_EQ(ReadWhole(folder / kEngineName), std::string(image.View()));
  std::string why;
  EXPECT_TRUE(test::HasWrittenHiddenState((folder / kEngineName).string(), &why)) << why;
}

TEST(EnsureSkinEngine, NeverRewritesAFileAlreadyThere) {
  Folder folder;
  fs::copy_file(BuildPath("recording/" + kEngineName), folder / kEngineName);
  const std::string before = ReadWhole(folder / kEngineName);
  // Comparing the write time also catches a rewrite with identical bytes, which the content check
  // alone would miss.
  const auto time_before = fs::last_write_time(folder / kEngineName);
  const test::ChildOutcome outcome = RunProbe(folder, kAppliedSkin);
  ASSERT_EQ(outcome.exit_code, 0) << outcome.fatal_message;
  EXPECT_EQ(ReadWhole(folder / kEngineName), before);
  EXPECT_EQ(fs::last_write_time(folder / kEngineName), time_before);
  // The existing file must differ from the stored image, or the content check above could not tell
  // a rewrite from no rewrite.
  EXPECT_NE(before, std::string(SkinEngineImage().View()));
  // Exactly one recorded call shows that the engine already there was the one loaded.
  EXPECT_EQ(RecordedCalls(folder).size(), 1u);  // and the one that was there is the one used
}

TEST(EnsureSkinEngine, ADirectoryOfThatNameCountsAsPresentAndEndsInTheFatalError) {
  Folder folder;
  fs::create_directory(folder / kEngineName);
  ExpectFatalNamingEngine(RunProbe(folder, kAppliedSkin));
  // The directory is left as found: not removed, not replaced and not filled.
  EXPECT_TRUE(fs::is_directory(folder / kEngineName));
  EXPECT_TRUE(fs::is_empty(folder / kEngineName));
}

TEST(EnsureSkinEngine, ADamagedFileIsKeptAndEndsInTheFatalError) {
  Folder folder;
  const std::string damaged = "MZ this is no library at all";
  WriteWhole(folder / kEngineName, damaged);
  const test::ChildOutcome outcome = RunProbe(folder, kAppliedSkin);
  ExpectFatalNamingEngine(outcome);
  // The damaged content is still there byte for byte, so the setup neither deleted nor replaced
  // it.
  EXPECT_EQ(ReadWhole(folder / kEngineName), damaged);
}

TEST(EnsureSkinEngine, ALibraryWithoutTheEntryPointEndsInTheFatalError) {
  Folder folder;
  fs::copy_file(BuildPath("exportless/" + kEngineName), folder / kEngineName);
  ExpectFatalNamingEngine(RunProbe(folder, kAppliedSkin));
}

// A write that stops half-way (here: a file size limit) leaves no part of the engine behind, so
// the next start writes it whole instead of failing on the part for good.
TEST(EnsureSkinEngine, AWriteThatFailsHalfWayLeavesNothingAndTheNextStartWritesTheEngine) {
  if (!test::CanLimitFileSize()) GTEST_SKIP() << "no way to make a write fail half-way here";
  Folder folder;
  fs::copy_file(BuildPath(kProbeName), folder / kProbeName);
  test::ChildStart run;
  run.program = (folder / kProbeName).string();
  run.arguments = {std::to_string(kAppliedSkin)};
  run.directory = folder.Path().string();
  // The limit applies to each file the child writes, so the probe's write of the engine fails once
  // the file would pass 4096 bytes.
  run.file_size_limit = 4096;
  ExpectFatalNamingEngine(test::RunChild(run));
  // No partial engine file may remain, or the next start would find a file of that name and treat
  // it as present.
  EXPECT_FALSE(fs::exists(folder / kEngineName));

  // Zero lifts the limit; the same ChildStart is reused because the probe is already in the folder
  // and RunProbe's copy would throw.
  run.file_size_limit = 0;
  const test::ChildOutcome second = test::RunChild(run);
  EXPECT_EQ(second.exit_code, 0) << second.fatal_message;
  EXPECT_EQ(ReadWhole(folder / kEngineName), std::string(SkinEngineImage().View()));
}

TEST(EnsureSkinEngine, AReadOnlyProgramDirectoryEndsInTheFatalError) {
  Folder folder;
  fs::copy_file(BuildPath(kProbeName), folder / kProbeName);
  // The probe is copied before the folder becomes read-only, since the copy itself needs write
  // access.
  if (!test::MakeDirectoryReadOnly(folder.Path().string())) {
    GTEST_SKIP() << "no read-only program directory can be had on this platform";
  }
  test::ChildStart run;
  run.program = (folder / kProbeName).string();
  run.arguments = {std::to_string(kAppliedSkin)};
  run.directory = folder.Path().string();
  // A process running as root ignores directory permissions, so the child is dropped to an
  // unprivileged user for the read-only folder to have any effect.
  run.unprivileged = true;
  ExpectFatalNamingEngine(test::RunChild(run));
  EXPECT_FALSE(fs::exists(folder / kEngineName));
}

#ifdef VQ_PROGRAM_FILE
// The real program, started with a damaged engine next to it and no other engine to be found.
TEST(ProgramStart, WithADamagedEngineEndsInTheFatalError) {
  if (!test::CanAnswerErrorBoxes()) GTEST_SKIP() << "no display to show the error box on";
  Folder folder;
  const std::string name = VQ_PROGRAM_FILE;
  fs::copy_file(BuildPath("program/" + name), folder / name);
  WriteWhole(folder / kEngineName, "MZ damaged");
  test::ChildStart run;
  run.program = (folder / name).string();
  run.directory = folder.Path().string();
  const test::ChildOutcome outcome = test::RunChild(run, 90);
  ExpectFatalNamingEngine(outcome);
  // The real program also keeps the damaged file untouched when it ends in the fatal error.
  EXPECT_EQ(ReadWhole(folder / kEngineName), "MZ damaged");
}
#endif

}  // namespace
}  // namespace vq
