// The whole scan of a card image: the FAT walk (live and deleted files, lost folders) and
// the signature scan of the free space, timed with the image in the page cache, in MB/s of
// the medium. By default two cards are scanned, each made once with mkfs.fat and mtools and
// kept in the cache folder: a 1 GB FAT32 card with a few hundred photos and videos, and a
// 1 GB FAT32 card with 10,000 small photos in 100 folders (a user's card holds thousands);
// on both every fifth file is deleted again.
//
//   bench_scan [--image FILE] [--out DIR] [--iterations N] [--threads T] [benchmark flags]
//
// Scans N times (default 2 on the default cards, 1 with --image), the thumbnails made by T
// threads (default one per core; 1 makes them on the scanning thread). Prints every found item
// (name, extension, status, extents, size) one line each, then the wall-clock MB/s and the
// CPU seconds per scan and per GB of medium; with --out, writes each item's bytes (its extents, in order) to DIR
// under the name the found-files list gives it, so the result can be compared with other
// recovery tools.
#include "Foundation.Units.h"
#include "Recovery.Units.h"
#include "UI.Units.h"
#include "Rtl.Graphics.h"
#include "Rtl.Jpeg.h"
#include "Rtl.StringList.h"
#include "XCore.IO.Classes.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.Recovery.h"
#include "XKest.Classes.h"
#include "XKest.Gears.Work.F.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <ctime>

using namespace XKest::Classes;
using namespace XKest::Gears::Work::F;

namespace {

QString gImage;
QString gOut;
int gIterations = 0;

// ---- The default card ----------------------------------------------------------------

QByteArray Noise(int Size, uint32_t Seed) {
  QByteArray bytes(Size, 0);
  for (char& byte : bytes) {
    Seed = Seed * 1664525u + 1013904223u;
    byte = char(Seed >> 24);
  }
  return bytes;
}

QByteArray Photo(int Width, int Height, uint32_t Seed) {
  Rtl::TOwned<Rtl::TBitmap> bitmap(Rtl::New<Rtl::TBitmap>());
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->SetSize(Width, Height);
  // Smooth gradients with some noise: sizes like a camera's at a lower resolution.
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = bitmap->ScanLine(y);
    const QByteArray noise = Noise(Width * 3, Seed + uint32_t(y));
    for (int x = 0; x < Width * 3; ++x) row[x] = uint8_t((x * Seed / 7 + y * 3) / 4 + (uint8_t(noise[x]) & 31));
  }
  Rtl::TOwned<Rtl::TJPEGImage> jpeg(Rtl::New<Rtl::TJPEGImage>());
  jpeg->Assign(bitmap.get());
  return jpeg->Data();
}

void PutLong(QByteArray& Bytes, int Offset, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Bytes[Offset + i] = char(Value >> (8 * i));
}

// A RIFF AVI: header list, then a movie list of random frames.
QByteArray Video(int Size, uint32_t Seed) {
  QByteArray head("RIFF\0\0\0\0AVI LIST\0\0\0\0hdrlavih", 28);
  head.append(QByteArray(60, 0));
  PutLong(head, 16, uint32_t(head.size() - 20));
  QByteArray movie("LIST\0\0\0\0movi", 12);
  movie.append(Noise(Size - int(head.size()) - 12, Seed));
  PutLong(movie, 4, uint32_t(movie.size() - 8));
  QByteArray video = head + movie;
  PutLong(video, 4, uint32_t(video.size() - 8));
  return video;
}

