// What the window's tests share: texts written in UTF-8, waiting on the event loop, a window.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/utf8.h"
#include "text/text.h"
#include "ui/qt/main_window.h"

namespace vq::test {

// A u8"" literal as the QString a control shows (Gbk() gives the Text an operation returns).
inline QString Shown(std::u8string_view utf8) {
  const std::string_view bytes = Utf8(utf8);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Runs the event loop until `done()` holds or ten seconds have passed; whether it holds.
template <typename Done>
bool RunUntil(Done done, int limit_ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// An endpoint where nothing listens: the exchange fails at once.
inline constexpr const char* kDeadEndpoint = "http://127.0.0.1:9/android_3.7.php";

// The set-up of a test's window: posting to `endpoint`, no created event of its own.
inline MainWindowSetup TestWindowSetup(const std::string& endpoint = kDeadEndpoint) {
  MainWindowSetup setup;
  setup.endpoint = Text(endpoint);
  setup.timeout_ms = 5000;
  return setup;
}

// A shown, active window created with `setup`.
inline std::unique_ptr<MainWindow> OpenWindow(MainWindowSetup setup = TestWindowSetup()) {
  auto window = std::make_unique<MainWindow>(std::move(setup));
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  (void)QTest::qWaitForWindowExposed(window.get());
  (void)QTest::qWaitForWindowActive(window.get());
  return window;
}

}  // namespace vq::test
