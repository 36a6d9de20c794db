// The built batch window program: its resources (icon, version, manifest), its command line's
// answers in a box, and its exit code 0 when closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "tests/support/windows_win32.h"

namespace {

// The program's path as Wine sees it.
std::string ProgramPath() {
  return vq::test::WinePath(VQ_BATCH_PROGRAM_PATH);
}

// Gives the resource test a module handle for the built program; a null handle means it could not
// be loaded.
vq::test::Module LoadProgram() {
  return vq::test::LoadImageOnly(ProgramPath());
}

// A visible top-level window of `class_name` that belongs to `program`, once it has appeared
// (the first start of a prefix is slow); null after half a minute.
HWND WindowOf(const vq::test::ChildProcess& program, const wchar_t* class_name,
              int attempts = 600) {
  // Six hundred tries of 50 ms each make the half minute; with attempts set to 1 the window is
  // looked for once only, with no waiting.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (HWND found = vq::test::FindVisibleWindow(program.Id(), class_name)) return found;
    Sleep(50);
  }
  return nullptr;
}

// Only the program and its arguments are set; every other field of ChildStart keeps its default.
vq::test::ChildStart ProgramStart(std::vector<std::string> arguments) {
  vq::test::ChildStart start;
  start.program = ProgramPath();
  start.arguments = std::move(arguments);
  return start;
}

TEST(BatchProgram, CarriesItsIconVersionAndManifest) {
  const vq::test::Module program = LoadProgram();
  ASSERT_NE(program, nullptr);
  // The manifest must ask for the common controls library and also declare long path awareness,
  // matched as one exact string.
  EXPECT_NE(FindResourceW(program.get(), L"DEFAULT_ICON", RT_GROUP_ICON), nullptr);
  const std::string manifest = vq::test::ManifestOf(program.get());
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                          "WindowsSettings\">true</longPathAware>"),
            std::string::npos);
  // Resource 1 of type RT_VERSION is viewed as wide characters, its byte size divided by
  // sizeof(wchar_t) giving their count, so the whole block can be searched for the file name and
  // the Chinese title.
  HRSRC found = FindResourceW(program.get(), MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_NE(found, nullptr);
  const auto* block = static_cast<const char*>(LockResource(LoadResource(program.get(), found)));
  const std::wstring wide(reinterpret_cast<const wchar_t*>(block),
                          SizeofResource(program.get(), found) / sizeof(wchar_t));
  EXPECT_NE(wide.find(L"violation-query-batch.exe"), std::wstring::npos);
  EXPECT_NE(wide.find(L"\u8fdd\u7ae0\u6279\u91cf\u67e5\u8be2"),
            std::wstring::npos);  // 违章批量查询
}

TEST(BatchProgram, AnswersItsCommandLineInABoxWithItsExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
  // --help should end with 0 once its box is closed, and an unknown option with 2.
  const Case cases[] = {{{"--help"}, 0}, {{"--no-such-option"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    vq::test::ChildProcess program(ProgramStart(c.arguments));
    ASSERT_TRUE(program.Started());
    // #32770 is the system's dialog box class; one more look, with a single attempt, checks that
    // the main window is not already up beside it.
    HWND box = WindowOf(program, L"#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowOf(program, L"VqBatchWindow", 1), nullptr) << "no window before the box";
    // Posting a click of OK closes the box as a user would, after which the exit code is expected
    // within ten seconds.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(program.WaitForExit(10000), c.exit_code);
  }
}

TEST(BatchProgram, OpensItsListAndEndsWithExitCodeZeroWhenClosed) {
  // Every request would get a found page, so any request at all would show up in RequestCount.
  vq::test::LoopbackServer service([](const std::string&) {
    return vq::test::Answer{vq::test::HttpReply(vq::test::FoundPage("1"))};
  });
  vq::test::Folder folder;
  vq::test::WriteWhole(folder / "fleet.txt", std::string(vq::test::Utf8(u8"京A00001\n")));
  const std::string list = (folder / "fleet.txt").string();
  vq::test::ChildProcess program(
      ProgramStart({"--service", "127.0.0.1:" + std::to_string(service.Port()), list}));
  ASSERT_TRUE(program.Started());
  HWND window = WindowOf(program, L"VqBatchWindow");
  ASSERT_NE(window, nullptr);
  // Closing the idle window must end the process with 0.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(10000), 0);
  EXPECT_EQ(service.RequestCount(), 0u);  // nothing is sent before 开始
}

TEST(BatchProgram, UnattendedRunsTheListsRoundWithoutAWindow) {
  vq::test::LoopbackServer service([](const std::string&) {
    return vq::test::Answer{vq::test::HttpReply(vq::test::FoundPage("1"))};
  });
  vq::test::Folder folder;
  vq::test::WriteWhole(folder / "fleet.txt", std::string(vq::test::Utf8(u8"京A00001\n")));
  vq::test::ChildProcess program(
      ProgramStart({"--unattended", "--service", "127.0.0.1:" + std::to_string(service.Port()),
                    (folder / "fleet.txt").string()}));
  ASSERT_TRUE(program.Started());
  std::optional<int> exit_code;
  // Polls in 20 ms steps; after each wait that ends without an exit, neither the main window nor a
  // dialog may be visible, so even a brief flash of either fails the test.
  while (!(exit_code = program.WaitForExit(20))) {
    EXPECT_EQ(vq::test::FindVisibleWindow(program.Id(), L"VqBatchWindow"), nullptr);
    EXPECT_EQ(vq::test::FindVisibleWindow(program.Id(), L"#32770"), nullptr);
  }
  EXPECT_EQ(exit_code, 0);
  // The one plate is asked exactly once, and the log beside the list must record the finished
  // round.
  EXPECT_EQ(service.RequestCount(), 1u);
  EXPECT_NE(vq::test::ReadWhole(folder / "fleet.results.log").find(" finished plates=1 asked=1 "),
            std::string::npos);
}

}  // namespace
