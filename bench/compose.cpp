// Composing the wallpaper of two 3840 x 2160 monitors, each showing the photograph of its
// own pack (a 6000 x 4000 JPEG, made once with libjpeg and kept beside the binary; four
// packs, so that every redraw of new photographs finds two it has not shown), with a
// month grid, a schedule, a month title and eleven hot-spot controls, through a wallpaper
// setter that only records the call:
// - a redraw with two new photographs, and its parts apart: the pack reads (photograph
//   loaded from the pack), the two photographs decoded at once, the saving of the desktop
//   picture and the two page files at once;
// - a redraw with the same photographs (a new day);
// - the floor: decoding both JPEGs and writing the three files, each at once as a redraw
//   does them.
// Render time is the redraw less the pack reads and the saving. CPU times are the whole
// process's (all threads); the machine may be shared, so wall times vary with its load.
#include "Calendar.Units.h"
#include "Content.Units.h"
#include "Foundation.Units.h"
#include "Rtl.Desktop.h"
#include "Rtl.Jpeg.h"
#include "Rtl.PixelMemory.h"
#include "Rtl.Streams.h"
#include "Rtl.Wallpaper.h"
#include "UI.Units.h"
#include "Wallpaper.Units.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XControls.h"
#include "XCore.Desktop.Win.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.App.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <cmath>
#include <memory>

using namespace Rtl;

namespace {

constexpr int Width = 3840, Height = 2160;
constexpr int PackCount = 4;

QByteArray JpegBytes(int W, int H, int Seed) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    uint8_t* p = bitmap->ScanLine(y);
    for (int x = 0; x < W; ++x, p += 3) {
      const double light = 0.5 + 0.5 * std::sin(x * 0.0011 + Seed) * std::cos(y * 0.0017);
      p[0] = uint8_t(light * 200);
      p[1] = uint8_t(light * 160 + Seed * 20);
      p[2] = uint8_t(light * 120);
    }
  }
  TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
  jpeg->Assign(bitmap.get());
  TOwned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
  jpeg->SaveToStream(stream.get());
  return QByteArray(static_cast<const char*>(stream->Memory()), qsizetype(stream->Size()));
}

// Photograph Seed, made on the first run and kept beside the binary.
QByteArray Photo(int Seed) {
  QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/compose_photo%1.jpg").arg(Seed));
  if (file.open(QIODevice::ReadOnly)) return file.readAll();
  const QByteArray made = JpegBytes(6000, 4000, Seed);
  if (file.open(QIODevice::WriteOnly)) file.write(made);
  return made;
}

void WritePack(const QString& FileName, const QString& Title, const QByteArray& Jpeg) {
  TOwned<XFoto::Pack::TXFotoPack> pack(New<XFoto::Pack::TXFotoPack>(nullptr));
  pack->Header()->Title()->SetText(9, Title);
  pack->Header()->FotoNames()->Add(QStringLiteral("photo"));
  pack->Header()->FotoCount = 1;
  XFoto::Pack::TXFotoItem* item = pack->Fotos()->Add();
  item->SetDisplayName(QStringLiteral("photo"));
  item->Data()->DataStream()->Write(Jpeg.constData(), Jpeg.size());
  item->Data()->SetDataClass(QStringLiteral("TJPEGImage"));
  item->NewDisplay();
  XFiler::SaveObjectToFile(FileName, XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(), pack.get(), 0, {}, nullptr,
                           false);
}

