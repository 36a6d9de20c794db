// The real violation-query-cli as a child process of a test: how it is started, what it left, and
// how its records and the questions the loopback service saw read back.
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
// The helper reads a POSIX exit code as a signed byte (so that -1 reads as -1): 130 is -126.
inline constexpr int kInterrupted = 130 - 256;
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The header line of the CSV records, as the program writes it.
inline const std::string kHeader =
    "province,plate,count,outcome,answered_at,round,previous_count,previous_at,change,reason\r\n";

// A UTF-8 literal as a string of its bytes.
[[nodiscard]] std::string U8(std::u8string_view text);

// A command-line argument as the child receives it through the narrow CreateProcessA: in the
// ANSI code page on Windows (936 under scripts/wine-run), from which the program reads it back as
// wide text; UTF-8 on Linux.
[[nodiscard]] std::string Typed(std::u8string_view text);

// What a run left: its exit code and (POSIX) what it wrote to each stream.
struct Ran {
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

// The program run in `folder`, its standard output and error into the files "stdout" and "stderr"
// there.
[[nodiscard]] ChildStart CliStart(const Folder& folder, std::vector<std::string> arguments);

// Runs it to its end (kRunLimitMs at most); RunStarted runs one started from CliStart.
[[nodiscard]] Ran RunCli(const Folder& folder, std::vector<std::string> arguments);
Ran RunStarted(const Folder& folder, const ChildStart& start);

// "127.0.0.1:PORT" of the server, for --service.
[[nodiscard]] std::string Service(const LoopbackServer& server);

// The GBK plate fields the server saw, in order.
[[nodiscard]] std::vector<std::string> AskedPlates(const LoopbackServer& server);

// The records of a CSV file after its BOM and header: province(UTF-8)+plate, count, outcome.
struct Row {
  std::string plate;
  std::string count;
  std::string outcome;
  friend bool operator==(const Row&, const Row&) = default;
};
[[nodiscard]] std::vector<Row> CsvRows(const std::string& file);
// The cells of each record of a CSV after its BOM and header (no cell of these tests is quoted).
[[nodiscard]] std::vector<std::vector<std::string>> CsvCells(const std::string& file);

}  // namespace vq::test
