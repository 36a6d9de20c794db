/*
 * Keeps one table of WinInet functions bound by name from the system directory, or a substitute
 * table that tests store; Wininet() returns the substitute when one is set and otherwise binds
 * wininet.dll at its first real use.
 */
#include "web/bound_functions_wininet.h"

#include <atomic>
#include <bit>

#include "platform/library.h"

namespace vq {
namespace {

template <typename Function>
Function Bind(const char* name) {
  // bit_cast requires the returned address and the function pointer type to be the same size.
  return std::bit_cast<Function>(
      BindLibraryFunctionOrDie("wininet.dll", name, LibrarySearch::kSystemDirectoryOnly));
}

const WininetFunctions& BoundWininet() {
  static const WininetFunctions wininet{
      Bind<decltype(WininetFunctions::internet_open)>("InternetOpenA"),
      Bind<decltype(WininetFunctions::internet_connect)>("InternetConnectA"),
      Bind<decltype(WininetFunctions::http_open_request)>("HttpOpenRequestA"),
      Bind<decltype(WininetFunctions::internet_set_option)>("InternetSetOptionA"),
      Bind<decltype(WininetFunctions::http_send_request)>("HttpSendRequestA"),
      Bind<decltype(WininetFunctions::internet_read_file)>("InternetReadFile"),
      Bind<decltype(WininetFunctions::http_query_info)>("HttpQueryInfoA"),
      Bind<decltype(WininetFunctions::internet_close_handle)>("InternetCloseHandle"),
  };
  return wininet;
}

// Atomic so a table stored on one thread is seen by exchanges opened on another; only the pointer
// is held.
std::atomic<const WininetFunctions*> substitute{nullptr};

}  // namespace

const WininetFunctions& Wininet() {
  const WininetFunctions* functions = substitute.load();
  return functions != nullptr ? *functions : BoundWininet();
}

void UseWininetFunctions(const WininetFunctions* functions) {
  substitute.store(functions);
}

}  // namespace vq
