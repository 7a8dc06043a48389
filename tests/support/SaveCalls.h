// Watches the system calls of every safe save while it lives, and makes the one named
// Failing fail.
#pragma once

#include "Rtl.SafeSave.h"

#include <QString>
#include <QStringList>

class TSaveCalls : public Rtl::TSaveSystem {
public:
  TSaveCalls() : fBefore(Rtl::SetSaveSystem(this)) {}
  ~TSaveCalls() override { Rtl::SetSaveSystem(fBefore); }

  QStringList Calls;
  QString Failing;

  int CreateTemporary(const QString& Folder, const QString& Stem, QString& Path) override {
    return Note("CreateTemporary") ? TSaveSystem::CreateTemporary(Folder, Stem, Path) : -1;
  }
  bool SetMode(int Handle, mode_t Mode) override { return Note("SetMode") && TSaveSystem::SetMode(Handle, Mode); }
  bool Write(int Handle, const QByteArray& Bytes) override { return Note("Write") && TSaveSystem::Write(Handle, Bytes); }
  bool Sync(int Handle) override { return Note("Sync") && TSaveSystem::Sync(Handle); }
  bool Close(int Handle) override {
    const bool closed = TSaveSystem::Close(Handle);
    return Note("Close") && closed;
  }
  bool Rename(const QString& From, const QString& To) override {
    return Note("Rename") && TSaveSystem::Rename(From, To);
  }
  bool Exchange(const QString& From, const QString& To) override {
    return Note("Exchange") && TSaveSystem::Exchange(From, To);
  }
  bool SyncFolder(const QString& Folder) override { return Note("SyncFolder") && TSaveSystem::SyncFolder(Folder); }
  void Remove(const QString& Path) override {
    Note("Remove");
    TSaveSystem::Remove(Path);
  }

private:
  bool Note(const char* Call) {
    Calls << QString::fromLatin1(Call);
    return Failing != QLatin1String(Call);
  }

  Rtl::TSaveSystem* fBefore;
};
