// Worker progress: nested sections on the overall 0..1000 scale, reports only forward.
#include "XCore.Engine.Aspects.h"
#include "XCore.Workers.Recovery.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XCore::Workers;
using XCore::Engine::Aspects::TXProgressChangedAspect;

namespace {

// Collects the positions a progress reports.
class TReports : public Rtl::TObject {
  RTL_CLASS(TReports, Rtl::TObject)
public:
  std::vector<int32_t> Positions;
  void Changed(XCore::Engine::IXNotification<>* Notification) {
    Positions.push_back(static_cast<TXProgressChangedAspect*>(Notification->GetAspect())->Position);
  }
};

RTL_CLASS_IMPL(TReports)

struct TProgressFixture {
  TProgressFixture() : Reports(Rtl::New<TReports>()), Progress(Rtl::New<TXWorkerProgress>()) {
    Progress->Subscribe(TXProgressChangedAspect::StaticClass(),
                        XCore::Engine::TXNotificationMethod::Create<&TReports::Changed>(Reports.get()));
  }
  Rtl::TOwned<TReports> Reports;
  Rtl::TIntf<IXProgress> Progress;
};

}  // namespace

TEST(WorkerProgress, NestedPercentSectionsAddUp) {
  TProgressFixture f;
  f.Progress->BeginPercent("copy", 10);
  f.Progress->Finish();
  EXPECT_EQ(f.Progress->GetPosition(), 100);
  f.Progress->BeginPercent(90);
  f.Progress->SetMax(5);
  f.Progress->Step();
  f.Progress->Step();
  EXPECT_EQ(f.Progress->GetPosition(), 460);
  f.Progress->Finish();
  f.Progress->Finish();  // the root
  EXPECT_EQ(f.Reports->Positions, (std::vector<int32_t>{100, 280, 460, 1000}));
}

TEST(WorkerProgress, BeginStepCoversTheNextStep) {
  Rtl::TOwned<TXWorkerProgress> progress(Rtl::New<TXWorkerProgress>());
  progress->BeginPercent(50);
  progress->SetMax(10);
  progress->StepBy(3);
  progress->BeginStep("file");
  TXProgressSection* step = progress->Current();
  EXPECT_EQ(step->Span, 50);
  EXPECT_EQ(step->ParentEnd, 4u);
  EXPECT_EQ(step->Base, 150);
  EXPECT_EQ(step->Name, "file");
  progress->SetPercent(50);
  EXPECT_EQ(progress->GetPosition(), 175);
  progress->Finish();
  EXPECT_EQ(progress->Current()->Position, 4u);
  EXPECT_EQ(progress->GetPosition(), 200);
}

TEST(WorkerProgress, MovesOnlyForwardUntilReset) {
  TProgressFixture f;
  f.Progress->SetPermille(500);
  f.Progress->SetPermille(300);  // smaller: nothing
  EXPECT_EQ(f.Progress->GetPosition(), 500);
  f.Progress->Reset();
  EXPECT_EQ(f.Progress->GetPosition(), 0);
  f.Progress->SetPermille(500);  // the same as before the reset: reported again
  f.Progress->ExtendMax(1000);   // the share stays
  EXPECT_EQ(f.Progress->GetPosition(), 500);
  f.Progress->SetMax(200);  // the position is brought back to the new maximum
  EXPECT_EQ(f.Progress->GetPosition(), 1000);
  EXPECT_EQ(f.Reports->Positions, (std::vector<int32_t>{500, 500, 1000}));
}

TEST(Worker, RelaysItsProgressToItsSubscribers) {
  Rtl::TOwned<TXWorker> worker(Rtl::New<TXWorker>());
  Rtl::TOwned<TReports> reports(Rtl::New<TReports>());
  worker->Subscribe(TXProgressChangedAspect::StaticClass(),
                    XCore::Engine::TXNotificationMethod::Create<&TReports::Changed>(reports.get()));
  Rtl::TIntf<IXProgress> progress;
  worker->GetProgress(progress);
  progress->SetPercent(25);
  progress->Finish();
  EXPECT_EQ(reports->Positions, (std::vector<int32_t>{250, 1000}));
}

TEST(Worker, EndsWithItsLastReferenceAndLetsGoOfItsProgress) {
  Rtl::TIntf<IXProgress> progress;
  {
    Rtl::TIntf<IXWorker> worker(Rtl::New<TXWorker>());
    worker->GetProgress(progress);
  }
  auto* sections = dynamic_cast<TXWorkerProgress*>(progress.get());
  ASSERT_NE(sections, nullptr);
  EXPECT_EQ(sections->Observers()->Count(), 0) << "the ended worker no longer listens to its progress";
  EXPECT_EQ(sections->RefCount(), 1) << "only this test still holds the progress";
}
