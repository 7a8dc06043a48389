// What the network tests share: the local server, the global proxy pointed at it, an
// engine, and a recorder of request completions.
#pragma once

#include "../support/HttpTestServer.h"
#include "../support/LanguageWords.h"
#include "Rtl.Streams.h"
#include "Rtl.Threads.h"
#include "XCore.Errors.h"
#include "XCore.Workers.h"
#include "XNet.Classes.h"
#include "XNet.Engine.h"
#include "XMorel.App.h"
#include "XNet.Servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace NetTest {

// Completions and engine events as they arrive on the main thread.
class TRecorder : public Rtl::TObject {
  RTL_CLASS(TRecorder, Rtl::TObject)
public:
  struct TCompletion {
    int32_t Result;
    int32_t SubCode;
    QString Text;
    bool Pending;  // the request was handed back
  };
  void Complete(Rtl::TObject*, XNet::Engine::TXNetWrapper* Wrapper) {
    const XCore::Errors::TXErrorData error = XCore::Errors::ErrorGetData();
    Completions << TCompletion{Wrapper->Result, error.SubCode, error.Text, Wrapper->Pending != nullptr};
    ProgressAtEnd = Wrapper->Thread ? Wrapper->Thread->ProgressGear()->Manager()->GetPosition() : -1;
    if (!Wrapper->Pending) return;
    XNet::Engine::TXNetFileCollection* files = Wrapper->Pending->Files;
    LastData = files->Count() ? files->GetItem(0)->Data()->Size() : -1;
    if (auto* servers = dynamic_cast<XNet::Servers::TXServerCollection*>(Wrapper->Pending->Target))
      TargetText = servers->ToString();
  }
  void Activate(Rtl::TObject*) { ++Activations; }
  void Deactivate(Rtl::TObject*) { ++Deactivations; }

  QList<TCompletion> Completions;
  int32_t ProgressAtEnd = -1;  // the request's overall progress when it completed
  int64_t LastData = -1;
  QString TargetText;  // a server list loaded as the reply's target
  int Activations = 0;
  int Deactivations = 0;
};

// Runs the main loop until Done answers true; false when it did not within the guard.
template <class Predicate>
bool RunUntil(Predicate Done, int GuardMs = 20000) {
  QElapsedTimer guard;
  guard.start();
  while (!Done()) {
    if (guard.elapsed() > GuardMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Rtl::CheckSynchronize();
  }
  return true;
}

using TestWords::LoadWords;

inline QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(Bytes);
}

// The temporary files of a download to Target beside it ("<name>.<unguessable>.tmp").
inline QFileInfoList TemporaryFilesOf(const QString& Target) {
  const QFileInfo target(Target);
  return target.dir().entryInfoList({target.fileName() + ".*.tmp"}, QDir::Files | QDir::Hidden);
}
// The size of the one temporary file of a download to Target, -1 while there is none.
inline qint64 TemporarySizeOf(const QString& Target) {
  const QFileInfoList files = TemporaryFilesOf(Target);
  return files.size() == 1 ? files[0].size() : -1;
}

// Makes Folder the program's data folder, where downloads the user did not name may go,
// for the life of the object.
class TDataFolderScope {
public:
  explicit TDataFolderScope(const QString& Folder) : fPrevious(XMorel::App::BVApp()->DataFolder()) {
    XMorel::App::BVApp()->SetDataFolder(Folder + u'/');
  }
  ~TDataFolderScope() { XMorel::App::BVApp()->SetDataFolder(fPrevious); }

private:
  QString fPrevious;
};

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

class NetFixture : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(server.Port(), 0);
    XNet::Classes::TXProxySettings* proxy = XNet::Servers::GlobalProxySettings();
    proxy->ProxyEnabled = true;
    proxy->ProxyServer = "127.0.0.1";
    proxy->ProxyPort = server.Port();
    engine->OnActivate = Rtl::TNotifyEvent(recorder.get(), &TRecorder::Activate);
    engine->OnDeactivate = Rtl::TNotifyEvent(recorder.get(), &TRecorder::Deactivate);
    XCore::Errors::ErrorReset();
  }
  void TearDown() override {
    engine.reset();
    XNet::Servers::GlobalProxySettings()->Clear();
    XCore::Errors::ErrorReset();
  }
  XNet::Engine::TXNetWrapperEvent OnComplete() {
    return XNet::Engine::TXNetWrapperEvent(recorder.get(), &TRecorder::Complete);
  }
  // Waits for Count completions and for the finished wrappers to be freed.
  bool Settle(int Count = 1) {
    return RunUntil([&] { return recorder->Completions.size() >= Count && engine->WrapperCount() == 0; });
  }

  HttpTestServer server{HTTP_SERVER_SCRIPT};
  Rtl::TOwned<TRecorder> recorder = Rtl::MakeOwned<TRecorder>();
  Rtl::TOwned<XNet::Engine::TXNetEngine> engine = Rtl::MakeOwned<XNet::Engine::TXNetEngine>(nullptr);
};

}  // namespace NetTest
