// Why an exchange gave no usable answer: what a failed record keeps and a front end words. Its
// own header, so that texts compiled for GBK can name it without the clock's headers.
#pragma once

namespace vq::list {

enum class NoAnswerCause {
  kUnreadablePage,  // a page came that is neither an answer nor the rate-limit page
  kCountNotNumber,  // an answer came whose count is not a number
  kRefused,         // nothing listens at the service's host and port
  kNoSuchHost,      // the service's host name does not resolve
  kTimedOut,        // the service did not answer within the time-out
  kBrokenExchange,  // the connection broke off, or failed otherwise
};

}  // namespace vq::list
