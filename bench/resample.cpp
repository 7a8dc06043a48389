// Resampling a 6000 x 4000 photograph to 3840 x 2160 with the Lanczos filter of radius 3,
// ours on one thread beside ImageMagick on one thread on the same pixels, and ours in
// strips on four threads. ImageMagick's resize time is the time of "convert in.ppm -filter
// Lanczos -resize 3840x2160! out.ppm" less the time of "convert in.ppm out.ppm" (reading and
// writing alone); the comparison is skipped when ImageMagick is not installed. The ratios
// are printed at the end: ImageMagick's time over ours on one thread, and our one-thread
// time over our four-thread time.
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "Rtl.Strips.h"
#include "XMedia.Graphics.Filters.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <random>

using namespace Rtl;
using XMedia::Graphics::Filters::xFilters;

namespace {

constexpr int SourceWidth = 6000;
constexpr int SourceHeight = 4000;
constexpr int TargetWidth = 3840;
constexpr int TargetHeight = 2160;

// Photograph-like content: smooth light, coloured shapes with sharp edges, fine texture and
// sensor noise.
TOwned<TBitmap> Photograph() {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(SourceWidth, SourceHeight);
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < SourceHeight; ++y) {
    uint8_t* p = bitmap->ScanLine(y);
    for (int x = 0; x < SourceWidth; ++x, p += 4) {
      double light = 0.5 + 0.5 * std::sin(x * 0.0011) * std::cos(y * 0.0017);
      bool shape = std::hypot(x - 3000, y - 2000) < 900 || ((x / 400 + y / 300) % 7 == 0);
      int texture = int(20 * std::sin(x * 0.31 + y * 0.17));
      int r = int(light * (shape ? 230 : 120)) + texture + noise(random);
      int g = int(light * (shape ? 90 : 160)) + texture / 2 + noise(random);
      int b = int(light * (shape ? 40 : 200)) - texture + noise(random);
      p[0] = uint8_t(std::clamp(b, 0, 255));
      p[1] = uint8_t(std::clamp(g, 0, 255));
      p[2] = uint8_t(std::clamp(r, 0, 255));
      p[3] = 0;
    }
  }
  return bitmap;
}

TBitmap* SharedPhotograph() {
  static TOwned<TBitmap> photograph = Photograph();
  return photograph.get();
}

// Ours with the strips on State.range(0) threads.
void Resample(benchmark::State& State) {
  TBitmap* source = SharedPhotograph();
  TOwned<XMedia::Classes::TXLanczosKernel> kernel = MakeOwned<XMedia::Classes::TXLanczosKernel>();
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  SetStripThreads(int(State.range(0)));
  for (auto _ : State) {
    xFilters::ResampleBitmap(source, target.get(), TargetWidth, TargetHeight, kernel.get());
    benchmark::DoNotOptimize(target->ScanLine(0));
  }
  SetStripThreads(0);
}
BENCHMARK(Resample)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

bool HaveImageMagick() {
  QProcess process;
  process.start(QStringLiteral("convert"), {QStringLiteral("-version")});
  return process.waitForFinished(10000) && process.exitCode() == 0 &&
         process.readAllStandardOutput().startsWith("Version: ImageMagick");
}

void WritePpm(TBitmap* Bitmap, const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(Bitmap->Width()).arg(Bitmap->Height()).toLatin1());
  QByteArray row(Bitmap->Width() * 3, '\0');
  for (int y = 0; y < Bitmap->Height(); ++y) {
    const uint8_t* p = Bitmap->ScanLine(y);
    for (int x = 0; x < Bitmap->Width(); ++x, p += 4) {
      row[x * 3] = char(p[2]);
      row[x * 3 + 1] = char(p[1]);
      row[x * 3 + 2] = char(p[0]);
    }
    file.write(row);
  }
}

// Milliseconds that one run of convert with these arguments takes on one thread.
double ConvertMilliseconds(const QStringList& Arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral("convert"), Arguments);
  process.waitForFinished(-1);
  return double(timer.nsecsElapsed()) / 1e6;
}

// The resize alone, as the best of three runs of each command.
void ImageMagickResize(benchmark::State& State) {
  if (!HaveImageMagick()) {
    State.SkipWithError("ImageMagick (convert) is not installed; comparison skipped");
    return;
  }
  QTemporaryDir folder;
  QString in = folder.filePath(QStringLiteral("in.ppm")), out = folder.filePath(QStringLiteral("out.ppm"));
  WritePpm(SharedPhotograph(), in);
  for (auto _ : State) {
    double resize = 1e300, copy = 1e300;
    for (int run = 0; run < 3; ++run) {
      resize = std::min(resize, ConvertMilliseconds({in, QStringLiteral("-filter"), QStringLiteral("Lanczos"),
                                                     QStringLiteral("-resize"), QStringLiteral("3840x2160!"), out}));
      copy = std::min(copy, ConvertMilliseconds({in, out}));
    }
    State.SetIterationTime((resize - copy) / 1000);
  }
}
BENCHMARK(ImageMagickResize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Reports how many times faster ours is after both have run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    for (const Run& run : Runs) {
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      if (name.rfind("Resample/1/", 0) == 0) fOurs = run.GetAdjustedRealTime();
      if (name.rfind("Resample/4/", 0) == 0) fThreaded = run.GetAdjustedRealTime();
      if (name.rfind("ImageMagickResize", 0) == 0) fTheirs = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(Runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (fOurs > 0 && fTheirs > 0) std::printf("ImageMagick resize time / ours, one thread each: %.2f\n", fTheirs / fOurs);
    if (fOurs > 0 && fThreaded > 0) std::printf("ours on one thread / ours on four threads: %.2f\n", fOurs / fThreaded);
  }

private:
  double fOurs = 0;
  double fThreaded = 0;
  double fTheirs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits()});
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
