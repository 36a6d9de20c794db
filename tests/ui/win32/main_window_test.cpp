// The main window right after start: frame, class, icons, controls, contents and stacking.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/ui/win32/window_fixture.h"
#include "ui/win32/label.h"
#include "ui/win32/message_loop.h"

namespace vq::test {
namespace {

// Converts the control's screen rectangle into its parent's client coordinates. MapWindowPoints
// treats the RECT as two POINTs, top-left and bottom-right, and a null source means the screen.
// The result is the control's outer rectangle, border included.
RECT ClientRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A longer name would be cut to the 64-character buffer, so the comparisons assume class names
// shorter than that.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

using MainWindowShape = MainWindowTest;

// The outer rectangle, frame and caption included, must sit centred on the primary screen, with
// integer division rounding the offset down. On a screen 1024 wide, the left edge is (1024 - 383)
// / 2 = 320.
TEST_F(MainWindowShape, HasItsTitleSizeAndCentredPosition) {
  EXPECT_EQ(WideWindowText(Window()), L"岚舟汽车违章查询 v1.0 By Quorvane");
  RECT outer;
  GetWindowRect(Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, 383);
  EXPECT_EQ(outer.bottom - outer.top, 241);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 383) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 241) / 2);
  EXPECT_TRUE(IsWindowVisible(Window()));
}

TEST_F(MainWindowShape, ClassAndStylesMakeAFixedFrameWithAMinimiseButton) {
  EXPECT_EQ(ClassOf(Window()), kMainWindowClassName);
  EXPECT_EQ(GetClassLongPtrW(Window(), GCL_STYLE),
            static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
  // A class background of 0 means erasing gets no brush from the class. The button-face background
  // checked further down must therefore come from the window's own handling.
  EXPECT_EQ(GetClassLongPtrW(Window(), GCLP_HBRBACKGROUND), 0u);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(Window(), GCLP_HCURSOR)),
            LoadCursorW(nullptr, IDC_ARROW));

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE));
  const DWORD wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // Only these bits are required. The next check rules out a sizing border, a maximise box, and
  // popup or child style; together these make the frame fixed.
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_POPUP | WS_CHILD), 0u);
  // The system adds the window edge to every captioned window; nothing else is asked for.
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE));
  EXPECT_EQ(extended & ~static_cast<DWORD>(WS_EX_WINDOWEDGE), 0u);
  // No owner and no menu bar: a plain top-level window.
  EXPECT_EQ(GetWindow(Window(), GW_OWNER), nullptr);
  EXPECT_EQ(GetMenu(Window()), nullptr);
}

