// The wallpaper program's resident memory over a user's day: vorn started under its own X
// server (1920 x 1080, openbox as the window manager, trayer as the tray), with two packs of
// twelve 4000 x 3000 photographs; then 200 photo changes by the hot key Ctrl+F5; then four
// prints to a PDF file, each in a print window of its own, opened by the hot key Ctrl+F6,
// printed through the system's print dialog and closed. Each reading (VmRSS) is taken after
// the program was left idle for twice its picture reserve's timer, the longest a block let
// go waits there. Counters: start_MB, changes_MB and prints_MB, the last two also as ratios
// to the start (changes_ratio, prints_ratio), and peak_MB (VmHWM) over the whole run.
// Run by hand (it idles about 13 minutes): build/bench/bench_vorn_memory
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"

#include "PackWriter.h"
#include "ProcessMemory.h"
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include "Rtl.PixelMemory.h"
#include "XBrindlexData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace {

using Driver::RunUntil;

constexpr int PhotoChanges = 200;
constexpr int Prints = 4;
constexpr int PhotosPerPack = 12;
// Hot keys as shortcut values: the Ctrl bit and the key codes of F5 and F6.
constexpr Rtl::TShortCut CtrlF5 = 0x4000 | 0x74, CtrlF6 = 0x4000 | 0x75;
// Idle this long before a reading: a block let go just after the reserve's timer was set
// waits for the timer after.
constexpr int IdleMs = (2 * Rtl::LargeImageReserveSeconds + 10) * 1000;

// The program in a desktop session of its own.
class TVornSession {
public:
  TVornSession() : fXvfb(QStringLiteral("1920x1080x24")), fVorn(QStringLiteral(VORN)) {
    fData = fVorn.Home() + QStringLiteral("/.local/share/Brevane/Desktop/");
  }
  ~TVornSession() {
    for (QProcess* tool : {&fTrayer, &fOpenbox}) {
      tool->terminate();
      tool->waitForFinished(5000);
    }
  }

  // Starts the session and the program, up to its first wallpaper; the reason when it fails.
  std::optional<QString> Start() {
    if (const QString tool = Driver::MissingTool({"Xvfb", "openbox", "trayer", "xdotool", "xprop", "cjpeg"}); !tool.isEmpty())
      return tool + QStringLiteral(" is not installed (scripts/setup.sh installs it)");
    if (fXvfb.Display().isEmpty()) return QStringLiteral("Xvfb did not start");
    if (!fXvfb.StartWindowManager(fOpenbox)) return QStringLiteral("openbox did not start");
    fTrayer.setProcessEnvironment(fXvfb.SessionEnvironment());
    fTrayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top")});
    if (!WritePacks() || !WriteSettings()) return QStringLiteral("the data folder could not be written");
    fVorn.SetDisplay(fXvfb.Display());
    fVorn.Environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!fVorn.Start()) return fVorn.Error();
    if (!RunUntil([&] { return QFileInfo::exists(fData + QStringLiteral("wallpaper.bmp")) && !ActiveImage().isEmpty(); },
                  120000))
      return QStringLiteral("no wallpaper: ") + fVorn.Output();
    return std::nullopt;
  }

  // The photo changed Count times by its hot key; false when a change did not come.
  bool ChangePhotos(int Count) {
    for (int change = 0; change < Count; ++change) {
      const QString shown = ActiveImage();
      if (!PressUntil(QStringLiteral("ctrl+F5"), [&] { return ActiveImage() != shown; })) return false;
    }
    return true;
  }

  // The print window opened by its hot key, its page printed to a PDF file through the
  // print dialog answered with Return, and the window closed; false when a step failed.
  bool PrintOnce() {
    QString print;
    if (!PressUntil(QStringLiteral("ctrl+F6"), [&] { return !(print = WindowTitled(QStringLiteral("Print"))).isEmpty(); }))
      return false;
    const QString pdf = fVorn.Home() + QStringLiteral("/print.pdf");
    QFile::remove(pdf);
    if (!fVorn.Send({QStringLiteral("click"), print + QStringLiteral(".PrintBtn")}) ||
        !fVorn.Wait(QStringLiteral("@QPrintDialog"), 20000) ||
        !fXvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}))
      return false;
    const auto printed = [&] {
      return QFileInfo(pdf).size() > 0 &&
             fVorn.Send({QStringLiteral("get"), print + QStringLiteral(".PrintBtn"), QStringLiteral("enabled")}).Value() == u"1";
    };
    return RunUntil(printed, 120000) && fVorn.Send({QStringLiteral("click"), print + QStringLiteral(".CloseBtn")}) &&
           fVorn.WaitGone(print, 20000);
  }

  // The program's resident memory in MB once it was left idle; 0 when it no longer runs.
  double IdleResidentMB() {
    RunUntil([] { return false; }, IdleMs);
    return double(Bench::StatusKilobytes(fVorn.ProcessId(), "VmRSS")) / 1024;
  }
  QString Ending() { return QStringLiteral("vorn ended with %1: ").arg(fVorn.WaitForExit()) + fVorn.Output(); }
  double PeakMB() const { return double(Bench::StatusKilobytes(fVorn.ProcessId(), "VmHWM")) / 1024; }
  QString Output() const { return fVorn.Output(); }

