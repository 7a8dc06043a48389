// The memory of another process as its status reports it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>

namespace Bench {

// The value of a field of the process's status in kB ("VmRSS" resident now, "VmHWM" its
// peak); 0 when it cannot be read.
inline int64_t StatusKilobytes(qint64 Pid, const QByteArray& Field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(Pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray key = Field + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

}  // namespace Bench
