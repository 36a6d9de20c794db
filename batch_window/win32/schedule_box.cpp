/*
 * Runs the daily schedule dialog as a window of its own. OpenScheduleBox makes its labels, time
 * picker, days box with arrows, robot address and secret boxes and buttons, then disables its
 * owner and waits with the buttons disabled. ShowInScheduleBox fills the controls from the
 * session's answer, enables the buttons and lays everything out again. Save and remove go to the
 * BatchSession held in the GWLP_USERDATA record, and both disable the buttons until the next
 * ShowInScheduleBox. Each label's id is its control's id plus 100.
 */
#include "batch_window/win32/schedule_box.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/schedule_robot_texts.h"
#include "batch_window/win32/batch_layout.h"
#include "batch_window/win32/box_window.h"
#include "batch_window/win32/message_font.h"
#include "list_engine/wide_text_win32.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

constexpr wchar_t kClassName[] = L"VqBatchSchedule";
// The upper bound of the arrows; the lower bound is 1, set with UDM_SETRANGE32 in OpenScheduleBox.
constexpr int kMostRecheckDays = 365;

// Sizes at 96 DPI.
constexpr int kWidth = 420;
constexpr int kChoiceWidth = 90;

// Stays zero until RegisterBoxClass sets it, and IsScheduleBox compares against it.
ATOM g_class = 0;  // the window's thread only

// Owned by the window from creation to WM_NCDESTROY. The session is held by reference and is
// called on each click, so it has to outlive the box.
struct OpenBox {
  HWND owner;
  BatchSession& session;
  int dpi;
  win32::UniqueGdi<HFONT> font;
};