private:
  bool WritePacks() {
    QDir().mkpath(fData + QStringLiteral("Pictures"));
    for (int pack = 0; pack < 2; ++pack) {
      PackWriter::TPackSpec spec;
      spec.ID = spec.Title = QStringLiteral("pack%1").arg(pack);
      for (int i = 0; i < PhotosPerPack; ++i) {
        PackWriter::TPhoto photo = PackWriter::Photo(QStringLiteral("p%1-%2").arg(pack).arg(i));
        photo.Jpeg = i % 2 ? PackWriter::MakeJpeg(3000, 4000, pack * PhotosPerPack + i)
                           : PackWriter::MakeJpeg(4000, 3000, pack * PhotosPerPack + i);
        spec.Photos.push_back(photo);
      }
      if (!PackWriter::WritePack(fData + QStringLiteral("Pictures/%1.zgp").arg(spec.ID), spec)) return false;
    }
    return true;
  }

  // Settings with the hot keys of the next photo and of the print window on the monitor.
  bool WriteSettings() {
    Rtl::TOwned<XBrindlexData::TXBrindlexIni> ini(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
    ini->Clear();
    XBrindlexData::TXBrindlexMonitorIniItem* monitor = ini->Desktop()->Monitors()->Add();
    for (const auto& [name, key] : {std::pair{"next", CtrlF5}, {"active_print", CtrlF6}}) {
      XBrindlexData::TXBrindlexIconItem* control = monitor->DeskIcons()->Controls()->Add();
      control->SetDisplayName(QString::fromLatin1(name));
      control->HotKey = key;
    }
    return ini->SaveToFile(fData + QStringLiteral("vorn.ini"), false);
  }

  // Key pressed until Done: the program takes its hot keys again only once a window that
  // held them back has fully closed, and a key pressed before is lost.
  template <class Predicate>
  bool PressUntil(const QString& Key, Predicate Done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!fXvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), Key})) return false;
      if (RunUntil(Done, 10000)) return true;
    }
    return false;
  }

  // The objectName of the visible window titled Title; empty when there is none.
  QString WindowTitled(const QString& Title) {
    const QStringList windows = fVorn.Send({QStringLiteral("windows")}).Values;
    for (qsizetype i = 0; i + 3 < windows.size(); i += 4)
      if (windows[i + 2] == Title) return windows[i];
    return {};
  }

  // The photo shown, as the settings file holds it.
  QString ActiveImage() const {
    QFile file(fData + QStringLiteral("vorn.ini"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QString key = QStringLiteral("ActiveImage\">");
    const qsizetype at = text.indexOf(key);
    return at < 0 ? QString() : text.mid(at + key.size(), text.indexOf(u'<', at) - at - key.size());
  }

  Driver::TXvfbServer fXvfb;
  QProcess fOpenbox, fTrayer;
  Driver::TProgramDriver fVorn;
  QString fData;
};

void BM_VornMemory(benchmark::State& State) {
  for (auto _ : State) {
    TVornSession session;
    if (const std::optional<QString> failure = session.Start()) return State.SkipWithError(qPrintable(*failure));
    const double start = session.IdleResidentMB();
    if (!session.ChangePhotos(PhotoChanges)) return State.SkipWithError("a photo change did not come");
    const double changes = session.IdleResidentMB();
    if (start <= 0 || changes <= 0) return State.SkipWithError(qPrintable(session.Ending()));
    for (int print = 0; print < Prints; ++print)
      if (!session.PrintOnce()) return State.SkipWithError(qPrintable(QStringLiteral("a print failed: ") + session.Output()));
    const double prints = session.IdleResidentMB();
    if (prints <= 0) return State.SkipWithError(qPrintable(session.Ending()));
    State.counters["start_MB"] = start;
    State.counters["changes_MB"] = changes;
    State.counters["prints_MB"] = prints;
    State.counters["changes_ratio"] = changes / start;
    State.counters["prints_ratio"] = prints / start;
    State.counters["peak_MB"] = session.PeakMB();
  }
}

}  // namespace

BENCHMARK(BM_VornMemory)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) qunsetenv(name);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Recovery::RecoveryUnits(), &Calendar::CalendarUnits(), &Content::ContentUnits(),
                         &Wallpaper::WallpaperUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
