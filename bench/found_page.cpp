// The found-files page of the recovery program at the scale of a real card: the page shown
// (offscreen) and filled with 1,000 and 10,000 found files, a hundred rows per event-loop turn
// as the engine delivers them, then "Check All" and "Uncheck All" on every row, in the thumbnail
// view (the page's default) and in the details view. Ten times the files should cost about
// ten times the work: after the runs, each case's time at 10,000 files is printed as a ratio
// of its time at 1,000 (10 is linear), by wall clock and by the process's CPU time.
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "Rtl.Forms.h"
#include "UI.Units.h"
#include "XCore.Engine.Aspects.h"
#include "XKest.Classes.h"
#include "XKest.Dlgs.Images.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.Wiz.Pages.h"
#include "StepTimes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

using XKest::Classes::TXKestFileCollection;
using XKest::Classes::TXKestFileItem;
using XKest::Dlgs::Images::TXKestImagesFrm;

namespace {

// The times per run, by case ("fill" or "check all", details view or not) and number of files.
std::map<std::tuple<std::string, bool, int>, Bench::TTimes> gTimes;

// The times per run, also as the benchmark's counters.
void Record(benchmark::State& State, const std::string& Work, bool Details, int Files, Bench::TTimes Total) {
  const double runs = double(State.iterations());
  gTimes[{Work, Details, Files}] = {Total.Wall / runs, Total.Cpu / runs};
  State.counters["cpu_s"] = Total.Cpu / runs;
}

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
  Bench::TTimes total;
  for (auto _ : State) {
    TFoundPage page(details);
    State.SetIterationTime(Bench::AddTime(total, [&] {
      for (int i = 0; i < files; ++i) page.Add(i);
    }).Wall);
  }
  Record(State, "fill", details, files, total);
}

// "Check All" then "Uncheck All", each followed by the event-loop turn that shows it.
void BM_CheckAll(benchmark::State& State) {
  const int files = int(State.range(0));
  const bool details = State.range(1) != 0;
  TFoundPage page(details);
  for (int i = 0; i < files; ++i) page.Add(i);
  Bench::TTimes total;
  for (auto _ : State) {
    State.SetIterationTime(Bench::AddTime(total, [&] {
      page.Frame->CheckAllBtnClick(nullptr);
      QApplication::processEvents();
      page.Frame->UncheckAllBtnClick(nullptr);
      QApplication::processEvents();
    }).Wall);
  }
  Record(State, "check all", details, files, total);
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
      const auto small = gTimes.find({work, details, 1000}), large = gTimes.find({work, details, 10000});
      if (small != gTimes.end() && large != gTimes.end() && small->second.Wall > 0 && small->second.Cpu > 0)
        std::printf("%s (%s): 10,000 files cost %.1f times 1,000 files (wall), %.1f times (CPU)\n", work,
                    details ? "details" : "thumbnails", large->second.Wall / small->second.Wall,
                    large->second.Cpu / small->second.Cpu);
    }
  return 0;
}
