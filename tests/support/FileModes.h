// Lets a test meet file modes as a user does, also when it runs as root.
#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread cannot read past file modes, even as root: the file
// access overrides leave its effective capabilities (they stay permitted and come back).
class TModesBindTheThread {
public:
  TModesBindTheThread() {
    if (syscall(SYS_capget, &fHeader, fSaved) != 0) return;
    __user_cap_data_struct bound[2] = {fSaved[0], fSaved[1]};
    bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    fDropped = syscall(SYS_capset, &fHeader, bound) == 0;
  }
  ~TModesBindTheThread() {
    if (fDropped) syscall(SYS_capset, &fHeader, fSaved);
  }
  TModesBindTheThread(const TModesBindTheThread&) = delete;
  TModesBindTheThread& operator=(const TModesBindTheThread&) = delete;

private:
  __user_cap_header_struct fHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct fSaved[2]{};
  bool fDropped = false;
};

// While it lives, Folder is read-only (r-x for everyone); then it gets its mode back.
class TReadOnlyFolder {
public:
  explicit TReadOnlyFolder(const QString& Folder) : fFolder(QFile::encodeName(Folder)) {
    struct stat status {};
    if (::stat(fFolder.constData(), &status) == 0) fMode = status.st_mode & 07777;
    Made = ::chmod(fFolder.constData(), 0555) == 0;
  }
  ~TReadOnlyFolder() { ::chmod(fFolder.constData(), fMode); }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

  bool Made = false;

private:
  QByteArray fFolder;
  mode_t fMode = 0755;
};
