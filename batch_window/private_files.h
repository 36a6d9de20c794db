// This user's own settings, where no other user can read them: the folder, a file written there
// whole, and a secret sealed for this user. One implementation per platform: a folder of mode
// 0700 and files of mode 0600 under $XDG_CONFIG_HOME (_posix); the roaming profile, the secret
// sealed by DPAPI (_win32). Any thread; nothing throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vq::batch {

// $XDG_CONFIG_HOME/violation-query (~/.config/violation-query when it is not set), or
// %APPDATA%\violation-query. Empty when the system names no such place.
[[nodiscard]] std::filesystem::path UserSettingsFolder();

// Writes `bytes` to `path` so that only this user may read it: into a new file beside it that
// then replaces `path` at once, so a reader never sees half of it. The folder is made when
// missing. Why it could not be written; nothing when it was.
[[nodiscard]] std::optional<std::string> WritePrivateFile(const std::filesystem::path& path,
                                                          std::string_view bytes);

// A secret sealed so that only this user can unseal it (DPAPI), or as it stands where the file's
// mode is the guard (Linux). Nothing when the system refuses.
[[nodiscard]] std::optional<std::string> SealSecret(std::string_view secret);
[[nodiscard]] std::optional<std::string> UnsealSecret(std::string_view sealed);

}  // namespace vq::batch
