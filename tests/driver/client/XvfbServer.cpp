#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace Driver {

TXvfbServer::TXvfbServer(const QString& ScreenSize, const QStringList& Options) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) return;
  // Xvfb writes the display number it chose to the descriptor given, here its output.
  fProcess.start(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                   QStringLiteral("0"), ScreenSize} +
                           Options + QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!fProcess.waitForStarted(5000)) return;
  const QDeadlineTimer deadline(10000);
  QByteArray number;
  while (!number.endsWith('\n') && fProcess.state() != QProcess::NotRunning && !deadline.hasExpired())
    if (fProcess.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) number += fProcess.readAllStandardOutput();
  if (number.endsWith('\n')) fDisplay = u':' + QString::fromLatin1(number.trimmed());
}

void TXvfbServer::AddDisplay(QProcessEnvironment& Environment, const QString& Display) {
  Environment.insert(QStringLiteral("DISPLAY"), Display);
  Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  Environment.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=%1/lsan-desktop-bus.supp").arg(QStringLiteral(BREVANE_DRIVER_FIXTURES)));
}

TXvfbServer::~TXvfbServer() {
  if (fProcess.state() == QProcess::NotRunning) return;
  fProcess.terminate();
  if (!fProcess.waitForFinished(5000)) {
    fProcess.kill();
    fProcess.waitForFinished(5000);
  }
}

}  // namespace Driver
