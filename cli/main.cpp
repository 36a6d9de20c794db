// violation-query-cli: the command-line front end. Everything is in vq_cli, so tests run the
// real program's code.
#include <cstdlib>

#include "cli/arguments.h"
#include "cli/run_cli.h"

int main(int argc, char** argv) {
  const int exit_code = vq::cli::RunCli(vq::cli::Utf8Arguments(argc, argv));
  // Every line went out with a write of its own, so nothing is buffered; ending at once spares
  // the thread that waits for signals from a run of static destructors around it.
  std::_Exit(exit_code);
}
