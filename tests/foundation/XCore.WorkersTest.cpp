// Workers and progress: nested ranges mapped onto the overall scale, positions that never go
// back, notifications only on change and delivered on the main thread, huge ranges, and the
// termination and cancelling of a worker.
#include "XCore.Workers.h"

#include "Rtl.Messages.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace XCore::Workers;
using namespace XCore::Engine::Aspects;
using XCore::Engine::IXNotification;
using XCore::Engine::TXNotificationMethod;

namespace {

// Records the published positions and sections, and the threads they came on.
class TProgressRecorder : public XCore::Classes::TXManagedObject {
public:
  void Handle(IXNotification<>* Notification) {
    Rtl::TObject* aspect = Notification->GetAspect();
    if (auto* changed = dynamic_cast<TXProgressChangedAspect*>(aspect)) Positions.push_back(changed->Position);
    if (auto* section = dynamic_cast<TXProgressSectionChangedAspect*>(aspect)) Sections.push_back(section->Section);
    if (auto* ended = dynamic_cast<TXOperationTerminatedAspect*>(aspect)) Ended.push_back(ended->Error.Code);
    Threads.push_back(Rtl::GetCurrentThreadId());
  }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TProgressRecorder::Handle>(this); }

  std::vector<int32_t> Positions;
  std::vector<QString> Sections;
  std::vector<int32_t> Ended;
  std::vector<uint32_t> Threads;
};

// A gear without owner engine: its notifications arrive at once.
class Progress : public testing::Test {
protected:
  void SetUp() override { gear->SubscribeAll(recorder->Method()); }
  TXProgressManager* Manager() const { return gear->Manager(); }
  int32_t Overall() const { return Manager()->GetPosition(); }

  Rtl::TOwned<TProgressRecorder> recorder{Rtl::New<TProgressRecorder>()};
  Rtl::TOwned<TXProgressGear> gear{Rtl::New<TXProgressGear>(nullptr)};
};

}  // namespace

TEST_F(Progress, StepsOfARootMapIntoTheirQuarters) {
  TXProgress* root = Manager()->Start("Loading");
  root->SetMax(4);
  std::vector<int32_t> ends;
  for (int item = 0; item < 4; ++item) {
    TXProgress* step = root->BeginStep();
    EXPECT_EQ(step->Base(), 250 * item);
    EXPECT_EQ(step->Span(), 250);
    step->SetMax(2);
    step->Step();
    EXPECT_EQ(Overall(), 250 * item + 125);
    step->Finish();
    ends.push_back(Overall());
  }
  EXPECT_EQ(ends, (std::vector<int32_t>{250, 500, 750, 1000}));
  EXPECT_EQ(recorder->Sections, std::vector<QString>{"Loading"});
}

TEST_F(Progress, PercentRangesCoverTheirShareAndFinishAtTheirEnd) {
  TXProgress* root = Manager()->Start({});
  TXProgress* half = root->BeginPercent(50);
  half->SetMax(10);
  for (int i = 0; i < 5; ++i) half->Step();
  EXPECT_EQ(Overall(), 250);
  half->Finish();
  EXPECT_EQ(root->Position(), 500u);
  EXPECT_EQ(Overall(), 500);
  EXPECT_EQ(Manager()->Current(), root);

  TXProgress* odd = root->BeginPercent(200);  // taken modulo 128: 72
  EXPECT_EQ(odd->Span(), 720);
  EXPECT_EQ(odd->Base(), 500);
}

TEST_F(Progress, TheOverallPositionNeverGoesBackAndIsPublishedOnlyWhenItChanges) {
  TXProgress* root = Manager()->Start({});
  TXProgress* child = root->BeginPercent(50);
  child->SetPosition(900);  // beyond its share: overall 450
  child->SetPosition(100);  // lower: ignored
  root->SetPosition(200);
  EXPECT_EQ(Overall(), 450);
  child->SetPosition(900);
  EXPECT_EQ(recorder->Positions, std::vector<int32_t>{450});
  Manager()->SetPosition(0);
  Manager()->SetPosition(0);
  EXPECT_EQ(recorder->Positions, (std::vector<int32_t>{450, 0}));
}

