// A pack engine as the dialogs' command target: the commands that reach it, one line each,
// "monitor command args" (integer commands as "#number").
#pragma once

#include "XFotoPackE.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

class TCommandLog : public Rtl::TObject {
  RTL_CLASS(TCommandLog, Rtl::TObject)
public:
  void Command(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType Hit, const QString&, const QString& Command,
               const QString& Args) {
    Lines << QStringLiteral("%1 %2 %3").arg(Monitor).arg(Command, Args);
    Hits << Hit;
  }
  void IntCommand(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType Hit, const QString&, int32_t Command,
                  const QString& Args) {
    Lines << QStringLiteral("%1 #%2 %3").arg(Monitor).arg(Command).arg(Args);
    Hits << Hit;
  }
  QStringList Lines;
  QList<XEngine::TXHitType> Hits;
};

struct EngineCommands {
  EngineCommands() {
    engine->OnCommand = XEngine::TXCommandEvent(log.get(), &TCommandLog::Command);
    engine->OnIntCommand = XEngine::TXIntCommandEvent(log.get(), &TCommandLog::IntCommand);
  }
  // Commands still on their way are delivered before the log goes (a posted command holds
  // the handler it was posted with).
  ~EngineCommands() {
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  XFotoPackE::TXCustomFotoPacksEngine* Engine() const { return engine.get(); }
  // Runs the event loop until Count commands arrived (or a guard of ten seconds passed).
  bool WaitFor(int Count) {
    QElapsedTimer guard;
    guard.start();
    while (log->Lines.size() < Count && guard.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Lines = log->Lines;
    return Lines.size() >= Count;
  }

  Rtl::TOwned<TCommandLog> log = Rtl::MakeOwned<TCommandLog>();
  Rtl::TOwned<XFotoPackE::TXCustomFotoPacksEngine> engine = Rtl::MakeOwned<XFotoPackE::TXCustomFotoPacksEngine>(nullptr);
  QStringList Lines;
};
