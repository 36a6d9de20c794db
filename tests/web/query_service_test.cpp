// One query as the worker makes it (BuildQueryBody, FetchPage, ReadQueryPage) against the real
// stand-in service, started from its built program on a free loopback port.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "query/query_exchange.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "tests/web/service_process.h"
#include "web/fetch_page.h"

namespace vq {
namespace {

using test::ServiceProcess;

// The province row that BuildQueryBody takes. The trailing comment names the province of the data
// file's lines that this row answers to.
constexpr std::int64_t kBeijingRow = 1;  // 京

using test::Utf8;  // the test's own sample plates, in UTF-8 as the data file is written

class QueryServiceTest : public testing::Test {
 protected:
  // The file is written before any test starts the service, so the program reads these plates at
  // start-up. They cover a count, a second province, a rate-limit plate and a no-count plate.
  void SetUp() override {
    std::ofstream(data_path_) << Utf8(
        u8"# test plates\n京 A12345 3\n川 B22222 15\n"
        u8"京 RATE00 rate-limit\n京 NOCNT0 no-count\n");
  }

  // ServiceProcess adds the listen address itself. A rate limit of 0 turns limiting off, as in
  // RateLimiter's zero case.
  [[nodiscard]] std::vector<std::string> Start(std::int64_t rate_limit) const {
    return {"--data", data_path_, "--log", log_path_, "--rate-limit", std::to_string(rate_limit)};
  }

  // Posts the body as the worker does and reads the page.
  static QueryOutcome Query(const ServiceProcess& service, std::int64_t row, const Text& plate,
                            Text* body_sent = nullptr, const FetchControls& controls = {}) {
    const Text url(std::string("http://127.0.0.1:") + std::to_string(service.Port()) +
                   "/android_3.7.php");
    Text method = "POST";
    const Text body = BuildQueryBody(row, plate);
    // The body is copied out before sending, so the service's log can be compared with exactly
    // what was posted.
    if (body_sent != nullptr) *body_sent = body;
    return ReadQueryPage(FetchPage(url, &method, nullptr, nullptr, &body, nullptr, controls));
  }

  // Reads the request log line by line. Call it only after the queries have been answered.
  [[nodiscard]] std::vector<std::string> LogLines() const {
    std::ifstream log(log_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  const test::Folder folder_;
  const std::string data_path_ = (folder_ / "test.plates").string();
  const std::string log_path_ = (folder_ / "requests.log").string();
};

// Expected outcomes, compared by == with what ReadQueryPage gives. An empty count means a page
// that was found but shows no number.
QueryOutcome Found(const char* count) {
  return {QueryOutcome::Kind::kFound, count};
}
QueryOutcome RateLimited() {
  return {QueryOutcome::Kind::kRateLimited, {}};
}
QueryOutcome NoAnswer() {
  return {QueryOutcome::Kind::kNoAnswer, {}};
}

TEST_F(QueryServiceTest, AnswersEveryOutcome) {
  ServiceProcess service(QUERY_SERVICE_PROGRAM, Start(0));
  ASSERT_NE(service.Port(), 0);

  // Plates match in either letter case. A plate missing from the book, or listed under another
  // province, is still found with a count of 0. A row outside the list gets no answer.
  EXPECT_EQ(Query(service, kBeijingRow, "A12345"), Found("3"));
  EXPECT_EQ(Query(service, kBeijingRow, "a12345"), Found("3"));
  EXPECT_EQ(Query(service, 30, "B22222"), Found("15"));  // 川
  EXPECT_EQ(Query(service, kBeijingRow, "Z99999"), Found("0"));
  EXPECT_EQ(Query(service, 30, "A12345"), Found("0"));  // another province's plate
  EXPECT_EQ(Query(service, -1, "A12345"), NoAnswer());
  EXPECT_EQ(Query(service, kBeijingRow, "NOCNT0"), Found(""));
  EXPECT_EQ(Query(service, kBeijingRow, "RATE00"), RateLimited());
  // Stop gives 0 only when the service exits by itself with code 0 after being asked to end.
  EXPECT_EQ(service.Stop(), 0);
}

TEST_F(QueryServiceTest, RefusesAClientThatAsksTooOften) {
  ServiceProcess service(QUERY_SERVICE_PROGRAM, Start(2));
  ASSERT_NE(service.Port(), 0);

  EXPECT_EQ(Query(service, kBeijingRow, "A12345"), Found("3"));
  EXPECT_EQ(Query(service, kBeijingRow, "A12345"), Found("3"));
  // With a limit of 2, the third request from the same loopback client is refused.
  EXPECT_EQ(Query(service, kBeijingRow, "A12345"), RateLimited());
  EXPECT_EQ(service.Stop(), 0);
}

TEST_F(QueryServiceTest, AnswersSlowlyWhenAskedTo) {
  std::vector<std::string> arguments = Start(0);
  arguments.insert(arguments.end(), {"--delay-ms", "3000"});
  ServiceProcess service(QUERY_SERVICE_PROGRAM, arguments);
  ASSERT_NE(service.Port(), 0);
  FetchControls impatient;
  impatient.timeout_ms = 500;  // gives up long before the answer comes

  // The first query gives up on the client side at 500 ms. The second, with default controls,
  // waits out the 3 s delay and is answered, so the service keeps working after a client has left.
  EXPECT_EQ(Query(service, kBeijingRow, "A12345", nullptr, impatient), NoAnswer());
  EXPECT_EQ(Query(service, kBeijingRow, "A12345"), Found("3"));
  EXPECT_EQ(service.Stop(), 0);
}

TEST_F(QueryServiceTest, LogsEachRequestWithItsRawBody) {
  ServiceProcess service(QUERY_SERVICE_PROGRAM, Start(0));
  ASSERT_NE(service.Port(), 0);
  Text first;
  Text second;

  static_cast<void>(Query(service, kBeijingRow, "A12345", &first));
  // Row 0 and a plate with a space and an ampersand show that the log holds the encoded body as
  // sent, not a decoded one.
  static_cast<void>(Query(service, 0, "X 1&2", &second));

  // One line per request, in order: the method and path, then the body exactly as posted.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"POST /android_3.7.php " + std::string(first.View()),
                                      "POST /android_3.7.php " + std::string(second.View())}));
  EXPECT_EQ(service.Stop(), 0);
}

}  // namespace
}  // namespace vq