TEST_F(Progress, RangesOfBillionsOfStepsDoNotOverflow) {
  TXProgress* root = Manager()->Start({});
  root->SetMax(3000000000u);
  root->SetPosition(1500000000u);
  EXPECT_EQ(Overall(), 500);
  TXProgress* step = root->BeginStep();
  EXPECT_EQ(step->Base(), 500);
  root->SetPercent(90);
  EXPECT_EQ(Overall(), 900);
}

TEST(ProgressGear, AManagerDrivenFromAWorkerThreadPublishesOnTheMainThreadAtMostOncePerPermille) {
  Rtl::TOwned<TProgressRecorder> recorder(Rtl::New<TProgressRecorder>());
  Rtl::TOwned<TXProgressGear> gear(Rtl::New<TXProgressGear>(
      Rtl::TIntf<XCore::Engine::IXEngine>(XCore::App::BVCoreApp()->Engine())));
  gear->SubscribeAll(recorder->Method());
  std::thread worker([&] {
    TXProgress* root = gear->Manager()->Start("Scan");
    root->SetMax(100000);
    for (int i = 0; i < 100000; ++i) root->Step();
    root->Finish();
  });
  worker.join();
  EXPECT_TRUE(recorder->Positions.empty()) << "posted, not yet delivered";
  // The engine delivers its queue a few milliseconds at a time: the last position may take
  // several turns of the loop.
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return !recorder->Positions.empty() && recorder->Positions.back() == 1000; }, 5000));
  EXPECT_EQ(recorder->Positions.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(recorder->Positions.begin(), recorder->Positions.end()));
  for (uint32_t thread : recorder->Threads) EXPECT_EQ(thread, Rtl::MainThreadID());
}

TEST(Worker, TerminateAnnouncesTheFirstEndOnlyAndCancelAnnouncesNothing) {
  Rtl::TOwned<TProgressRecorder> recorder(Rtl::New<TProgressRecorder>());
  Rtl::TOwned<TXCustomWorker> worker(Rtl::New<TXCustomWorker>());
  worker->SubscribeAll(recorder->Method());
  worker->Terminate(TXErrorData::Create(44, 2, "read"));
  worker->Terminate(TXErrorData::Create(45, 0, "write"));
  TXErrorData error;
  worker->GetError(error);
  EXPECT_EQ(error.Code, 44);
  EXPECT_EQ(recorder->Ended, std::vector<int32_t>{44});
  EXPECT_FALSE(worker->GetCancelled());

  worker->Reset();
  EXPECT_FALSE(worker->GetTerminated());
  worker->Cancel();
  worker->Terminate(TXErrorData::Create(3, 0, {}));
  EXPECT_TRUE(worker->GetCancelled());
  EXPECT_EQ(recorder->Ended, std::vector<int32_t>{44});
  Rtl::TIntf<IXProgress> progress;
  worker->GetProgress(progress);
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->GetPosition(), 0);
  auto* counted = dynamic_cast<XCore::Classes::TXManagedObject*>(progress.get());
  EXPECT_EQ(counted->RefCount(), 2);
  worker.reset();
  EXPECT_EQ(counted->RefCount(), 1) << "the last reference frees it";
}

// Cancel and Terminate come from other threads while the owner reads the error (a race the
// thread sanitizer run reports when the error is not guarded).
TEST(Worker, TheErrorIsReadWhileOtherThreadsEndTheWorker) {
  Rtl::TOwned<TXCustomWorker> worker(Rtl::New<TXCustomWorker>());
  std::atomic<bool> stop = false;
  std::thread reader([&] {
    TXErrorData error;
    while (!stop) {
      worker->GetError(error);
      EXPECT_TRUE(error.Code == 0 || error.Code == 1 || error.Code == 44) << error.Code;
    }
  });
  for (int round = 0; round < 2000; ++round) {
    worker->Reset();
    std::thread canceller([&] { worker->Cancel(); });
    worker->Terminate(TXErrorData::Create(44, 0, QStringLiteral("read failed at round %1").arg(round)));
    canceller.join();
    EXPECT_TRUE(worker->GetTerminated());
  }
  stop = true;
  reader.join();
}
