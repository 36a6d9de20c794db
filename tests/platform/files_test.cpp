// The run directory and the file operations, on real files in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/platform/files_platform.h"
#include "tests/support/test_files.h"

namespace vq {
namespace {

namespace fs = std::filesystem;

using test::ReadWhole;

// Each test gets its own test::Folder holding an empty "sub" directory and the ten-byte file
// "present.bin", so a test may change or remove them freely.
class FilesTest : public testing::Test {
 protected:
  FilesTest() {
    fs::create_directories(folder_ / "sub");
    test::WriteWhole(folder_ / "present.bin", "0123456789");
  }
  // Joins with std::filesystem, so names such as "sub/missing.bin" become real subpaths, then
  // wraps the result as the Text the functions under test take.
  [[nodiscard]] Text PathOf(const std::string& name) const {
    return Text((folder_ / name).string());
  }
  test::Folder folder_;
};

// Checks the result against this test binary itself. The directory, one separator and the binary's
// name (with the build's executable suffix) must name an existing file.
TEST(RunDirectory, IsTheDirectoryOfTheRunningProgram) {
  const Text directory = RunDirectory();
  ASSERT_FALSE(directory.Empty());
  // A trailing separator would double up when the program's path is joined below.
  EXPECT_NE(directory.View().back(), PathSeparator().View().front());
  const std::string program = std::string(directory.View()) + std::string(PathSeparator().View()) +
                              "platform_files_test" + VQ_EXECUTABLE_SUFFIX;
  EXPECT_TRUE(FileExists(Text(program))) << program;
  EXPECT_EQ(RunDirectory(), directory);  // fixed: the same on every call
}

struct ExistsCase {
  const char* name;  // below the test's folder; "" asks about the empty path itself
  bool exists;
};

class FileExistsCases : public FilesTest, public testing::WithParamInterface<ExistsCase> {};

TEST_P(FileExistsCases, Answers) {
  const std::string name = GetParam().name;
  // The empty-name row passes a default Text; using PathOf("") would instead name the folder,
  // which exists.
  const Text path = name.empty() ? Text() : PathOf(name);
  EXPECT_EQ(FileExists(path), GetParam().exists) << name;
}

// The rows cover a file, a directory (which counts as existing), a missing file, a missing file in
// an existing directory, a path through a missing directory, and the empty path.
INSTANTIATE_TEST_SUITE_P(Table, FileExistsCases,
                         testing::Values(ExistsCase{"present.bin", true}, ExistsCase{"sub", true},
                                         ExistsCase{"missing.bin", false},
                                         ExistsCase{"sub/missing.bin", false},
                                         ExistsCase{"missing/present.bin", false},
                                         ExistsCase{"", false}));

// The empty middle piece must add nothing, and NUL bytes must be written rather than end a piece:
// "ab" + "" + "c\0d\0" gives the six bytes "abc\0d\0".
TEST_F(FilesTest, WriteAllWritesEachPieceInTurnSkippingEmptyOnes) {
  const Bytes first(std::string_view("ab"));
  // The length is given explicitly; without it the string_view would stop at the first NUL.
  const Bytes zeros(std::string_view("c\0d\0", 4));
  EXPECT_TRUE(FileWriteAll(PathOf("new.bin"), {first, Bytes(), zeros}));
  EXPECT_EQ(ReadWhole(folder_ / "new.bin"), std::string("abc\0d\0", 6));
}

// Two bytes written over the ten must truncate the file. An empty piece list still succeeds and
// leaves the file in place at zero length.
TEST_F(FilesTest, WriteAllCutsAnExistingFileToWhatIsWritten) {
  EXPECT_TRUE(FileWriteAll(PathOf("present.bin"), {Bytes(std::string_view("xy"))}));
  EXPECT_EQ(ReadWhole(folder_ / "present.bin"), "xy");
  EXPECT_TRUE(FileWriteAll(PathOf("present.bin"), {}));
  EXPECT_TRUE(fs::exists(folder_ / "present.bin"));
  EXPECT_EQ(fs::file_size(folder_ / "present.bin"), 0u);
}

// The last check shows that a failed write to a directory leaves that directory as it was.
TEST_F(FilesTest, WriteAllFailsWhereNoFileCanBeMade) {
  EXPECT_FALSE(FileWriteAll(Text(), {Bytes(std::string_view("x"))}));
  EXPECT_FALSE(FileWriteAll(PathOf("missing/new.bin"), {Bytes(std::string_view("x"))}));
  EXPECT_FALSE(FileWriteAll(PathOf("sub"), {Bytes(std::string_view("x"))}));
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
}

// Removal succeeds only once. After that, the missing file, a path through a missing directory,
// the empty path and a directory are all refused, and the directory stays.
TEST_F(FilesTest, RemoveRemovesAFileAndNothingElse) {
  EXPECT_TRUE(FileRemove(PathOf("present.bin")));
  EXPECT_FALSE(fs::exists(folder_ / "present.bin"));
  EXPECT_FALSE(FileRemove(PathOf("present.bin")));
  EXPECT_FALSE(FileRemove(PathOf("missing/present.bin")));
  EXPECT_FALSE(FileRemove(Text()));
  EXPECT_FALSE(FileRemove(PathOf("sub")));
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
}

TEST_F(FilesTest, SetAttributesFailsWithoutAFile) {
  EXPECT_FALSE(FileSetAttributes(Text(), kFileAttributeHidden));
  EXPECT_FALSE(FileSetAttributes(PathOf("missing.bin"), kFileAttributeHidden));
}

class SetAttributesCases : public FilesTest,
                           public testing::WithParamInterface<test::AttributeCase> {};

// Compares the file's attribute word after the call with what the platform's table expects, given
// the word read before. It also checks that the content is unchanged, then resets the attributes
// so the file can be deleted.
TEST_P(SetAttributesCases, LeaveTheFileWithThePlatformsEquivalent) {
  const test::AttributeCase& c = GetParam();
  const Text path = PathOf("present.bin");
  const std::uint32_t before = test::FileState(path);
  EXPECT_TRUE(FileSetAttributes(path, c.given));
  EXPECT_EQ(test::FileState(path), test::ExpectedState(before, c)) << "given " << c.given;
  EXPECT_EQ(ReadWhole(folder_ / "present.bin"), "0123456789");  // the content is untouched
  test::MakeRemovable(path);
}

// The rows and their expected words come from the platform's test::AttributeCases.
INSTANTIATE_TEST_SUITE_P(Table, SetAttributesCases, testing::ValuesIn(test::AttributeCases()));

}  // namespace
}  // namespace vq
