// The file that keeps a list's office robot: any bytes give settings or none, never a crash; what
// is read is written back as a text that reads as the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch_window/robot_settings_text.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto robot = vq::batch::ReadRobotSettingsText(text);
  if (!robot) return 0;
  FUZZ_CHECK(!robot->list.empty() && !robot->address.empty());
  if ((robot->list + robot->address).find('\r') == std::string::npos) {
    FUZZ_CHECK(vq::batch::ReadRobotSettingsText(vq::batch::RobotSettingsText(*robot)) == robot);
  }
  return 0;
}
