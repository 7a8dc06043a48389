// The file system refuses every byte written while it lives, as a full disk does: a file
// size limit of nothing, with the limit's signal ignored, so writes fail with EFBIG.
#pragma once

#include <csignal>
#include <sys/resource.h>

class TNoRoom {
public:
  TNoRoom() {
    ::getrlimit(RLIMIT_FSIZE, &fBefore);
    rlimit none = fBefore;
    none.rlim_cur = 0;
    fHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~TNoRoom() {
    ::setrlimit(RLIMIT_FSIZE, &fBefore);
    std::signal(SIGXFSZ, fHandler);
  }
  TNoRoom(const TNoRoom&) = delete;
  TNoRoom& operator=(const TNoRoom&) = delete;

private:
  rlimit fBefore{};
  sighandler_t fHandler;
};
