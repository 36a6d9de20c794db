// The batch window's command line: violation-query-batch [--service HOST[:PORT]] [LIST], or
// with --unattended LIST [--recheck-after DURATION] a round of the list run with no window.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/run_controller.h"
#include "notify/robot_address.h"

namespace vq::batch {

struct BatchWindowSetup {
  ServiceSettings service;
  std::string list_path;    // UTF-8; opened at start when not empty
  bool unattended = false;  // the list's round is run without a window, then the program ends
  std::optional<std::chrono::seconds> recheck_after;  // unattended: a new round when older
  list::Pacing pacing;  // unattended: the engine's, as the window's boxes start with
  // Unattended: the office robot told of the run's news (its secret from the environment).
  std::optional<notify::RobotAddress> notify_robot;
  // Unattended, without notify_robot: where this user's settings keep the robot saved for the
  // list (UserSettingsFolder); empty: none is looked for.
  std::filesystem::path settings_folder;
};

// Help, or a usage error: what to show and the exit code.
struct ArgumentsExit {
  int exit_code = 0;
  std::string text;  // UTF-8, ending with a line break
};

// `arguments` as the program got them, in UTF-8, its name first.
[[nodiscard]] std::variant<BatchWindowSetup, ArgumentsExit> ReadBatchArguments(
    const std::vector<std::string>& arguments);

}  // namespace vq::batch
