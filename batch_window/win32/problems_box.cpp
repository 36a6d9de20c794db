/*
 * Shows the bad-lines question as a window of its own, whose procedure falls through to
 * DefDlgProcW. OpenProblemsBox makes the question, a read-only scrolling box of the lines and two
 * buttons, lays them out from the font's measures, disables the owner and shows it. An OpenBox
 * record hangs on GWLP_USERDATA from creation to WM_NCDESTROY. Answer takes the callback out of
 * it, enables the owner and destroys the window before calling back. A box destroyed any other way
 * only frees its record and enables its owner.
 */
#include "batch_window/win32/problems_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "batch_window/batch_texts.h"
#include "batch_window/win32/batch_layout.h"
#include "batch_window/win32/box_window.h"
#include "batch_window/win32/edit_lines.h"
#include "batch_window/win32/message_font.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

constexpr wchar_t kClassName[] = L"VqBatchProblems";

// Sizes at 96 DPI.
constexpr int kWidth = 480;
constexpr int kLinesHeight = 160;

// Stays zero until RegisterBoxClass sets it, and IsProblemsBox compares a window's class atom
// against it.
ATOM g_class = 0;  // the window's thread only

// Owned by the window through GWLP_USERDATA. The font is held here so it lives as long as the
// controls drawn with it.
struct OpenBox {
  HWND owner;
  std::function<void(bool)> answered;
  win32::UniqueGdi<HFONT> font;
};

void Answer(HWND window, bool skip) {
  auto* box = reinterpret_cast<OpenBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // A null record means the box is already being torn down, so there is nothing to answer.
  if (box == nullptr) return;
  // Moved out before DestroyWindow, because WM_NCDESTROY deletes the record during that call and
  // the callback could not be read from it afterwards.
  std::function<void(bool)> answered = std::move(box->answered);
  // The owner first, so that it is the window activated when the box goes.
  EnableWindow(box->owner, TRUE);
  DestroyWindow(window);
  // Runs last, so the callback sees the box gone and its owner enabled.
  if (answered) answered(skip);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  try {
    switch (message) {
      case WM_COMMAND:
        // Esc reaches the box as IDCANCEL through the message loop's dialog keys, so it answers 取消
        // just as that button does.
        if (LOWORD(wparam) == kSkipProblemsId || LOWORD(wparam) == IDCANCEL) {
          Answer(window, LOWORD(wparam) == kSkipProblemsId);
          return 0;
        }
        break;
      case WM_CLOSE:
        Answer(window, false);
        return 0;
      case WM_NCDESTROY: {
        // Takes the record back and zeroes the slot, so any later Answer finds no box. The
        // unique_ptr deletes the record as the case ends.
        const std::unique_ptr<OpenBox> box(
            reinterpret_cast<OpenBox*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0)));
        // Covers a box destroyed without an answer, for example with its owner: the owner is
        // enabled again, but no callback runs.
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

}  // namespace

HWND OpenProblemsBox(HWND owner, const Text& question, const Text& lines,
                     std::function<void(bool skip)> answered) {
  if (!RegisterBoxClass(g_class, kClassName, Procedure)) return nullptr;
  const int dpi = WindowDpi(owner);
  auto box = std::make_unique<OpenBox>(OpenBox{owner, std::move(answered), MessageFont(dpi)});
  HFONT font = box->font.get();
  const LayoutMeasure measure = MeasureIn(font, dpi);
  const auto s = [dpi](int value) { return Scaled(value, dpi); };

  HWND window = CreateBox(kClassName, ProblemsTitle(), owner);
  // The unique_ptr still owns the record here, so a failed window frees it.
  if (window == nullptr) return nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box.get()));
  box.release();  // the window's now: deleted as it is destroyed

  // In the order Tab visits them; the question just before the lines names their box.
  const std::wstring asked = WideFromGbk(question);
  const std::wstring skip_text = WideFromGbk(SkipProblemsText());
  const std::wstring cancel_text = WideFromGbk(CancelText());
  HWND asked_label =
      BoxChild(window, L"Static", asked, SS_LEFT | SS_NOPREFIX, 0, kProblemsQuestionId, font);
  HWND lines_box = BoxChild(window, L"Edit", EditLines(lines),
                            WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                            WS_EX_CLIENTEDGE, kProblemLinesId, font);
  HWND skip =
      BoxChild(window, L"Button", skip_text, WS_TABSTOP | BS_PUSHBUTTON, 0, kSkipProblemsId, font);
  HWND cancel =
      BoxChild(window, L"Button", cancel_text, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDCANCEL, font);
  // Destroying the window frees the record through WM_NCDESTROY. The owner is not disabled yet,
  // and the callback is never called.
  if (asked_label == nullptr || lines_box == nullptr || skip == nullptr || cancel == nullptr) {
    DestroyWindow(window);
    return nullptr;
  }

  // Controls are stacked down from the top margin in y, and the y left at the end is the height
  // handed to PlaceOverOwner.
  const int inner = s(kWidth) - 2 * s(kBoxMargin);
  const int asked_height = WrappedTextHeight(font, asked, inner);
  // A button is at least 25 high and 75 wide at 96 DPI, and 24 wider than its text.
  const int button_height = std::max(s(25), measure.line_height + s(10));
  const auto button_width = [&](const Text& text) {
    return std::max(s(75), measure.text_width(text) + s(24));
  };
  const int cancel_width = button_width(CancelText());
  const int skip_width = button_width(SkipProblemsText());
  int y = s(kBoxMargin);
  MoveWindow(asked_label, s(kBoxMargin), y, inner, asked_height, FALSE);
  y += asked_height + s(kBoxGap);
  MoveWindow(lines_box, s(kBoxMargin), y, inner, s(kLinesHeight), FALSE);
  y += s(kLinesHeight) + s(kBoxGap);
  const int right = s(kBoxMargin) + inner;
  // Right-aligned: 取消 sits at the right edge, and 跳过这些行 one gap to its left.
  MoveWindow(cancel, right - cancel_width, y, cancel_width, button_height, FALSE);
  MoveWindow(skip, right - cancel_width - s(kBoxGap) - skip_width, y, skip_width, button_height,
             FALSE);
  y += button_height + s(kBoxMargin);

  PlaceOverOwner(window, owner, s(kWidth), y);

  // 取消 is the default both by its style and by DM_SETDEFID, so Enter answers 取消.
  SendMessageW(window, DM_SETDEFID, IDCANCEL, 0);
  // The owner is disabled only once everything is made, so a failure above leaves it as it was.
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(cancel);
  return window;
}

// A window is recognised by its class atom. Before any box is made g_class is zero, and no window
// matches.
bool IsProblemsBox(HWND window) {
  return window != nullptr && g_class != 0 &&
         GetClassLongPtrW(window, GCW_ATOM) == static_cast<ULONG_PTR>(g_class);
}

}  // namespace vq::batch
