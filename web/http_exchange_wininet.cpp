// The HTTP exchange on WinInet (Windows). wininet.dll is not linked: each function is bound by
// name at the first exchange, from the system directory only (bound_functions_wininet.h).
#include <windows.h>
#include <wininet.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "web/bound_functions_wininet.h"
#include "web/http_exchange.h"
#include "web/page_buffer.h"

namespace vq {
namespace {

constexpr DWORD kReadChunk = 512;
constexpr DWORD kFirstHeaderBufferSize = 1024;
constexpr std::int64_t kHighestPort = 65535;

struct InternetHandleClose {
  void operator()(HINTERNET handle) const { Wininet().internet_close_handle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleClose>;

class WininetExchange final : public HttpExchange {
 public:
  WininetExchange(InternetHandle session, InternetHandle connection, InternetHandle request,
                  ExchangeStop* stop, std::int32_t timeout_ms)
      : session_(std::move(session)),
        connection_(std::move(connection)),
        request_(std::move(request)),
        stop_(stop),
        timeout_ms_(timeout_ms) {
    if (stop_ != nullptr) stop_->Attach([this] { CloseRequestOnce(); });
  }

  ~WininetExchange() override {
    // After Detach the stop cannot close the request any more, so exactly one side closes it.
    if (stop_ != nullptr) stop_->Detach();
    if (request_closed_) static_cast<void>(request_.release());
  }  // then the request, the connection and the session are closed, in that order

  void Send(const Text& headers, const Text& body) override {
    if (!RequestOpen()) return;
    // A GET goes with an empty body of length 0.
    LPVOID body_bytes = body.Empty() ? nullptr : const_cast<char*>(body.CStr());
    sent_at_ms_ = GetTickCount64();
    const bool sent = Wininet().http_send_request(request_.get(), headers.CStr(),
                                                  static_cast<DWORD>(headers.Size()), body_bytes,
                                                  static_cast<DWORD>(body.Size())) != FALSE;
    NoteFailure(sent);
  }

  Bytes ReadBody() override {
    // Pending window messages are not pumped here: the exchange runs on a worker that owns none.
    // Reading ends at the page bound: what fitted is the page.
    PageBuffer body;
    DWORD read = 1;
    while (read > 0 && !body.Full() && RequestOpen()) {
      std::array<char, kReadChunk> chunk{};
      read = 0;
      if (!Wininet().internet_read_file(request_.get(), chunk.data(), kReadChunk, &read)) {
        NoteFailure(false);
        read = 0;
      }
      if (read > kReadChunk) read = kReadChunk;
      body.Append(std::string_view(chunk.data(), read));
    }
    return Bytes::Adopt(body.Take());
  }

  Text RawHeaders() override {
    // The block comes back whole: when it does not fit, WinInet names the size it needs and the
    // query is asked again with that much room.
    std::string buffer(kFirstHeaderBufferSize, '\0');
    for (int attempt = 0; attempt < 3 && RequestOpen(); ++attempt) {
      DWORD size = static_cast<DWORD>(buffer.size());
      if (Wininet().http_query_info(request_.get(), HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(),
                                    &size, nullptr)) {
        return Text(std::string_view(buffer.data(), std::min<std::size_t>(size, buffer.size())));
      }
      // A block past the page bound is not asked for at all.
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size() ||
          size >= kPageByteLimit) {
        break;
      }
      buffer.assign(size + 1, '\0');
    }
    return Text();
  }

  ExchangeFailure Failure() const override { return failure_; }

 private:
  // A step that failed, unless the stop made it fail, names the cause from WinInet's last error.
  void NoteFailure(bool succeeded) {
    if (succeeded) {
      failure_ = ExchangeFailure::kNone;
      return;
    }
    const DWORD error = GetLastError();
    if (!RequestOpen()) {
      failure_ = ExchangeFailure::kNone;
      return;
    }
    switch (error) {
      case ERROR_INTERNET_CANNOT_CONNECT:
        failure_ = ExchangeFailure::kRefused;
        break;
      case ERROR_INTERNET_NAME_NOT_RESOLVED:
        failure_ = ExchangeFailure::kNoSuchHost;
        break;
      case ERROR_INTERNET_TIMEOUT:
        failure_ = ExchangeFailure::kTimedOut;
        break;
      default:
        // Some WinInets (Wine's) report a response that never came as an invalid one: a failure
        // that took the whole time-out is the time-out.
        failure_ =
            timeout_ms_ > 0 && GetTickCount64() - sent_at_ms_ >= static_cast<ULONGLONG>(timeout_ms_)
                ? ExchangeFailure::kTimedOut
                : ExchangeFailure::kOther;
        break;
    }
  }

  // Runs on the stopping thread: closing the request makes a send or read blocked in it return.
  void CloseRequestOnce() {
    std::lock_guard lock(mutex_);
    if (request_closed_) return;
    request_closed_ = true;
    Wininet().internet_close_handle(request_.get());
  }

  // Once the stop has closed the request, its handle is never used again.
  [[nodiscard]] bool RequestOpen() {
    std::lock_guard lock(mutex_);
    return !request_closed_;
  }

  InternetHandle session_;
  InternetHandle connection_;
  InternetHandle request_;
  ExchangeStop* stop_;
  std::int32_t timeout_ms_;
  ULONGLONG sent_at_ms_ = 0;
  std::mutex mutex_;
  bool request_closed_ = false;
  ExchangeFailure failure_ = ExchangeFailure::kOther;  // until a send succeeds
};

void SetTimeOuts(HINTERNET request, std::int32_t timeout_ms) {
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_SEND_TIMEOUT}) {
    DWORD value = static_cast<DWORD>(timeout_ms);
    Wininet().internet_set_option(request, option, &value, sizeof value);
  }
}

// WinInet takes an IPv6 address without the brackets a URL writes around it.
std::string ConnectName(const Text& host) {
  std::string_view name = host.View();
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2);
  }
  return std::string(name);
}

