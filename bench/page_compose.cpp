// Composing a 3840 x 2160 design page whose background shows a 6000 x 4000 JPEG photograph
// (made once with libjpeg and kept beside the binary), with blended frames, an embossed
// picture with a copyright band, and shapes, on one thread:
// - the first draw of a new page (the photograph's decode and resample reported apart),
// - a redraw after one small item changed, and a redraw of the unchanged page,
// - a redraw after the page's date changed: the month grid, the schedule and the month
//   titles repaint over the kept photograph (the calendar items paint over the background,
//   as on the desktop), reported with its speed-up over the naive pipeline,
// - the naive pipeline: caches off, every item repainted and the photograph prepared on
//   every draw,
// - one memcpy of the 33 MB target, the yardstick.
#include "Calendar.Units.h"
#include "Foundation.Units.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "UI.Units.h"
#include "XDesign.MonthItems.h"
#include "XDesign.TextItems.h"
#include "XDesign.h"
#include "XDesignDef.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Rtl;
using namespace XDesign;
using XMedia::Graphics::Containers::TXImageObject;

namespace {

constexpr int PageWidth = 3840;
constexpr int PageHeight = 2160;

TOwned<TBitmap> SyntheticPhoto(int W, int H) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    uint8_t* p = bitmap->ScanLine(y);
    for (int x = 0; x < W; ++x, p += 3) {
      const double light = 0.5 + 0.5 * std::sin(x * 0.0011) * std::cos(y * 0.0017);
      const int texture = int(20 * std::sin(x * 0.31 + y * 0.17));
      p[0] = uint8_t(std::clamp(int(light * 200) - texture, 0, 255));
      p[1] = uint8_t(std::clamp(int(light * 160) + texture / 2, 0, 255));
      p[2] = uint8_t(std::clamp(int(light * 120) + texture, 0, 255));
    }
  }
  return bitmap;
}

QByteArray JpegBytes(int W, int H) {
  TOwned<TJPEGImage> jpeg = MakeOwned<TJPEGImage>();
  TOwned<TBitmap> photo = SyntheticPhoto(W, H);
  jpeg->Assign(photo.get());
  TOwned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
  jpeg->SaveToStream(stream.get());
  return QByteArray(static_cast<const char*>(stream->Memory()), qsizetype(stream->Size()));
}

// The 6000 x 4000 photograph, made on the first run and kept.
const QByteArray& PhotoBytes() {
  static const QByteArray bytes = [] {
    QFile file(QCoreApplication::applicationDirPath() + "/page_compose_photo.jpg");
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
    QByteArray made = JpegBytes(6000, 4000);
    if (file.open(QIODevice::WriteOnly)) file.write(made);
    return made;
  }();
  return bytes;
}

void LoadJpeg(TXImageObject* Image, const QByteArray& Bytes) {
  TOwned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
  stream->WriteBuffer(Bytes.constData(), Bytes.size());
  stream->SetPosition(0);
  Image->LoadFromStream("TJPEGImage", stream.get());
}

// An empty calendar in a folder of its own, with a holiday to show.
struct Calendar {
  QTemporaryDir folder;
  TOwned<XVData::Classes::TXVCalendars> calendars{New<XVData::Classes::TXVCalendars>(nullptr)};
  TOwned<XVActiveCalendarE::TXVActiveCalendarEngine> engine{New<XVActiveCalendarE::TXVActiveCalendarEngine>(nullptr)};
  Calendar() {
    calendars->Open(folder.path() + "/Calendars");
    engine->SetCalendars(calendars.get());
    auto* holiday = static_cast<XVData::Classes::TXVHolidayObject*>(calendars->Holidays()->NewObject());
    TDateTime day;
    TryEncodeDate(2013, 9, 16, day);
    holiday->DTStart()->DDate = holiday->DTEnd()->DDate = day;
    holiday->DTStart()->DateOnly = true;
    holiday->ColorType = XVData::Classes::vdcHoliday;
    holiday->Summary = "Festival";
  }
};

void CalendarColours(XMedia::Colors::Containers::TXCalendarColors* Colors) {
  const TColor colours[] = {0xF4ECE0, 0xE0D8F0, 0xC8C8F8, 0xB0E0FF, 0x202020, 0x803010,
                            0x1010B0, 0x0060C0, 0x00A000, 0xB0B0B0, 0x906040};
  for (int i = 0; i < 11; ++i) Colors->SetColor(i, colours[i]);
}

struct Scene {
  Calendar calendar;
  TOwned<TXPageObject> page = MakeOwned<TXPageObject>();
  TXDBorderItem* smallFrame = nullptr;

