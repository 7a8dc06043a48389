// The driver's end of the socket: reads command lines from every connected test and runs
// them one by one from the event loop (never from inside a socket's signal, so a command
// that opens a modal loop leaves the socket readable).
#pragma once

#include <QLocalServer>
#include <QPointer>
#include <QStringList>
#include <deque>

class QLocalSocket;

namespace Driver {

class TDriverServer : public QObject {
public:
  // Listens on the socket at Path; a failure is reported on standard error.
  explicit TDriverServer(const QString& Path);

private:
  struct TCommandLine {
    QPointer<QLocalSocket> Socket;
    QString Line;
  };
  void Accept();
  void Read(QLocalSocket* Socket);
  void ScheduleNext();
  void RunNext();

  QLocalServer fServer;
  std::deque<TCommandLine> fQueue;
  bool fScheduled = false;
};

}  // namespace Driver
