// The WinInet calls the exchange makes, with their arguments, in their order: a recording stand-in
// takes the place of wininet.dll's functions (they are bound by name, so a table can be swapped).
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "web/bound_functions_wininet.h"
#include "web/fetch_page.h"
#include "web/page_buffer.h"

namespace vq {
namespace {

// What the stand-in did and does; one test at a time.
struct Recording {
  std::vector<std::string> calls;
  bool fail_connect = false;
  bool fail_request = false;
  // Every read then fills the whole buffer with 'a' and never returns 0 bytes, so only FetchPage's
  // own bound stops the reading.
  bool endless_body = false;
  std::string body = "page";
  // How much of body has been read out so far; once it equals body.size(), reads return 0 bytes,
  // which marks the end of the body.
  std::size_t body_read = 0;
};
Recording* recording = nullptr;

HINTERNET Handle(std::uintptr_t value) {
  return reinterpret_cast<HINTERNET>(value);
}
// Distinct fake handles; Name turns each one back into a word, so a recorded line shows which
// handle a call received.
constexpr std::uintptr_t kSession = 0x5e55, kConnection = 0xc044, kRequest = 0x4e90;

std::string Name(HINTERNET handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  return value == kSession      ? "session"
         : value == kConnection ? "connection"
         : value == kRequest    ? "request"
                                : "?";
}

std::string Shown(LPCSTR text) {
  // Keeps null and empty apart: null prints as null, and an empty string prints as ''.
  return text == nullptr ? "null" : "'" + std::string(text) + "'";
}

void Record(const std::string& call) {
  recording->calls.push_back(call);
}

HINTERNET WINAPI OpenRecorded(LPCSTR agent, DWORD access, LPCSTR proxy, LPCSTR bypass,
                              DWORD flags) {
  Record("InternetOpenA " + Shown(agent) + " " + std::to_string(access) + " " + Shown(proxy) + " " +
         Shown(bypass) + " " + std::to_string(flags));
  return Handle(kSession);
}

HINTERNET WINAPI ConnectRecorded(HINTERNET session, LPCSTR host, INTERNET_PORT port, LPCSTR user,
                                 LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context) {
  Record("InternetConnectA " + Name(session) + " " + Shown(host) + " " + std::to_string(port) +
         " " + Shown(user) + " " + Shown(password) + " " + std::to_string(service) + " " +
         std::to_string(flags) + " " + std::to_string(context));
  return recording->fail_connect ? nullptr : Handle(kConnection);
}

HINTERNET WINAPI OpenRequestRecorded(HINTERNET connection, LPCSTR method, LPCSTR path,
                                     LPCSTR version, LPCSTR referrer, LPCSTR* accept_types,
                                     DWORD flags, DWORD_PTR context) {
  Record("HttpOpenRequestA " + Name(connection) + " " + Shown(method) + " " + Shown(path) + " " +
         Shown(version) + " " + Shown(referrer) + " " + (accept_types ? "types" : "null") + " " +
         std::to_string(flags) + " " + std::to_string(context));
  return recording->fail_request ? nullptr : Handle(kRequest);
}

BOOL WINAPI SetOptionRecorded(HINTERNET handle, DWORD option, LPVOID value, DWORD size) {
  DWORD number = 0;
  // Only a four-byte value is read as a number; any other size records 0, and the size shown tells
  // the two cases apart.
  if (size == sizeof number) std::memcpy(&number, value, sizeof number);
  Record("InternetSetOptionA " + Name(handle) + " " + std::to_string(option) + " " +
         std::to_string(number) + " " + std::to_string(size));
  return TRUE;
}

BOOL WINAPI SendRecorded(HINTERNET request, LPCSTR headers, DWORD headers_size, LPVOID body,
                         DWORD body_size) {
  const std::string body_text =
      body == nullptr ? "null" : std::string(static_cast<const char*>(body), body_size);
  // The header text as given, and whether the length passed is its length.
  Record("HttpSendRequestA " + Name(request) + " [" + std::string(headers) + "] " +
         std::to_string(std::strlen(headers) == headers_size) + " " + body_text + " " +
         std::to_string(body_size));
  return TRUE;
}

BOOL WINAPI ReadRecorded(HINTERNET request, LPVOID buffer, DWORD size, LPDWORD read) {
  Recording& r = *recording;
  // With body page and 512-byte reads, the first read returns 4 bytes and the second returns 0,
  // which reports the end.
  const std::size_t left = r.endless_body ? size : r.body.size() - r.body_read;
  *read = static_cast<DWORD>(std::min<std::size_t>(left, size));
  if (r.endless_body) {
    std::memset(buffer, 'a', *read);
  } else {
    std::memcpy(buffer, r.body.data() + r.body_read, *read);
    r.body_read += *read;
  }
  // One line for a run of reads of the same size.
  const std::string line = "InternetReadFile " + Name(request) + " " + std::to_string(size);
  // So the POST test's two reads, 4 bytes and then 0, leave a single InternetReadFile line.
  if (r.calls.empty() || r.calls.back() != line) Record(line);
  return TRUE;
}

BOOL WINAPI QueryRecorded(HINTERNET request, DWORD level, LPVOID buffer, LPDWORD size,
                          LPDWORD index) {
  Record("HttpQueryInfoA " + Name(request) + " " + std::to_string(level) + " " +
         std::to_string(*size) + " " + (index ? "index" : "null"));
  const char headers[] = "HTTP/1.1 200 OK\r\n\r\n";
  // Copies 20 bytes including the terminating zero but reports 19, the length without it;
  // FetchPage's response headers must equal exactly those 19 bytes.
  std::memcpy(buffer, headers, sizeof headers);
  *size = sizeof headers - 1;
  return TRUE;
}

BOOL WINAPI CloseRecorded(HINTERNET handle) {
  Record("InternetCloseHandle " + Name(handle));
  return TRUE;
}

// Aggregate initialisation fills WininetFunctions' members in declaration order, so this list must
// keep that order.
const WininetFunctions kRecorded{OpenRecorded,      ConnectRecorded, OpenRequestRecorded,
                                 SetOptionRecorded, SendRecorded,    ReadRecorded,
                                 QueryRecorded,     CloseRecorded};

class WininetCalls : public testing::Test {
 protected:
  void SetUp() override {
    // The recording is set before the table is swapped, because a recorded call dereferences it;
    // TearDown undoes the two steps in reverse.
    recording = &recording_;
    UseWininetFunctions(&kRecorded);
  }
  void TearDown() override {
    UseWininetFunctions(nullptr);
    recording = nullptr;
  }
  Recording recording_;
};

const std::string kAgent = "'Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)'";

TEST_F(WininetCalls, APostMakesTheCallsInOrderWithTheirArguments) {
  Text method = "POST";
  const Text body = "a=1";
  Text response_headers;
  EXPECT_EQ(FetchPage("http://example.test:8080/android_3.7.php", &method, nullptr, nullptr, &body,
                      &response_headers),
            Text("page"));
  EXPECT_EQ(response_headers, Text("HTTP/1.1 200 OK\r\n\r\n"));
  // Read through wininet.h: open type 1 (direct) with '' for proxy and bypass, port 8080 from the
  // URL, service 3 (HTTP), flags 2147483648 (INTERNET_FLAG_RELOAD), 18000 ms connect (2), receive
  // (6) and send (5) timeouts, a Referer equal to the URL, Content-Length 3 for a=1, a header
  // length that matches its text (1), a raw CRLF header query (22) into 1024 bytes, and the
  // handles closed in reverse order of opening.
  const std::vector<std::string> expected = {
      "InternetOpenA " + kAgent + " 1 '' '' 0",
      "InternetConnectA session 'example.test' 8080 '' '' 3 0 0",
      "HttpOpenRequestA connection 'POST' '/android_3.7.php' 'HTTP/1.1' null null 2147483648 0",
      "InternetSetOptionA request 2 18000 4",
      "InternetSetOptionA request 6 18000 4",
      "InternetSetOptionA request 5 18000 4",
      "HttpSendRequestA request [Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
      "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
      "application/msword, */*\r\nReferer: http://example.test:8080/android_3.7.php\r\n"
      "Accept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 3\r\n] 1 a=1 3",
      "InternetReadFile request 512",
      "HttpQueryInfoA request 22 1024 null",
      "InternetCloseHandle request",
      "InternetCloseHandle connection",
      "InternetCloseHandle session",
  };
  EXPECT_EQ(recording_.calls, expected);
}

TEST_F(WininetCalls, AProxyIsNamedForHttpAndAnEmptyOneStillSelectsProxyMode) {
  const struct {
    const char* proxy;
    const char* open;
  } cases[] = {
      {"10.0.0.1:3128", " 3 'http=10.0.0.1:3128' '' 0"},
      {"", " 3 'http=' '' 0"},
  };
  for (const auto& c : cases) {
    // Both cases share the fixture's recording, so each one clears it to make calls[0] its own
    // open.
    recording_.calls.clear();
    const Text proxy = c.proxy;
    static_cast<void>(FetchPage("http://example.test/", nullptr, &proxy));
    ASSERT_FALSE(recording_.calls.empty());
    // Open type 3 with the proxy given as http=address, so only HTTP goes through it; an empty
    // proxy still gets type 3 and a bare http=.
    EXPECT_EQ(recording_.calls[0], "InternetOpenA " + kAgent + c.open) << c.proxy;
  }
}

TEST_F(WininetCalls, AGetSendsNoBody) {
  const Text body = "ignored";
  static_cast<void>(FetchPage("http://example.test/", nullptr, nullptr, nullptr, &body));
  const auto send = std::find_if(recording_.calls.begin(), recording_.calls.end(),
                                 [](const std::string& c) { return c.starts_with("HttpSend"); });
  ASSERT_NE(send, recording_.calls.end());
  // Although a body was given, the send's last fields are a null body and a size of 0.
  EXPECT_TRUE(send->ends_with(" null 0")) << *send;
}

TEST_F(WininetCalls, ARequestThatCannotBeOpenedStillHandsTheMethodBack) {
  recording_.fail_request = true;
  Text method = "put";
  Text headers = "X: 1\r\n";
  EXPECT_EQ(FetchPage("http://example.test/", &method, nullptr, &headers), Text());
  // The method is already set to GET when the open fails, while the headers stay as they were
  // given.
  EXPECT_EQ(method, Text("GET"));
  EXPECT_EQ(headers, Text("X: 1\r\n"));  // completed only after the request is open
  ASSERT_GE(recording_.calls.size(), 2u);
  // The connection and then the session are still closed, as the fetch's last two calls.
  const std::vector<std::string> last(recording_.calls.end() - 2, recording_.calls.end());
  EXPECT_EQ(last, (std::vector<std::string>{"InternetCloseHandle connection",
                                            "InternetCloseHandle session"}));
}

TEST_F(WininetCalls, AConnectionThatCannotBeMadeLeavesTheMethodAsItWas) {
  recording_.fail_connect = true;
  Text method = "put";
  EXPECT_EQ(FetchPage("http://example.test/", &method), Text());
  // A failed connect returns before the method is touched, and the session is the last handle
  // closed.
  EXPECT_EQ(method, Text("put"));
  EXPECT_EQ(recording_.calls.back(), "InternetCloseHandle session");
}

TEST_F(WininetCalls, AnEndlessBodyIsReadUpToThePageBound) {
  recording_.endless_body = true;
  EXPECT_EQ(FetchPage("http://example.test/").Size(), kPageByteLimit);
}

}  // namespace
}  // namespace vq
