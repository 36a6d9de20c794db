#include <cstdlib>
#include <string>

#include "tests/skin/child_run.h"
#include "text/gbk_utf8.h"

namespace vq::test {
namespace {
constexpr char kFatalPrefix[] = "fatal: ";
}  // namespace

bool CanLimitFileSize() {
  return true;
}

bool CanAnswerErrorBoxes() {
  return std::getenv("DISPLAY") != nullptr &&
         std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

std::string AnswerFatalBox(const ChildProcess& child, const std::string& output) {
  const std::size_t fatal = output.find(kFatalPrefix);
  if (fatal == std::string::npos) return {};
  // The Qt program shows its box after writing the message; Return on the box closes it.
  if (std::getenv("DISPLAY") != nullptr) {
    const std::string command = "timeout 5 xdotool search --onlyvisible --pid " +
                                std::to_string(child.Id()) +
                                " windowfocus key --clearmodifiers Return >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
  }
  const std::size_t begin = fatal + sizeof kFatalPrefix - 1;
  // Written as UTF-8 (RunChild sets the locale); the outcome holds GBK like the box's text.
  return std::string(Utf8ToGbk(output.substr(begin, output.find('\n', begin) - begin)).View());
}

}  // namespace vq::test
