// The per-thread error state: records, the table of threads, the substitute thread id,
// raising, and shut-down.
#include "XCore.Errors.h"

#include "Rtl.Threads.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace XCore::Errors;

namespace {

// Each test starts from a freshly started error unit: no entries, no substitute id.
class ErrorState : public testing::Test {
protected:
  void SetUp() override {
    FinalizeErrors();
    InitializeErrors();
  }
};

template <class Work>
void OnWorker(Work work) {
  std::thread(work).join();
}

QString RaisedMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EXError& error) {
    return error.Message();
  }
  return "nothing raised";
}

}  // namespace

TEST_F(ErrorState, MainThreadEntryAppearsOnFirstUse) {
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(ErrorText(), "");
  ErrorSet(31, 0, "missing.xml", 0);
  EXPECT_EQ(ErrorCode(), 31);
  EXPECT_EQ(ErrorText(), "missing.xml");
}

TEST_F(ErrorState, UnregisteredWorkersShareTheMainThreadsEntry) {
  OnWorker([] { ErrorSet(44, 0, "", 0); });
  EXPECT_EQ(ErrorCode(), 44);
}

TEST_F(ErrorState, RegisteredWorkerKeepsItsOwnEntryVisibleThroughTheSubstitute) {
  ErrorSet(4, 2, "main", 0);
  uint32_t worker = 0;
  OnWorker([&] {
    worker = Rtl::GetCurrentThreadId();
    ErrorAddThread(worker);
    ErrorSet(45, 7, "worker", 0);
    EXPECT_EQ(ErrorCode(), 45);
  });
  EXPECT_EQ(ErrorCode(), 4);

  ErrorSetThreadID(worker);
  EXPECT_EQ(ErrorCode(), 45);
  EXPECT_EQ(ErrorText(), "worker");
  ErrorResetThreadID();
  EXPECT_EQ(ErrorText(), "main");

  ErrorRemoveThread(worker);
  ErrorSetThreadID(worker);  // without its entry the substitute falls back to the main one
  EXPECT_EQ(ErrorCode(), 4);
  ErrorResetThreadID();
}

TEST_F(ErrorState, FirstCauseIsKeptAndRaisedByTheFirstVariants) {
  ErrorSet(44, 1, "read", 0);
  ErrorSetFirst(45, 2, "write", 0);
  EXPECT_EQ(ErrorCode(), 44);
  EXPECT_EQ(ErrorText(), "read");
  EXPECT_EQ(RaisedMessage([] { ErrorSetFirst(45, 0, "", 1); }), "44");

  ErrorReportFirst(true, 0, 0, "", 0);
  EXPECT_EQ(ErrorCode(), 44);
  ErrorReport(true, 0, 0, "", 0);
  EXPECT_EQ(ErrorCode(), 0);
  ErrorReportFirst(false, 42, 0, "format", 0);
  EXPECT_EQ(ErrorCode(), 42);
  EXPECT_EQ(RaisedMessage([] { ErrorReport(false, 41, 0, "crc", 1); }), "41");
  EXPECT_EQ(ErrorText(), "crc");
  EXPECT_EQ(RaisedMessage([] { ErrorReport(false, 41, 0, "", 2); }), "nothing raised");  // only 1 raises
}

TEST_F(ErrorState, RaisingACleanRecordStoresTheUnspecificCode) {
  EXPECT_EQ(RaisedMessage([] { ErrorRaise(); }), "3");
  EXPECT_EQ(ErrorCode(), 3);
  ErrorReset();
  ErrorSet(46, 0, "", 0);
  EXPECT_EQ(RaisedMessage([] { ErrorRaise(); }), "46");
}

TEST_F(ErrorState, NothingIsRecordedOrRaisedAfterShutDown) {
  ErrorSet(44, 0, "before", 0);
  FinalizeErrors();
  EXPECT_EQ(ErrorCode(), 3);
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(RaisedMessage([] { ErrorSet(45, 0, "", 1); }), "nothing raised");
  EXPECT_EQ(RaisedMessage([] { ErrorRaise(); }), "nothing raised");
  InitializeErrors();
}

TEST_F(ErrorState, ShutDownWaitsForCallsInsideTheTable) {
  // Workers keep using the table while it is shut down and started again; a call that
  // reached a freed table would show in the sanitizer builds.
  std::atomic<bool> stop = false;
  std::atomic<int> calls = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 3; ++t)
    workers.emplace_back([&] {
      while (!stop) {
        ErrorSet(7, 0, "busy", 0);
        ErrorCode();
        ++calls;
      }
    });
  auto letWorkersRun = [&] {
    int before = calls;
    while (calls < before + 10) std::this_thread::yield();
  };
  for (int round = 0; round < 50; ++round) {
    letWorkersRun();
    FinalizeErrors();
    InitializeErrors();
  }
  letWorkersRun();  // the restarted table is in use again
  stop = true;
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(ErrorCode(), 7);
}

