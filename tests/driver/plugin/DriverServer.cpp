#include "DriverServer.h"

#include "../DriverProtocol.h"
#include "DriverCommands.h"

#include <QLocalSocket>
#include <QTimer>
#include <cstdio>

namespace Driver {

namespace {

// A longer line is not a command: the connection is dropped.
constexpr qint64 MaxLineLength = 1 << 20;

void Send(const QPointer<QLocalSocket>& Socket, const QStringList& Fields) {
  if (!Socket) return;
  Socket->write(DriverProtocol::EncodeLine(Fields).toUtf8() + '\n');
  Socket->flush();
}

}  // namespace

TDriverServer::TDriverServer(const QString& Path) {
  fServer.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&fServer, &QLocalServer::newConnection, this, &TDriverServer::Accept);
  // The program's run before this one (a restart within one test) may have left its socket.
  QLocalServer::removeServer(Path);
  if (!fServer.listen(Path))
    std::fprintf(stderr, "driver: cannot listen on %s: %s\n", qPrintable(Path), qPrintable(fServer.errorString()));
}

void TDriverServer::Accept() {
  while (QLocalSocket* socket = fServer.nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void TDriverServer::Read(QLocalSocket* Socket) {
  while (Socket->canReadLine()) {
    QByteArray line = Socket->readLine(MaxLineLength);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) fQueue.push_back({Socket, QString::fromUtf8(line)});
  }
  if (Socket->bytesAvailable() > MaxLineLength) Socket->abort();
  ScheduleNext();
}

void TDriverServer::ScheduleNext() {
  if (fScheduled || fQueue.empty()) return;
  fScheduled = true;
  QTimer::singleShot(0, this, &TDriverServer::RunNext);
}

void TDriverServer::RunNext() {
  fScheduled = false;
  if (fQueue.empty()) return;
  TCommandLine command = std::move(fQueue.front());
  fQueue.pop_front();
  ScheduleNext();  // the next one runs even while this one opens a modal loop
  if (!command.Socket) return;
  const QPointer<QLocalSocket> socket = command.Socket;
  RunCommand(DriverProtocol::DecodeLine(command.Line), TReply([socket](const QStringList& Fields) { Send(socket, Fields); }));
}

}  // namespace Driver
