// The text of the file that keeps one list's office robot: the list it belongs to, the robot's
// webhook address and its signing secret as sealed for this user, in hex. Portable; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vq::batch {

struct StoredRobot {
  std::string list;           // the list's absolute path, UTF-8
  std::string address;        // the webhook address
  std::string sealed_secret;  // the sealed secret's bytes; empty when the robot has none
  friend bool operator==(const StoredRobot&, const StoredRobot&) = default;
};

// Longer files are no settings of ours: a reader never takes more.
inline constexpr std::size_t kMostRobotSettingsBytes = 64 * 1024;

// One "key=value" line for each, after a comment line. `list` and `address` hold no line break
// (the caller refuses them).
[[nodiscard]] std::string RobotSettingsText(const StoredRobot& robot);

// What RobotSettingsText wrote; nothing for a text without a list and an address, with a secret
// that is not hex, or longer than kMostRobotSettingsBytes.
[[nodiscard]] std::optional<StoredRobot> ReadRobotSettingsText(std::string_view text);

}  // namespace vq::batch