bool Run(const QString& Program, const QStringList& Arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SOURCE_DATE_EPOCH", "1600000000");
  environment.insert("MTOOLS_SKIP_CHECK", "1");
  process.setProcessEnvironment(environment);
  process.start(QStandardPaths::findExecutable(Program, {"/usr/sbin", "/sbin", "/usr/bin"}), Arguments);
  return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A card made once and kept: a FAT32 image of Kilobytes, with Folders folders of the files
// Make gives (its name and bytes for a folder and a number); every fifth file deleted again.
struct TCardFile {
  QString Name;
  QByteArray Bytes;
};

QString MadeCard(const QString& Name, int Kilobytes, int Folders, int FilesPerFolder,
                 const std::function<TCardFile(int Folder, int Number)>& Make) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/brevane-bench";
  const QString image = folder + "/" + Name;
  if (QFile::exists(image)) return image;
  QDir().mkpath(folder + "/files");
  const QString partial = image + ".part";
  QFile::remove(partial);
  if (!Run("mkfs.fat", {"-C", "-F", "32", "-s", "8", "-i", "5CA11111", "-n", "BENCH", "--invariant", partial,
                        QString::number(Kilobytes)}))
    qFatal("mkfs.fat failed");
  QStringList deleted;
  for (int dir = 0; dir < Folders; ++dir) {
    const QString target = QString("::DCIM%1").arg(dir);
    Run("mmd", {"-i", partial, target});
    QStringList arguments{"-i", partial};
    for (int n = 0; n < FilesPerFolder; ++n) {
      const TCardFile made = Make(dir, n);
      if (made.Name.isEmpty()) break;
      const QString file = folder + "/files/" + made.Name;
      QFile out(file);
      out.open(QIODevice::WriteOnly);
      out.write(made.Bytes);
      out.close();
      arguments << file;
      if (n % 5 == 4) deleted << target + "/" + made.Name;
    }
    arguments << target + "/";
    if (!Run("mcopy", arguments)) qFatal("mcopy failed");
    QDir(folder + "/files").removeRecursively();
    QDir().mkpath(folder + "/files");
  }
  if (!Run("mdel", QStringList{"-i", partial} + deleted)) qFatal("mdel failed");
  QDir(folder + "/files").removeRecursively();
  QFile::rename(partial, image);
  return image;
}

// 300 photos in three folders, 24 videos.
QString DefaultImage() {
  return MadeCard("scan-fat32.img", 1 << 20, 4, 100, [](int Dir, int N) -> TCardFile {
    if (Dir == 3 && N >= 24) return {};
    const bool video = Dir == 3;
    return {QString(video ? "MOV%1.AVI" : "IMG%1.JPG").arg(Dir * 100 + N, 4, 10, QChar('0')),
            video ? Video(2000000 + N * 150000, uint32_t(N)) : Photo(1024, 768, uint32_t(Dir * 100 + N + 1))};
  });
}

// 10,000 small photos, 100 in each of 100 folders.
QString SmallPhotosImage() {
  return MadeCard("scan-fat32-10000.img", 1 << 20, 100, 100, [](int Dir, int N) -> TCardFile {
    return {QString("IMG%1.JPG").arg(N, 4, 10, QChar('0')), Photo(320, 240, uint32_t(Dir * 100 + N + 1))};
  });
}

void WarmPageCache(const QString& File) {
  QFile in(File);
  in.open(QIODevice::ReadOnly);
  QByteArray piece(1 << 20, 0);
  while (in.read(piece.data(), piece.size()) > 0) {}
}

// ---- The scan ------------------------------------------------------------------------

class TCollector : public Rtl::TObject {
  RTL_CLASS(TCollector, Rtl::TObject)
public:
  TXKestFileCollection* Files = nullptr;
  int Counter = 0;
  // Names files found without a name as the scan thread does: a six-digit counter.
  void Found(XCore::Engine::IXNotification<>* Notification) {
    TXKestFileItem* item = Files->Add();
    item->Assign(static_cast<TXKestFoundFileAspect*>(Notification->GetAspect())->Item());
    if (item->Name.isEmpty()) item->Name = QString("%1").arg(++Counter, 6, 10, QChar('0')) + item->Ext;
  }
};

RTL_CLASS_IMPL(TCollector)

// Wall seconds of the phases of the scans: the walk, the lost folders, the signature scan.
double gPhaseSeconds[3] = {};

struct TPhaseClock {
  std::chrono::steady_clock::time_point Last = std::chrono::steady_clock::now();
  void Lap(int Phase) {
    const auto now = std::chrono::steady_clock::now();
    gPhaseSeconds[Phase] += std::chrono::duration<double>(now - Last).count();
    Last = now;
  }
};

// Walk and signature scan of the free space; answers the medium's size.
int64_t Scan(const QString& Image, TXKestFileCollection* Files, XCore::IO::Classes::TXFileDiskIO* Source) {
  Files->Clear();
  Source->Open(Image, XCore::Streams::ioRead);
  Source->Stream()->RaiseReadErrors = false;
  Rtl::TOwned<TCollector> collector(Rtl::New<TCollector>());
  collector->Files = Files;
  Rtl::TIntf<XCore::Workers::IXWorker> worker(Rtl::New<XCore::Workers::TXWorker>());
  worker->Subscribe(TXKestFoundFileAspect::StaticClass(),
                    XCore::Engine::TXNotificationMethod::Create<&TCollector::Found>(collector.get()));
  Rtl::TOwned<TXKestDisk> disk(Rtl::New<TXKestDisk>());
  XCore::Intervals::TXBlocks used, free;
  const int64_t size = Source->Stream()->Size();
  TPhaseClock clock;
  if (disk->ReadFileSystem(Source)) {
    disk->ScanEntries(used, worker);
    clock.Lap(0);
    disk->ScanLostFolders(worker);
    clock.Lap(1);
    used.Normalize();
    free.Complement(used, size);
  } else {
    free.Add(0, size);
  }
  Rtl::TOwned<XCore::Search::TXSearch> search(Rtl::New<XCore::Search::TXSearch>(nullptr));
  search->Worker = worker;
  ScanForSignatures(search.get(), Source->Stream(), free, Files);
  clock.Lap(2);
  return size;
}

