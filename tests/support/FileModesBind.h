// While a TModesBindTheThread lives, the calling thread cannot read or write past file
// modes, even as root: the file access overrides leave its effective capabilities (they
// stay permitted and come back when it ends).
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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
