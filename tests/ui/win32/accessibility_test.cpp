// The names assistive technology reads for the window's controls, asked as a screen reader asks:
// the accessible object of each control's window, its name and value.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/win32/window_fixture.h"

namespace vq::test {
namespace {

// The outcome of one query. found keeps the HRESULT of the object lookup, and name and value stay
// empty when not supplied.
struct Accessible {
  HRESULT found = E_FAIL;
  std::wstring name;
  std::wstring value;
};

// A VARIANT naming the object itself (CHILDID_SELF) rather than one of its children.
VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// Copies the BSTR by its stored length, then frees it. A null BSTR gives an empty string.
std::wstring Take(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

// Asks for the client object of the control's window. Name and value are taken only on S_OK, and
// the object is released before returning.
Accessible Ask(HWND control) {
  Accessible answer;
  IAccessible* object = nullptr;
  answer.found =
      AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(answer.found) || object == nullptr) return answer;
  BSTR text = nullptr;
  if (object->get_accName(Self(), &text) == S_OK) answer.name = Take(text);
  // Reset so the value query starts from a null BSTR.
  text = nullptr;
  if (object->get_accValue(Self(), &text) == S_OK) answer.value = Take(text);
  object->Release();
  return answer;
}

class AccessibleNames : public MainWindowTest {
 protected:
  // COM is initialised apartment-threaded before the window is made and uninitialised after it is
  // torn down, the reverse order.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    CoUninitialize();
  }
};

// A member pointer picks each handle from Controls(). The combo box and the edit must speak their
// label's caption, and the history list its two column headers joined by a space.
TEST_F(AccessibleNames, EveryControlAndLabelIsNamedAsAScreenReaderSpeaksIt) {
  struct Spoken {
    const char* name;
    HWND Win32WindowHandles::*control;
    std::wstring spoken;
  };
  const std::vector<Spoken> table = {
      {"组合框1", &Win32WindowHandles::province_combo, L"请选择地区："},
      {"编辑框1", &Win32WindowHandles::plate_edit, L"车牌号码："},
      {"按钮1", &Win32WindowHandles::query_button, L"查询"},
      {"超级列表框1", &Win32WindowHandles::history_list, L"地区 车牌号码"},
      {"超级列表框2", &Win32WindowHandles::result_list, L"查询记录"},
      {"标签1", &Win32WindowHandles::province_label, L"请选择地区："},
      {"标签2", &Win32WindowHandles::plate_label, L"车牌号码："},
  };
  for (const Spoken& c : table) {
    SCOPED_TRACE(c.name);
    const Accessible answer = Ask(Controls().*c.control);
    ASSERT_TRUE(SUCCEEDED(answer.found)) << std::hex << answer.found;
    EXPECT_EQ(answer.name, c.spoken);
  }
}

// The value is the selected item: 津 at index 0, then 川 once 30 is set. The name stays the label's
// caption.
TEST_F(AccessibleNames, TheProvinceBoxTellsItsItemAsValueUnderItsName) {
  EXPECT_EQ(Ask(Controls().province_combo).value, L"津");
  Ops().SetProvinceSelection(30);
  const Accessible answer = Ask(Controls().province_combo);
  EXPECT_EQ(answer.value, L"川");
  EXPECT_EQ(answer.name, L"请选择地区：");
}

}  // namespace
}  // namespace vq::test
