// Named mutexes between the processes of one user: a lock on a file in the user's runtime
// folder, held while the owner lives and released by the system when the process ends.
#pragma once

#include <QString>

namespace Rtl {

class TNamedMutex {
public:
  // Takes the mutex of that name. Empty (not Held) when another holder has it already,
  // also in this process, or when the lock file cannot be made.
  static TNamedMutex Create(const QString& Name);
  // The same; HeldElsewhere tells a mutex another holder has from one that could not be made.
  static TNamedMutex Create(const QString& Name, bool& HeldElsewhere);

  TNamedMutex() = default;
  TNamedMutex(TNamedMutex&& Other) noexcept;
  TNamedMutex& operator=(TNamedMutex&& Other) noexcept;
  ~TNamedMutex();

  bool Held() const { return fHandle >= 0; }
  void Release();

  // The lock file that stands for the name (any characters of the name are allowed).
  static QString LockFileName(const QString& Name);

private:
  explicit TNamedMutex(int Handle) : fHandle(Handle) {}
  int fHandle = -1;
};

}  // namespace Rtl