  explicit Scene(bool Cache) {
    page->SetGeometry(PageWidth, PageHeight, 40, 40, 40, 40);
    page->SetResampleQuality(1);
    page->SetCacheBitmaps(Cache);
    page->SetPageScale(1);
    TXDBgItem* bg = page->GetBgItem();
    bg->SetImagePosition(XMedia::Types::ipCenter);
    LoadJpeg(bg->Image(), PhotoBytes());
    for (int i = 0; i < 6; ++i) smallFrame = AddFrame(200 + i * 560, 1500, i == 5 ? 160 : 480, i == 5 ? 120 : 360);
    auto* embossed = Add<TXDImageItem>(2400, 200, 1200, 800);
    static const QByteArray small = JpegBytes(640, 480);
    LoadJpeg(embossed->Image(), small);
    embossed->SetImageStyle(isBlendLowered);
    embossed->SetBlendContrast(60);
    embossed->SetCopyright("Photo: Example");
    for (int i = 0; i < 3; ++i) {
      auto* shape = Add<TXDShapeItem>(200 + i * 400, 200, 300, 300);
      shape->SetShapeType(TXDShapeType(i));
      shape->SetBgColor(0x40A040);
      shape->SetBorderWidth(6);
      shape->SetShadowDX(8);
      shape->SetShadowDY(8);
    }
    AddCalendarItems();
    page->Layout(0, 0);
  }
  // A month grid, a schedule and three texts, painting over the background as the desktop
  // has them.
  void AddCalendarItems() {
    using namespace XDesign::MonthItems;
    using namespace XDesign::TextItems;
    page->SetPaintOverBackground(true);
    page->DefaultList()->SetDate(11, 9, 2013);
    page->DefaultList()->SetCalendarEngine(calendar.engine.get());
    auto* month = Add<TXDMonthItem>(2400, 1100, 1280, 960);
    CalendarColours(month->CalendarColors());
    month->SetMonthGrid(2);
    auto* schedule = Add<TXDVScheduleItem>(200, 1000, 900, 400);
    CalendarColours(schedule->CalendarColors());
    auto* title = Add<TXDMonthTextItem>(1300, 1000, 900, 200);
    title->SetTextColor(0xFFFFFF);
    title->SetShadowDX(6);
    title->SetShadowDY(6);
    auto* relief = Add<TXDMonthTextItem>(1300, 1250, 900, 200);
    relief->SetTextStyle(tsBlendRaised);
    relief->SetBlendContrast(60);
    auto* text = Add<TXDTextItem>(200, 900, 900, 80);
    text->SetText("Photographs of the month");
  }
  template <class T> T* Add(int X, int Y, int W, int H) {
    auto* item = New<T>();
    item->SetPage(page.get());
    item->SetLeft(X);
    item->SetTop(Y);
    item->TXDesignItem::SetWidth(W);
    item->TXDesignItem::SetHeight(H);
    return item;
  }
  TXDBorderItem* AddFrame(int X, int Y, int W, int H) {
    auto* frame = Add<TXDBorderItem>(X, Y, W, H);
    frame->SetBgColor(0xF0E0D0);
    frame->SetBorderStyle(bsBlendRaised);
    frame->SetBorderWidth(16);
    frame->SetBorderColor(0x3060A0);
    frame->SetShadowDX(10);
    frame->SetShadowDY(10);
    frame->SetAlpha(190);
    return frame;
  }
};

TOwned<TBitmap> NewTarget() {
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  target->SetPixelFormat(pf32bit);
  target->SetSize(PageWidth, PageHeight);
  return target;
}

void FirstDraw(benchmark::State& State) {
  PhotoBytes();
  TOwned<TBitmap> target = NewTarget();
  double photoMs = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Scene scene(true);
    State.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    scene.page->GetBgItem()->Draw(target.get(), {}, 0);
    photoMs += timer.nsecsElapsed() / 1e6;
    scene.page->Render(target.get(), 0);
    State.PauseTiming();
    scene.page.reset();
    State.ResumeTiming();
  }
  // The background is drawn twice per iteration here: its kept picture makes the second
  // draw a copy, which the photograph's figure leaves out.
  State.counters["photo_prepare_ms"] = photoMs / double(State.iterations());
}
BENCHMARK(FirstDraw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void RedrawAfterOneSmallChange(benchmark::State& State) {
  Scene scene(true);
  TOwned<TBitmap> target = NewTarget();
  scene.page->Render(target.get(), 0);
  bool flip = false;
  for (auto _ : State) {
    scene.smallFrame->SetBorderColor((flip = !flip) ? 0x3060A0 : 0x60A030);
    scene.page->Render(target.get(), 0);
  }
}
BENCHMARK(RedrawAfterOneSmallChange)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void RedrawUnchanged(benchmark::State& State) {
  Scene scene(true);
  TOwned<TBitmap> target = NewTarget();
  scene.page->Render(target.get(), 0);
  for (auto _ : State) scene.page->Render(target.get(), 0);
}
BENCHMARK(RedrawUnchanged)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void NaiveRedraw(benchmark::State& State) {
  Scene scene(false);
  TOwned<TBitmap> target = NewTarget();
  for (auto _ : State) scene.page->Render(target.get(), 0);
}
BENCHMARK(NaiveRedraw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double NaiveRenderMs() {
  Scene scene(false);
  TOwned<TBitmap> target = NewTarget();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < 3; ++i) scene.page->Render(target.get(), 0);
  return timer.nsecsElapsed() / 1e6 / 3;
}

void RedrawAfterDateChange(benchmark::State& State) {
  const double naiveMs = NaiveRenderMs();
  Scene scene(true);
  TOwned<TBitmap> target = NewTarget();
  scene.page->Render(target.get(), 0);
  const int decodes = scene.page->GetBgItem()->Picture().DecodeCount();
  bool flip = false;
  QElapsedTimer timer;
  timer.start();
  for (auto _ : State) {
    scene.page->DefaultList()->SetDate(1, (flip = !flip) ? 10 : 9, 2013);
    scene.page->Layout(0, 0);
    scene.page->Render(target.get(), 0);
  }
  const double ms = timer.nsecsElapsed() / 1e6 / double(State.iterations());
  State.counters["naive_ms"] = naiveMs;
  State.counters["speedup_over_naive"] = naiveMs / ms;
  State.counters["photo_decodes"] = scene.page->GetBgItem()->Picture().DecodeCount() - decodes;
}
BENCHMARK(RedrawAfterDateChange)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void TargetMemcpy(benchmark::State& State) {
  std::vector<uint8_t> source(size_t(PageWidth) * PageHeight * 4, 1), target(source.size());
  for (auto _ : State) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(TargetMemcpy)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Calendar::CalendarUnits()});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
