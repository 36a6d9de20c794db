// FetchPage against a real server on loopback that records the bytes it receives.
#include "web/fetch_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/web/http_layer_lines.h"
#include "web/header_line.h"

namespace vq {
namespace {

using test::Answer;
using test::HttpReply;
using test::LoopbackServer;

// The test expectations place FetchPage's default lines in the order Accept, Referer,
// Accept-Language, then Content-Type and Content-Length when a body is sent.
constexpr std::string_view kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr std::string_view kLanguageLine = "Accept-Language: zh-cn";
constexpr std::string_view kContentTypeLine = "Content-Type: application/x-www-form-urlencoded";
// Sent by the HTTP layer rather than among FetchPage's own lines, so it is looked up with
// LayerLine.
constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// A form body as the query sends it; its byte length becomes the expected Content-Length.
constexpr std::string_view kQueryBody =
    "lei=%D0%A1%D0%CD%C6%FB%B3%B5&provice=%BE%A9&txtVehicleNo=A12345&submit=%B2%E9+%D1%AF&"
    "location=";
// Far below the 18 s of the default time-out: an exchange that should end at once and does not
// is caught without waiting it out.
constexpr auto kPromptly = std::chrono::seconds(8);

// Splits on CRLF, keeping a last piece with no CRLF after it but adding no empty piece for a
// trailing CRLF: "a\r\n\r\nb" gives {"a", "", "b"}, "a\r\n" gives {"a"}, and the empty text gives
// none.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

// A request as it came over the wire, cut into its parts.
struct WireRequest {
  std::string request_line;
  std::vector<std::string> layer_lines;  // those the HTTP layer adds of its own
  std::vector<std::string> our_lines;    // every other header line, in wire order
  std::string body;
};

// Without a blank line ending the head, every field stays empty, so the expectations fail on
// comparison instead of reading past the data.
WireRequest ParseWire(std::string_view raw) {
  WireRequest wire;
  const std::size_t head_end = raw.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return wire;
  std::vector<std::string> lines = SplitLines(raw.substr(0, head_end));
  // The body is everything after the blank line, whatever its length.
  wire.body = std::string(raw.substr(head_end + 4));
  if (lines.empty()) return wire;
  wire.request_line = lines.front();
  // The first line is the request line and is skipped here; each later line goes to exactly one of
  // the two lists.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    (test::IsHttpLayerLine(lines[i]) ? wire.layer_lines : wire.our_lines).push_back(lines[i]);
  }
  return wire;
}

// Gives the first layer line with that name, or the empty string when none has it, so a failed
// expectation prints the missing line in full.
std::string LayerLine(const WireRequest& wire, std::string_view name) {
  for (const std::string& line : wire.layer_lines) {
    if (HeaderLineNamed(line, name)) return line;
  }
  return {};
}

// Copies the views into strings so the list compares with a WireRequest's vectors. Temporaries
// such as "Referer: " + url live until the end of the full expression, past this call.
std::vector<std::string> Lines(std::initializer_list<std::string_view> lines) {
  return {lines.begin(), lines.end()};
}

// Referer is the requested URL itself and Content-Length counts kQueryBody's bytes, so both
// expectations are built from the test's own values.
TEST(FetchPage, QueryPostGoesOnTheWireLineByLine) {
  LoopbackServer server(Answer{HttpReply("<html>answer</html>")});
  const std::string url = server.Url("/android_3.7.php");
  Text method = "POST";
  Text headers;
  const Text body = kQueryBody;

  // The arguments are method, proxy (none here), request headers and body. Method and headers are
  // passed by address, and the checks below read what they hold afterwards.
  const Text page = FetchPage(Text(url), &method, nullptr, &headers, &body);

  EXPECT_EQ(page.View(), "<html>answer</html>");
  const WireRequest wire = ParseWire(server.WaitForFirstRequest(0));
  EXPECT_EQ(wire.request_line, "POST /android_3.7.php HTTP/1.1");
  const std::string referer = "Referer: " + url;
  const std::string length = "Content-Length: " + std::to_string(kQueryBody.size());
  EXPECT_EQ(wire.our_lines, Lines({kAcceptLine, referer, kLanguageLine, kContentTypeLine, length}));
  EXPECT_EQ(wire.body, kQueryBody);
  EXPECT_EQ(LayerLine(wire, "Host"), "Host: 127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(LayerLine(wire, "User-Agent"), "User-Agent: " + std::string(kUserAgent));
  // The caller's header variable holds every line that was added, as sent.
  EXPECT_EQ(SplitLines(headers.View()), wire.our_lines);
  EXPECT_EQ(method.View(), "POST");
}

struct MethodCase {
  const char* asked;  // nullptr: the parameter is omitted
  const char* sent;
  bool body_sent;
};

class FetchPageMethod : public testing::TestWithParam<MethodCase> {};

// When a method is passed, its variable afterwards holds the method that went on the wire, as
// c.sent.
TEST_P(FetchPageMethod, IsRewrittenOrKeptAsWritten) {
  const MethodCase& c = GetParam();
  LoopbackServer server(Answer{HttpReply("ok")});
  Text method = c.asked != nullptr ? Text(c.asked) : Text();
  const Text body = "a=1&b=2";

  // The URL's query string must survive into the request line.
  const Text page = FetchPage(Text(server.Url("/m?x=1")), c.asked != nullptr ? &method : nullptr,
                              nullptr, nullptr, &body);

  EXPECT_EQ(page.View(), "ok");
  const WireRequest wire = ParseWire(server.WaitForFirstRequest(0));
  EXPECT_EQ(wire.request_line, std::string(c.sent) + " /m?x=1 HTTP/1.1");
  EXPECT_EQ(wire.body, c.body_sent ? "a=1&b=2" : "");
  // A body and its Content-Type are sent together or not at all.
  const bool content_headers =
      std::any_of(wire.our_lines.begin(), wire.our_lines.end(),
                  [](const std::string& line) { return HeaderLineNamed(line, "Content-Type"); });
  EXPECT_EQ(content_headers, c.body_sent);
  if (c.asked != nullptr) {
    EXPECT_EQ(method.View(), c.sent);
  }
}

// In this table only spellings of POST, in any letter case, are sent as written and carry the
// body. Everything else, including the empty method and an omitted one, becomes GET and drops the
// body: "put" goes out as GET with no body, "Post" goes out as Post with a=1&b=2.
INSTANTIATE_TEST_SUITE_P(
    Methods, FetchPageMethod,
    testing::Values(MethodCase{"put", "GET", false}, MethodCase{"HEAD", "GET", false},
                    MethodCase{"GET", "GET", false}, MethodCase{"", "GET", false},
                    MethodCase{nullptr, "GET", false}, MethodCase{"POST", "POST", true},
                    MethodCase{"Post", "Post", true}, MethodCase{"post", "post", true}));

// With an empty body the method stays POST, but neither FetchPage nor the HTTP layer adds content
// lines.
TEST(FetchPage, PostWithEmptyBodySendsNoContentHeaders) {
  LoopbackServer server(Answer{HttpReply("ok")});
  const std::string url = server.Url("/empty");
  Text method = "POST";
  const Text body;

  EXPECT_EQ(FetchPage(Text(url), &method, nullptr, nullptr, &body).View(), "ok");

  const WireRequest wire = ParseWire(server.WaitForFirstRequest(0));
  EXPECT_EQ(wire.request_line, "POST /empty HTTP/1.1");
  EXPECT_EQ(wire.our_lines, Lines({kAcceptLine, "Referer: " + url, kLanguageLine}));
  EXPECT_EQ(wire.body, "");
  for (const std::string& line : wire.layer_lines) {
    EXPECT_FALSE(HeaderLineNamed(line, "Content-Type")) << line;
  }
}

// expected is a function because the default Referer names the server's URL, whose port is known
// only once the server runs.
struct HeaderCase {
  const char* name;
  const char* caller_lines;
  std::vector<std::string> (*expected)(const std::string& url);
};

class FetchPageCallerHeaders : public testing::TestWithParam<HeaderCase> {};

// Only the method is omitted, so this is a GET carrying the caller's lines; afterwards headers
// holds the full set that was sent.
TEST_P(FetchPageCallerHeaders, GetOnlyTheDefaultsTheyLack) {
  const HeaderCase& c = GetParam();
  LoopbackServer server(Answer{HttpReply("ok")});
  const std::string url = server.Url("/h");
  Text headers = c.caller_lines;

  EXPECT_EQ(FetchPage(Text(url), nullptr, nullptr, &headers).View(), "ok");

  const WireRequest wire = ParseWire(server.WaitForFirstRequest(0));
  EXPECT_EQ(wire.request_line, "GET /h HTTP/1.1");
  EXPECT_EQ(wire.our_lines, c.expected(url));
  EXPECT_EQ(SplitLines(headers.View()), wire.our_lines);
}

// Caller lines come first, unchanged, and a default is appended only when no caller line has its
// name in any letter case. A lowercase accept line keeps the default Accept out, while REFERER and
// accept-language leave only Accept to append.
INSTANTIATE_TEST_SUITE_P(
    Completion, FetchPageCallerHeaders,
    testing::Values(
        HeaderCase{"LowerCaseAccept", "accept: text/html\r\n",
                   [](const std::string& url) {
                     return Lines({"accept: text/html", "Referer: " + url, kLanguageLine});
                   }},
        HeaderCase{"OwnRefererAndLanguage",
                   "X-Trace: 7\r\nREFERER: http://x/\r\naccept-language: en\r\n",
                   [](const std::string&) {
                     return Lines(
                         {"X-Trace: 7", "REFERER: http://x/", "accept-language: en", kAcceptLine});
                   }},
        HeaderCase{"NoneOfTheirOwn", "",
                   [](const std::string& url) {
                     return Lines({kAcceptLine, "Referer: " + url, kLanguageLine});
                   }}),
    [](const testing::TestParamInfo<HeaderCase>& param) { return param.param.name; });

// sent is what the server's body holds; returned is what FetchPage must give back.
struct BodyCase {
  const char* name;
  std::string sent;
  std::string returned;
};

class FetchPageBody : public testing::TestWithParam<BodyCase> {};

TEST_P(FetchPageBody, IsReturnedUpToItsFirstZeroByte) {
  LoopbackServer server(Answer{HttpReply(GetParam().sent)});
  EXPECT_EQ(FetchPage(Text(server.Url("/"))).View(), GetParam().returned);
}

// Lines are appended until the page reaches 5000 bytes, so it ends a little past that, on a
// newline; each call builds the same text.
std::string LongPage() {
  std::string page;
  for (int i = 0; page.size() < 5000; ++i) page += "line " + std::to_string(i) + "\n";
  return page;
}

// ZeroPastFirstChunk puts the zero byte after the whole of LongPage, so what comes back is
// LongPage alone and the tail is dropped.
INSTANTIATE_TEST_SUITE_P(
    Bodies, FetchPageBody,
    testing::Values(BodyCase{"ZeroInside", std::string("AB\0CD", 5), "AB"},
                    BodyCase{"ZeroFirst", std::string("\0AB", 3), ""}, BodyCase{"Empty", "", ""},
                    BodyCase{"ManyChunks", LongPage(), LongPage()},
                    BodyCase{"ZeroPastFirstChunk", LongPage() + std::string("\0tail", 5),
                             LongPage()}),
    [](const testing::TestParamInfo<BodyCase>& param) { return param.param.name; });

// Runs FetchPage on another thread and reports whether it ended in time, with its page.
struct Outcome {
  bool ended = false;
  std::string page;
};

// url and controls are copied into the task, but the pointers inside controls still refer to the
// caller's variables. A future from std::async waits for its task when destroyed, so even when
// ended is false this returns only after FetchPage has ended.
Outcome FetchWithin(std::chrono::seconds limit, const std::string& url, FetchControls controls) {
  auto fetch = std::async(std::launch::async, [url, controls] {
    return std::string(
        FetchPage(Text(url), nullptr, nullptr, nullptr, nullptr, nullptr, controls).View());
  });
  Outcome outcome;
  outcome.ended = fetch.wait_for(limit) == std::future_status::ready;
  if (outcome.ended) outcome.page = fetch.get();
  return outcome;
}

// The reply names a length of 4 and then leaves the connection open. Ending within kPromptly
// rather than near 18 s shows that the length alone ended the read.
TEST(FetchPage, EndsWhenTheBodyIsInEvenIfTheServerKeepsTheConnection) {
  LoopbackServer server(
      Answer{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nkept", false, /*keep_open=*/true});
  FetchControls controls;  // the full time-out: only the length of the body can end it promptly
  const Outcome outcome = FetchWithin(kPromptly, server.Url("/"), controls);
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.page, "kept");
}

struct UnreachableCase {
  const char* name;
  std::string url;
  ExchangeFailure failure;
};

class FetchPageUnreachable : public testing::TestWithParam<UnreachableCase> {};

// The 3000 ms time-out is below kPromptly. failure starts at kNone, which no case expects, so each
// case's expected value must come from FetchPage.
TEST_P(FetchPageUnreachable, GivesTheEmptyTextPromptlyAndSaysWhy) {
  FetchControls controls;
  controls.timeout_ms = 3000;
  ExchangeFailure failure = ExchangeFailure::kNone;
  controls.failure = &failure;
  const Outcome outcome = FetchWithin(kPromptly, GetParam().url, controls);
  // ASSERT: when the fetch has not ended there is no page, and failure may not be written yet.
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.page, "");
  EXPECT_EQ(failure, GetParam().failure);
}

// A .invalid name is reserved never to resolve, and 70000 is above the largest port, 65535.
INSTANTIATE_TEST_SUITE_P(
    Failures, FetchPageUnreachable,
    testing::Values(
        UnreachableCase{"RefusedPort",
                        "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/",
                        ExchangeFailure::kRefused},
        UnreachableCase{"UnresolvableHost", "http://no-such-host.invalid/android_3.7.php",
                        ExchangeFailure::kNoSuchHost},
        UnreachableCase{"PortOutOfRange", "http://127.0.0.1:70000/", ExchangeFailure::kOther},
        UnreachableCase{"NoHost", "/android_3.7.php", ExchangeFailure::kOther}),
    [](const testing::TestParamInfo<UnreachableCase>& param) { return param.param.name; });

class FetchPageStalled : public testing::TestWithParam<const char*> {};

// A server that takes the request and never answers; a POST's body sent just before must not
// count as progress for long.
TEST_P(FetchPageStalled, EndsAtTheTimeOut) {
  // The reply is empty and the connection is kept, so the request is read and nothing comes back.
  LoopbackServer server(Answer{"", false, /*keep_open=*/true});  // never answers
  FetchControls controls;
  controls.timeout_ms = 300;
  ExchangeFailure failure = ExchangeFailure::kNone;
  controls.failure = &failure;
  const std::string url = server.Url("/slow");
  Text method = GetParam();
  const Text body = kQueryBody;
  // Captures by reference; the future is waited on before these locals end.
  auto fetch = std::async(std::launch::async, [&] {
    return std::string(
        FetchPage(Text(url), &method, nullptr, nullptr, &body, nullptr, controls).View());
  });

  EXPECT_EQ(fetch.wait_for(kPromptly), std::future_status::ready);
  EXPECT_EQ(fetch.get(), "");
  EXPECT_EQ(failure, ExchangeFailure::kTimedOut);
  // The request line shows that the request reached the server, so the time-out came while waiting
  // for the answer.
  EXPECT_EQ(ParseWire(server.WaitForFirstRequest(0)).request_line,
            std::string(GetParam()) + " /slow HTTP/1.1");
}

TEST(FetchPage, SaysNoFailureForAnyResponseAndOneForAConnectionClosedUnanswered) {
  const struct {
    const char* name;
    std::string reply;
    ExchangeFailure failure;
  } cases[] = {
      {"a page", HttpReply("page"), ExchangeFailure::kNone},
      {"an error status", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", ExchangeFailure::kNone},
#ifndef _WIN32
      // WinInet may take a connection closed without a word for an empty response.
      {"closed unanswered", "", ExchangeFailure::kOther},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(Answer{c.reply});
    FetchControls controls;
    controls.timeout_ms = 3000;
    // failure starts at kTimedOut, a value no case expects, so each check proves that FetchPage
    // wrote it.
    ExchangeFailure failure = ExchangeFailure::kTimedOut;
    controls.failure = &failure;
    ASSERT_TRUE(FetchWithin(kPromptly, server.Url("/"), controls).ended);
    EXPECT_EQ(failure, c.failure);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, FetchPageStalled, testing::Values("GET", "POST"));

// Runs FetchPage against a stalled server and stops it once the request has arrived.
Outcome StopStalledFetch(FetchControls controls) {
  LoopbackServer server(Answer{"", false, /*keep_open=*/true});  // never answers
  ExchangeStop stop;
  controls.stop = &stop;
  const std::string url = server.Url("/slow");
  auto fetch = std::async(std::launch::async, [&] {
    return std::string(
        FetchPage(Text(url), nullptr, nullptr, nullptr, nullptr, nullptr, controls).View());
  });
  // Stopping only once the request has arrived means the stop finds the exchange waiting for an
  // answer, not still starting.
  EXPECT_FALSE(server.WaitForFirstRequest(8000).empty());
  stop.Stop();
  Outcome outcome;
  outcome.ended = fetch.wait_for(kPromptly) == std::future_status::ready;
  // get waits for the fetch even when it did not end within kPromptly.
  outcome.page = fetch.get();
  return outcome;
}

TEST(FetchPage, StopFromAnotherThreadEndsAStalledExchange) {
  if (!test::StopEndsABlockedReceive()) {
    GTEST_SKIP() << "this HTTP layer ends a blocked receive only at its time-out";
  }
  // The empty controls keep the default 18 s time-out.
  const Outcome outcome = StopStalledFetch({});  // 18 s time-out: only the stop ends it promptly
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.page, "");
}

// No skip here: a 1000 ms time-out ends the exchange whether or not the stop interrupts the
// blocked receive.
TEST(FetchPage, StoppedExchangeEndsAtTheLatestAtItsTimeOut) {
  FetchControls controls;
  controls.timeout_ms = 1000;
  const Outcome outcome = StopStalledFetch(controls);
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.page, "");
}

// A stop set before the call ends the exchange before any request reaches the server.
TEST(FetchPage, StopBeforeTheExchangeSendsNothing) {
  LoopbackServer server(Answer{HttpReply("never read")});
  ExchangeStop stop;
  stop.Stop();
  FetchControls controls;
  controls.stop = &stop;

  EXPECT_EQ(FetchPage(Text(server.Url("/")), nullptr, nullptr, nullptr, nullptr, nullptr, controls)
                .View(),
            "");
  EXPECT_TRUE(server.Requests().empty());
}

// Through a proxy the request line carries the absolute URL, while Host and Referer still name the
// origin. The loopback server plays the proxy and answers itself, so the test needs no reachable
// origin.
TEST(FetchPage, ProxySeesTheWholeUrlInTheRequestLine) {
  LoopbackServer proxy_server(Answer{HttpReply("via proxy")});
  const Text proxy(std::string("127.0.0.1:") + std::to_string(proxy_server.Port()));
  const std::string url = "http://origin.invalid:8080/a/b?x=1";

  EXPECT_EQ(FetchPage(Text(url), nullptr, &proxy).View(), "via proxy");

  const WireRequest wire = ParseWire(proxy_server.WaitForFirstRequest(0));
  EXPECT_EQ(wire.request_line, "GET http://origin.invalid:8080/a/b?x=1 HTTP/1.1");
  EXPECT_EQ(LayerLine(wire, "Host"), "Host: origin.invalid:8080");
  EXPECT_EQ(wire.our_lines, Lines({kAcceptLine, "Referer: " + url, kLanguageLine}));
}

// Each line is "X-Filler-", the index, ": ", 60 copies of a letter cycling from a, then CRLF. That
// is 74 bytes for indices 0 to 9 and 75 for 10 to 99, so 40 lines make 10 × 74 + 30 × 75 = 2990
// bytes.
std::string FillerHeaders(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += "X-Filler-" + std::to_string(i) + ": " +
             std::string(60, static_cast<char>('a' + i % 26)) + "\r\n";
  }
  return lines;
}

class FetchPageResponseHeaders : public testing::TestWithParam<int> {};

TEST_P(FetchPageResponseHeaders, ComeBackWholeWhenAskedFor) {
  const std::string reply = HttpReply("body", FillerHeaders(GetParam()));
  LoopbackServer server(Answer{reply});
  // Starts non-empty to show that FetchPage replaces the variable rather than appending to it.
  Text response_headers = "left over";

  EXPECT_EQ(FetchPage(Text(server.Url("/")), nullptr, nullptr, nullptr, nullptr, &response_headers)
                .View(),
            "body");

  // The whole response head, blank line included, is what response_headers must match.
  const std::string head = reply.substr(0, reply.find("\r\n\r\n") + 4);
  EXPECT_EQ(SplitLines(response_headers.View()), SplitLines(head));
  EXPECT_TRUE(response_headers.View().ends_with("\r\n\r\n"));
}

// 0 fillers fit in 1024 bytes; 40 make a block of about 3 KB.
INSTANTIATE_TEST_SUITE_P(Sizes, FetchPageResponseHeaders, testing::Values(0, 40));

}  // namespace
}  // namespace vq
