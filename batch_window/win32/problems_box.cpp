#include "batch_window/win32/problems_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "batch_window/batch_texts.h"
#include "batch_window/win32/batch_layout.h"
#include "batch_window/win32/edit_lines.h"
#include "batch_window/win32/message_font.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

constexpr wchar_t kClassName[] = L"VqBatchProblems";
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// Sizes at 96 DPI.
constexpr int kWidth = 480;
constexpr int kMargin = 10;
constexpr int kGap = 8;
constexpr int kLinesHeight = 160;

ATOM g_class = 0;  // the window's thread only

struct OpenBox {
  HWND owner;
  std::function<void(bool)> answered;
  win32::UniqueGdi<HFONT> font;
};

void Answer(HWND window, bool skip) {
  auto* box = reinterpret_cast<OpenBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (box == nullptr) return;
  std::function<void(bool)> answered = std::move(box->answered);
  // The owner first, so that it is the window activated when the box goes.
  EnableWindow(box->owner, TRUE);
  DestroyWindow(window);
  if (answered) answered(skip);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  try {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wparam) == kSkipProblemsId || LOWORD(wparam) == IDCANCEL) {
          Answer(window, LOWORD(wparam) == kSkipProblemsId);
          return 0;
        }
        break;
      case WM_CLOSE:
        Answer(window, false);
        return 0;
      case WM_NCDESTROY: {
        const std::unique_ptr<OpenBox> box(
            reinterpret_cast<OpenBox*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0)));
        if (box) EnableWindow(box->owner, TRUE);
        break;
      }
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefDlgProcW(window, message, wparam, lparam);
}

bool Register(HINSTANCE instance) {
  if (g_class != 0) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.cbWndExtra = DLGWINDOWEXTRA;  // the system's dialog handling: Tab, Enter, Esc
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = kClassName;
  g_class = RegisterClassExW(&window_class);
  return g_class != 0;
}

HWND Child(HWND parent, const wchar_t* class_name, const std::wstring& text, DWORD style,
           DWORD extended_style, int id, HFONT font) {
  HWND child = CreateWindowExW(extended_style, class_name, text.c_str(), kChildStyle | style, 0, 0,
                               0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  if (child != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

int TextHeight(HFONT font, const std::wstring& text, int width) {
  const win32::WindowDc screen(nullptr);
  const win32::SelectedObject selected(screen.get(), font);
  RECT area{0, 0, width, 0};
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &area,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return area.bottom - area.top;
}

}  // namespace

HWND OpenProblemsBox(HWND owner, const Text& question, const Text& lines,
                     std::function<void(bool skip)> answered) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!Register(instance)) return nullptr;
  const int dpi = WindowDpi(owner);
  auto box = std::make_unique<OpenBox>(OpenBox{owner, std::move(answered), MessageFont(dpi)});
  HFONT font = box->font.get();
  const LayoutMeasure measure = MeasureIn(font, dpi);
  const auto s = [dpi](int value) { return Scaled(value, dpi); };

  HWND window =
      CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, WideFromGbk(ProblemsTitle()).c_str(),
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 0, 0, owner,
                      nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box.get()));
  box.release();  // the window's now: deleted as it is destroyed

  // In the order Tab visits them; the question just before the lines names their box.
  const std::wstring asked = WideFromGbk(question);
  const std::wstring skip_text = WideFromGbk(SkipProblemsText());
  const std::wstring cancel_text = WideFromGbk(CancelText());
  HWND asked_label =
      Child(window, L"Static", asked, SS_LEFT | SS_NOPREFIX, 0, kProblemsQuestionId, font);
  HWND lines_box = Child(window, L"Edit", EditLines(lines),
                         WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                         WS_EX_CLIENTEDGE, kProblemLinesId, font);
  HWND skip =
      Child(window, L"Button", skip_text, WS_TABSTOP | BS_PUSHBUTTON, 0, kSkipProblemsId, font);
  HWND cancel =
      Child(window, L"Button", cancel_text, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDCANCEL, font);
  if (asked_label == nullptr || lines_box == nullptr || skip == nullptr || cancel == nullptr) {
    DestroyWindow(window);
    return nullptr;
  }

  const int inner = s(kWidth) - 2 * s(kMargin);
  const int asked_height = TextHeight(font, asked, inner);
  const int button_height = std::max(s(25), measure.line_height + s(10));
  const auto button_width = [&](const Text& text) {
    return std::max(s(75), measure.text_width(text) + s(24));
  };
  const int cancel_width = button_width(CancelText());
  const int skip_width = button_width(SkipProblemsText());
  int y = s(kMargin);
  MoveWindow(asked_label, s(kMargin), y, inner, asked_height, FALSE);
  y += asked_height + s(kGap);
  MoveWindow(lines_box, s(kMargin), y, inner, s(kLinesHeight), FALSE);
  y += s(kLinesHeight) + s(kGap);
  const int right = s(kMargin) + inner;
  MoveWindow(cancel, right - cancel_width, y, cancel_width, button_height, FALSE);
  MoveWindow(skip, right - cancel_width - s(kGap) - skip_width, y, skip_width, button_height,
             FALSE);
  y += button_height + s(kMargin);

  // The outer size for that client area, centred over the owner.
  RECT outer{0, 0, s(kWidth), y};
  AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
  RECT owner_area{};
  GetWindowRect(owner, &owner_area);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const int left = owner_area.left + ((owner_area.right - owner_area.left) - width) / 2;
  const int top = owner_area.top + ((owner_area.bottom - owner_area.top) - height) / 2;
  SetWindowPos(window, nullptr, std::max(0, left), std::max(0, top), width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);

  SendMessageW(window, DM_SETDEFID, IDCANCEL, 0);
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(cancel);
  return window;
}

bool IsProblemsBox(HWND window) {
  return window != nullptr && g_class != 0 &&
         GetClassLongPtrW(window, GCW_ATOM) == static_cast<ULONG_PTR>(g_class);
}

}  // namespace vq::batch