TEST_F(MainWindowShape, CarriesABigAndASmallIcon) {
  struct Case {
    WPARAM which;
    LONG size;
  };
  // Each icon is read back from the window with WM_GETICON, and its colour bitmap must be square
  // at the expected size. The size is streamed with a failure to tell which icon is meant.
  for (const Case c : {Case{ICON_BIG, 32}, Case{ICON_SMALL, 16}}) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, c.which, 0));
    ASSERT_NE(icon, nullptr) << c.size;
    ICONINFO info{};
    // GetIconInfo returns copies of the colour and mask bitmaps that the caller owns, hence the
    // two DeleteObject calls below.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, c.size);
    EXPECT_EQ(colour.bmHeight, c.size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(MainWindowShape, PaintsItsBackgroundInButtonFace) {
  // UpdateWindow makes any pending paint happen now, before the pixels are read.
  UpdateWindow(Window());
  HDC dc = GetDC(Window());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Below the lists and between the controls: no control covers these points. The display may
  // show the paint a little after the window made it: wait for it, then say what is there.
  PumpUntil([&] { return GetPixel(dc, 4, 195) == face && GetPixel(dc, 300, 34) == face; });
  EXPECT_EQ(GetPixel(dc, 4, 195), face);
  EXPECT_EQ(GetPixel(dc, 300, 34), face);
  ReleaseDC(Window(), dc);
}

// One expected child window: its handle field, class, placement, styles and text. The name is used
// only in failure traces.
struct ControlCase {
  const char* name;
  // A pointer to member, so a case can pick its handle out of a window's Win32WindowHandles with
  // Controls().*control.
  HWND Win32WindowHandles::*control;
  std::wstring class_name;
  RECT placement;  // client coordinates, as laid out
  DWORD style;     // besides WS_CHILD, WS_VISIBLE and WS_CLIPSIBLINGS
  DWORD extended_style;
  std::wstring text;
};

// The table is in stacking order, topmost first. The stacking test compares against exactly this
// order, so reordering the table changes what that test expects.
const std::vector<ControlCase>& ControlCases() {
  static const std::vector<ControlCase> cases = {
      {"超级列表框2",
       &Win32WindowHandles::result_list,
       WC_LISTVIEWW,
       {128, 40, 368, 184},
       WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
       WS_EX_CLIENTEDGE,
       L""},
      {"超级列表框1",
       &Win32WindowHandles::history_list,
       WC_LISTVIEWW,
       {8, 40, 120, 184},
       WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
       WS_EX_CLIENTEDGE,
       L""},
      {"标签2",
       &Win32WindowHandles::plate_label,
       kLabelClassName,
       {160, 8, 216, 32},
       0,
       0,
       L"车牌号码："},
      {"编辑框1",
       &Win32WindowHandles::plate_edit,
       L"Edit",
       {224, 10, 288, 30},
       WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER,
       WS_EX_CLIENTEDGE,
       L""},
      {"标签1",
       &Win32WindowHandles::province_label,
       kLabelClassName,
       {8, 8, 80, 32},
       0,
       0,
       L"请选择地区："},
      {"组合框1",
       &Win32WindowHandles::province_combo,
       L"ComboBox",
       {80, 10, 152, 30},
       WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
       0,
       L"津"},
      {"按钮1",
       &Win32WindowHandles::query_button,
       L"Button",
       {312, 8, 368, 32},
       WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE,
       0,
       L"查询"},
  };
  return cases;
}

TEST_F(MainWindowShape, SevenControlsWithTheirClassesStylesPlacesAndTexts) {
  for (const ControlCase& c : ControlCases()) {
    SCOPED_TRACE(c.name);
    HWND control = Controls().*c.control;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), Window());
    // Class names are matched without regard to case, so the table need not follow the case each
    // control was created with.
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), c.class_name.c_str()), 0) << ClassOf(control);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    // Every required bit must be present and extra bits are allowed. The tab-stop bit, though, is
    // checked exactly on the next line, so a label with a tab stop fails.
    EXPECT_EQ(style & (child | c.style), child | c.style);
    EXPECT_EQ(style & WS_TABSTOP, c.style & WS_TABSTOP);
    // The extended style must match exactly, so WS_EX_CLIENTEDGE appears only where the table
    // lists it.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE)), c.extended_style);
    EXPECT_TRUE(IsWindowEnabled(control));
    EXPECT_EQ(WideWindowText(control), c.text);
    const RECT at = ClientRectOf(control);
    EXPECT_EQ(at.left, c.placement.left);
    EXPECT_EQ(at.top, c.placement.top);
    EXPECT_EQ(at.right, c.placement.right);
    // Left, top and right are checked for all seven controls; only the bottom edge is excused.
    if (control != Controls().plate_edit && control != Controls().province_combo) {
      EXPECT_EQ(at.bottom, c.placement.bottom);  // those two follow their fonts
    }
  }
}

// GW_CHILD gives the topmost child and GW_HWNDNEXT walks down the Z order. Equality with the table
// therefore also shows that no other child window exists.
TEST_F(MainWindowShape, ControlsAreStackedInTableOrderFirstOnTop) {
  std::vector<HWND> stacked;
  for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    stacked.push_back(child);
  }
  std::vector<HWND> table;
  for (const ControlCase& c : ControlCases()) table.push_back(Controls().*c.control);
  EXPECT_EQ(stacked, table);
}

TEST_F(MainWindowShape, ControlsUseTheDefaultGuiFontExceptThePlateBox) {
  const auto gui_font = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  // The window itself also answers WM_GETFONT with the stock GUI font.
  EXPECT_EQ(SendMessageW(Window(), WM_GETFONT, 0, 0), gui_font);
  for (const ControlCase& c : ControlCases()) {
    // The plate box has its own font, checked in a test of its own.
    if (c.control == &Win32WindowHandles::plate_edit) continue;
    EXPECT_EQ(SendMessageW(Controls().*c.control, WM_GETFONT, 0, 0), gui_font) << c.name;
  }
}

