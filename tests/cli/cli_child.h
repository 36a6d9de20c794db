// The real violation-query-cli as a child process of a test, run in a folder of its own against
// the loopback stand-in. The test's thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {

// Long enough for any run of these tests; a run still going then has hung.
inline constexpr int kRunLimitMs = 60000;

// The header line of the CSV records, as the program writes it.
inline const std::string kHeader =
    "province,plate,count,outcome,answered_at,round,previous_count,previous_at,change\r\n";

// A UTF-8 literal as a string of its bytes.
[[nodiscard]] std::string U8(std::u8string_view text);

// What a run left: its exit code and (POSIX) what it wrote to each stream.
struct Ran {
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

// The program with `arguments`, in `folder`, its streams to files there.
[[nodiscard]] ChildStart CliStart(const Folder& folder, std::vector<std::string> arguments);

// Runs it to its end (kRunLimitMs at most).
Ran RunCli(const Folder& folder, std::vector<std::string> arguments);
Ran RunStarted(const Folder& folder, const ChildStart& start);

// "127.0.0.1:PORT", as --service takes it.
[[nodiscard]] std::string Service(const LoopbackServer& server);

}  // namespace vq::test
