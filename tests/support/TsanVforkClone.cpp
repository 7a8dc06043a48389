// Linked into the test programs of the thread-sanitizer build only.
//
// Qt starts child processes (QProcess) with clone(CLONE_VM | CLONE_VFORK): the child shares
// the parent's memory and thread-local storage until it calls exec. The sanitizer's clone
// interceptor treats every clone as a fork and runs its after-fork hooks in the child, which
// here means on the parent's own bookkeeping: from then on the parent counts as "a child of a
// multi-threaded fork" and the thread that started the process no longer has its mutex locks
// recorded. Every later access shared between that thread and a worker is then reported as
// a race although it is locked, and starting a thread is refused.
//
// A vfork-style clone runs no instrumented code before exec and the parent waits for it, so
// it is handed to the C library directly; every other clone still goes through the sanitizer.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int __interceptor_clone(int (*Fn)(void*), void* Stack, int Flags, void* Arg, pid_t* ParentTid, void* Tls,
                                   pid_t* ChildTid);

namespace {

using TClone = int (*)(int (*)(void*), void*, int, void*, ...);

TClone LibcClone() {
  static const TClone clone = [] {
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    return libc ? reinterpret_cast<TClone>(dlsym(libc, "clone")) : nullptr;
  }();
  return clone;
}

}  // namespace

extern "C" int clone(int (*Fn)(void*), void* Stack, int Flags, void* Arg, ...) {
  va_list rest;
  va_start(rest, Arg);
  pid_t* parentTid = va_arg(rest, pid_t*);
  void* tls = va_arg(rest, void*);
  pid_t* childTid = va_arg(rest, pid_t*);
  va_end(rest);
  constexpr int VforkStyle = CLONE_VM | CLONE_VFORK;
  if ((Flags & VforkStyle) == VforkStyle)
    if (TClone libc = LibcClone()) return libc(Fn, Stack, Flags, Arg, parentTid, tls, childTid);
  return __interceptor_clone(Fn, Stack, Flags, Arg, parentTid, tls, childTid);
}
