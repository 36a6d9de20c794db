// The stand-in service under idle clients, a burst of queries and bad data files: its built
// program, on a free loopback port.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "query/query_exchange.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/test_files.h"
#include "tests/web/service_process.h"
#include "web/fetch_page.h"

namespace vq {
namespace {

using test::Folder;
using test::ReadWhole;
using test::ServiceProcess;
using test::WriteWhole;

// <chrono> does not build under the tests' GBK execution character set; the clock is read so.
double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr std::int64_t kBeijingRow = 1;  // 京

std::string WritePlates(const Folder& folder, const std::string& name, const std::string& content) {
  WriteWhole(folder / name, content);
  return (folder / name).string();
}

// A thousand clients need descriptors past the usual soft limit of 1024, here as in the service.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

QueryOutcome Query(std::uint16_t port) {
  const Text url(std::string("http://127.0.0.1:") + std::to_string(port) + "/android_3.7.php");
  Text method = "POST";
  const Text body = BuildQueryBody(kBeijingRow, "A12345");
  return ReadQueryPage(FetchPage(url, &method, nullptr, nullptr, &body));
}

class QueryServiceLoad : public testing::Test {
 protected:
  void SetUp() override {
    RaiseDescriptorLimit();
    data_ = WritePlates(folder_, "plates",
                        "\xEF\xBB\xBF# a byte order mark first\n\xE4\xBA\xAC A12345 3\n");
  }
  [[nodiscard]] std::vector<std::string> Arguments() const {
    return {"--data", data_, "--rate-limit", "0"};
  }
  const Folder folder_;
  std::string data_;
};

// Connections that are opened and then say nothing.
std::vector<test::SocketId> IdleConnections(std::uint16_t port, int count) {
  std::vector<test::SocketId> sockets;
  for (int i = 0; i < count; ++i) {
    const test::SocketId socket = test::ConnectToLoopback(port);
    if (socket != test::kNoSocket) sockets.push_back(socket);
  }
  return sockets;
}

// Still open, as the service left it: an idle connection the service has given up on reads as
// ended. Linux only, as the service is.
bool StillOpen(test::SocketId socket) {
  char byte = 0;
  const ssize_t got = recv(static_cast<int>(socket), &byte, sizeof byte, MSG_PEEK | MSG_DONTWAIT);
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// The query comes after the idle clients (the service takes connections in the order they came)
// and is answered while every one of them is still open: it did not wait for them to time out.
// Their time-out is long enough that starting a thousand connections' threads (slow under the
// sanitizers) cannot reach it; a query held back would still wait the whole of it.
TEST_F(QueryServiceLoad, IdleConnectionsDoNotHoldAQueryBack) {
  std::vector<std::string> arguments = Arguments();
  arguments.insert(arguments.end(), {"--idle-seconds", "20"});
  ServiceProcess service(QUERY_SERVICE_PROGRAM, arguments);
  ASSERT_NE(service.Port(), 0);
  for (const int idle_count : {16, 1000}) {
    std::vector<test::SocketId> idle = IdleConnections(service.Port(), idle_count);
    ASSERT_EQ(static_cast<int>(idle.size()), idle_count);
    const double start = NowMs();
    const QueryOutcome outcome = Query(service.Port());
    const double took_ms = NowMs() - start;
    EXPECT_EQ(outcome.kind, QueryOutcome::Kind::kFound);
    EXPECT_EQ(outcome.count, Text("3"));
    const auto open = std::count_if(idle.begin(), idle.end(), StillOpen);
    EXPECT_EQ(open, idle_count) << "the query was answered once idle connections had ended";
    std::printf("one query behind %d idle connections: %.1f ms\n", idle_count, took_ms);
    for (const test::SocketId socket : idle) test::CloseSocket(socket);
  }
}

TEST_F(QueryServiceLoad, AnswersAThousandQueriesAtOnce) {
  constexpr int kQueries = 1000;
  ServiceProcess service(QUERY_SERVICE_PROGRAM, Arguments());
  ASSERT_NE(service.Port(), 0);
  std::atomic<int> found = 0;
  std::atomic<bool> go = false;
  std::vector<std::thread> clients;
  for (int i = 0; i < kQueries; ++i) {
    clients.emplace_back([&] {
      while (!go) std::this_thread::yield();
      const QueryOutcome outcome = Query(service.Port());
      if (outcome.kind == QueryOutcome::Kind::kFound && outcome.count == Text("3")) ++found;
    });
  }
  const double start = NowMs();
  go = true;
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(found.load(), kQueries);
  std::printf("%d queries at once answered in %.2f s\n", kQueries, (NowMs() - start) / 1000.0);
}

struct BadData {
  const char* name;
  std::string path;
  const char* message;  // what standard error says about it
};

// Runs the program to its end (it must end by itself within a few seconds); its exit code, with
// standard error in `error`.
int RunToEnd(const Folder& folder, const std::string& data_path, std::string& error) {
  const std::string error_path = (folder / "stderr").string();
  const std::string command = "timeout 10 '" + std::string(QUERY_SERVICE_PROGRAM) +
                              "' --listen 127.0.0.1:0 --data '" + data_path + "' 2>'" + error_path +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  error = ReadWhole(error_path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QueryServiceData, BadDataFilesAreRefusedAtStartWithExitCodeTwo) {
  const Folder folder;
  const std::string fifo = (folder / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const BadData cases[] = {
      {"a directory", folder.Path().string(), "not a regular file"},
      {"a FIFO", fifo, "not a regular file"},
      {"an endless device", "/dev/zero", "not a regular file"},
      {"a missing file", (folder / "missing").string(), "cannot read"},
      {"an empty file", WritePlates(folder, "empty", ""), "holds no plates"},
      {"a byte order mark alone", WritePlates(folder, "bom", "\xEF\xBB\xBF"), "holds no plates"},
      {"comments only", WritePlates(folder, "comments", "# nothing\n\n"), "holds no plates"},
      {"a line it cannot read", WritePlates(folder, "bad", "\xE4\xBA\xAC A1\n"), ":1:"},
      {"a file past the size limit", WritePlates(folder, "huge", std::string((1 << 20) + 1, '#')),
       "larger than"},
  };
  for (const BadData& c : cases) {
    std::string error;
    EXPECT_EQ(RunToEnd(folder, c.path, error), 2) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace vq
