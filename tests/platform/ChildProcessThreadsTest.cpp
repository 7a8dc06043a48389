// A thread started after a child process has run still shares locked data with the main
// thread in the usual way (the thread-sanitizer build checks that the process start left
// its bookkeeping of the main thread intact).
#include <QProcess>
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

TEST(ChildProcessThreads, LockedDataStaysSharedAfterAChildProcessRan) {
  QProcess child;
  child.start("/bin/sh", {"-c", "exit 3"});
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitCode(), 3);

  std::mutex lock;
  std::deque<int> queue;
  int taken = 0;
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) {
      std::lock_guard guard(lock);
      queue.push_back(i);
    }
  });
  while (taken < 1000) {
    std::lock_guard guard(lock);
    if (queue.empty()) continue;
    EXPECT_EQ(queue.front(), taken);
    queue.pop_front();
    ++taken;
  }
  producer.join();
}
