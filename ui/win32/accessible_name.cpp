/*
 * Subclasses a control so that each client-area WM_GETOBJECT is answered with a NamedAccessible
 * wrapping a fresh system accessible object. The wrapper answers the control's own name, and for a
 * drop-down list its value, and passes every other call to the system object. The name string is
 * heap-owned by the subclass from SetAccessibleName until WM_NCDESTROY. A new wrapper is built on
 * each request and lives as long as the references its clients hold.
 */
#include "ui/win32/accessible_name.h"

#include <commctrl.h>
#include <oleacc.h>

#include <utility>

namespace vq {
namespace {

// Identifies this subclass on the control; RemoveWindowSubclass needs the same procedure and id.
constexpr UINT_PTR kNameSubclassId = 0x4e41;
// Written as __uuidof(IAccessible) throughout: mingw's import library makes IID_IAccessible a
// jump into oleacc.dll rather than the identifier itself.

bool IsSelf(const VARIANT& child) {
  // Only a VT_I4 CHILDID_SELF means the control itself; a row index or any other variant kind goes
  // to the system object.
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's accessible object for a control with another name for the control itself; its
// children (list rows) keep theirs. A drop-down list also tells its selected item as its value,
// which Wine's object for a combo box leaves out.
class NamedAccessible final : public IAccessible {
 public:
  NamedAccessible(HWND control, IAccessible* standard, const std::wstring& name)
      : control_(control), standard_(standard), name_(name) {
    // The wrapper keeps its own reference to the system object for its whole life, released in the
    // destructor.
    standard_->AddRef();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // Only these three come from the wrapper, so a client asking for IAccessible or IDispatch gets
    // the renamed object; other interfaces come from the system object, with its own reference
    // count.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The rest (child enumeration, the window behind the object) is the system object's.
    return standard_->QueryInterface(id, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    // refs_ starts at 1, the creator's reference; the last Release deletes the wrapper, which is
    // why the destructor is private.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong_argument) override {
    return standard_->Invoke(member, id, locale, flags, params, result, exception, wrong_argument);
  }

  // IAccessible: the name of the control itself is ours, everything else the system's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    // Checked only on this branch; the delegated branch leaves a null pointer to the system
    // object.
    if (name == nullptr) return E_POINTER;
    *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
    // The BSTR belongs to the caller, who frees it; a failed allocation reports E_OUTOFMEMORY with
    // the output null.
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!IsSelf(child) || !IsDropDownList()) return standard_->get_accValue(child, value);
    if (value == nullptr) return E_POINTER;
    const int length = GetWindowTextLengthW(control_);  // the selected item
    // One extra character for the terminator GetWindowTextW writes; the string is then cut to the
    // count actually copied, so a caption that shrank between the two calls is not padded with
    // nulls.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control_, text.data(), length + 1)));
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { standard_->Release(); }

  // A 16-character buffer suffices to compare against "ComboBox"; a longer class name is truncated
  // and still fails the comparison.
  [[nodiscard]] bool IsDropDownList() const {
    wchar_t name[16] = {};
    GetClassNameW(control_, name, 16);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control_, GWL_STYLE));
    // The low two style bits hold the combo box type, so CBS_DROPDOWNLIST | WS_VSCROLL masks to
    // CBS_DROPDOWNLIST, while CBS_DROPDOWN masks to 2 and is left to the system.
    return lstrcmpiW(name, L"ComboBox") == 0 && (style & 3) == CBS_DROPDOWNLIST;
  }

  HWND control_;
  IAccessible* standard_;
  std::wstring name_;
  // Changed only through the interlocked calls, so concurrent AddRef and Release keep the count
  // exact.
  LONG refs_ = 1;
};

LRESULT CALLBACK NamingProcedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                                 UINT_PTR /*id*/, DWORD_PTR data) {
  // The name SetAccessibleName stored as the subclass's reference data.
  auto* name = reinterpret_cast<std::wstring*>(data);
  // lparam carries the object id as a 32-bit signed value, so it is narrowed before the comparison
  // with OBJID_CLIENT; other ids take the default path.
  if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT) {
    IAccessible* standard = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&standard)))) {
      auto* named = new NamedAccessible(control, standard, *name);
      // The wrapper now holds the only reference this procedure took on the system object.
      standard->Release();
      const LRESULT result = LresultFromObject(__uuidof(IAccessible), wparam, named);
      named->Release();  // the result holds its own reference
      return result;
    }
  } else if (message == WM_NCDESTROY) {
    // Removed before the name is freed, so no later message reaches this procedure with a dangling
    // pointer.
    RemoveWindowSubclass(control, NamingProcedure, kNameSubclassId);
    delete name;
  }
  // Also reached when the system object cannot be created, so the control then answers as it did
  // before.
  return DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

bool SetAccessibleName(HWND control, std::wstring name) {
  auto* kept = new std::wstring(std::move(name));
  // On success the subclass owns the string and WM_NCDESTROY frees it; on failure nothing took it,
  // so it is freed here.
  if (SetWindowSubclass(control, NamingProcedure, kNameSubclassId,
                        reinterpret_cast<DWORD_PTR>(kept)) == FALSE) {
    delete kept;
    return false;
  }
  return true;
}

}  // namespace vq
