// The word of an unattended run as a balloon of the notification area: it needs no registration
// of an unzipped program. A click on it opens the batch window on the list.
#include <algorithm>
#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/desktop_notice.h"
#include "batch_window/win32/notice_icon.h"
#include "list_engine/wide_text_win32.h"
#include "schedule/user_scheduler.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

constexpr UINT kIconId = 1;
constexpr wchar_t kWindowClass[] = L"VqNoticeIcon";

// How the balloon ended, as its window heard it.
struct BalloonEnd {
  bool ended = false;
  bool clicked = false;
};

LRESULT CALLBACK NoticeWindowProc(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message != kNoticeIconMessage) return DefWindowProcW(window, message, w_param, l_param);
  auto* end = reinterpret_cast<BalloonEnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // With the icon's version 4 the event is the low word.
  switch (LOWORD(l_param)) {
    case NIN_BALLOONUSERCLICK:
      end->clicked = true;
      end->ended = true;
      break;
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONHIDE:
      end->ended = true;
      break;
    default:
      break;
  }
  return 0;
}

// `text` in `field`, cut to the field's size with its terminating zero.
template <std::size_t N>
void CopyInto(wchar_t (&field)[N], const std::wstring& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = L'\0';
}

}  // namespace

NOTIFYICONDATAW NoticeIconData(const DesktopNews& news, HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = kNoticeIconMessage;
  data.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"DEFAULT_ICON");
  if (data.hIcon == nullptr) data.hIcon = LoadIconW(nullptr, IDI_INFORMATION);
  CopyInto(data.szTip, WideFromGbk(BatchWindowTitle()));
  CopyInto(data.szInfoTitle, WideFromGbk(news.title));
  CopyInto(data.szInfo, WideFromGbk(news.body));
  data.dwInfoFlags = NIIF_INFO;
  data.uVersion = NOTIFYICON_VERSION_4;
  return data;
}

bool ShowDesktopNotice(const DesktopNews& news, const std::string& list_path_utf8,
                       std::chrono::seconds wait) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = NoticeWindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kWindowClass;
  RegisterClassW(&window_class);  // fails harmlessly when registered before
  // Never shown: it only hears the icon.
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                window_class.hInstance, nullptr);
  if (window == nullptr) return false;
  BalloonEnd end;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&end));
  NOTIFYICONDATAW data = NoticeIconData(news, window);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) {
    DestroyWindow(window);
    return false;
  }
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  const ULONGLONG deadline =
      GetTickCount64() + static_cast<ULONGLONG>(std::chrono::milliseconds(wait).count());
  while (!end.ended) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  Shell_NotifyIconW(NIM_DELETE, &data);
  DestroyWindow(window);
  if (end.clicked) {
    const std::wstring list = L"\"" + list::WideFromUtf8(list_path_utf8) + L"\"";
    // This very program: the batch window, as the scheduler finds it.
    const std::wstring program = list::WideFromUtf8(schedule::UnattendedProgramPath());
    ShellExecuteW(nullptr, L"open", program.c_str(), list.c_str(), nullptr, SW_SHOWNORMAL);
  }
  return true;
}

}  // namespace vq::batch
