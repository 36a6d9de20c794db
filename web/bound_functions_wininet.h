// The WinInet functions the exchange calls, as one table bound by name. Windows only.
#pragma once

#include <windows.h>
#include <wininet.h>

namespace vq {

struct WininetFunctions {
  decltype(&InternetOpenA) internet_open;
  decltype(&InternetConnectA) internet_connect;
  decltype(&HttpOpenRequestA) http_open_request;
  decltype(&InternetSetOptionA) internet_set_option;
  decltype(&HttpSendRequestA) http_send_request;
  decltype(&InternetReadFile) internet_read_file;
  decltype(&HttpQueryInfoA) http_query_info;
  decltype(&InternetCloseHandle) internet_close_handle;
};

// The table in use: wininet.dll from the system directory, loaded and bound at the first call;
// a library or function that cannot be bound is the fatal error naming it. Any thread.
[[nodiscard]] const WininetFunctions& Wininet();

// For tests: exchanges opened from now on call `functions` (which must outlive them) instead of
// wininet.dll; null goes back to wininet.dll. Not while an exchange is open.
void UseWininetFunctions(const WininetFunctions* functions);

}  // namespace vq
