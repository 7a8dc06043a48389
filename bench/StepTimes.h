// Wall-clock and CPU time of a step, side by side: the process's CPU time stays meaningful
// on a machine shared with other work, where the wall clock also counts the waits.
#pragma once

#include <QElapsedTimer>

#include <ctime>
#include <functional>

namespace Bench {

struct TTimes {
  double Wall = 0;
  double Cpu = 0;
};

inline double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs Step and adds its times to Into; the times of this one run.
inline TTimes AddTime(TTimes& Into, const std::function<void()>& Step) {
  const double cpu = ProcessCpuSeconds();
  QElapsedTimer timer;
  timer.start();
  Step();
  const TTimes run{double(timer.nsecsElapsed()) / 1e9, ProcessCpuSeconds() - cpu};
  Into.Wall += run.Wall;
  Into.Cpu += run.Cpu;
  return run;
}

}  // namespace Bench
