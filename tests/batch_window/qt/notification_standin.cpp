// A stand-in for the desktop's notification service, on the tests' private session bus: it takes
// the name org.freedesktop.Notifications, writes each notice it is asked to show to a file (a
// line of its application, title, body and actions, tab-separated), and closes it at once, as a
// notice that expired, so that the program that showed it goes on.
//
//   notification_standin RECORD_FILE    (RECORD_FILE.ready appears once the name is taken)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

namespace {

class Notifications final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit Notifications(QString record) : record_(std::move(record)) {}

 public slots:
  Q_SCRIPTABLE uint Notify(const QString& app_name, uint /*replaces_id*/,
                           const QString& /*app_icon*/, const QString& summary, const QString& body,
                           const QStringList& actions, const QVariantMap& /*hints*/,
                           int /*expire_timeout*/) {
    QFile file(record_);
    if (file.open(QIODevice::Append)) {
      file.write((QStringList{app_name, summary, body, actions.join(QLatin1Char(','))}.join(
                      QLatin1Char('\t')) +
                  QLatin1Char('\n'))
                     .toUtf8());
    }
    const uint id = ++shown_;
    QTimer::singleShot(0, this, [this, id] { emit NotificationClosed(id, 1); });
    return id;
  }

 signals:
  Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);
  Q_SCRIPTABLE void ActionInvoked(uint id, const QString& action_key);

 private:
  QString record_;
  uint shown_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: notification_standin RECORD_FILE\n", stderr);
    return 2;
  }
  const QString record = QString::fromLocal8Bit(argv[1]);
  Notifications notifications(record);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(
          QStringLiteral("/org/freedesktop/Notifications"), &notifications,
          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals) ||
      !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
    std::fputs("notification_standin: the name could not be taken\n", stderr);
    return 1;
  }
  QFile ready(record + QStringLiteral(".ready"));
  if (!ready.open(QIODevice::WriteOnly)) return 1;
  ready.close();
  return QCoreApplication::exec();
}

#include "notification_standin.moc"
