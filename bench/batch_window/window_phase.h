// One phase of the batch window the benchmark measures, run in a process of its own so that the
// kernel's peak resident memory of that process is the phase's: the empty window; the window with
// the list open, idle; the window with the list open, run to its end with no pause. Each prints
// its figures on standard output, one "name value" a line.
#pragma once

#include <string>

namespace vq::bench {

enum class WindowPhase { kEmpty, kIdle, kRun };

struct WindowPhaseSetup {
  WindowPhase phase = WindowPhase::kEmpty;
  std::string service;    // HOST:PORT of the stand-in service
  std::string list_path;  // UTF-8; the idle and run phases open it
  double idle_seconds = 0;
};

// Makes the QApplication and runs the phase; the exit code (0: the figures were printed).
int RunWindowPhase(int argc, char** argv, const WindowPhaseSetup& setup);

}  // namespace vq::bench