const char* const Layout = R"(object TXStoredPage
  Page.Units = muPixels
  Page.Width = 3840
  Page.Height = 2160
  Page.Items = <
    item
      ObjClassName = 'TXDBgItem'
      Obj.Name = 'Background'
      Obj.DefaultName = 'DefaultFoto'
      Obj.Width = 3840
      Obj.Height = 2160
      Obj.ImagePosition = ipStretch
    end
    item
      ObjClassName = 'TXDMonthItem'
      Obj.DefaultName = 'DefaultMonth'#13#10'DefaultCalendar'
      Obj.Left = 2400
      Obj.Top = 1100
      Obj.Width = 1280
      Obj.Height = 900
    end
    item
      ObjClassName = 'TXDVScheduleItem'
      Obj.DefaultName = 'DefaultSchedule'#13#10'DefaultMonth'
      Obj.Left = 200
      Obj.Top = 1000
      Obj.Width = 900
      Obj.Height = 400
    end
    item
      ObjClassName = 'TXDMonthTextItem'
      Obj.DefaultName = 'DefaultMonthText'
      Obj.Left = 1300
      Obj.Top = 1000
      Obj.Width = 900
      Obj.Height = 200
    end
    item
      ObjClassName = 'TXDSpaceItem'
      Obj.Name = 'ControlSpacer'
      Obj.Left = 200
      Obj.Top = 2000
      Obj.Width = 32
      Obj.Height = 32
    end>
end
)";

class TRecordingSetter : public XCore::Desktop::Win::TXDesktopWin {
public:
  bool SetWallpaper(const QString&, int) override {
    ++Calls;
    return true;
  }
  int Calls = 0;
};

// The engine with its settings, packs and layout in a data folder of its own.
struct Scene {
  QTemporaryDir folder;
  TRecordingSetter setter;
  TOwned<XMedia::Graphics::Containers::TXTemplatesBox> layouts{New<XMedia::Graphics::Containers::TXTemplatesBox>(nullptr)};
  TOwned<XBrindlexData::TXBrindlexIni> settings{New<XBrindlexData::TXBrindlexIni>(nullptr)};
  TOwned<XFoto::Pack::Headers::TXFotoPackHeaders> headers{New<XFoto::Pack::Headers::TXFotoPackHeaders>(nullptr)};
  TOwned<XFotoPackE::TXWInitFotoPacks> initPacks{New<XFotoPackE::TXWInitFotoPacks>(nullptr)};
  TOwned<XBrindlexE::TXBrindlexEngine> engine;
  QStringList photos;

  Scene() {
    XMorel::App::BVApp()->SetDataFolder(folder.path() + u'/');
    SetDesktopMonitors(QList<TMonitor>{{"A", {}, QRect(0, 0, Width, Height), QRect(0, 0, Width, Height), true},
                                       {"B", {}, QRect(Width, 0, Width, Height), QRect(Width, 0, Width, Height), false}});
    XCore::Desktop::Win::SetDesktopWin(&setter);
    QDir().mkpath(folder.path() + "/Pictures");
    for (int i = 0; i < PackCount; ++i) {
      WritePack(folder.path() + QStringLiteral("/Pictures/pack%1.zgp").arg(i), QStringLiteral("Pack %1").arg(i), Photo(i));
      photos << QStringLiteral("<data>Pictures/pack%1.zgp!photo").arg(i);
    }
    headers->Folders()->Clear();
    headers->Folders()->Add("<data>Pictures/");
    headers->ScanAll(nullptr);
    XMedia::Graphics::Containers::TXTemplateItem* layout = layouts->Items()->Add();
    layout->SetDisplayName("1_s");
    layout->TemplateData()->DataStream()->Write(Layout, qsizetype(strlen(Layout)));
    engine.reset(New<XBrindlexE::TXBrindlexEngine>(nullptr));
    engine->Layouts = layouts.get();
    engine->Settings = settings.get();
    engine->WallpaperPath = folder.path() + "/wallpaper.bmp";
    engine->SetHeaders(headers.get());
    engine->SetInitFotoPacks(initPacks.get());
    for (int i = 0; i < 11; ++i)
      engine->HotSpots()->GetItem(engine->HotSpots()->Add()->Index())->SetDisplayName(QStringLiteral("spot%1").arg(i));
    engine->SetupMonitors();
    Show(0);
    engine->StartClock();
  }
  ~Scene() { XCore::Desktop::Win::SetDesktopWin(nullptr); }
  // Monitor m shows the photograph of pack (2 Turn + m) mod 4.
  void Show(int Turn) {
    for (int m = 0; m < 2; ++m)
      settings->Desktop()->Monitors()->GetItem(m)->FotoPack()->ActiveImage = photos[(2 * Turn + m) % PackCount];
  }
};

