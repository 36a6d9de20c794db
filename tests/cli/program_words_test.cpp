// The real violation-query-cli as a child process: it fails loudly and says why, stays polite
// whatever its options say, and writes nothing a terminal would act on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <chrono>
#include <thread>
#endif

namespace vq::test {
namespace {

#ifndef _WIN32
// Standard output and error are read back on POSIX only (see RunCli).
bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// No byte a terminal acts on: C0 but tab and line feed, and DEL.
bool PlainForATerminal(const std::string& text) {
  // Each byte is widened as unsigned so the bytes of UTF-8 text, all 0x80 or above, pass; ESC
  // (0x1B) or BEL (0x07) make the text fail.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) return false;
  }
  return true;
}
#endif

// Every case must end with exit code 2 and no request. The message must be the program's own
// wording, holding neither "At Most" nor "not in range". The cases reject nan, inf, hexadecimal
// and exponent forms as seconds, check the limits 1 s, 86400 s, jobs 1 to 16 and retries 0 to 100,
// and refuse an option given twice.
TEST(CliWords, UsageErrorsSayWhatIsWrongInOurWords) {
  LoopbackServer server(ByPlate);
  struct Case {
    std::vector<std::string> arguments;
    const char* err;
  };
  const Case cases[] = {
      {{"--pause", "nan", "A"}, "--pause: not a number of seconds: nan"},
      {{"--pause", "0x10", "A"}, "--pause: not a number of seconds: 0x10"},
      {{"--pause", "-1", "A"}, "--pause: no negative number of seconds: -1"},
      {{"--timeout", "inf", "A"}, "--timeout: not a number of seconds: inf"},
      {{"--timeout", "1e3", "A"}, "--timeout: not a number of seconds: 1e3"},
      {{"--batch", "x", "--rate-wait", "0"}, "--rate-wait: 0 is less than the least, 1 second"},
      {{"--batch", "x", "--retry-wait", "nan"}, "--retry-wait: not a number of seconds: nan"},
      {{"--pause", "90000", "A"}, "--pause: 90000 is more than the most, 86400 seconds"},
      {{"--batch", "x", "--jobs", "17"}, "--jobs: not a whole number from 1 to 16: 17"},
      {{"--batch", "x", "--retries", "0x1"}, "--retries: not a whole number from 0 to 100: 0x1"},
      {{"--pause", "1", "--pause", "2", "A"}, "--pause: given more than once"},
      {{"--service", "http://127.0.0.1:80", "A"}, "leave out http://"},
      {{"--pause", "\x1b[2J", "A"}, "not a number of seconds: \\x1b[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Folder folder;
    std::vector<std::string> arguments = c.arguments;
    // Every case has at least one argument, so arguments[0] exists; a case that tests --service
    // keeps its own address.
    if (arguments[0] != "--service")
      arguments.insert(arguments.begin(), {"--service", Service(server)});
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, 2);
#ifndef _WIN32
    EXPECT_TRUE(Holds(ran.err, c.err)) << ran.err;
    EXPECT_FALSE(Holds(ran.err, "At Most")) << ran.err;
    EXPECT_FALSE(Holds(ran.err, "not in range")) << ran.err;
    // The ESC in the last case's --pause value must come back as the four characters \x1b, so no
    // control byte reaches the terminal.
    EXPECT_TRUE(PlainForATerminal(ran.err)) << ran.err;
#endif
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

// An IPv4-mapped IPv6 address in brackets, followed by the port, is accepted as a service address.
TEST(CliWords, ServiceAddressesInBracketsAreTaken) {
  LoopbackServer server(ByPlate);
  Folder folder;
  // The bracketed form of an IPv4-mapped address still reaches the loopback server.
  const Ran ran = RunCli(
      folder,
      {"--service", "[::ffff:127.0.0.1]:" + std::to_string(server.Port()), Typed(u8"京A12343")});
  EXPECT_EQ(ran.exit_code, 0);
  // One request shows the bracketed address was used rather than refused.
  EXPECT_EQ(server.RequestCount(), 1u);
}

// Each list yields no plate: it is empty, holds only a note and blank lines, holds only a header
// row, or holds only invalid lines that --skip-invalid drops. Each case must exit 3.
TEST(CliWords, AListWithNothingToAskIsAnError) {
  LoopbackServer server(ByPlate);
  struct Case {
    std::string list;
    std::vector<std::string> more;
  };
  const Case cases[] = {
      {"", {}},
      {"# only a note\n\n   \n", {}},
      {"plate,owner\n", {}},
      {U8(u8"XA12345\n沪\n"), {"--skip-invalid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Folder folder;
    WriteWhole(folder / "list.txt", c.list);
    std::vector<std::string> arguments = {"--service", Service(server), "--batch",
                                          "list.txt",  "--out",         "out.csv"};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, 3);
    // With nothing to ask, no output file is created at all.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv"));
#ifndef _WIN32
    EXPECT_TRUE(Holds(ran.err, "list.txt: no plates to ask")) << ran.err;
#endif
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(CliWords, AListOfTheWrongShapeIsToldOnce) {
  LoopbackServer server(ByPlate);
  struct Case {
    std::string list;
    std::vector<std::string> said;
    std::vector<std::string> not_said;
  };
  const Case cases[] = {
      {U8(u8"京,A12341\n沪,B12342\n张三,粤B12343\n"),
       {"list.txt:1: nothing follows the province character",
        "list.txt: 3 lines hold the plate outside the first column",
        "the plate must be whole in the first column"},
       {"list.txt:2:", "list.txt:3:"}},
      {std::string(Gbk(u8"京A12341\n沪B12342\n").View()) + U8(u8"粤B12343\n"),
       {"list.txt: some lines are UTF-8 and others GBK"},
       {}},
      {U8(u8"京=1+2\n沪@SUM(1)\n粤-3+3\n"),
       {"list.txt:1: holds a character no plate has", "list.txt:2: holds a character no plate has",
        "list.txt:3: holds a character no plate has"},
       {"outside the first column"}},
  };
  for (const Case& c : cases) {
    Folder folder;
    WriteWhole(folder / "list.txt", c.list);
    const Ran ran = RunCli(folder, {"--service", Service(server), "--batch", "list.txt"});
    EXPECT_EQ(ran.exit_code, 3);
#ifndef _WIN32
    // Each expected phrase must appear, and each phrase in not_said must be absent, so repeated
    // per-line messages are caught.
    for (const std::string& said : c.said) EXPECT_TRUE(Holds(ran.err, said)) << ran.err;
    for (const std::string& not_said : c.not_said) {
      EXPECT_FALSE(Holds(ran.err, not_said)) << ran.err;
    }
#endif
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The lowercase, trailing-space form of 京A12341 counts as the same plate, so only two requests go
// out, in the order first typed.
TEST(CliWords, PlatesTypedTwiceAreAskedOnce) {
  LoopbackServer server(ByPlate);
  Folder folder;
  const Ran ran = RunCli(folder, {"--service", Service(server), "--pause", "0", Typed(u8"京A12341"),
                                  Typed(u8"京a12341 "), Typed(u8"京A12342")});
  EXPECT_EQ(ran.exit_code, 0);
  EXPECT_EQ(AskedPlates(server), (std::vector<std::string>{"A12341", "A12342"}));
#ifndef _WIN32
  // One line per distinct plate, in the order the requests were made; the duplicate adds no line.
  EXPECT_EQ(ran.out, U8(u8"京A12341 共有 1 条违章\n京A12342 共有 2 条违章\n"));
#endif
}

#ifndef _WIN32
// Each case is one cause of exit code 5. The cases are a closed loopback port, a host under the
// reserved .invalid name, a held plate with a 0.3 s time-out, and a plate that draws a page that
// is neither an answer nor the rate-limit page.
TEST(CliWords, NoUsableAnswerNamesItsCause) {
  LoopbackServer server(ByPlate);
  // UnusedLoopbackPort gives a port no server listens on, so the connection is refused.
  const std::string closed = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  struct Case {
    std::vector<std::string> arguments;
    const char* err;
  };
  const Case cases[] = {
      {{"--service", closed, U8(u8"京A12345")}, "no usable answer: the connection was refused"},
      {{"--service", "no-such-host.invalid", U8(u8"京A12345")},
       "no usable answer: the query service's host name is not found"},
      {{"--service", Service(server), "--timeout", "0.3", U8(u8"京H12345")},
       "no usable answer: the query service did not answer within the time-out"},
      {{"--service", Service(server), U8(u8"京N12345")},
       "no usable answer: the query service sent a page that is neither an answer nor its "
       "rate-limit page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Folder folder;
    const Ran ran = RunCli(folder, c.arguments);
    EXPECT_EQ(ran.exit_code, 5);
    EXPECT_TRUE(Holds(ran.err, c.err)) << ran.err;
  }
}

// With one retry 0.05 s apart, the batch gives up after the first plate: exit 6, and only that
// plate is recorded as failed.
TEST(CliWords, AListStopsAtOnceWhenTheServiceCannotBeReached) {
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京A12342\n京A12343\n"));
  const std::string closed = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  const Ran ran = RunCli(folder, {"--service", closed, "--batch", "list.txt", "--out", "out.csv",
                                  "--retries", "1", "--retry-wait", "0.05"});
  EXPECT_EQ(ran.exit_code, 6);
  EXPECT_TRUE(Holds(ran.err, "stopped: the connection was refused")) << ran.err;
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "", "failed"}}));
}

// Four modes share one folder: one plate, two plates, a batch to standard output as CSV, and as
// JSON lines. Standard output goes to /dev/full, where every write fails for lack of space, and
// each mode must exit 3 and name standard output and the cause.
TEST(CliWords, AResultThatCannotBeWrittenIsExitThreeInEveryMode) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n"));
  const std::vector<std::string> modes[] = {
      {U8(u8"京A12343")},
      {U8(u8"京A12343"), U8(u8"京A12344")},
      {"--batch", "list.txt"},
      {"--batch", "list.txt", "--format", "jsonl"},
  };
  for (const std::vector<std::string>& mode : modes) {
    SCOPED_TRACE(mode[0]);
    std::vector<std::string> arguments = {"--service", Service(server), "--pause", "0"};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    ChildStart start = CliStart(folder, arguments);
    // Set before the ChildProcess is built from start, so the child starts with standard output on
    // /dev/full.
    start.output_file = "/dev/full";
    ChildProcess child(start);
    EXPECT_EQ(child.WaitForExit(kRunLimitMs), 3);
    // The stderr file in the shared folder holds the run just ended, so each mode's message is
    // checked on its own.
    const std::string err = ReadWhole(folder / "stderr");
    EXPECT_TRUE(Holds(err, "standard output")) << err;
    EXPECT_TRUE(Holds(err, "(no space left on the device)")) << err;
  }
}

// A name ending in .jsonl or .json, in any case, chooses JSON lines, and any other name chooses
// CSV. --format overrides the name, and "-" writes to standard output as CSV unless --format says
// jsonl.
TEST(CliWords, TheFormatFollowsTheOutNameUnlessFormatSaysOtherwise) {
  LoopbackServer server(ByPlate);
  struct Case {
    std::vector<std::string> arguments;
    const char* file;  // empty: standard output
    bool json;
  };
  const Case cases[] = {
      {{"--out", "r.jsonl"}, "r.jsonl", true},
      {{"--out", "R.JSON"}, "R.JSON", true},
      {{"--out", "r.csv"}, "r.csv", false},
      {{"--out", "r.txt"}, "r.txt", false},
      {{"--out", "r.jsonl", "--format", "csv"}, "r.jsonl", false},
      {{"--out", "r.csv", "--format", "jsonl"}, "r.csv", true},
      {{"--out", "-"}, "", false},
      {{"--out", "-", "--format", "jsonl"}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Folder folder;
    WriteWhole(folder / "list.txt", U8(u8"京A12341\n"));
    std::vector<std::string> arguments = {"--service", Service(server), "--batch", "list.txt"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Ran ran = RunCli(folder, arguments);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // An empty file name selects the captured standard output instead of a file in the folder.
    const std::string records = *c.file == '\0' ? ran.out : ReadWhole(folder / c.file);
    // JSON lines start with "{" and CSV with kBom, so the first bytes tell the format.
    EXPECT_EQ(records.starts_with("{"), c.json) << records;
    EXPECT_EQ(records.starts_with(kBom), !c.json) << records;
  }
}

TEST(CliWords, AClosedTerminalIsAnInterruption) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", U8(u8"京A12341\n京H12342\n"));
  ChildProcess child(CliStart(folder, {"--service", Service(server), "--batch", "list.txt", "--out",
                                       "out.csv", "--pause", "0"}));
  // The second request is for H12342, which the server holds, so A12341's answer is already in
  // when SIGHUP arrives.
  ASSERT_TRUE(server.WaitForRequests(2));
  ASSERT_EQ(kill(static_cast<pid_t>(child.Id()), SIGHUP), 0);
  EXPECT_EQ(child.WaitForExit(kRunLimitMs), kInterrupted);
  EXPECT_TRUE(Holds(ReadWhole(folder / "stderr"), "interrupted: 1 plate recorded"))
      << ReadWhole(folder / "stderr");
  // Only the plate answered before the hang-up is on record, and its row is complete.
  EXPECT_EQ(CsvRows(ReadWhole(folder / "out.csv")),
            (std::vector<Row>{{U8(u8"京A12341"), "1", "found"}}));
}

// A list that is a FIFO whose writer sends nothing: the program blocks reading it, and the first
// signal still ends it.
TEST(CliWords, TheFirstSignalEndsABlockedRead) {
  // Each of the three signals is tried in its own folder, with a new FIFO.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Folder folder;
    const std::string fifo = (folder / "list").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ChildProcess child(CliStart(folder, {"--batch", "list"}));
    ASSERT_TRUE(child.Started());
    // A writer can open the FIFO without waiting only once the program has it open to read.
    int writer = -1;
    // A non-blocking open for writing fails until a reader has the FIFO open; it is tried every 10
    // ms, up to 3000 times. Holding the write end open keeps the program's read waiting instead of
    // seeing end of file.
    for (int i = 0; i < 3000 && writer < 0; ++i) {
      writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(writer, 0);
    // The signal arrives while the program waits in its read, and the first one must end it.
    ASSERT_EQ(kill(static_cast<pid_t>(child.Id()), signal_number), 0);
    EXPECT_EQ(child.WaitForExit(kRunLimitMs), kInterrupted);
    EXPECT_TRUE(Holds(ReadWhole(folder / "stderr"), "interrupted: nothing was asked"));
    // The write end is closed only after the program has ended.
    close(writer);
  }
}

// The program with a terminal of the test's own as its standard input, standard error into
// "stderr" in `folder`; its process id, or -1.
pid_t StartOnATerminal(const Folder& folder, int& terminal) {
  // Opens the master side of a new pseudo-terminal; grantpt and unlockpt make its slave side
  // openable, and ptsname names it.
  terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return -1;
  const std::string terminal_name = ptsname(terminal);
  // CliStart is used only to learn the program's path; the arguments go to execl directly.
  const std::string program = CliStart(folder, {}).program;
  const std::string error_file = (folder / "stderr").string();
  const pid_t child = fork();
  if (child == 0) {
    // A new session with no controlling terminal, so the terminal opened next can become the
    // child's own.
    setsid();
    const int input = open(terminal_name.c_str(), O_RDWR);
    const int error = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard output stays as inherited; only standard input and standard error are replaced.
    if (input < 0 || error < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0) {
      // _exit ends the forked child without running exit handlers copied from the test process.
      _exit(127);
    }
    // "--batch -" reads the plates from standard input, which is now the terminal.
    execl(program.c_str(), program.c_str(), "--batch", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The exit code of `child` once it has ended, within kRunLimitMs; nothing when it has not.
std::optional<int> ExitCodeOf(pid_t child) {
  // Polls every 10 ms up to kRunLimitMs; a child ended by a signal reports 128 plus the signal
  // number, for example 137 for SIGKILL (9).
  for (int waited_ms = 0; waited_ms < kRunLimitMs; waited_ms += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Past the limit the child is killed and reaped, so no zombie is left, and nothing is returned.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return std::nullopt;
}

TEST(CliWords, StandardInputOnATerminalSaysHowToEndItAndCtrlCEndsIt) {
  Folder folder;
  int terminal = -1;
  const pid_t child = StartOnATerminal(folder, terminal);
  ASSERT_GT(child, 0);
  const std::string said = "reading plates from standard input; end with Ctrl-D\n";
  // Standard error is read until it holds exactly the prompt line, up to 3000 polls 10 ms apart.
  for (int i = 0; i < 3000 && ReadWhole(folder / "stderr") != said; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadWhole(folder / "stderr"), said);
  // The program waits in its read of the terminal: the first Ctrl-C ends it.
  ASSERT_EQ(kill(child, SIGINT), 0);
  EXPECT_EQ(ExitCodeOf(child), 130);
  // After the prompt only the interruption line follows, so nothing was asked.
  EXPECT_EQ(ReadWhole(folder / "stderr"), said + "interrupted: nothing was asked\n");
  close(terminal);
}

TEST(CliWords, OutsideTextIsShownEscaped) {
  LoopbackServer server(ByPlate);
  Folder folder;
  // ESC and BEL sequences that must never reach a terminal as they are.
  const std::string hostile = "\x1b]0;PWNED\x07\x1b[2J";
  // The same text goes into the list file's name and its second line, after a valid first line.
  WriteWhole(folder / ("list" + hostile), U8(u8"京A12341\n") + hostile + "\n");
  // Typed as a plate, the text is refused with exit 3 and shown with ESC as \x1b and BEL as \x07.
  const Ran typed = RunCli(folder, {"--service", Service(server), hostile});
  EXPECT_EQ(typed.exit_code, 3);
  EXPECT_TRUE(Holds(typed.err, "\\x1b]0;PWNED\\x07\\x1b[2J")) << typed.err;
  EXPECT_TRUE(PlainForATerminal(typed.err)) << typed.err;
  const Ran listed = RunCli(folder, {"--service", Service(server), "--batch", "list" + hostile});
  EXPECT_EQ(listed.exit_code, 3);
  EXPECT_TRUE(Holds(listed.err, "list\\x1b]0;PWNED\\x07\\x1b[2J:2: ")) << listed.err;
  EXPECT_TRUE(PlainForATerminal(listed.err)) << listed.err;
  // A list that does not exist must still have its escaped name in the message.
  const Ran missing = RunCli(folder, {"--service", Service(server), "--batch", "no" + hostile});
  EXPECT_EQ(missing.exit_code, 3);
  EXPECT_TRUE(PlainForATerminal(missing.err)) << missing.err;
  // Not even the valid first line of the list was asked, because the invalid line stopped the list
  // before any request.
  EXPECT_EQ(server.RequestCount(), 0u);
}
#endif

}  // namespace
}  // namespace vq::test
