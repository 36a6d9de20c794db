// The built program file: its icon resource, and no application manifest (the classic look).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/answer_pages.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/windows_win32.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's path as Wine sees it.
std::string ProgramPath() {
  return vq::test::WinePath(VQ_PROGRAM_PATH);
}

vq::test::Module LoadProgram() {
  return vq::test::LoadImageOnly(ProgramPath());
}

// Enumeration callback. Each type is either a small integer id such as RT_MANIFEST or a pointer to
// a name, and is stored as an integer either way; returning TRUE continues the enumeration.
BOOL CALLBACK CollectType(HMODULE, LPWSTR type, LONG_PTR types) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(types)->push_back(reinterpret_cast<ULONG_PTR>(type));
  return TRUE;
}

#pragma pack(push, 2)
// Mirrors a group-icon directory entry. Two-byte packing puts id straight after bytes with no
// padding, making 14 bytes per entry.
struct IconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
struct IconGroup {
  WORD reserved, type, count;
  // Declared with one entry; count says how many entries actually follow in the resource.
  IconEntry entries[1];
};
#pragma pack(pop)

TEST(Program, CarriesNoApplicationManifest) {
  const vq::test::Module program = LoadProgram();
  ASSERT_NE(program, nullptr);
  std::vector<ULONG_PTR> types;
  EnumResourceTypesW(program.get(), CollectType, reinterpret_cast<LONG_PTR>(&types));
  EXPECT_FALSE(types.empty());
  for (ULONG_PTR type : types) {
    EXPECT_NE(type, reinterpret_cast<ULONG_PTR>(RT_MANIFEST));
  }
}

TEST(Program, ItsIconHasFiveImagesIn32BitColour) {
  const vq::test::Module program = LoadProgram();
  ASSERT_NE(program, nullptr);
  HRSRC found = FindResourceW(program.get(), L"DEFAULT_ICON", RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto* group =
      static_cast<const IconGroup*>(LockResource(LoadResource(program.get(), found)));
  ASSERT_EQ(group->count, 5);
  std::vector<int> sizes;
  for (int i = 0; i < group->count; ++i) {
    // A width byte of 0 stands for 256 pixels, which cannot fit in a byte.
    sizes.push_back(group->entries[i].width == 0 ? 256 : group->entries[i].width);
    EXPECT_EQ(group->entries[i].bit_count, 32);
  }
  // Sorted, so the entries may appear in any order.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128}));
}

// The program's main window, once it has appeared (the first start of a prefix is slow).
HWND WindowOf(const vq::test::ChildProcess& program) {
  // Polls every 50 ms for up to 600 attempts, about 30 seconds. Only a visible window of that
  // class owned by the child process is accepted.
  for (int attempt = 0; attempt < 600; ++attempt) {
    HWND window = FindWindowW(L"VqMainWindow", nullptr);
    DWORD owner = 0;
    if (window != nullptr && IsWindowVisible(window)) {
      GetWindowThreadProcessId(window, &owner);
      if (owner == program.Id()) return window;
    }
    Sleep(50);
  }
  return nullptr;
}

vq::test::ChildStart ProgramStart() {
  vq::test::ChildStart start;
  start.program = ProgramPath();
  return start;
}

void PressEscape(HWND window) {
  // The key-down's lParam is a repeat count of 1. The key-up also sets bits 30 and 31, previous
  // state down and key being released, as a real release would.
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageW(window, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(1 | (3u << 30)));
}

TEST(Program, EscEndsTheProgramWithExitCodeZero) {
  vq::test::ChildProcess program(ProgramStart());
  ASSERT_TRUE(program.Started());
  HWND window = WindowOf(program);
  ASSERT_NE(window, nullptr);
  PressEscape(window);
  EXPECT_EQ(program.WaitForExit(10000), 0);
}

TEST(Program, EndsAtOnceWhileAQueryStillWaitsForItsAnswer) {
  // The program posts to the stand-in service's address, which must be free for this test.
  // Every answer is held back until the test ends.
  vq::test::LoopbackServer service(
      [](const std::string&) {
        return vq::test::Answer{vq::test::HttpReply(vq::test::FoundPage("1")), true};
      },
      18080);
  // A port of 0 means the server could not take 18080.
  if (service.Port() == 0) GTEST_SKIP() << "127.0.0.1:18080 is in use";
  vq::test::ChildProcess program(ProgramStart());
  ASSERT_TRUE(program.Started());
  HWND window = WindowOf(program);
  ASSERT_NE(window, nullptr);
  HWND button = FindWindowExW(window, nullptr, L"Button", nullptr);
  ASSERT_NE(button, nullptr);
  // A click posted straight to the button at (10, 10) of its client area: down, then up.
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  // Once the service holds the request, the query is known to be in flight before Esc is pressed.
  ASSERT_TRUE(service.WaitForRequests(1));

  PressEscape(window);
  EXPECT_EQ(program.WaitForExit(5000), 0);  // the answer is still held back
}

}  // namespace
