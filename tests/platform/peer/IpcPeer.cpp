// A second process for the tests of named mutexes and windows between programs.
//   mutex NAME                 takes the named mutex, says "held" or "busy", holds it until stdin closes
//   window CLASS CAPTION       opens a window, says "ready ADDRESS", prints every message it receives
//                              ("message NAME WPARAM LPARAM COPYDATA KIND SIZE:MD5") until stdin closes;
//                              a sent message is answered with the size of its data
//   post-as UID ADDRESS NAME   drops to user UID, posts NAME with wParam 1 and lParam 2, says
//                              "delivered" or "refused"
#include "Rtl.IpcWindows.h"
#include "Rtl.Mutex.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

QTextStream Out(stdout);

QString Digest(const QByteArray& Data) {
  if (Data.isEmpty()) return QStringLiteral("-");
  return QStringLiteral("%1:").arg(Data.size()) +
         QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex());
}

void Say(const QString& Line) {
  Out << Line << Qt::endl;
  Out.flush();
}

// Runs the event loop until stdin is closed (or a minute has passed).
int RunUntilStdinCloses(QCoreApplication& Application) {
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) Application.quit();
  });
  QTimer::singleShot(60000, &Application, &QCoreApplication::quit);
  return Application.exec();
}

int HoldMutex(QCoreApplication& Application, const QString& Name) {
  Rtl::TNamedMutex mutex = Rtl::TNamedMutex::Create(Name);
  Say(mutex.Held() ? QStringLiteral("held") : QStringLiteral("busy"));
  return RunUntilStdinCloses(Application);
}

int OpenWindow(QCoreApplication& Application, const QString& ClassName, const QString& Caption) {
  Rtl::TIpcWindow window(ClassName, Caption, [](const Rtl::TIpcMessage& Message) {
    Say(QStringLiteral("message %1 %2 %3 %4 %5 %6")
            .arg(Message.Name.isEmpty() ? QStringLiteral("-") : Message.Name)
            .arg(Message.WParam)
            .arg(Message.LParam)
            .arg(int(Message.IsCopyData))
            .arg(Message.DataKind)
            .arg(Digest(Message.Data)));
    return int64_t(Message.Data.size());
  });
  Say(QStringLiteral("ready ") + window.Address());
  return RunUntilStdinCloses(Application);
}

int PostAs(uid_t User, const QString& Address, const QString& Name) {
  if (setgid(User) != 0 || setuid(User) != 0) return 2;
  Say(Rtl::PostIpcMessage(Address, Name, 1, 2) ? QStringLiteral("delivered") : QStringLiteral("refused"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  const QString mode = arguments.value(1);
  if (mode == QStringLiteral("mutex") && arguments.size() == 3) return HoldMutex(application, arguments[2]);
  if (mode == QStringLiteral("window") && arguments.size() == 4) return OpenWindow(application, arguments[2], arguments[3]);
  if (mode == QStringLiteral("post-as") && arguments.size() == 5)
    return PostAs(uid_t(arguments[2].toUInt()), arguments[3], arguments[4]);
  return 1;
}
