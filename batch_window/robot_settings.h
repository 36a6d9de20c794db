// The office robot told of one list's daily run, kept in this user's own settings (one file per
// list in UserSettingsFolder, named by a fingerprint of the list's absolute path): never in the
// scheduler's command line, which others may read. Blocking file work; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vq::batch {

struct RobotSettings {
  std::string address;  // the robot's webhook address
  std::string secret;   // its signing secret; empty when it has none
  friend bool operator==(const RobotSettings&, const RobotSettings&) = default;
};

// The list's absolute path (UTF-8), as the scheduler and these settings name it.
[[nodiscard]] std::string AbsoluteListPath(const std::string& list_path_utf8);

// The file that keeps the robot of `list` within `folder`.
[[nodiscard]] std::filesystem::path RobotSettingsPath(const std::filesystem::path& folder,
                                                      const std::string& list_path_utf8);

// The robot saved for `list`; nothing when none is, or its file is not ours, names another list
// or cannot be unsealed.
[[nodiscard]] std::optional<RobotSettings> LoadRobotSettings(const std::filesystem::path& folder,
                                                             const std::string& list_path_utf8);

// Saves the robot of `list`, replacing any earlier one. Why it could not be saved (an address or
// path with a line break, a folder the system names nowhere, the system's refusal); nothing when
// it was.
[[nodiscard]] std::optional<std::string> SaveRobotSettings(const std::filesystem::path& folder,
                                                           const std::string& list_path_utf8,
                                                           const RobotSettings& robot);

// Forgets the robot of `list`; true when none is saved any more.
bool RemoveRobotSettings(const std::filesystem::path& folder, const std::string& list_path_utf8);

}  // namespace vq::batch
