/*
 * Writes and reads the key=value text of a robot settings file. The sealed secret is written as
 * lowercase hex, so any bytes fit on one line. The reader goes line by line, accepts LF or CRLF
 * endings, keeps the last value of a repeated key, and requires a nonempty list and address.
 */
#include "batch_window/robot_settings_text.h"

namespace vq::batch {
namespace {

constexpr std::string_view kListKey = "list=";
constexpr std::string_view kAddressKey = "address=";
constexpr std::string_view kSecretKey = "secret=";
constexpr std::string_view kDigits = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // High nibble first: byte 0x3A becomes "3a".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  // An odd length cannot be whole bytes; uppercase digits are refused too, because only the
  // lowercase table is searched.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::size_t high = kDigits.find(hex[i]);
    const std::size_t low = kDigits.find(hex[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
    bytes += static_cast<char>((high << 4) | low);
  }
  return bytes;
}

}  // namespace

std::string RobotSettingsText(const StoredRobot& robot) {
  std::string text = "# The office robot told of this list's daily run.\n";
  text += std::string(kListKey) + robot.list + "\n";
  text += std::string(kAddressKey) + robot.address + "\n";
  if (!robot.sealed_secret.empty())
    text += std::string(kSecretKey) + Hex(robot.sealed_secret) + "\n";
  return text;
}

std::optional<StoredRobot> ReadRobotSettingsText(std::string_view text) {
  if (text.size() > kMostRobotSettingsBytes) return std::nullopt;
  StoredRobot robot;
  bool has_list = false;
  bool has_address = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // When the text has no final newline, find gives npos and the rest of the text is the last
    // line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops the carriage return, so a CRLF file reads the same as an LF one.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kListKey)) {
      robot.list = line.substr(kListKey.size());
      has_list = true;
    } else if (line.starts_with(kAddressKey)) {
      robot.address = line.substr(kAddressKey.size());
      has_address = true;
    } else if (line.starts_with(kSecretKey)) {
      auto secret = FromHex(line.substr(kSecretKey.size()));
      if (!secret) return std::nullopt;
      robot.sealed_secret = std::move(*secret);
    }
    // Comments and lines of no key are passed over: a later version may add keys.
  }
  if (!has_list || !has_address || robot.list.empty() || robot.address.empty()) {
    return std::nullopt;
  }
  return robot;
}

}  // namespace vq::batch
