#include "ui/qt/start_failure.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include "platform/fatal.h"
#include "ui/window_texts.h"

namespace vq {
namespace {

QtMessageHandler g_previous = nullptr;

// The display the platform plugin was to open: Wayland's when that platform was asked for.
QByteArray DisplayName() {
  const bool wayland = qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
  const QByteArray name = qgetenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
  return name.isEmpty() ? QByteArray("(none set)") : '"' + name + '"';
}

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (g_previous != nullptr) g_previous(type, context, message);
    return;
  }
  // Qt's own words first, as a critical message: a fatal one would abort in the handler.
  if (g_previous != nullptr) g_previous(QtCriticalMsg, context, message);
  std::fprintf(stderr, "cannot open display %s\n", DisplayName().constData());
  std::fflush(stderr);
  FatalError(StartWindowFailed().View());
}

}  // namespace

void BeginStartFailureWatch() {
  g_previous = qInstallMessageHandler(&WatchStart);
}

void EndStartFailureWatch() {
  qInstallMessageHandler(g_previous);
}

}  // namespace vq
