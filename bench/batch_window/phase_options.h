// The batch window benchmark's command line, read the same by the program that runs the phases
// and by each phase's process (which may be another platform's build of the window, under Wine).
//
//   batch_window_bench --service HOST:PORT [--plates N] [--phase-command "PROGRAM [ARG...]"]
//   <phase program> --phase empty|idle|run --service HOST:PORT [--list PATH] [--idle-seconds S]
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/batch_window/window_phase.h"

namespace vq::bench {

inline constexpr std::size_t kDefaultPlates = 10000;

struct Options {
  std::string service;
  std::size_t plates = kDefaultPlates;
  // What runs a phase, split at spaces; empty: this program itself.
  std::vector<std::string> phase_command;
  // A phase of this process's own, when started by the benchmark.
  bool is_phase = false;
  WindowPhaseSetup phase;
};

// False when the options are not understood.
[[nodiscard]] bool ReadOptions(int argc, char** argv, Options& options);

// Prints the usage to standard error; the exit code for it.
int Usage();

}  // namespace vq::bench
