/*
 * Runs an HTTP server on loopback for the query tests. An acceptor thread starts one thread per
 * connection, and each of these reads a whole request, records it, asks the rule for an answer by
 * the request's txtVehicleNo field and sends that answer. The recorded requests, the counts, the
 * let plates and the stopping flag share one mutex, and changed_ is notified after each change so
 * that test threads can wait on it. A held answer waits until Let names the plate, the server
 * stops or the client leaves.
 */
#include "tests/support/loopback_server.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "tests/support/form_fields.h"

namespace vq::test {
namespace {

constexpr int kPollMs = 20;
// After its answer a client has this long to read it and leave before the socket goes.
constexpr int kLingerMs = 2000;
constexpr int kForever = -1;

// The Content-Length a request head names (the name in any letter case), 0 when none.
std::size_t ContentLength(std::string_view head) {
  std::string lowered(head);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t at = lowered.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of "\r\ncontent-length:", and strtoul skips the space after the colon, so
  // "Content-Length: 42" gives 42.
  return std::strtoul(lowered.c_str() + at + 17, nullptr, 10);
}

}  // namespace

std::string HttpReply(std::string_view body, std::string_view extra_headers) {
  std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
  // extra_headers is appended as given, so each header in it must already end in \r\n.
  reply.append(extra_headers);
  reply.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  reply.append("Connection: close\r\n\r\n").append(body);
  return reply;
}

std::string BodyOf(std::string_view request) {
  // A request without a blank line yields an empty body.
  const std::size_t head_end = request.find("\r\n\r\n");
  return head_end == std::string_view::npos ? std::string()
                                            : std::string(request.substr(head_end + 4));
}

LoopbackServer::LoopbackServer(Rule rule, std::uint16_t port)
    : rule_(std::move(rule)), port_(port) {
  listener_ = ListenOnLoopback(port_);
  if (listener_ == kNoSocket) {
    // port_ 0 marks a failed listen; Url then names port 0.
    port_ = 0;
    return;
  }
  // The thread starts only after listener_ is set, because Accept reads it.
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::LoopbackServer(Answer answer)
    : LoopbackServer([answer = std::move(answer)](const std::string&) { return answer; }) {}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Waking all waiters lets held connections in WaitUntilLet return at once instead of at their
  // next poll.
  changed_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  // The acceptor has ended, so the list of connections no longer grows.
  for (std::thread& connection : connections_) connection.join();
  // The listener is closed only after every thread has been joined, since Accept uses it until it
  // ends.
  if (listener_ != kNoSocket) CloseSocket(listener_);
}

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string LoopbackServer::Endpoint() const {
  return Url("/android_3.7.php");
}

void LoopbackServer::Let(const std::string& plate) {
  {
    std::lock_guard lock(mutex_);
    let_.insert(plate);
  }
  changed_.notify_all();
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> LoopbackServer::Bodies() const {
  std::vector<std::string> bodies;
  for (const std::string& request : Requests()) bodies.push_back(BodyOf(request));
  return bodies;
}

std::size_t LoopbackServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::size_t LoopbackServer::Answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

std::size_t LoopbackServer::Abandoned() const {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

bool LoopbackServer::WaitForRequests(std::size_t count, int wait_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                           [&] { return requests_.size() >= count; });
}

std::string LoopbackServer::WaitForFirstRequest(int wait_ms) const {
  if (!WaitForRequests(1, wait_ms)) return {};
  std::lock_guard lock(mutex_);
  // The front request is the first one recorded by Serve, which need not be the first connection
  // accepted.
  return requests_.front();
}

bool LoopbackServer::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void LoopbackServer::Accept() {
  while (!Stopping()) {
    // The short poll lets the loop notice the stopping flag within about kPollMs.
    if (!WaitReadable(listener_, kPollMs)) continue;
    const SocketId client = AcceptClient(listener_);
    if (client == kNoSocket) continue;
    std::lock_guard lock(mutex_);
    // connections_ grows only under the mutex; the destructor reads it without the lock, but only
    // after the acceptor is joined.
    connections_.emplace_back([this, client] { Serve(client); });
  }
}

void LoopbackServer::Serve(SocketId client) {
  std::string request = ReadRequest(client);
  // A body without txtVehicleNo gives an empty plate, which the rule then receives.
  const std::string plate = FormField(BodyOf(request), "txtVehicleNo");
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
  const Answer answer = rule_(plate);
  // A held connection that is never let through is closed with no reply.
  if (answer.held && !WaitUntilLet(client, plate)) {
    CloseSocket(client);
    return;
  }
  // An empty reply sends nothing, and answered_ grows only when the whole reply has been sent.
  if (!answer.reply.empty() && SendAll(client, answer.reply)) {
    {
      std::lock_guard lock(mutex_);
      ++answered_;
    }
    changed_.notify_all();
  }
  if (!answer.keep_open) EndSending(client);
  // With keep_open the connection stays until the client leaves or the server stops; otherwise it
  // waits up to kLingerMs.
  HoldUntilClientLeaves(client, answer.keep_open ? kForever : kLingerMs);
  CloseSocket(client);
}

std::string LoopbackServer::ReadRequest(SocketId client) const {
  std::string received;
  std::array<char, 4096> buffer{};
  while (!Stopping()) {
    const std::size_t head_end = received.find("\r\n\r\n");
    // A request is complete once the head and Content-Length bytes have arrived: head_end 100 with
    // length 25 needs 129 bytes. The head passed on keeps its last \r\n so that the search for the
    // header also matches a final Content-Length line.
    if (head_end != std::string::npos &&
        received.size() >= head_end + 4 + ContentLength(received.substr(0, head_end + 2))) {
      break;
    }
    if (!WaitReadable(client, kPollMs)) continue;
    const int got = ReceiveSome(client, buffer.data(), static_cast<int>(buffer.size()));
    // A peer that closes or fails ends the read with whatever has arrived.
    if (got <= 0) break;
    received.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return received;
}

bool LoopbackServer::WaitUntilLet(SocketId client, const std::string& plate) {
  std::array<char, 512> buffer{};
  std::unique_lock lock(mutex_);
  // wait_for returns false on each 20 ms timeout, and the loop body then checks whether the client
  // has gone.
  while (!changed_.wait_for(lock, std::chrono::milliseconds(kPollMs),
                            [&] { return stopping_ || let_.count(plate) > 0; })) {
    // The mutex is released around the socket calls so that other connections and the test are not
    // blocked meanwhile.
    lock.unlock();
    // Readable with a result of zero or less means the client closed the connection; any data it
    // sent while held is discarded.
    const bool left = WaitReadable(client, 0) &&
                      ReceiveSome(client, buffer.data(), static_cast<int>(buffer.size())) <= 0;
    lock.lock();
    if (left) {
      ++abandoned_;
      changed_.notify_all();
      return false;
    }
  }
  // Stopping also ends the wait, but the connection then gets no reply.
  return !stopping_;
}

void LoopbackServer::HoldUntilClientLeaves(SocketId client, int limit_ms) const {
  std::array<char, 512> buffer{};
  // waited grows by kPollMs on each pass even when WaitReadable returns early, so a client that
  // keeps sending shortens the linger.
  for (int waited = 0; !Stopping() && (limit_ms == kForever || waited < limit_ms);
       waited += kPollMs) {
    if (WaitReadable(client, kPollMs) &&
        ReceiveSome(client, buffer.data(), static_cast<int>(buffer.size())) <= 0) {
      return;
    }
  }
}

}  // namespace vq::test
