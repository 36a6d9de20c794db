// An HTTP server on 127.0.0.1 for the tests, on raw sockets so that it records every byte a
// client sends exactly as it came. Each request gets the answer its rule gives for the form's
// plate; an answer may be held until the test lets it go, so tests can order answers without
// timing. Portable (BSD sockets or Winsock); each connection is served on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/form_fields.h"
#include "tests/support/loopback_socket.h"

namespace vq::test {

// A whole HTTP/1.1 response: status 200, the headers given (CR LF ended lines), a Content-Length
// and "Connection: close", then the body.
[[nodiscard]] std::string HttpReply(std::string_view body, std::string_view extra_headers = "");

struct Answer {
  std::string reply;       // the whole response, as sent; empty: none is sent
  bool held = false;       // sent only once Let(plate) is called, dropped if the client leaves
  bool keep_open = false;  // after the reply the connection stays until the client leaves
};

// The body of a request: what follows its blank line.
[[nodiscard]] std::string BodyOf(std::string_view request);

class LoopbackServer {
 public:
  // The answer to a request, by its form's txtVehicleNo field (empty for other requests). Runs on
  // the server's threads.
  using Rule = std::function<Answer(const std::string& plate)>;

  // Listens at once on `port`, 0: a free one (Port() is 0 when the port could not be had).
  explicit LoopbackServer(Rule rule, std::uint16_t port = 0);
  // Every request gets `answer`.
  explicit LoopbackServer(Answer answer);
  ~LoopbackServer();  // stops, drops held answers and joins the server's threads
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  [[nodiscard]] std::uint16_t Port() const { return port_; }
  [[nodiscard]] std::string Url(std::string_view path) const;  // http://127.0.0.1:<port><path>
  [[nodiscard]] std::string Endpoint() const;                  // ... /android_3.7.php

  // Sends the held answer(s) for `plate`. Any thread.
  void Let(const std::string& plate);

  // The raw bytes of each request received so far: the head up to its blank line and as many body
  // bytes as its Content-Length names, in order of arrival. Any thread.
  [[nodiscard]] std::vector<std::string> Requests() const;
  [[nodiscard]] std::vector<std::string> Bodies() const;
  [[nodiscard]] std::size_t RequestCount() const;
  // Requests whose answer was sent, and held ones whose client left before it was let go.
  [[nodiscard]] std::size_t Answered() const;
  [[nodiscard]] std::size_t Abandoned() const;

  // Waits (up to `wait_ms`) until `count` requests have arrived; whether they have. Blocks: a
  // test whose client needs the test's thread polls RequestCount() instead.
  bool WaitForRequests(std::size_t count, int wait_ms = 10000) const;
  // Waits up to `wait_ms` for the first request; its bytes, or empty when none came.
  [[nodiscard]] std::string WaitForFirstRequest(int wait_ms) const;

 private:
  void Accept();
  void Serve(SocketId client);
  [[nodiscard]] std::string ReadRequest(SocketId client) const;
  // Waits until `plate` is let go (true) or the client leaves or the server stops (false).
  [[nodiscard]] bool WaitUntilLet(SocketId client, const std::string& plate);
  // Until the client leaves, the server stops or `limit_ms` (-1: no limit) has passed.
  void HoldUntilClientLeaves(SocketId client, int limit_ms) const;
  [[nodiscard]] bool Stopping() const;

  Rule rule_;
  std::uint16_t port_ = 0;
  SocketId listener_ = kNoSocket;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> requests_;
  std::set<std::string> let_;
  std::size_t answered_ = 0;
  std::size_t abandoned_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace vq::test
