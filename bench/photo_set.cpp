// The designer's set at the scale of a photo library: the main window offscreen, a new set,
// then 200 and 2,000 photos (JPEGs of six sizes from 640 x 480 to 1600 x 1200, landscape and
// portrait, made once with Qt's encoder) added as the "Add Images" command adds them, the set
// saved, and opened again. Counters: add_s, save_s and reopen_s per run (wall clock), and
// add_cpu_s, save_cpu_s and reopen_cpu_s (the process's CPU time, which stays meaningful on a
// machine shared with other work). Ten times the photos should cost about ten times the work:
// after the runs, each step's time at 2,000 photos is printed as a ratio of its time at 200
// (10 is linear), by wall clock and by CPU time. Then the wallpaper program is started
// (offscreen, a home of its own) with each set among its pictures until it has put a picture
// on the desktop: its time and its peak memory (VmHWM), with the 2,000-photo set beside the
// 200-photo one.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Designer.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"

#include "MainF.h"
#include "XEditFrD.h"
#include "XForms.h"
#include "XFoto.Pack.h"
#include "XMorel.App.h"
#include "XPrj.h"
#include "Rtl.StdCtrls.h"
#include "ProcessMemory.h"
#include "StepTimes.h"
#include "myvorn.UniQ.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>

namespace {

QTemporaryDir* gPhotos = nullptr;
QTemporaryDir* gSets = nullptr;  // the sets saved, by their number of photos
using Bench::AddTime;
using Bench::TTimes;
// The times of adding, saving and opening, by the number of photos.
std::map<int, std::array<TTimes, 3>> gSteps;

// The sizes of the photos, in turn: landscape and portrait, small and large.
constexpr QSize PhotoSizes[] = {{640, 480}, {1600, 1200}, {480, 640}, {1024, 768}, {1200, 1600}, {800, 600}};

QStringList Photos(int Count) {
  QStringList files;
  for (int i = 0; i < Count; ++i) {
    const QString file = gPhotos->filePath(QStringLiteral("%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    if (!QFileInfo::exists(file)) {
      QImage image(PhotoSizes[size_t(i) % std::size(PhotoSizes)], QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 7 % 360, 120, 200));
      QPainter painter(&image);
      painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
      painter.end();
      image.save(file, "JPEG", 85);
    }
    files << file;
  }
  return files;
}

int32_t AnswerDefault(const QString&, const QString&, const XForms::TXMessageIcon&, int32_t DefaultTag, Rtl::TClass) {
  return DefaultTag;
}

// The designer's window over a data folder of its own, with a new set named "Library".
struct TDesigner {
  TDesigner() {
    XMorel::App::BVApp()->SetDataFolder(Data.path() + u'/');
    XForms::MessageDlgProc = &AnswerDefault;
    UniQ = Rtl::New<myvorn::UniQ::TUniQ>(nullptr);
    Form = Rtl::New<MainF::TMainForm>(nullptr);
    Form->ThnSizeBox()->SetItemIndex(0);
    QTimer::singleShot(0, [this] {
      auto* frame = dynamic_cast<XEditFrD::TXEditFre*>(Form->EditDlg()->ContentFrame());
      if (frame) frame->Edit()->SetText(QStringLiteral("Library"));
      Form->EditDlg()->Close(frame ? 1 : 2);
    });
    Form->actNewSetExecute(nullptr);
  }
  ~TDesigner() {
    Rtl::FreeAndNil(Form);
    Rtl::FreeAndNil(UniQ);
  }

  QTemporaryDir Data;
  myvorn::UniQ::TUniQ* UniQ = nullptr;
  MainF::TMainForm* Form = nullptr;
};

double Seconds(QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e9; }

constexpr std::array<const char*, 3> StepNames = {"add", "save", "reopen"};

void BM_PhotoSet(benchmark::State& State) {
  const QStringList photos = Photos(int(State.range(0)));
  std::array<TTimes, 3> steps{};
  for (auto _ : State) {
    TDesigner designer;
    AddTime(steps[0], [&] { designer.Form->AddImages(photos, true); });
    AddTime(steps[1], [&] { designer.Form->actSaveExecute(nullptr); });
    const QString file = designer.Form->Prj()->FileName;
    QFile::copy(file, gSets->filePath(QStringLiteral("%1.zgl").arg(photos.size())));
    bool opened = false;
    AddTime(steps[2], [&] { opened = designer.Form->Prj()->OpenProject(file, nullptr); });
    if (!opened || designer.Form->PrjPack()->Fotos()->Count() != photos.size()) State.SkipWithError("the set did not open whole");
    State.SetIterationTime(steps[0].Wall + steps[1].Wall + steps[2].Wall);
  }
  const double runs = double(State.iterations());
  for (TTimes& step : steps) {
    step.Wall /= runs;
    step.Cpu /= runs;
  }
  for (size_t step = 0; step < StepNames.size(); ++step) {
    State.counters[std::string(StepNames[step]) + "_s"] = steps[step].Wall;
    State.counters[std::string(StepNames[step]) + "_cpu_s"] = steps[step].Cpu;
  }
  gSteps[int(State.range(0))] = steps;
}

void BM_VornStart(benchmark::State& State) {
  const QString set = gSets->filePath(QStringLiteral("%1.zgl").arg(State.range(0)));
  if (!QFileInfo::exists(set)) return State.SkipWithError("run BM_PhotoSet first");
  int64_t peak = 0;
  for (auto _ : State) {
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral(".local/share/Brevane/Desktop/"));
    QDir().mkpath(data + QStringLiteral("MyPictures"));
    QFile::copy(set, data + QStringLiteral("MyPictures/Library.zgl"));
    QProcess vorn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) environment.remove(QString::fromLatin1(name));
    vorn.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    vorn.start(QStringLiteral(VORN), {});
    vorn.waitForStarted();
    // Started when its first picture is on the desktop.
    while (!QFileInfo::exists(data + QStringLiteral("wallpaper.bmp")) && timer.elapsed() < 120000 &&
           vorn.state() == QProcess::Running)
      vorn.waitForFinished(50);
    State.SetIterationTime(Seconds(timer));
    peak = std::max(peak, Bench::StatusKilobytes(vorn.processId(), "VmHWM"));
    vorn.terminate();
    if (!vorn.waitForFinished(20000)) vorn.kill();
  }
  State.counters["peak_MB"] = double(peak) / 1024;
}

}  // namespace

BENCHMARK(BM_PhotoSet)->ArgName("photos")->Arg(200)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornStart)->ArgName("photos")->Arg(200)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) qunsetenv(name);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir photos, sets;
  gPhotos = &photos;
  gSets = &sets;
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Recovery::RecoveryUnits(), &Calendar::CalendarUnits(), &Content::ContentUnits(),
                         &Wallpaper::WallpaperUnits(), &Designer::DesignerUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gSteps.count(200) && gSteps.count(2000))
    for (size_t step = 0; step < StepNames.size(); ++step)
      std::printf("%s: 2,000 photos cost %.1f times 200 photos (wall), %.1f times (CPU)\n", StepNames[step],
                  gSteps[2000][step].Wall / gSteps[200][step].Wall, gSteps[2000][step].Cpu / gSteps[200][step].Cpu);
  return 0;
}
