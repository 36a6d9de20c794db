// The skin setup's failure paths on real file systems, for the Windows program under Wine: a
// program folder on a file system that fills up while the engine is written, and one that is
// read-only. The file systems are mounted by small_disks.sh before this program runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "skin/skin_setup.h"
#include "tests/skin/child_run.h"
#include "tests/skin/fatal_outcome.h"
#include "tests/support/test_files.h"

namespace vq {
namespace {

namespace fs = std::filesystem;

const std::string kEngineName = "SkinH_EL.dll";
const std::string kProbeName = "skin_probe.exe";
const fs::path kDisks = VQ_SMALL_DISKS;  // as Wine sees the folder small_disks.sh mounts under

// The bytes left on the file system that holds `folder`; 0 when it cannot be told.
unsigned long long FreeBytes(const fs::path& folder) {
  ULARGE_INTEGER free_bytes{};
  return GetDiskFreeSpaceExW(folder.wstring().c_str(), &free_bytes, nullptr, nullptr)
             ? free_bytes.QuadPart
             : 0;
}

// Whether `folder` lies on a file system of a few MiB of its own rather than the build's.
bool OnSmallFileSystem(const fs::path& folder) {
  ULARGE_INTEGER total{};
  return GetDiskFreeSpaceExW(folder.wstring().c_str(), nullptr, &total, nullptr) &&
         total.QuadPart <= 16ull << 20;
}

test::ChildOutcome RunProbe(const fs::path& folder) {
  test::ChildStart run;
  run.program = (folder / kProbeName).string();
  run.arguments = {std::to_string(kAppliedSkin)};
  run.directory = folder.string();
  return test::RunChild(run);
}

// A write that stops half-way for want of room leaves no part of the engine behind, so the next
// start, with room again, writes it whole instead of failing on the part for good.
TEST(SmallDisk, AWriteThatRunsOutOfRoomLeavesNothingAndTheNextStartWritesTheEngine) {
  const fs::path folder = kDisks / "small";
  if (!OnSmallFileSystem(folder)) GTEST_SKIP() << "no small file system mounted (needs root)";
  fs::remove_all(folder / kEngineName);
  fs::copy_file(test::BuildPath(kProbeName), folder / kProbeName,
                fs::copy_options::overwrite_existing);
  // Fill the file system until less than the engine fits, but some of it does.
  const std::string engine(SkinEngineImage().View());
  const unsigned long long free_bytes = FreeBytes(folder);
  ASSERT_GT(free_bytes, engine.size());
  const unsigned long long left = 16 * 1024;
  test::WriteWhole(folder / "filler", std::string(free_bytes - left, '\0'));
  ASSERT_LT(FreeBytes(folder), engine.size());
  ASSERT_GT(FreeBytes(folder), 0u);

  test::ExpectFatalNamingEngine(RunProbe(folder));
  EXPECT_FALSE(fs::exists(folder / kEngineName));

  fs::remove(folder / "filler");
  const test::ChildOutcome second = RunProbe(folder);
  EXPECT_EQ(second.exit_code, 0) << second.fatal_message;
  EXPECT_EQ(test::ReadWhole(folder / kEngineName), engine);
  fs::remove(folder / kEngineName);
}

TEST(SmallDisk, AReadOnlyProgramDirectoryEndsInTheFatalError) {
  const fs::path folder = kDisks / "read-only";
  if (!OnSmallFileSystem(folder)) GTEST_SKIP() << "no read-only file system mounted (needs root)";
  ASSERT_TRUE(fs::exists(folder / kProbeName));
  test::ExpectFatalNamingEngine(RunProbe(folder));
  EXPECT_FALSE(fs::exists(folder / kEngineName));
}

}  // namespace
}  // namespace vq