TEST_F(MainWindowShape, ListsHaveTheirColumnsAndExtendedStylesAndStartEmpty) {
  struct Column {
    std::wstring title;
    int width;
  };
  struct Case {
    HWND list;
    std::vector<Column> columns;
  };
  // The result list has one column and the history list two. Each title is read back through a
  // 64-character buffer.
  for (const Case& c : {Case{Controls().result_list, {{L"查询记录", 210}}},
                        Case{Controls().history_list, {{L"地区", 40}, {L"车牌号码", 60}}}}) {
    // The header's item count is the number of columns. Asserting it stops a case before
    // LVM_GETCOLUMNW is asked for indices that do not exist.
    const auto header = reinterpret_cast<HWND>(SendMessageW(c.list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(c.columns.size()));
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      wchar_t title[64] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
      column.pszText = title;
      column.cchTextMax = 64;
      ASSERT_TRUE(SendMessageW(c.list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
      EXPECT_EQ(std::wstring(title), c.columns[i].title);
      EXPECT_EQ(column.cx, c.columns[i].width);
      EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
      EXPECT_EQ(column.fmt & LVCFMT_IMAGE, 0);
    }
    // Exactly these three extended flags, no more.
    EXPECT_EQ(SendMessageW(c.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
              LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
    EXPECT_EQ(GetWindowLongPtrW(c.list, GWL_STYLE) & LVS_SHOWSELALWAYS, 0);
    EXPECT_EQ(SendMessageW(c.list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
    // Black text on white cells, with a white list background as well.
    EXPECT_EQ(SendMessageW(c.list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(0, 0, 0)));
    EXPECT_EQ(SendMessageW(c.list, LVM_GETTEXTBKCOLOR, 0, 0),
              static_cast<LRESULT>(RGB(255, 255, 255)));
    EXPECT_EQ(SendMessageW(c.list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 255, 255)));
    EXPECT_EQ(ListItemCount(c.list), 0);
  }
}

TEST_F(MainWindowShape, ComboHoldsTheProvincesWithTheFirstSelected) {
  HWND combo = Controls().province_combo;
  const std::wstring provinces = L"津京冀晋沪苏辽吉黑闽湘粤浙鲁豫皖云青桂贵甘赣渝鄂藏宁新琼蒙陕川";
  // 31 entries of one character each. Entry i must equal character i of the string, and its item
  // data must be 0.
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 31);
  for (int i = 0; i < 31; ++i) {
    wchar_t item[8] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), provinces.substr(static_cast<std::size_t>(i), 1)) << i;
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0), 0);
  }
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  // The combo passes its vertical scroll bar on to its list, which the created height bounds.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  // The vertical scroll bar belongs to the list the combo drops down, which GetComboBoxInfo finds.
  EXPECT_NE(GetWindowLongPtrW(info.hwndList, GWL_STYLE) & WS_VSCROLL, 0);
  // The list is opened just long enough to read its screen rectangle, then closed again.
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT closed, list;
  GetWindowRect(combo, &closed);
  GetWindowRect(info.hwndList, &list);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // The list shows whole items only, so it ends within one item above the bound.
  const auto item = static_cast<LONG>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  // The height of 160 bounds the dropped list, measured from the combo's top. Because the list
  // shrinks to whole items, it may end short by less than two item heights. With 15-pixel items,
  // any distance from 131 to 160 passes.
  EXPECT_LE(list.bottom - closed.top, 160);
  EXPECT_GT(list.bottom - closed.top, 160 - 2 * item);
}

TEST_F(MainWindowShape, ComboItemsAreOnePixelTallerThanTheControlMakesThem) {
  // The check is skipped when ntdll exports this function, which marks the compatibility layer
  // named in the skip message.
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    GTEST_SKIP() << "Wine keeps the item height of a combo box that is not owner-drawn";
  }
  // The same combo box made with the same font, as the control reports its items by itself.
  HWND reference = CreateWindowExW(0, L"COMBOBOX", L"",
                                   WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 0, 0,
                                   72, 160, Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // The reference combo matches the window's combo in class, styles, size and font, but it is
  // never shown. Passing FALSE asks for no redraw; the item height follows the font.
  SendMessageW(reference, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  const LRESULT own_height = SendMessageW(reference, CB_GETITEMHEIGHT, 0, 0);
  // The reference is destroyed before the comparison, so no extra child stays in the window.
  DestroyWindow(reference);
  EXPECT_EQ(SendMessageW(Controls().province_combo, CB_GETITEMHEIGHT, 0, 0), own_height + 1);
}

TEST_F(MainWindowShape, PlateBoxHasItsOwnFontAndIsTallEnoughForIt) {
  HWND edit = Controls().plate_edit;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  // A negative height asks for a character height of 14 pixels rather than a cell height. The
  // remaining fields are defaults, apart from proof quality.
  EXPECT_EQ(logical.lfHeight, -14);
  EXPECT_EQ(logical.lfWidth, 0);
  EXPECT_EQ(logical.lfWeight, FW_NORMAL);
  EXPECT_FALSE(logical.lfItalic || logical.lfUnderline || logical.lfStrikeOut);
  EXPECT_EQ(logical.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(logical.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(logical.lfPitchAndFamily, DEFAULT_PITCH);
  EXPECT_EQ(std::wstring(logical.lfFaceName), L"");

  HDC dc = GetDC(edit);
  // The font is selected into the edit's device context only to measure one character. The
  // previous font goes back before the context is released.
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE wu{};
  GetTextExtentPoint32W(dc, L"吴", 1, &wu);
  SelectObject(dc, previous);
  ReleaseDC(edit, dc);
  // The needed outer height is the text height plus the edge above and below, with 20 as the
  // floor. A 19-pixel character with 2-pixel edges needs 19 + 4 = 23; a 14-pixel one needs 18, so
  // the box stays at 20.
  const int needed = wu.cy + 2 * GetSystemMetrics(SM_CYEDGE);
  RECT outer;
  GetWindowRect(edit, &outer);
  EXPECT_EQ(outer.bottom - outer.top, needed > 20 ? needed : 20);

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE));
  // None of these styles is set: the text stays single-line, editable, shown as typed, and the
  // selection hides when the focus leaves.
  EXPECT_EQ(style & (ES_NOHIDESEL | ES_PASSWORD | ES_READONLY | ES_UPPERCASE | ES_LOWERCASE |
                     ES_NUMBER | ES_MULTILINE),
            0u);
  // EM_GETSEL packs the start into the low word and the end into the high word, so 0 means both
  // are 0.
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), 0);  // caret at the start
}

