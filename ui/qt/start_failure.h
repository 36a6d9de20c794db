// The Linux program's start when no window can be made (no display, no usable platform plugin).
#pragma once

namespace vq {

// From here until EndStartFailureWatch, a fatal message of Qt (such as "no Qt platform plugin
// could be initialized") ends the program with the fatal error "载入启动窗口失败" and exit code -1,
// as on Windows, instead of Qt's abort; standard error first names the display that could not be
// opened. Qt's other messages go where they went before. GUI thread, before the QApplication.
void BeginStartFailureWatch();

// Gives Qt's messages back to the handler that had them before. GUI thread.
void EndStartFailureWatch();

}  // namespace vq
