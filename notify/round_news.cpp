/*
 * Sends one round's news to a robot. Each attempt builds a freshly signed request, posts it with
 * PostJson and reads the reply into a refusal text, which is empty when the robot took the
 * message. Up to two attempts are made, the second after timing.retry_wait, and the last refusal
 * becomes the outcome's reason. SendRoundNews wraps it all, so any std::exception becomes a failed
 * outcome instead of leaving the caller.
 */
#include "notify/round_news.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "list_engine/printable.h"
#include "notify/json_post.h"
#include "notify/robot_signature.h"
#include "notify/round_message.h"

namespace vq::notify {
namespace {

// What the robot's error words may take of a log line.
constexpr std::size_t kShownWords = 200;

// The target may carry 钉钉's signature query; the body is the robot's JSON with 飞书's fields in it.
struct Request {
  std::string target;
  std::string body;
};

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t MillisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The signature's query after the address's own, which may have none.
std::string WithQuery(const std::string& target, std::string query) {
  // The signature query starts with '&', which becomes '?' when the target has no '?'. So
  // "/robot/send" plus "&timestamp=5&sign=x" gives "/robot/send?timestamp=5&sign=x".
  if (target.find('?') == std::string::npos) query.front() = '?';
  return target + query;
}

// Signed afresh for each attempt: the robots refuse a timestamp an hour old.
std::optional<Request> RequestFor(const RobotAddress& address, const std::string& secret,
                                  const list::RoundSummary& summary, const std::string& round) {
  Request request{address.target, {}};
  std::map<std::string, std::string> extra_fields;
  // An empty secret sends the message unsigned; 企业微信 is never signed here.
  if (!secret.empty() && address.robot == Robot::kDingTalk) {
    const std::optional<std::string> query = DingTalkSignatureQuery(secret, MillisecondsNow());
    if (!query) return std::nullopt;
    request.target = WithQuery(address.target, *query);
  }
  if (!secret.empty() && address.robot == Robot::kFeishu) {
    const std::int64_t timestamp = SecondsNow();
    const std::optional<std::string> sign = FeishuSignature(secret, timestamp);
    if (!sign) return std::nullopt;
    // Passed to RoundMessageBody, so these fields count in 飞书's size limit.
    extra_fields = {{"timestamp", std::to_string(timestamp)}, {"sign", *sign}};
  }
  request.body = RoundMessageBody(address.robot, summary, round, extra_fields);
  return request;
}

std::string FailureWords(ExchangeFailure failure) {
  switch (failure) {
    case ExchangeFailure::kRefused:
      return "the connection was refused";
    case ExchangeFailure::kNoSuchHost:
      return "its host name is not found";
    case ExchangeFailure::kTimedOut:
      return "it did not answer in time";
    // kOther lands here; kNone never reaches this, as Refusal returns before calling it.
    default:
      return "the exchange broke off";
  }
}

std::string Shown(const std::string& words) {
  return list::PrintableInLine(words.size() > kShownWords ? words.substr(0, kShownWords) + "..."
                                                          : words);
}

// Empty when the robot took the message; else why not. 企业微信 and 钉钉 answer errcode 0, 飞书
// code 0 (older answers StatusCode 0).
std::string Refusal(Robot robot, const PostReply& reply) {
  if (reply.failure != ExchangeFailure::kNone) return "not reached: " + FailureWords(reply.failure);
  if (reply.status < 200 || reply.status > 299) {
    return "refused: HTTP " + std::to_string(reply.status);
  }
  // Parsing without exceptions gives a discarded value for a broken body, which is no object and
  // so is refused on the next line.
  const nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
  if (!answer.is_object()) return "refused: its answer is no JSON object";
  const char* code_name = robot == Robot::kFeishu ? "code" : "errcode";
  const char* words_name = robot == Robot::kFeishu ? "msg" : "errmsg";
  auto code = answer.find(code_name);
  // Only 飞书 falls back to StatusCode; a code that is a float or a string counts as missing.
  if (code == answer.end() && robot == Robot::kFeishu) code = answer.find("StatusCode");
  if (code == answer.end() || !code->is_number_integer()) {
    return std::string("refused: its answer has no ") + code_name;
  }
  // Any nonzero code is a refusal, with the robot's own words appended when they are a string.
  if (code->get<std::int64_t>() == 0) return {};
  const auto words = answer.find(words_name);
  return std::string("refused: ") + code_name + " " + std::to_string(code->get<std::int64_t>()) +
         (words != answer.end() && words->is_string() ? ": " + Shown(words->get<std::string>())
                                                      : "");
}

NewsOutcome Send(const RobotAddress& address, const std::string& secret,
                 const list::RoundSummary& summary, const std::string& round,
                 const NewsTiming& timing) {
  NewsOutcome outcome;
  // A round with nothing to tell posts nothing and returns the default-built outcome.
  if (!HasNews(summary)) return outcome;
  outcome.kind = NewsOutcome::Kind::kFailed;
  constexpr int kAttempts = 2;
  std::string refusal;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (attempt > 1) std::this_thread::sleep_for(timing.retry_wait);
    outcome.attempts = attempt;
    const std::optional<Request> request = RequestFor(address, secret, summary, round);
    // A signing failure still uses up an attempt.
    if (!request) {
      refusal = "the message could not be signed";
      continue;
    }
    refusal = Refusal(address.robot,
                      PostJson(address, request->target, request->body, timing.attempt_limit));
    if (refusal.empty()) {
      outcome.kind = NewsOutcome::Kind::kSent;
      return outcome;
    }
  }
  // Reached only after both attempts failed, so attempts is 2. The host is named but never the
  // target, whose query may hold the token.
  outcome.reason = "the " + std::string(RobotName(address.robot)) + " robot at " + address.host +
                   " got no message (" + std::to_string(outcome.attempts) + " tries): " + refusal;
  return outcome;
}

}  // namespace

NewsOutcome SendRoundNews(const RobotAddress& address, const std::string& secret,
                          const list::RoundSummary& summary, const std::string& round,
                          const NewsTiming& timing) {
  // The round goes on whatever becomes of its news: even running out of memory here is a failed
  // message, not an ended run.
  try {
    return Send(address, secret, summary, round, timing);
  } catch (const std::exception& error) {
    // No attempt count is known once an exception escapes, so it is 0.
    return NewsOutcome{NewsOutcome::Kind::kFailed, 0,
                       std::string("the message could not be made: ") + error.what()};
  }
}

std::string SecretFromEnvironment() {
  // An unset variable gives an empty secret, which RequestFor takes as unsigned.
  const char* secret = std::getenv(kWebhookSecretVariable);
  return secret == nullptr ? std::string() : std::string(secret);
}

}  // namespace vq::notify
