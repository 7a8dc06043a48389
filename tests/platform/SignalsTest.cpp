// The termination signals reach the main thread's loop as one handler call per signal, and
// the default action comes back when the handler is taken away; a program that ends by
// exit() while the display is watched runs no display-loss handler (that one runs only
// while the program still stands).
#include "Rtl.Signals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool RunUntil(const std::function<bool()>& Done) {
  const QDeadlineTimer deadline(5000);
  while (!Done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

TEST(TerminateSignals, EachSignalRunsTheHandlerOnTheLoopAndClearingRestoresTheDefault) {
  int calls = 0;
  Rtl::OnTerminateSignals([&] { ++calls; });
  for (int signal : {SIGTERM, SIGINT}) {
    const int before = calls;
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(calls, before) << "not inside the signal handler";
    EXPECT_TRUE(RunUntil([&] { return calls == before + 1; })) << signal;
  }
  Rtl::OnTerminateSignals({});
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(DisplayLossWatch, AnEndByExitRunsNoHandler) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        // A handler that ran would end the program with its own code.
        const Rtl::TDisplayLossWatch watch([] { std::_Exit(9); });
        std::exit(7);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
