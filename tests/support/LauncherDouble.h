// A launcher that records what it is asked to open and start and starts nothing; it is in
// place from its construction to its end.
#pragma once

#include "Rtl.Shell.h"

#include <QString>
#include <QStringList>
#include <vector>

class TLauncherDouble final : public Rtl::TLauncher {
public:
  // One request: {"open", target} or {"start", program, arguments...}.
  using TRequest = QStringList;

  TLauncherDouble() : fPrevious(Rtl::SetLauncher(this)) {}
  ~TLauncherDouble() override { Rtl::SetLauncher(fPrevious); }
  TLauncherDouble(const TLauncherDouble&) = delete;
  TLauncherDouble& operator=(const TLauncherDouble&) = delete;

  bool OpenDocument(const QString& Target, const QString& Folder) override {
    Requests.push_back({QStringLiteral("open"), Target});
    Folders.push_back(Folder);
    return OpenSucceeds;
  }

  bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) override {
    Requests.push_back(QStringList{QStringLiteral("start"), Program} + Arguments);
    Folders.push_back(Folder);
    return StartSucceeds;
  }

  std::vector<TRequest> Requests;
  std::vector<QString> Folders;
  bool OpenSucceeds = true;
  bool StartSucceeds = true;

private:
  Rtl::TLauncher* fPrevious;
};
