/*
 * Reads the benchmark's command line, one flag and its value at a time, into Options, filling the
 * phase's own setup beside it, and prints the usage line when it is not understood.
 */
#include "bench/batch_window/phase_options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace vq::bench {

int Usage() {
  std::fputs(
      "usage: batch_window_bench --service HOST:PORT [--plates N] [--phase-command COMMAND]\n",
      stderr);
  // Exit code 2 marks a usage error, apart from a phase's failure exit of 1.
  return 2;
}

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Every flag takes a value, so a flag that is last on the line fails the whole read.
    if (i + 1 == argc) return false;
    const std::string value = argv[++i];
    if (name == "--service") {
      options.service = value;
      options.phase.service = value;
    } else if (name == "--plates") {
      const char* end = value.data() + value.size();
      if (std::from_chars(value.data(), end, options.plates).ptr != end) return false;
    } else if (name == "--phase-command") {
      std::istringstream words(value);
      // Words are appended, so a repeated --phase-command adds its words after the earlier ones.
      for (std::string word; words >> word;) options.phase_command.push_back(word);
    } else if (name == "--phase") {
      options.is_phase = true;
      if (value == "empty") {
        options.phase.phase = WindowPhase::kEmpty;
      } else if (value == "idle") {
        options.phase.phase = WindowPhase::kIdle;
      } else if (value == "run") {
        options.phase.phase = WindowPhase::kRun;
      } else {
        return false;
      }
    } else if (name == "--list") {
      options.phase.list_path = value;
    } else if (name == "--idle-seconds") {
      options.phase.idle_seconds = std::strtod(value.c_str(), nullptr);
    } else {
      return false;
    }
  }
  // A phase process passes this too, as plates keeps kDefaultPlates unless given; --plates 0 fails
  // here.
  return !options.service.empty() && options.plates > 0;
}

}  // namespace vq::bench