TEST_F(ErrorState, ThreadsWithTheirOwnEntriesDoNotDisturbEachOther) {
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int t = 1; t <= 6; ++t)
    threads.emplace_back([t, &mismatches] {
      ErrorAddThread(Rtl::GetCurrentThreadId());
      for (int i = 0; i < 2000; ++i) {
        ErrorSet(t, i, QString::number(i), 0);
        if (ErrorCode() != t) ++mismatches;
      }
      ErrorRemoveThread(Rtl::GetCurrentThreadId());
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ErrorState, AnErrorRaisedInsideTheTableLeavesItToTheHandlerThatReportsAndToReaders) {
  // Raisers report from inside the table with RaiseNow 1; their handlers report again while
  // a reader reads the table throughout. A raise that kept the table's lock would stop the
  // reader, and a handler that found it held would stop its own thread.
  struct Shared {
    std::atomic<bool> raisersDone = false;
    std::atomic<int> reads = 0;
    std::atomic<int> wrongCodes = 0;
    std::promise<void> finished;
  };
  auto shared = std::make_shared<Shared>();
  std::future<void> finished = shared->finished.get_future();
  std::thread run([shared] {
    std::thread reader([shared] {
      while (!shared->raisersDone) {
        ErrorGetData();
        ++shared->reads;
      }
    });
    std::vector<std::thread> raisers;
    for (int t = 1; t <= 3; ++t)
      raisers.emplace_back([t, shared] {
        ErrorAddThread(Rtl::GetCurrentThreadId());
        for (int i = 0; i < 500; ++i) {
          try {
            ErrorSet(40 + t, i, "raised", 1);
          } catch (const EXError& error) {
            ErrorCheck();
            if (error.Message() != QString::number(40 + t) || ErrorCode() != 40 + t) ++shared->wrongCodes;
            ErrorReport(0, 50 + t, i, "reported by the handler", 0);
            if (ErrorCode() != 50 + t) ++shared->wrongCodes;
          }
        }
        ErrorRemoveThread(Rtl::GetCurrentThreadId());
      });
    for (auto& raiser : raisers) raiser.join();
    int readsBefore = shared->reads;
    while (shared->reads < readsBefore + 10) std::this_thread::yield();  // the reader still gets the table
    shared->raisersDone = true;
    reader.join();
    shared->finished.set_value();
  });
  if (finished.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    run.detach();  // its threads wait on the table for good
    FAIL() << "the table stayed locked after a raise";
  }
  run.join();
  EXPECT_EQ(shared->wrongCodes, 0);
  EXPECT_EQ(ErrorGetData().OccurredSet, 0u);  // the raisers' own entries took their codes
}

TEST(ErrorRecord, CheckMarksOccurredCodesAndRaisesOnlyWhenAsked) {
  struct Case { int32_t Code; uint64_t RaiseSet; uint64_t Occurred; bool Raises; };
  const Case cases[] = {
      {0, ~uint64_t(0), 0, false},
      {44, 0, uint64_t(1) << 44, false},
      {100, 0, uint64_t(1) << 3, false},       // codes of 64 and above count as 3
      {100, uint64_t(1) << 3, uint64_t(1) << 3, true},
      {44, uint64_t(1) << 44, uint64_t(1) << 44, true},
      {44, uint64_t(1) << 45, uint64_t(1) << 44, false},
      {44, 1, uint64_t(1) << 44, true},        // bit 0 stands for every code
      {-1, 0, 0, false},
      {-1, 1, 0, true},
  };
  for (const Case& c : cases) {
    TXErrorData record = TXErrorData::Create(c.Code, 0, "");
    record.RaiseSet = c.RaiseSet;
    bool raised = false;
    try {
      record.Check();
    } catch (const EXError& error) {
      raised = true;
      EXPECT_EQ(error.Message(), QString::number(c.Code));
    }
    EXPECT_EQ(raised, c.Raises) << c.Code;
    EXPECT_EQ(record.OccurredSet, c.Occurred) << c.Code;
  }
}

TEST(ErrorRecord, ResetKeepsTheSets) {
  TXErrorData record = TXErrorData::Create(44, 5, "text");
  record.Check();
  record.Reset();
  EXPECT_EQ(record.Code, 0);
  EXPECT_EQ(record.SubCode, 0);
  EXPECT_EQ(record.Text, "");
  EXPECT_EQ(record.OccurredSet, uint64_t(1) << 44);
}

TEST_F(ErrorState, SetDataReplacesOnlyTheSetsAndGetDataCopies) {
  ErrorSet(44, 5, "card", 0);
  TXErrorData before = ErrorGetData();
  EXPECT_EQ(before.ToText(), "44 5 card");
  TXErrorData options;
  options.RaiseSet = (uint64_t(1) << 1) | (uint64_t(1) << 11);
  ErrorSetData(options);
  TXErrorData after = ErrorGetData();
  EXPECT_EQ(after.Code, 44);
  EXPECT_EQ(after.Text, "card");
  EXPECT_EQ(after.RaiseSet, options.RaiseSet);
  EXPECT_EQ(after.OccurredSet, 0u);
  ErrorCheck();  // 44 does not raise
  ErrorSet(11, 0, "", 0);
  EXPECT_THROW(ErrorCheck(), EXError);
  FinalizeErrors();
  EXPECT_EQ(ErrorGetData().Code, 3);
  InitializeErrors();
}
