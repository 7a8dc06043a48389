// The files the process holds open, as the system lists them: a file left open is seen
// without a clock or a count of descriptors.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace TestFiles {

// The open files whose paths start with Folder.
inline QStringList OpenFilesUnder(const QString& Folder) {
  QStringList open;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
    if (fd.symLinkTarget().startsWith(Folder)) open << fd.symLinkTarget();
  return open;
}

}  // namespace TestFiles
