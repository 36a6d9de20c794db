// FetchPage against servers that misbehave, on loopback: each row says what comes back, bounds
// the time it takes and the memory it costs. The same table runs against both exchanges.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "query/query_exchange.h"
#include "tests/support/loopback_socket.h"
#include "tests/web/peak_memory.h"
#include "web/fetch_page.h"
#include "web/page_buffer.h"

namespace vq {
namespace {

using test::SocketId;

// Short, so that the rows that wait it out stay quick; the program's own is 18 s.
constexpr std::int32_t kTimeoutMs = 1500;
constexpr std::size_t kMiB = std::size_t{1} << 20;
// What one exchange may cost in resident memory on top of what the process held before it: the
// page's storage grows by doubling (twice the bound in all where freed memory is not reused, as
// under the address sanitizer), then one copy into the Text, then the HTTP layer's own buffers.
constexpr std::size_t kMemoryBound = 6 * kPageByteLimit;
// Past the page bound the request is released with the rest of a long body unread; Wine's WinInet
// reads (and drops) what the server still sends of the length it named before it lets go: about
// 30 s on a quiet machine, so the bound is generous; what matters is that it ends.
constexpr double kSlowDrainMs = 90000;

// From <thread>: <chrono> itself does not build under the tests' GBK execution character set.
double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// How the server treats one client, given the request it read. False when it closed the socket
// itself (a reset).
using Script = std::function<bool(SocketId client, const std::string& request,
                                  const std::atomic<bool>& stopping)>;

// One server on a free loopback port, serving its clients one after another with one script.
class MisbehavingServer {
 public:
  explicit MisbehavingServer(Script script) : script_(std::move(script)) {
    listener_ = test::ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~MisbehavingServer() {
    stopping_ = true;
    thread_.join();
    test::CloseSocket(listener_);
  }
  [[nodiscard]] std::uint16_t Port() const { return port_; }
  [[nodiscard]] std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      if (!test::WaitReadable(listener_, 20)) continue;
      const SocketId client = test::AcceptClient(listener_);
      if (client == test::kNoSocket) continue;
      const std::string request = ReadRequest(client);
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      if (script_(client, request, stopping_)) test::CloseSocket(client);
    }
  }

  // The header block and as many body bytes as its Content-Length names.
  std::string ReadRequest(SocketId client) {
    std::string request;
    char buffer[4096];
    for (;;) {
      const std::size_t end = request.find("\r\n\r\n");
      if (end != std::string::npos) {
        const std::size_t length_at = request.find("Content-Length: ");
        const std::size_t body = length_at == std::string::npos || length_at > end
                                     ? 0
                                     : std::stoul(request.substr(length_at + 16));
        if (request.size() >= end + 4 + body) return request;
      }
      if (stopping_ || !test::WaitReadable(client, 2000)) return request;
      const int got = test::ReceiveSome(client, buffer, sizeof buffer);
      if (got <= 0) return request;
      request.append(buffer, static_cast<std::size_t>(got));
    }
  }

