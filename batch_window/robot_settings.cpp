/*
 * Keeps one list's robot settings in a file of this user's folder, named from a fingerprint of the
 * list's absolute path. The text goes through RobotSettingsText and ReadRobotSettingsText, and the
 * secret through SealSecret and UnsealSecret, so the file holds only sealed bytes. Loading also
 * checks that the file names the same absolute list.
 */
#include "batch_window/robot_settings.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "batch_window/private_files.h"
#include "batch_window/robot_settings_text.h"
#include "schedule/schedule.h"

namespace vq::batch {
namespace {

namespace fs = std::filesystem;

// Copies the bytes as UTF-8 code units, so the path is taken as UTF-8 whatever the system's narrow
// encoding is.
fs::path PathOf(const std::string& utf8) {
  return {std::u8string(utf8.begin(), utf8.end())};
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// The file's bytes, up to one more than a settings file may hold; nothing when it cannot be read.
std::optional<std::string> ReadBounded(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte past the limit is read, so an oversized file comes back longer than
  // kMostRobotSettingsBytes and ReadRobotSettingsText refuses it, instead of taking a cut text.
  std::vector<char> bytes(kMostRobotSettingsBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return std::string(bytes.data(), static_cast<std::size_t>(in.gcount()));
}

}  // namespace

std::string AbsoluteListPath(const std::string& list_path_utf8) {
  std::error_code error;
  // When absolute() fails, the given path is normalized as it stands, so a name is still produced.
  const fs::path path = fs::absolute(PathOf(list_path_utf8), error);
  const std::u8string absolute =
      (error ? PathOf(list_path_utf8) : path).lexically_normal().u8string();
  return {absolute.begin(), absolute.end()};
}

fs::path RobotSettingsPath(const fs::path& folder, const std::string& list_path_utf8) {
  return folder /
         ("robot-" + schedule::ListFingerprint(AbsoluteListPath(list_path_utf8)) + ".conf");
}

std::optional<RobotSettings> LoadRobotSettings(const fs::path& folder,
                                               const std::string& list_path_utf8) {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadBounded(RobotSettingsPath(folder, list_path_utf8));
  if (!text) return std::nullopt;
  const std::optional<StoredRobot> stored = ReadRobotSettingsText(*text);
  // Two lists may share a fingerprint: the file says whose it is.
  if (!stored || stored->list != AbsoluteListPath(list_path_utf8)) return std::nullopt;
  RobotSettings robot{stored->address, {}};
  // A file with no secret line loads with an empty secret; a secret that cannot be unsealed fails
  // the whole load rather than returning the address alone.
  if (!stored->sealed_secret.empty()) {
    std::optional<std::string> secret = UnsealSecret(stored->sealed_secret);
    if (!secret) return std::nullopt;
    robot.secret = std::move(*secret);
  }
  return robot;
}

std::optional<std::string> SaveRobotSettings(const fs::path& folder,
                                             const std::string& list_path_utf8,
                                             const RobotSettings& robot) {
  if (folder.empty()) return "this user has no folder for settings";
  StoredRobot stored{AbsoluteListPath(list_path_utf8), robot.address, {}};
  // The stored absolute path is checked, not the given one, because that is what goes on the list=
  // line.
  if (HasLineBreak(stored.list) || HasLineBreak(stored.address)) {
    return "the address or the list's path holds a line break";
  }
  if (!robot.secret.empty()) {
    std::optional<std::string> sealed = SealSecret(robot.secret);
    if (!sealed) return "the secret could not be sealed for this user";
    stored.sealed_secret = std::move(*sealed);
  }
  return WritePrivateFile(RobotSettingsPath(folder, list_path_utf8), RobotSettingsText(stored));
}

bool RemoveRobotSettings(const fs::path& folder, const std::string& list_path_utf8) {
  if (folder.empty()) return true;
  std::error_code error;
  // remove() sets no error when the file is already absent, so a list with no saved robot also
  // counts as removed.
  fs::remove(RobotSettingsPath(folder, list_path_utf8), error);
  return !error;
}

}  // namespace vq::batch