std::wstring TextOf(HWND control) {
  // Sized from GetWindowTextLengthW plus one for the terminator, then cut to the count
  // GetWindowTextW really copied, so an empty control gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

OpenBox* BoxOf(HWND window) {
  return reinterpret_cast<OpenBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A busy box takes no save, repair or remove until the session answers. Remove also needs a
// schedule to remove.
void SetBusy(HWND window, bool busy, bool scheduled) {
  EnableWindow(GetDlgItem(window, kSaveScheduleId), busy ? FALSE : TRUE);
  EnableWindow(GetDlgItem(window, kRepairScheduleId), busy ? FALSE : TRUE);
  EnableWindow(GetDlgItem(window, kRemoveScheduleId), busy || !scheduled ? FALSE : TRUE);
}

// The texts' heights change with what they say: the controls are placed anew each time.
void LayOut(HWND window) {
  // Dereferences the record without a check, so it may run only while the window has one: after
  // OpenScheduleBox sets it and before WM_NCDESTROY.
  const OpenBox* box = BoxOf(window);
  HFONT font = box->font.get();
  const int dpi = box->dpi;
  const LayoutMeasure measure = MeasureIn(font, dpi);
  const auto s = [dpi](int value) { return Scaled(value, dpi); };
  const int inner = s(kWidth) - 2 * s(kBoxMargin);
  // A line is at least 23 high at 96 DPI, or the font's line height plus 8.
  const int line = std::max(s(23), measure.line_height + s(8));
  int y = s(kBoxMargin);
  const auto place_text = [&](int id) {
    HWND text = GetDlgItem(window, id);
    const int height = WrappedTextHeight(font, TextOf(text), inner);
    MoveWindow(text, s(kBoxMargin), y, inner, height, TRUE);
    // A text measured at zero height adds no gap either, so an empty text leaves no hole in the
    // column.
    y += height + (height > 0 ? s(kBoxGap) : 0);
  };
  const auto place_choice = [&](int label_id, int id) {
    const int label_width = inner - s(kChoiceWidth) - s(kBoxGap);
    // The label is placed 3 lower than its control on the same line. The label takes the width
    // left after the control and a gap.
    MoveWindow(GetDlgItem(window, label_id), s(kBoxMargin), y + s(3), label_width, line, TRUE);
    MoveWindow(GetDlgItem(window, id), s(kBoxMargin) + label_width + s(kBoxGap), y, s(kChoiceWidth),
               line, TRUE);
    y += line + s(kBoxGap);
  };
  // A label on a line of its own over a box as wide as the dialog.
  const auto place_wide = [&](int id) {
    // The label's id is the control's id plus 100, as label() makes it in OpenScheduleBox.
    MoveWindow(GetDlgItem(window, id + 100), s(kBoxMargin), y, inner, measure.line_height, TRUE);
    y += measure.line_height + s(3);
    MoveWindow(GetDlgItem(window, id), s(kBoxMargin), y, inner, line, TRUE);
    y += line + s(kBoxGap);
  };
  place_text(kScheduleStateId);
  place_text(kScheduleLastRunId);
  place_choice(kScheduleTimeId + 100, kScheduleTimeId);
  place_choice(kRecheckDaysId + 100, kRecheckDaysId);
  place_wide(kRobotAddressId);
  place_wide(kRobotSecretId);
  // Set again after the days' box has moved, so the right-aligned arrows follow it to its new
  // place.
  SendMessageW(GetDlgItem(window, kRecheckDaysArrowsId), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(GetDlgItem(window, kRecheckDaysId)), 0);
  place_text(kScheduleSaidId);
  int right = s(kBoxMargin) + inner;
  // Laid out right to left: 关闭 sits at the right edge, then remove, save and repair, each one gap
  // further left. A hidden button takes no place.
  for (const int id : {IDCANCEL, kRemoveScheduleId, kSaveScheduleId, kRepairScheduleId}) {
    HWND button = GetDlgItem(window, id);
    // Its own style, not IsWindowVisible: the box itself is hidden at its first layout.
    if ((GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    // text_width measures GBK text, so the button's wide text is converted back. A button is 24
    // wider than its text and never under 75 at 96 DPI.
    const int width = std::max(s(75), measure.text_width(GbkFromWide(TextOf(button))) + s(24));
    MoveWindow(button, right - width, y, width, line, TRUE);
    right -= width + s(kBoxGap);
  }
  // y is now the height the box is placed with over its owner.
  y += line + s(kBoxMargin);
  PlaceOverOwner(window, box->owner, s(kWidth), y);
}

void Save(HWND window) {
  SYSTEMTIME time{};
  // A time the picker does not report as valid leaves without a change, and the buttons stay
  // enabled.
  if (SendMessageW(GetDlgItem(window, kScheduleTimeId), DTM_GETSYSTEMTIME, 0,
                   reinterpret_cast<LPARAM>(&time)) != GDT_VALID) {
    return;
  }
  BOOL failed = FALSE;
  // The days are read from the arrows' position rather than the box's text, so they are always
  // within the range the arrows were given.
  const auto days =
      static_cast<int>(SendMessageW(GetDlgItem(window, kRecheckDaysArrowsId), UDM_GETPOS32, 0,
                                    reinterpret_cast<LPARAM>(&failed)));
  if (failed) return;
  // Disabled before the session is called, so no second click can save again before its answer
  // comes back through ShowInScheduleBox.
  SetBusy(window, true, false);
  RobotChoice robot{list::Utf8FromWide(TextOf(GetDlgItem(window, kRobotAddressId))),
                    list::Utf8FromWide(TextOf(GetDlgItem(window, kRobotSecretId)))};
  // Only the hour and minute of the picker are passed; its date is ignored.
  BoxOf(window)->session.SaveSchedule(time.wHour, time.wMinute, days, std::move(robot));
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  try {
    switch (message) {
      case WM_COMMAND:
        // 修复 saves the same choices: this program and this list in place of the broken ones.
        if ((LOWORD(wparam) == kSaveScheduleId || LOWORD(wparam) == kRepairScheduleId) &&
            HIWORD(wparam) == BN_CLICKED) {
          Save(window);
          return 0;
        }
        if (LOWORD(wparam) == kRemoveScheduleId && HIWORD(wparam) == BN_CLICKED) {
          SetBusy(window, true, false);
          BoxOf(window)->session.RemoveSchedule();
          return 0;
        }
        // Any IDCANCEL, Esc included, closes the box without saving, and what its boxes held is
        // dropped.
        if (LOWORD(wparam) == IDCANCEL) {
          DestroyWindow(window);
          return 0;
        }
        break;
      case WM_CLOSE:
        DestroyWindow(window);
        return 0;
      case WM_DESTROY:
        // The owner first, so that it is the window activated when the box goes.
        if (const OpenBox* box = BoxOf(window)) EnableWindow(box->owner, TRUE);
        break;
      case WM_NCDESTROY:
        // The slot is zeroed as the record is deleted, so no later message can reach freed memory.
        // This is the window's last message.
        delete reinterpret_cast<OpenBox*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0));
        break;
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefDlgProcW(window, message, wparam, lparam);
}

}  // namespace

HWND OpenScheduleBox(HWND owner, BatchSession& session) {
  if (!RegisterBoxClass(g_class, kClassName, Procedure)) return nullptr;
  const int dpi = WindowDpi(owner);
  auto box = std::make_unique<OpenBox>(OpenBox{owner, session, dpi, MessageFont(dpi)});
  HFONT font = box->font.get();
  HWND window = CreateBox(kClassName, ScheduleTitle(), owner);
  // The unique_ptr still owns the record here, so a failed window frees it.
  if (window == nullptr) return nullptr;
  // From here the window owns the record, and WM_NCDESTROY deletes it.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box.release()));

  // In the order Tab visits them; each label just before its control names it.
  const auto text = [&](int id) {
    return BoxChild(window, L"Static", L"", SS_LEFT | SS_NOPREFIX, 0, id, font);
  };
  const auto label = [&](int id, const Text& shown) {
    return BoxChild(window, L"Static", WideFromGbk(shown), SS_LEFT | SS_NOPREFIX, 0, id + 100,
                    font);
  };
  const auto button = [&](int id, const Text& shown, DWORD style) {
    return BoxChild(window, L"Button", WideFromGbk(shown), WS_TABSTOP | style, 0, id, font);
  };
  // Every child is made into one array, so a single check finds any that failed.
  const HWND made[] = {
      text(kScheduleStateId),
      text(kScheduleLastRunId),
      label(kScheduleTimeId, ScheduleTimeLabel()),
      BoxChild(window, DATETIMEPICK_CLASSW, L"", WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN, 0,
               kScheduleTimeId, font),
      label(kRecheckDaysId, RecheckDaysLabel()),
      BoxChild(window, L"Edit", L"30", WS_TABSTOP | ES_NUMBER, WS_EX_CLIENTEDGE, kRecheckDaysId,
               font),
      BoxChild(window, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0,
               kRecheckDaysArrowsId, font),
      label(kRobotAddressId, RobotAddressLabel()),
      BoxChild(window, L"Edit", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kRobotAddressId,
               font),
      label(kRobotSecretId, RobotSecretLabel()),
      BoxChild(window, L"Edit", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, WS_EX_CLIENTEDGE,
               kRobotSecretId, font),
      text(kScheduleSaidId),
      button(kSaveScheduleId, SaveScheduleText(), BS_DEFPUSHBUTTON),
      button(kRepairScheduleId, RepairScheduleText(), BS_PUSHBUTTON),
      button(kRemoveScheduleId, RemoveScheduleText(), BS_PUSHBUTTON),
      button(IDCANCEL, CloseScheduleText(), BS_PUSHBUTTON),
  };
  // Destroying the window frees the record. WM_DESTROY enables the owner, which is not disabled
  // yet, so it stays as it was.
  if (std::find(std::begin(made), std::end(made), nullptr) != std::end(made)) {
    DestroyWindow(window);
    return nullptr;
  }
  // Shows 24-hour hours and minutes, without seconds.
  SendMessageW(GetDlgItem(window, kScheduleTimeId), DTM_SETFORMATW, 0,
               reinterpret_cast<LPARAM>(L"HH:mm"));
  // The days run from 1 to kMostRecheckDays. UDS_SETBUDDYINT keeps the days' box in step with the
  // arrows' position.
  SendMessageW(GetDlgItem(window, kRecheckDaysArrowsId), UDM_SETRANGE32, 1, kMostRecheckDays);
  // Hidden until a shown schedule is broken. LayOut skips hidden buttons, so the row closes up.
  ShowWindow(GetDlgItem(window, kRepairScheduleId), SW_HIDE);
  // The buttons wait for the session's first answer, which comes through ShowInScheduleBox.
  SetBusy(window, true, false);
  LayOut(window);
  // Enter saves.
  SendMessageW(window, DM_SETDEFID, kSaveScheduleId, 0);
  // The owner is disabled only once everything is made, so a failure above leaves it enabled.
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(GetDlgItem(window, kScheduleTimeId));
  return window;
}

void ShowInScheduleBox(HWND box, const ScheduleShown& shown) {
  // A window that is not such a box, for example one already closed, is left alone, so a late
  // answer is dropped.
  if (!IsScheduleBox(box)) return;
  SetWindowTextW(GetDlgItem(box, kScheduleStateId), WideFromGbk(shown.state).c_str());
  SetWindowTextW(GetDlgItem(box, kScheduleLastRunId), WideFromGbk(shown.last_run).c_str());
  SetWindowTextW(GetDlgItem(box, kScheduleSaidId), WideFromGbk(shown.said).c_str());
  SYSTEMTIME time{};
  // The picker gets today's local date with the schedule's hour and minute, seconds and
  // milliseconds zeroed. Only the time is shown and read back.
  GetLocalTime(&time);
  time.wHour = static_cast<WORD>(shown.hour);
  time.wMinute = static_cast<WORD>(shown.minute);
  time.wSecond = 0;
  time.wMilliseconds = 0;
  SendMessageW(GetDlgItem(box, kScheduleTimeId), DTM_SETSYSTEMTIME, GDT_VALID,
               reinterpret_cast<LPARAM>(&time));
  // Set through the arrows, which write the number into their buddy, the days' box.
  SendMessageW(GetDlgItem(box, kRecheckDaysArrowsId), UDM_SETPOS32, 0, shown.recheck_days);
  SetWindowTextW(GetDlgItem(box, kRobotAddressId), WideFromGbk(shown.robot_address).c_str());
  HWND secret = GetDlgItem(box, kRobotSecretId);
  // The secret is never shown again: the box is emptied, and when a secret is saved its cue text
  // stands in its place. TRUE keeps the cue showing while the box has focus.
  SetWindowTextW(secret, L"");
  const std::wstring saved = shown.secret_saved ? WideFromGbk(SecretSavedText()) : std::wstring();
  SendMessageW(secret, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(saved.c_str()));
  // Showing or hiding 修复 changes the row of buttons, so everything is laid out again at the end.
  ShowWindow(GetDlgItem(box, kRepairScheduleId), shown.broken ? SW_SHOW : SW_HIDE);
  SetWindowTextW(
      GetDlgItem(box, kRemoveScheduleId),
      WideFromGbk(shown.broken ? RemoveBrokenScheduleText() : RemoveScheduleText()).c_str());
  // The buttons take input again only now, and remove only for a list that is scheduled.
  SetBusy(box, false, shown.scheduled);
  LayOut(box);
}

bool IsScheduleBox(HWND window) {
  // A window is recognised by its class atom. Before any box is made g_class is zero, and no
  // window matches.
  return window != nullptr && g_class != 0 &&
         GetClassLongPtrW(window, GCW_ATOM) == static_cast<ULONG_PTR>(g_class);
}

}  // namespace vq::batch