  Script script_;
  std::uint16_t port_ = 0;
  SocketId listener_ = test::kNoSocket;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A client that has gone away is no failure of the server's.
void Send(SocketId client, std::string_view bytes) {
  static_cast<void>(test::SendAll(client, bytes));
}

// Waits, without sending, until the client goes away or the test ends.
void HoldUntilClientLeaves(SocketId client, const std::atomic<bool>& stopping) {
  char buffer[256];
  while (!stopping) {
    if (test::WaitReadable(client, 20) && test::ReceiveSome(client, buffer, sizeof buffer) <= 0) {
      return;
    }
  }
}

// Sends `piece` over and over until the client stops taking it or `total` bytes went out.
void Stream(SocketId client, std::size_t total, const std::atomic<bool>& stopping) {
  const std::string piece(std::size_t{64} * 1024, 'a');
  for (std::size_t sent = 0; sent < total && !stopping; sent += piece.size()) {
    if (!test::SendAll(client,
                       std::string_view(piece).substr(0, std::min(piece.size(), total - sent)))) {
      return;
    }
  }
}

Script Answer(std::string bytes) {
  return [bytes = std::move(bytes)](SocketId client, const std::string&, const std::atomic<bool>&) {
    Send(client, bytes);
    return true;
  };
}

std::string Ok(std::string_view extra_headers, std::string_view body) {
  return "HTTP/1.1 200 OK\r\n" + std::string(extra_headers) +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// A redirect to itself, again and again; after kLoopRounds requests the server gives up and
// answers. curl stops following sooner (with the last redirect's own body); Wine's WinInet sets
// no limit of its own and follows until the server stops.
constexpr int kLoopRounds = 30;
Script RedirectLoop() {
  auto rounds = std::make_shared<int>(0);
  return [rounds](SocketId client, const std::string&, const std::atomic<bool>&) {
    Send(client, ++*rounds <= kLoopRounds
                     ? "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 4\r\n\r\nloop"
                     : Ok("", "loop ended"));
    return true;
  };
}

struct HostileRow {
  const char* name;
  Script script;
  std::vector<std::string> pages;  // what may come back (the two exchanges may differ)
  double at_least_ms;              // how long the answer must take at least
  double at_most_ms;               // and at most
};

std::vector<HostileRow> Rows() {
  const std::string endless_page(kPageByteLimit, 'a');
  const std::string big_header_line = "X-Filler: " + std::string(kMiB, 'h') + "\r\n";
  const std::string answer_marker(AnswerMarker().View());
  return {
      {"a trickle with gaps shorter than the time-out",
       [](SocketId client, const std::string&, const std::atomic<bool>&) {
         Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n");
         for (const char* byte : {"x", "y", "z"}) {
           Pause(kTimeoutMs * 4 / 5);
           if (!test::SendAll(client, byte)) break;
         }
         return true;
       },
       {"xyz"},
       kTimeoutMs * 12 / 5.0,
       kTimeoutMs * 5.0},
      {"a silent server after its header",
       [](SocketId client, const std::string&, const std::atomic<bool>& stopping) {
         Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
         HoldUntilClientLeaves(client, stopping);
         return true;
       },
       {""},
       kTimeoutMs * 0.9,
       kTimeoutMs + 3000.0},
      {"an endless body",
       [](SocketId client, const std::string&, const std::atomic<bool>& stopping) {
         Send(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
         Stream(client, ~std::size_t{0}, stopping);
         return true;
       },
       {endless_page},
       0,
       10000},
      {"a 100 MB body",
       [](SocketId client, const std::string&, const std::atomic<bool>& stopping) {
         Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n");
         Stream(client, 100 * kMiB, stopping);
         return true;
       },
       {endless_page},
       0,
       kSlowDrainMs},
      {"a 1 MB header line", Answer(Ok(big_header_line, "body")), {"", "body"}, 0, 5000},
      {"a reset in the middle of the body",
       [](SocketId client, const std::string&, const std::atomic<bool>&) {
         Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
         Pause(300);
         test::ResetSocket(client);
         return false;
       },
       {"0123456789", ""},
       0,
       5000},
      {"not HTTP at all",
       Answer("SSH-2.0-OpenSSH_9.2\r\n"),
       {"", "SSH-2.0-OpenSSH_9.2\r\n"},
       0,
       kTimeoutMs + 3000.0},
      {"chunked encoding with a size that is no number",
       Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nZZ\r\nbad\r\n"
              "0\r\n\r\n"),
       {"hello", ""},
       0,
       kTimeoutMs + 3000.0},
      {"chunked encoding with a size past the data",
       Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"
              "ffffffffffffffffff\r\nshort\r\n"),
       {"hello", "hellohort\r\n", "helloshort\r\n", ""},
       0,
       kTimeoutMs + 3000.0},
      {"a final chunk never sent",
       [](SocketId client, const std::string&, const std::atomic<bool>& stopping) {
         Send(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
         HoldUntilClientLeaves(client, stopping);
         return true;
       },
       {"hello", ""},
       kTimeoutMs * 0.9,
       kTimeoutMs + 3000.0},
      {"a redirect to itself", RedirectLoop(), {"loop", "loop ended"}, 0, 10000},
      {"a zero byte after the answer marker",
       Answer(Ok("", "<p>" + answer_marker + std::string(1, '\0') + "after")),
       {"<p>" + answer_marker},
       0,
       5000},
      {"a page in UTF-8",
       Answer(Ok("", "\xE6\x82\xA8\xE6\x9F\xA5\xE8\xAF\xA2\xE7\x9A\x84 3")),
       {"\xE6\x82\xA8\xE6\x9F\xA5\xE8\xAF\xA2\xE7\x9A\x84 3"},
       0,
       5000},
  };
}

std::string Shown(const std::string& page) {
  return page.size() > 40 ? page.substr(0, 40) + "... (" + std::to_string(page.size()) + " bytes)"
                          : page;
}

TEST(HostileServer, EveryAnswerIsBoundedInTimeAndMemory) {
  {
    // The first exchange loads the HTTP library; that is not what a row costs.
    MisbehavingServer warm_up(Answer(Ok("", "warm")));
    const Text url("http://127.0.0.1:" + std::to_string(warm_up.Port()) + "/");
    ASSERT_EQ(FetchPage(url), Text("warm"));
  }
  std::printf("%-48s %10s %10s %12s\n", "server", "page", "ms", "peak MiB");
  for (const HostileRow& row : Rows()) {
    MisbehavingServer server(row.script);
    const Text url("http://127.0.0.1:" + std::to_string(server.Port()) + "/query");
    Text method = "POST";
    const Text body = "a=1";
    // Where the high-water mark cannot be reset (Windows), a row counts from the mark it found.
    test::ResetPeakResident();
    const std::size_t before = std::max(test::ResidentBytes(), test::PeakResidentBytes());
    const double start = NowMs();
    const Text page = FetchPage(url, &method, nullptr, nullptr, &body, nullptr,
                                FetchControls{kTimeoutMs, nullptr});
    const double took = NowMs() - start;
    const std::size_t peak = test::PeakResidentBytes();
    const std::size_t grown = peak > before ? peak - before : 0;
    std::printf("%-48s %10zu %10.0f %12.1f\n", row.name, page.Size(), took,
                static_cast<double>(grown) / static_cast<double>(kMiB));
    const std::string got(page.View());
    EXPECT_NE(std::find(row.pages.begin(), row.pages.end(), got), row.pages.end())
        << row.name << ": " << Shown(got);
    EXPECT_GE(took, row.at_least_ms) << row.name;
    EXPECT_LE(took, row.at_most_ms) << row.name;
    EXPECT_LE(grown, kMemoryBound) << row.name;
  }
}

// A POST answered with 302 is asked again with GET at the new place, with no body and no content
// headers, and the page from there comes back.
TEST(HostileServer, ARedirectIsFollowedWithAGet) {
  MisbehavingServer server(
      [](SocketId client, const std::string& request, const std::atomic<bool>&) {
        const bool first = request.starts_with("POST ");
        Send(client, first ? "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: "
                             "3\r\n\r\nold"
                           : Ok("", "moved here"));
        return true;
      });
  const Text url("http://127.0.0.1:" + std::to_string(server.Port()) + "/query");
  Text method = "POST";
  const Text body = "a=1";
  EXPECT_EQ(
      FetchPage(url, &method, nullptr, nullptr, &body, nullptr, FetchControls{kTimeoutMs, nullptr}),
      Text("moved here"));
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].starts_with("GET /moved HTTP/1.1\r\n")) << requests[1];
  for (const char* absent : {"Content-Length:", "Content-Type:", "a=1"}) {
    EXPECT_EQ(requests[1].find(absent), std::string::npos) << absent << " in " << requests[1];
  }
}

// A redirect loop ends: after the exchange's own bound, or where the server stops it.
TEST(HostileServer, ARedirectLoopEnds) {
  MisbehavingServer server(RedirectLoop());
  const Text url("http://127.0.0.1:" + std::to_string(server.Port()) + "/loop");
  const Text page = FetchPage(url, nullptr, nullptr, nullptr, nullptr, nullptr,
                              FetchControls{kTimeoutMs, nullptr});
  const std::size_t asked = server.Requests().size();
  std::printf("a redirect loop was asked %zu times\n", asked);
  if (page == Text("loop")) {
    EXPECT_GE(asked, 2u);
    EXPECT_LE(asked, static_cast<std::size_t>(kLoopRounds));
  } else {
    EXPECT_EQ(page, Text("loop ended"));
    EXPECT_EQ(asked, static_cast<std::size_t>(kLoopRounds + 1));
  }
}

// A supplied but empty proxy is no proxy: the request goes straight to the server.
TEST(HostileServer, AnEmptyProxyGoesDirect) {
  MisbehavingServer server(Answer(Ok("", "direct")));
  const Text url("http://127.0.0.1:" + std::to_string(server.Port()) + "/query");
  const Text proxy;
  EXPECT_EQ(FetchPage(url, nullptr, &proxy, nullptr, nullptr, nullptr,
                      FetchControls{kTimeoutMs, nullptr}),
            Text("direct"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].starts_with("GET /query HTTP/1.1\r\n")) << server.Requests()[0];
}

}  // namespace
}  // namespace vq
