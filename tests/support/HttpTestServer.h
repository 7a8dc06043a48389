// The scripted local HTTP(S) server of the network tests (tests/content/http_server.py),
// started on 127.0.0.1 with ports chosen at run time and stopped with the object.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class HttpTestServer {
public:
  // Fixtures: the folder holding server.pem and server.key (https is then served too).
  explicit HttpTestServer(const QString& Script, const QString& Fixtures = QString()) {
    // The system's interpreter, standard library only.
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    QStringList arguments{"-S", "-E", Script, ScriptFile(), LogFile()};
    if (!Fixtures.isEmpty()) arguments << Fixtures + "/server.pem" << Fixtures + "/server.key";
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProcess.start(python, arguments);
    fProcess.waitForStarted();
    while (!fProcess.canReadLine() && fProcess.waitForReadyRead(10000)) {
    }
    const QList<QByteArray> words = fProcess.readLine().trimmed().split(' ');
    if (words.size() == 3 && words[0] == "PORT") {
      fPort = words[1].toInt();
      fSecurePort = words[2].toInt();
    }
  }
  ~HttpTestServer() {
    fProcess.closeWriteChannel();
    if (!fProcess.waitForFinished(3000)) fProcess.kill();
    fProcess.waitForFinished(3000);
  }

  int Port() const { return fPort; }
  int SecurePort() const { return fSecurePort; }
  QString Url(const QString& Path) const { return QString("http://127.0.0.1:%1%2").arg(fPort).arg(Path); }
  QString SecureUrl(const QString& Path) const { return QString("https://127.0.0.1:%1%2").arg(fSecurePort).arg(Path); }

  // Answers by "<host><path>" (see the server's description); replaces the whole script.
  void Script(const QJsonObject& Answers) {
    QFile file(ScriptFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(Answers).toJson());
  }
  // The requests so far, oldest first.
  QList<QJsonObject> Requests() const {
    QList<QJsonObject> requests;
    QFile file(LogFile());
    if (!file.open(QIODevice::ReadOnly)) return requests;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.isEmpty()) requests << QJsonDocument::fromJson(line).object();
    return requests;
  }
  QList<QJsonObject> RequestsTo(const QString& Key) const {
    QList<QJsonObject> matching;
    for (const QJsonObject& request : Requests())
      if (request["host"].toString() + request["path"].toString() == Key) matching << request;
    return matching;
  }

private:
  QString ScriptFile() const { return fFolder.filePath("script.json"); }
  QString LogFile() const { return fFolder.filePath("requests.log"); }

  QTemporaryDir fFolder;
  QProcess fProcess;
  int fPort = 0;
  int fSecurePort = 0;
};
