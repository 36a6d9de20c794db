// One phase of the batch window benchmark in the Win32 window, run by batch_window_bench
// (--phase-command "wine batch_window_phase.exe") under Wine; it prints its figures as the Qt
// phase does.
#include "bench/batch_window/phase_options.h"
#include "bench/batch_window/window_phase.h"

int main(int argc, char** argv) {
  vq::bench::Options options;
  if (!vq::bench::ReadOptions(argc, argv, options) || !options.is_phase) {
    return vq::bench::Usage();
  }
  return vq::bench::RunWindowPhase(argc, argv, options.phase);
}
