/*
 * Starts the command-line program in a test folder and runs it to its end, its streams sent to
 * files there. Afterwards it reads back what the run left behind. CsvCells splits the records file
 * into cells after its BOM and header, and CsvRows reduces those cells to plate, count and
 * outcome. AskedPlates takes the plate field from each request body the loopback server saw.
 */
#include "tests/cli/cli_child.h"

#include <utility>

#include <gtest/gtest.h>

#include "tests/support/form_fields.h"
#include "tests/support/utf8.h"

namespace vq::test {

std::string U8(std::u8string_view text) {
  return std::string(Utf8(text));
}

std::string Typed(std::u8string_view text) {
#ifdef _WIN32
  return std::string(Gbk(text).View());
#else
  return U8(text);
#endif
}

ChildStart CliStart(const Folder& folder, std::vector<std::string> arguments) {
  ChildStart start;
  // Beside the test's build folder; found from the test program's own place, so the path is
  // one Windows understands under Wine too.
  start.program = BuildPath(VQ_CLI_PROGRAM).lexically_normal().make_preferred().string();
  start.arguments = std::move(arguments);
  start.directory = folder.Path().string();
  start.output_file = (folder / "stdout").string();
  start.error_file = (folder / "stderr").string();
  return start;
}

Ran RunCli(const Folder& folder, std::vector<std::string> arguments) {
  return RunStarted(folder, CliStart(folder, std::move(arguments)));
}

Ran RunStarted(const Folder& folder, const ChildStart& start) {
  ChildProcess child(start);
  Ran ran;
  // A child still running after kRunLimitMs leaves exit_code empty.
  ran.exit_code = child.WaitForExit(kRunLimitMs);
#ifndef _WIN32
  // These files are read only on POSIX; on Windows out and err stay empty.
  ran.out = ReadWhole(folder / "stdout");
  ran.err = ReadWhole(folder / "stderr");
#else
  static_cast<void>(folder);
#endif
  return ran;
}

std::string Service(const LoopbackServer& server) {
  return "127.0.0.1:" + std::to_string(server.Port());
}

std::vector<std::string> AskedPlates(const LoopbackServer& server) {
  std::vector<std::string> plates;
  for (const std::string& body : server.Bodies()) {
    const auto fields = FormFields(body);
    const auto plate = fields.find("txtVehicleNo");
    // A body without txtVehicleNo still adds an empty string, which keeps one entry for each
    // request.
    plates.push_back(plate == fields.end() ? std::string() : plate->second);
  }
  return plates;
}

std::vector<std::vector<std::string>> CsvCells(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  EXPECT_TRUE(file.starts_with(std::string(kBom) + kHeader)) << file;
  std::size_t at = kBom.size() + kHeader.size();
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "torn line at " << at;
    // A record without its closing CRLF stops the reading, and the records before it are kept.
    if (end == std::string::npos) break;
    std::vector<std::string> fields(1);
    // Every comma starts a new cell, so "a,b" gives two cells and an empty record gives one empty
    // cell.
    for (const char c : file.substr(at, end - at)) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    EXPECT_EQ(fields.size(), 10u);
    rows.push_back(std::move(fields));
    at = end + 2;
  }
  return rows;
}

std::vector<Row> CsvRows(const std::string& file) {
  std::vector<Row> rows;
  for (const auto& cells : CsvCells(file)) {
    // Records of any width other than ten are dropped; the province and plate cells are joined, so
    // 京 and A12341 give 京A12341.
    if (cells.size() == 10) rows.push_back({cells[0] + cells[1], cells[2], cells[3]});
  }
  return rows;
}

}  // namespace vq::test
