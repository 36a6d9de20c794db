/*
 * Posts one JSON body and collects its reply within a hard time bound. A StopAfter watcher thread
 * stops the shared ExchangeStop once the limit passes, and the exchange also gets the limit as its
 * own per-step timeout. The status comes from the first header line, and a cut by the watcher is
 * reported as kTimedOut.
 */
#include "notify/json_post.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "web/exchange_stop.h"

namespace vq::notify {
namespace {

// Stops the exchange once `limit` has passed, unless it ended first: the HTTP clients bound each
// step, not a server that trickles its answer for ever.
class StopAfter {
 public:
  // The watcher waits on `ended_` for `limit`. A false result means the destructor had not set
  // done_ in time, so it marks the cut and stops the exchange.
  StopAfter(ExchangeStop& stop, std::chrono::milliseconds limit)
      : watcher_([this, &stop, limit] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
            fired_ = true;
            stop.Stop();
          }
        }) {}
  ~StopAfter() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watcher_.join();
  }
  StopAfter(const StopAfter&) = delete;
  StopAfter& operator=(const StopAfter&) = delete;

  [[nodiscard]] bool Fired() {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  bool fired_ = false;
  std::thread watcher_;  // last: it starts once the rest is ready
};

// The status of "HTTP/1.1 200 OK"; 0 when the block starts otherwise.
int StatusOf(std::string_view headers) {
  if (!headers.starts_with("HTTP/")) return 0;
  const std::size_t space = headers.find(' ');
  // Three characters must follow the space: in "HTTP/1.1 200" the space is at 8, so the size must
  // reach 12.
  if (space == std::string_view::npos || headers.size() < space + 4) return 0;
  int status = 0;
  for (const char c : headers.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

}  // namespace

PostReply PostJson(const RobotAddress& address, const std::string& target, const std::string& json,
                   std::chrono::milliseconds limit) {
  PostReply reply;
  ExchangeStop stop;
  HttpTarget http;
  http.host = Text(address.host);
  http.port = address.port;
  http.secure = address.secure;
  http.method = "POST";
  http.path = Text(target);
  http.user_agent = "violation-query";
  http.timeout_ms = static_cast<std::int32_t>(limit.count());
  // Made before the exchange opens, so connecting counts against the limit. Declared after `stop`,
  // so its thread is joined before `stop` goes away.
  StopAfter stop_after(stop, limit);
  const std::unique_ptr<HttpExchange> exchange = OpenHttpExchange(http, &stop);
  // With no exchange, the reply keeps kOther and status 0.
  if (!exchange) return reply;
  const std::string headers = "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                              std::to_string(json.size()) + "\r\n";
  exchange->Send(Text(headers), Text(json));
  const Bytes body = exchange->ReadBody();
  reply.failure = exchange->Failure();
  reply.status = StatusOf(exchange->RawHeaders().View());
  reply.body = std::string(body.View());
  if (stop_after.Fired()) reply.failure = ExchangeFailure::kTimedOut;
  return reply;
}

}  // namespace vq::notify
