/*
 * Wine is detected by wine_get_version, an export of Wine's ntdll that Windows lacks.
 */
#include <windows.h>

#include "tests/support/under_wine.h"

namespace vq::test {

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace vq::test