QString StatusText(const TXKestFileItem* Item) {
  QStringList names;
  for (int value = ksValidated; value <= ksScanError; ++value)
    if (Item->Has(TXKestFileStatusValue(value)))
      names << Rtl::GetEnumName(TypeInfoOf(static_cast<TXKestFileStatusValue*>(nullptr)), value);
  return names.join(",");
}

void Report(TXKestFileCollection* Files, XCore::IO::Classes::TXFileDiskIO* Source) {
  std::printf("%-16s %-6s %-28s %8s %12s\n", "name", "ext", "status", "extents", "size");
  for (int i = 0; i < Files->Count(); ++i) {
    TXKestFileItem* item = Files->GetItem(i);
    std::printf("%-16s %-6s %-28s %8d %12lld\n", qPrintable(item->Name), qPrintable(item->Ext),
                qPrintable(StatusText(item)), item->Blocks().Count(), static_cast<long long>(item->Size()));
    if (!gOut.isEmpty()) item->Blocks().SaveToFile(Source->Stream(), gOut + "/" + item->Name);
  }
}

void BM_WholeScan(benchmark::State& State, const QString& Image) {
  const QString& image = Image;
  WarmPageCache(image);
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  Rtl::TOwned<XCore::IO::Classes::TXFileDiskIO> source(Rtl::New<XCore::IO::Classes::TXFileDiskIO>(nullptr));
  int64_t size = 0;
  double seconds = 0;
  // The CPU time of every thread of the process.
  const std::clock_t cpuStart = std::clock();
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    size = Scan(image, files.get(), source.get());
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += now;
    State.SetIterationTime(now);
  }
  const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(State.iterations());
  Report(files.get(), source.get());
  const double mbps = double(size) / 1e6 * double(State.iterations()) / seconds;
  State.counters["scan_MBps"] = mbps;
  State.counters["cpu_s"] = cpuSeconds;
  State.counters["found"] = files->Count();
  State.counters["cpu_ms_per_file"] = files->Count() > 0 ? cpuSeconds * 1000 / files->Count() : 0.0;
  State.SetBytesProcessed(int64_t(State.iterations()) * size);
  std::printf("%s: %.1f MB/s wall, %.2f CPU s per scan, %.2f CPU s per GB, %d files found\n", qPrintable(image), mbps,
              cpuSeconds, size > 0 ? cpuSeconds * 1e9 / double(size) : 0.0, files->Count());
  const double scans = double(State.iterations());
  std::printf("per scan: walk %.2f s, lost folders %.2f s, signature scan %.2f s (wall)\n", gPhaseSeconds[0] / scans,
              gPhaseSeconds[1] / scans, gPhaseSeconds[2] / scans);
  std::fill(std::begin(gPhaseSeconds), std::end(gPhaseSeconds), 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flags first; the rest go to the benchmark library.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const QString flag = QString::fromLocal8Bit(argv[i]);
    if ((flag == "--image" || flag == "--out") && i + 1 < argc) (flag == "--image" ? gImage : gOut) = QString::fromLocal8Bit(argv[++i]);
    else if (flag == "--iterations" && i + 1 < argc) gIterations = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
    else if (flag == "--threads" && i + 1 < argc) ThumbnailThreads = std::max(0, QString::fromLocal8Bit(argv[++i]).toInt());
    else rest.push_back(argv[i]);
  }
  if (!gOut.isEmpty()) QDir().mkpath(gOut);
  int count = int(rest.size());
  Rtl::TLibrary library(
      {&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(), &Recovery::RecoveryUnits()});
  benchmark::Initialize(&count, rest.data());
  const auto add = [](const char* Name, const QString& Image, int Iterations) {
    benchmark::RegisterBenchmark(Name, BM_WholeScan, Image)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(gIterations > 0 ? gIterations : Iterations);
  };
  if (!gImage.isEmpty()) {
    add("BM_WholeScan", gImage, 1);
  } else {
    add("BM_WholeScan/default_card", DefaultImage(), 2);
    add("BM_WholeScan/small_photos_10000", SmallPhotosImage(), 2);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