std::unique_ptr<Scene> gScene;

Scene& TheScene() {
  if (!gScene) gScene = std::make_unique<Scene>();
  return *gScene;
}

void BM_RedrawNewPhotos(benchmark::State& State) {
  Scene& scene = TheScene();
  int turn = 0;
  for (auto _ : State) {
    scene.Show(++turn);
    scene.engine->Redraw();
  }
  State.counters["setter calls"] = scene.setter.Calls;
}
BENCHMARK(BM_RedrawNewPhotos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

void BM_RedrawSamePhotos(benchmark::State& State) {
  Scene& scene = TheScene();
  scene.Show(0);
  for (auto _ : State) scene.engine->Redraw();
}
BENCHMARK(BM_RedrawSamePhotos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

void BM_PartPackReads(benchmark::State& State) {
  Scene& scene = TheScene();
  for (auto _ : State) {
    for (int i = 0; i < 2; ++i) scene.engine->LoadFotoByAddress(scene.photos[i], 3);
    scene.engine->ClosePack();
  }
}
BENCHMARK(BM_PartPackReads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three files written at once, as a redraw writes them.
void SaveThreeFiles(const QString& Folder, const QImage& Desktop, const QImage& Page) {
  TBitmapFileSaves saves;
  saves.Start(Desktop, Folder + "/floor.bmp");
  saves.Start(Page, Folder + "/floor0.bmp");
  saves.Start(Page, Folder + "/floor1.bmp");
  benchmark::DoNotOptimize(saves.WaitAll());
}

void BM_PartSaving(benchmark::State& State) {
  Scene& scene = TheScene();
  QImage desktop = NewLargeImage(2 * Width, Height, QImage::Format_ARGB32);
  QImage page = NewLargeImage(Width, Height, QImage::Format_ARGB32);
  desktop.fill(0x336699);
  page.fill(0x996633);
  for (auto _ : State) SaveThreeFiles(scene.folder.path(), desktop, page);
}
BENCHMARK(BM_PartSaving)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Both photographs decoded at once at the scale a 3840 x 2160 page needs (6/8).
void DecodeBoth(const QByteArray (&Jpegs)[2]) {
  TJPEGDecodesAhead decodes;
  for (const QByteArray& bytes : Jpegs) decodes.Start(bytes, Width, Height);
  const int eighths = JPEGEighthsCovering(6000, 4000, Width, Height);
  for (const QByteArray& bytes : Jpegs) benchmark::DoNotOptimize(decodes.Take(bytes, eighths).width());
}

void BM_PartDecodes(benchmark::State& State) {
  const QByteArray jpegs[] = {Photo(0), Photo(1)};
  for (auto _ : State) DecodeBoth(jpegs);
}
BENCHMARK(BM_PartDecodes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Decoding both JPEGs and writing the three files.
void BM_Floor(benchmark::State& State) {
  Scene& scene = TheScene();
  const QByteArray jpegs[] = {Photo(0), Photo(1)};
  QImage desktop = NewLargeImage(2 * Width, Height, QImage::Format_ARGB32);
  QImage page = NewLargeImage(Width, Height, QImage::Format_ARGB32);
  desktop.fill(0);
  page.fill(0);
  for (auto _ : State) {
    DecodeBoth(jpegs);
    SaveThreeFiles(scene.folder.path(), desktop, page);
  }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TLibrary library({&PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits(),
                    &Content::ContentUnits(), &Wallpaper::WallpaperUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gScene.reset();
  SetDesktopMonitors(std::nullopt);
  return 0;
}
