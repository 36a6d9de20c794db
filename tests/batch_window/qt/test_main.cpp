// One QApplication for every test of the batch window, on the offscreen platform unless told
// otherwise.
#include <gtest/gtest.h>

#include <QApplication>

// Read by the leak checker of the address sanitizer build: fontconfig's fallback patterns stay
// cached until the process ends (see tests/ui/qt/test_main.cpp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