TEST_F(MainWindowShape, LabelsPaintTheirFaceAndBlackText) {
  // The window and all its children are invalidated, erased and repainted synchronously before any
  // pixel is read.
  RedrawWindow(Window(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (HWND label : {Controls().province_label, Controls().plate_label}) {
    RECT area;
    GetClientRect(label, &area);
    HDC dc = GetDC(label);
    // The top-right pixel of the label's client area is expected to show plain face colour, with
    // no caption over it.
    const auto corner = [&] { return GetPixel(dc, area.right - 1, 0); };
    // The caption's strokes: smoothed at their edges, black at their cores.
    const auto dark_pixels = [&] {
      int dark = 0;
      for (int y = 0; y < area.bottom; ++y) {
        for (int x = 0; x < area.right; ++x) {
          const COLORREF pixel = GetPixel(dc, x, y);
          // A pixel counts as dark when its three channels sum below 288, an average under 96.
          // More than 20 such pixels show that text was drawn, not only smoothed edges.
          dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96 ? 1 : 0;
        }
      }
      return dark;
    };
    // The display may show the paint a little after the label made it: wait for it, then say what
    // is there.
    PumpUntil([&] { return corner() == face && dark_pixels() > 20; });
    EXPECT_EQ(corner(), face);
    EXPECT_GT(dark_pixels(), 20);
    ReleaseDC(label, dc);
    // Labels carry no tab stop, which is why the Tab order skips them.
    EXPECT_EQ(GetWindowLongPtrW(label, GWL_STYLE) & WS_TABSTOP, 0);
  }
}

// No fixture here. The window is created directly so the callback can observe it partway through
// creation.
TEST(MainWindowStart, CreatedEventRunsWithTheControlsBeforeTheWindowShows) {
  int runs = 0;
  bool visible_then = true;
  int children_then = 0;
  MainWindowSetup setup;
  // The callback gets no handle, so it looks the window up by class. It records whether the window
  // is visible and counts the children that exist at that moment.
  setup.on_created = [&] {
    ++runs;
    HWND window = FindWindowW(kMainWindowClassName, nullptr);
    visible_then = IsWindowVisible(window) != FALSE;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      ++children_then;
    }
  };
  auto window = MainWindow::Create(std::move(setup));
  ASSERT_NE(window, nullptr);
  // One call, made after all seven controls existed but before the window showed. When Create
  // returns, the window is shown and no message loop has been entered.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(visible_then);
  EXPECT_EQ(children_then, 7);
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_FALSE(MessageLoopRunning());
}

TEST(MainWindowStart, AWindowClosedInItsCreatedEventSkipsTheLoop) {
  MainWindowSetup setup;
  // Destroying the window inside the callback leaves Create returning an object whose handle is
  // null. With no live window, the loop then returns 0 at once.
  setup.on_created = [] { DestroyWindow(FindWindowW(kMainWindowClassName, nullptr)); };
  auto window = MainWindow::Create(std::move(setup));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Handle(), nullptr);
  EXPECT_EQ(MainWindow::LiveCount(), 0);
  EXPECT_EQ(RunMessageLoop(), 0);  // returns at once: no window is left
}

TEST(MainWindowStart, EveryStartShowsTheSameFreshWindow) {
  // Two starts in a row. The second must not see the row the first one added, so list contents do
  // not carry over from one window to the next.
  for (int start = 0; start < 2; ++start) {
    auto window = MainWindow::Create({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(MainWindow::LiveCount(), 1);
    EXPECT_EQ(SendMessageW(window->Controls().province_combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ListItemCount(window->Controls().history_list), 0);
    window->Ops()->AppendHistoryRow();
    // Resetting destroys the window, bringing the live count back to 0 before the next pass.
    window.reset();
    EXPECT_EQ(MainWindow::LiveCount(), 0);
  }
}

}  // namespace
}  // namespace vq::test
