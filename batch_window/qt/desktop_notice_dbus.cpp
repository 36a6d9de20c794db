// The desktop's notification service (org.freedesktop.Notifications on the session bus): it works
// without a tray. Its ActionInvoked and NotificationClosed signals tell a click and the end.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include "batch_window/batch_texts.h"
#include "batch_window/desktop_notice.h"
#include "ui/qt/qt_text.h"

namespace vq::batch {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kClickAction = QStringLiteral("default");

// Waits for the service's word about one notice.
class NoticeAnswer final : public QObject {
  Q_OBJECT

 public:
  uint id = 0;  // 0 until the service has given the notice its number
  bool clicked = false;

 signals:
  void Ended();

 public slots:
  void ActionInvoked(uint notice, const QString& action) {
    if (notice != id) return;
    clicked = action == kClickAction;
    emit Ended();
  }
  void NotificationClosed(uint notice, uint /*reason*/) {
    if (notice == id) emit Ended();
  }
};

}  // namespace

bool ShowDesktopNotice(const DesktopNews& news, const std::string& list_path_utf8,
                       std::chrono::seconds wait) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // Listening before asking: the service may answer at once.
  NoticeAnswer answer;
  bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), &answer,
              SLOT(ActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), &answer,
              SLOT(NotificationClosed(uint, uint)));
  QDBusInterface notifications(kService, kPath, kService, bus);
  const QVariantMap hints{
      {QStringLiteral("desktop-entry"), QStringLiteral("violation-query-batch")}};
  const QDBusReply<uint> reply = notifications.call(
      QStringLiteral("Notify"), ToQString(BatchWindowTitle()), 0U,
      QStringLiteral("violation-query"), ToQString(news.title), ToQString(news.body),
      QStringList{kClickAction, ToQString(OpenListAction())}, hints, -1);
  if (!reply.isValid()) return false;
  answer.id = reply.value();
  QEventLoop loop;
  QObject::connect(&answer, &NoticeAnswer::Ended, &loop, &QEventLoop::quit);
  QTimer::singleShot(wait, &loop, &QEventLoop::quit);
  loop.exec();
  if (answer.clicked) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {QString::fromStdString(list_path_utf8)});
  }
  return true;
}

}  // namespace vq::batch

#include "desktop_notice_dbus.moc"
