#include "ProgramDriver.h"

#include "XvfbServer.h"

#include "../DriverProtocol.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace Driver {

namespace {

// How long a wait command may take beyond its own time before the reply counts as lost.
constexpr int ReplySlackMs = 10000;

}  // namespace

std::ostream& operator<<(std::ostream& Stream, const TAnswer& Answer) {
  return Stream << (Answer.Ok ? "ok" : "err") << " [" << qPrintable(Answer.Values.join(QStringLiteral("] ["))) << ']';
}

TProgramDriver::TProgramDriver(QString Program, QStringList Arguments)
    : fProgram(std::move(Program)), fArguments(std::move(Arguments)), fEnvironment(QProcessEnvironment::systemEnvironment()) {
  const QDir home(fHome.path());
  fEnvironment.insert(QStringLiteral("HOME"), home.path());
  fEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
  fEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
  fEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
  fEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  fEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  fEnvironment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QString::fromLatin1(DriverProtocol::PluginKey));
  fEnvironment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(BREVANE_DRIVER_PLUGINS));
  fEnvironment.insert(QString::fromLatin1(DriverProtocol::SocketVariable), home.filePath(QStringLiteral("driver.socket")));
  // A file, not a pipe: a talkative program never blocks on output nobody reads.
  fProcess.setProcessChannelMode(QProcess::MergedChannels);
  fProcess.setStandardOutputFile(home.filePath(QStringLiteral("output.log")));
}

TProgramDriver::~TProgramDriver() {
  fSocket.abort();
  if (fProcess.state() == QProcess::NotRunning) return;
  fProcess.kill();
  fProcess.waitForFinished(5000);
}

void TProgramDriver::SetDisplay(const QString& Display) {
  TXvfbServer::AddDisplay(fEnvironment, Display);
}

bool TProgramDriver::Start(int TimeoutMs) {
  if (!fHome.isValid()) {
    fError = QStringLiteral("no temporary home");
    return false;
  }
  const QDeadlineTimer deadline(TimeoutMs);
  fSocket.abort();  // the connection to an earlier run, when the program is started again
  fProcess.setProcessEnvironment(fEnvironment);
  fProcess.start(fProgram, fArguments);
  if (!fProcess.waitForStarted(TimeoutMs)) {
    fError = QStringLiteral("cannot start ") + fProgram + QStringLiteral(": ") + fProcess.errorString();
    return false;
  }
  while (!deadline.hasExpired()) {
    if (Attach(Socket())) return true;
    if (fProcess.state() == QProcess::NotRunning || fProcess.waitForFinished(50)) {
      fError = QStringLiteral("the program ended before its driver answered: ") + Output();
      return false;
    }
  }
  fError = QStringLiteral("the driver did not answer: ") + Output();
  return false;
}

bool TProgramDriver::Attach(const QString& Socket) {
  fSocket.abort();
  fSocket.connectToServer(Socket);
  return fSocket.waitForConnected(1000);
}

QString TProgramDriver::Socket() const { return fEnvironment.value(QString::fromLatin1(DriverProtocol::SocketVariable)); }

TAnswer TProgramDriver::Send(const QStringList& Fields, int TimeoutMs) {
  if (fSocket.state() != QLocalSocket::ConnectedState) return {false, {QStringLiteral("not connected")}};
  fSocket.write(DriverProtocol::EncodeLine(Fields).toUtf8() + '\n');
  fSocket.flush();
  const QDeadlineTimer deadline(TimeoutMs);
  while (!fSocket.canReadLine()) {
    if (deadline.hasExpired() || fSocket.state() != QLocalSocket::ConnectedState ||
        !fSocket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
      if (!fSocket.canReadLine()) return {false, {QStringLiteral("no reply")}};
  }
  QByteArray line = fSocket.readLine();
  line.chop(1);
  const QStringList fields = DriverProtocol::DecodeLine(QString::fromUtf8(line));
  return {fields.value(0) == u"ok", fields.mid(1)};
}

TAnswer TProgramDriver::Wait(const QString& Path, int TimeoutMs) {
  return Send({QStringLiteral("wait"), Path, QString::number(TimeoutMs)}, TimeoutMs + ReplySlackMs);
}

TAnswer TProgramDriver::WaitGone(const QString& Path, int TimeoutMs) {
  return Send({QStringLiteral("gone"), Path, QString::number(TimeoutMs)}, TimeoutMs + ReplySlackMs);
}

QStringList TProgramDriver::StrayWindows() {
  const QStringList values = Send({QStringLiteral("windows")}).Values;
  QStringList strays;
  for (qsizetype i = 0; i + 3 < values.size(); i += 4) {
    const QString& kind = values[i + 1];
    const bool toolkits = kind == u"QMenu" || kind == u"QSystemTrayIconSys" ||
                          (kind.startsWith(u'Q') && kind.endsWith(QStringLiteral("Dialog")));
    if (!toolkits && Send({QStringLiteral("get"), values[i], QStringLiteral("form")}).Value() != u"true")
      strays << values[i] + u' ' + kind + QStringLiteral(" \"") + values[i + 2] + QStringLiteral("\" ") + values[i + 3];
  }
  return strays;
}

int TProgramDriver::WaitForExit(int TimeoutMs) {
  if (fProcess.state() != QProcess::NotRunning && !fProcess.waitForFinished(TimeoutMs)) {
    fProcess.kill();
    fProcess.waitForFinished(5000);
    return -1;
  }
  return fProcess.exitStatus() == QProcess::NormalExit ? fProcess.exitCode() : -1;
}

QString TProgramDriver::Output() const {
  QFile log(QDir(fHome.path()).filePath(QStringLiteral("output.log")));
  return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

}  // namespace Driver