// 0 is the scheme's default port.
INTERNET_PORT ConnectPort(const HttpTarget& target) {
  if (target.port == 0 && target.secure) return INTERNET_DEFAULT_HTTPS_PORT;
  return static_cast<INTERNET_PORT>(target.port);
}

// A request over HTTPS is never carried on by a redirect, as the curl exchange does.
DWORD RequestFlags(const HttpTarget& target) {
  constexpr DWORD kSecure = INTERNET_FLAG_SECURE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  return INTERNET_FLAG_RELOAD | (target.secure ? kSecure : 0);
}

}  // namespace

std::unique_ptr<HttpExchange> OpenHttpExchange(const HttpTarget& target, ExchangeStop* stop,
                                               OpenFailure* failure) {
  OpenFailure ignored = OpenFailure::kNone;
  OpenFailure& failed = failure != nullptr ? *failure : ignored;
  const WininetFunctions& wininet = Wininet();
  // A port WinInet cannot hold is refused rather than cut to 16 bits; 0 is WinInet's "the
  // service's default port".
  failed = OpenFailure::kSession;
  if (target.port < 0 || target.port > kHighestPort) return nullptr;
  const std::string proxy = target.proxy ? "http=" + std::string(target.proxy->View()) : "";
  InternetHandle session(wininet.internet_open(
      target.user_agent.CStr(), target.proxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT,
      proxy.c_str(), "", 0));
  if (!session) return nullptr;
  failed = OpenFailure::kConnection;
  InternetHandle connection(
      wininet.internet_connect(session.get(), ConnectName(target.host).c_str(), ConnectPort(target),
                               "", "", INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return nullptr;
  failed = OpenFailure::kRequest;
  InternetHandle request(wininet.http_open_request(connection.get(), target.method.CStr(),
                                                   target.path.CStr(), "HTTP/1.1", nullptr, nullptr,
                                                   RequestFlags(target), 0));
  if (!request) return nullptr;
  failed = OpenFailure::kNone;
  SetTimeOuts(request.get(), target.timeout_ms);
  return std::make_unique<WininetExchange>(std::move(session), std::move(connection),
                                           std::move(request), stop, target.timeout_ms);
}

}  // namespace vq
