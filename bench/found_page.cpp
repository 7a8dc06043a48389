// The found-files page of the recovery program at the scale of a real card: the page shown
// (offscreen) and filled with 1,000 and 10,000 found files, a hundred rows per event-loop turn
// as the engine delivers them, then "Check All" and "Uncheck All" on every row, in the thumbnail
// view (the page's default) and in the details view. Ten times the files should cost about
// ten times the work: after the runs, each case's time at 10,000 files is printed as a ratio
// of its time at 1,000 (10 is linear).
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "Rtl.Forms.h"
#include "UI.Units.h"
#include "XCore.Engine.Aspects.h"
#include "XKest.Classes.h"
#include "XKest.Dlgs.Images.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.Wiz.Pages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

using XKest::Classes::TXKestFileCollection;
using XKest::Classes::TXKestFileItem;
using XKest::Dlgs::Images::TXKestImagesFrm;

namespace {

// The seconds per run, by case ("fill" or "check all", details view or not) and number of files.
std::map<std::tuple<std::string, bool, int>, double> gSeconds;

double Seconds(QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e9; }

// The page in a shown window, emptied as a scan's start empties it, and the found files.
struct TFoundPage {
  explicit TFoundPage(bool Details) {
    Form.reset(Rtl::New<Rtl::TForm>(nullptr));
    Form->SetBounds(0, 0, 1000, 700);
    Frame = Rtl::New<TXKestImagesFrm>(Form.get());
    Frame->SetParent(Form.get());
    Frame->SetAlign(Rtl::alClient);
    Form->Show();
    Frame->InitPageData(
        XMorel::Wiz::Pages::NewNotification<XCore::Engine::Aspects::TXDialogInitDataAspect>(nullptr).get());
    if (Details) {
      dynamic_cast<XMorel::VCL::Buttons::TXRadioButton*>(Frame->FindComponent(QStringLiteral("ShowDetailsBtn")))
          ->SetChecked(true);
      Frame->ShowViewBtnClick(nullptr);
    }
    Items.reset(Rtl::New<TXKestFileCollection>(nullptr));
  }
  // One found file, as the scan delivers it; the engine hands the files found since its last
  // turn over in one turn of the event loop, here every hundredth file.
  void Add(int Index) {
    TXKestFileItem* item = Items->Add();
    item->Name = QStringLiteral("%1.jpg").arg(Index, 6, 10, QLatin1Char('0'));
    item->Ext = QStringLiteral(".jpg");
    item->Blocks().Add(int64_t(Index) << 20, 200000 + Index);
    item->Created = Rtl::TDateTime(45000.5 + Index);
    Frame->AddItem(item);
    if (Index % 100 == 99) QApplication::processEvents();
  }

  Rtl::TOwned<Rtl::TForm> Form;
  TXKestImagesFrm* Frame = nullptr;
  Rtl::TOwned<TXKestFileCollection> Items;
};

void BM_FillFoundPage(benchmark::State& State) {
  const int files = int(State.range(0));
  const bool details = State.range(1) != 0;
  double total = 0;
  for (auto _ : State) {
    TFoundPage page(details);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files; ++i) page.Add(i);
    total += Seconds(timer);
    State.SetIterationTime(Seconds(timer));
  }
  gSeconds[{"fill", details, files}] = total / double(State.iterations());
}

// "Check All" then "Uncheck All", each followed by the event-loop turn that shows it.
void BM_CheckAll(benchmark::State& State) {
  const int files = int(State.range(0));
  const bool details = State.range(1) != 0;
  TFoundPage page(details);
  for (int i = 0; i < files; ++i) page.Add(i);
  double total = 0;
  for (auto _ : State) {
    QElapsedTimer timer;
    timer.start();
    page.Frame->CheckAllBtnClick(nullptr);
    QApplication::processEvents();
    page.Frame->UncheckAllBtnClick(nullptr);
    QApplication::processEvents();
    total += Seconds(timer);
    State.SetIterationTime(Seconds(timer));
  }
  gSeconds[{"check all", details, files}] = total / double(State.iterations());
}

}  // namespace

BENCHMARK(BM_FillFoundPage)->ArgNames({"files", "details"})->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAll)->ArgNames({"files", "details"})->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Recovery::RecoveryUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* work : {"fill", "check all"})
    for (bool details : {false, true}) {
      const auto small = gSeconds.find({work, details, 1000}), large = gSeconds.find({work, details, 10000});
      if (small != gSeconds.end() && large != gSeconds.end() && small->second > 0)
        std::printf("%s (%s): 10,000 files cost %.1f times 1,000 files\n", work, details ? "details" : "thumbnails",
                    large->second / small->second);
    }
  return 0;
}
