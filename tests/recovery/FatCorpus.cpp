#include "FatCorpus.h"

#include "Rtl.Graphics.h"
#include "Rtl.Jpeg.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace FatCorpus {

namespace {

QString Tool(const QString& Name) { return QStandardPaths::findExecutable(Name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}); }

QByteArray Noise(int Size, uint32_t Seed) {
  QByteArray bytes(Size, 0);
  for (char& byte : bytes) {
    Seed = Seed * 1664525u + 1013904223u;
    byte = char(Seed >> 24);
  }
  return bytes;
}

bool RunTool(const QString& Program, const QStringList& Arguments, QString& Error) {
  QByteArray output;
  return RunProgram(Tool(Program), Arguments, output, Error);
}

bool WriteFile(const QString& Name, const QByteArray& Bytes) {
  QFile file(Name);
  return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

}  // namespace

// Started with posix_spawn: the child runs none of this process's code before the program,
// which keeps the thread sanitizer's view of the running test intact (a child that shares
// the test's memory while it prepares, as QProcess makes it, does not).
bool RunProgram(const QString& Path, const QStringList& Arguments, QByteArray& Output, QString& Error) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Reproducible: fixed time stamps, and mtools takes the image's geometry as it is.
  environment.insert("SOURCE_DATE_EPOCH", "1600000000");
  environment.insert("MTOOLS_SKIP_CHECK", "1");
  environment.insert("TZ", "UTC");
  const QByteArray path = QFile::encodeName(Path);
  QList<QByteArray> arguments{path}, variables;
  for (const QString& argument : Arguments) arguments << argument.toLocal8Bit();
  for (const QString& variable : environment.toStringList()) variables << variable.toLocal8Bit();
  std::vector<char*> argv, envp;
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  for (QByteArray& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  QTemporaryFile output, errors;
  if (!output.open() || !errors.open()) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output.handle(), 1);
  posix_spawn_file_actions_adddup2(&actions, errors.handle(), 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.constData(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  output.seek(0);
  Output = output.readAll();
  if (spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  errors.seek(0);
  Error = Path + " " + Arguments.join(' ') + ": " + QString::fromUtf8(errors.readAll());
  return false;
}

QByteArray MakeJpeg(int Width, int Height, uint32_t Seed) {
  Rtl::TOwned<Rtl::TBitmap> bitmap(Rtl::New<Rtl::TBitmap>());
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->SetSize(Width, Height);
  for (int y = 0; y < Height; ++y) {
    const QByteArray row = Noise(Width * 3, Seed + uint32_t(y));
    std::copy(row.begin(), row.end(), bitmap->ScanLine(y));
  }
  Rtl::TOwned<Rtl::TJPEGImage> jpeg(Rtl::New<Rtl::TJPEGImage>());
  jpeg->Assign(bitmap.get());
  return jpeg->Data();
}

bool ToolsPresent() {
  for (const char* name : {"mkfs.fat", "mcopy", "mdel", "mdeltree", "mmd"})
    if (Tool(name).isEmpty()) return false;
  return true;
}

bool TCorpus::Run(const QString& Program, const QStringList& Arguments) { return RunTool(Program, Arguments, Error); }

void TCorpus::ResetNextFreeHint() {
  // mtools allocates FAT32 clusters from the volume's next-free hint; pointing it at the
  // start makes it fill holes first, as it does on FAT16, so files fragment as planned.
  if (FatBits != 32) return;
  QFile file(Image);
  if (!file.open(QIODevice::ReadWrite) || !file.seek(512 + 492)) return;
  file.write(QByteArray("\x02\0\0\0", 4));
}

bool TCorpus::Copy(const QString& Name, const QByteArray& Bytes, const QString& Target) {
  ResetNextFreeHint();
  return WriteFile(Folder.filePath(Name), Bytes) && Run("mcopy", {"-i", Image, Folder.filePath(Name), Target});
}

bool TCorpus::WriteAt(int64_t Offset, const QByteArray& Bytes) {
  QFile file(Image);
  return file.open(QIODevice::ReadWrite) && file.seek(Offset) && file.write(Bytes) == Bytes.size();
}

bool TCorpus::Build(int Bits) {
  FatBits = Bits;
  Image = Folder.filePath(QString("fat%1.img").arg(Bits));
  // FAT16: 8 MB in 1024-byte clusters; FAT32: 40 MB in 512-byte clusters (its least size).
  ClusterBytes = Bits == 16 ? 1024 : 512;
  const QString sectors = Bits == 16 ? "16384" : "81920";
  if (!Run("mkfs.fat", {"-C", "-F", QString::number(Bits), "-s", QString::number(ClusterBytes / 512), "-S", "512",
                        "-i", "C0FFEE01", "-n", "CORPUS", "--invariant", Image, QString::number(sectors.toInt() / 2)}))
    return false;
  const auto clustersOf = [this](const QByteArray& Bytes) { return int((Bytes.size() + ClusterBytes - 1) / ClusterBytes); };
  const auto filler = [this](int Clusters, uint32_t Seed) { return Noise(int(ClusterBytes) * Clusters, Seed); };
  const QByteArray a = MakeJpeg(40, 30, 1);
  const QByteArray del = MakeJpeg(48, 40, 8), p1 = MakeJpeg(30, 20, 9), p2 = MakeJpeg(36, 24, 10);
  // The fragmented files fill two holes each, around one live run.
  const QByteArray dfrag = MakeJpeg(64, 48, 11), frag = MakeJpeg(60, 44, 12);
  const int dfragClusters = clustersOf(dfrag), fragClusters = clustersOf(frag);
  const QByteArray hole1 = filler(dfragClusters / 2, 2), hole2 = filler(dfragClusters - dfragClusters / 2, 3);
  const QByteArray hole3 = filler(fragClusters / 2, 4), hole4 = filler(fragClusters - fragClusters / 2, 5);
  const QByteArray spacer1 = Noise(int(ClusterBytes) * 2 - 7, 6), spacer2 = Noise(int(ClusterBytes) * 3 - 9, 7);
  const bool made =
      Run("mmd", {"-i", Image, "::DCIM"}) && Run("mmd", {"-i", Image, "::ALBUM"}) &&
      Copy("a", a, "::DCIM/A.JPG") && Copy("h1", hole1, "::H1.BIN") && Copy("s1", spacer1, "::DCIM/S1.BIN") &&
      Copy("h2", hole2, "::H2.BIN") && Copy("h3", hole3, "::H3.BIN") && Copy("s2", spacer2, "::DCIM/S2.BIN") &&
      Copy("h4", hole4, "::H4.BIN") && Copy("del", del, "::DEL.JPG") && Copy("p1", p1, "::ALBUM/P1.JPG") &&
      Copy("p2", p2, "::ALBUM/P2.JPG") && Run("mdel", {"-i", Image, "::H1.BIN", "::H2.BIN", "::H3.BIN", "::H4.BIN"}) &&
      Copy("dfrag", dfrag, "::DFRAG.JPG") && Copy("frag", frag, "::DCIM/FRAG.JPG") &&
      Run("mdel", {"-i", Image, "::DFRAG.JPG", "::DEL.JPG"}) && Run("mdeltree", {"-i", Image, "::ALBUM"});
  if (!made) return false;
  Live = {{"A.JPG", a}, {"S1.BIN", spacer1}, {"S2.BIN", spacer2}, {"FRAG.JPG", frag}};
  Deleted = {{"!EL.JPG", del}, {"!FRAG.JPG", dfrag}, {"!1.JPG", p1}, {"!2.JPG", p2}};
  // Photos in the free space at the end of the volume: two on sector boundaries, one not.
  const int64_t size = QFile(Image).size();
  Carved = {{size - 40 * 1024, MakeJpeg(20, 20, 15)}, {size - 20 * 1024 + 512, MakeJpeg(24, 16, 16)}};
  UnalignedOffset = size - 8 * 1024 + 100;
  for (auto it = Carved.cbegin(); it != Carved.cend(); ++it)
    if (!WriteAt(it.key(), it.value())) return false;
  return WriteAt(UnalignedOffset, MakeJpeg(16, 16, 17));
}

bool MakePhotoCard(const QString& Image, int Photos, int Megabytes, QString& Error) {
  constexpr int PerFolder = 500;
  QTemporaryDir files;
  if (!RunTool("mkfs.fat", {"-C", "-F", "32", "-s", "8", "-S", "512", "-i", "CA4D0001", "-n", "PHOTOS", "--invariant",
                            Image, QString::number(Megabytes * 1024)},
               Error))
    return false;
  QStringList deleted{"-i", Image};
  for (int first = 0; first < Photos; first += PerFolder) {
    const QString folder = QStringLiteral("::DCIM/%1PHOTO").arg(100 + first / PerFolder);
    QStringList copied{"-i", Image};
    for (int n = first; n < std::min(Photos, first + PerFolder); ++n) {
      const QString name = QStringLiteral("IMG_%1.JPG").arg(n, 5, 10, QLatin1Char('0'));
      if (!WriteFile(files.filePath(name), MakeJpeg(64, 48, uint32_t(n + 100)))) {
        Error = QStringLiteral("cannot write ") + name;
        return false;
      }
      copied << files.filePath(name);
      if (n % 10 == 9) deleted << folder + u'/' + name;
    }
    if ((first == 0 && !RunTool("mmd", {"-i", Image, "::DCIM"}, Error)) || !RunTool("mmd", {"-i", Image, folder}, Error) ||
        !RunTool("mcopy", copied + QStringList{folder + u'/'}, Error))
      return false;
    for (const QString& file : copied.mid(2)) QFile::remove(file);
  }
  return deleted.size() == 2 || RunTool("mdel", deleted, Error);
}

bool MakeImage(const QString& Name, const QStringList& MkfsArguments, int64_t Bytes, int64_t Offset,
               const QByteArray& Photo) {
  QString error;
  QFile file(Name);
  if (!file.open(QIODevice::WriteOnly) || !file.resize(Bytes)) return false;
  file.close();
  if (!MkfsArguments.isEmpty() && !RunTool("mkfs.fat", MkfsArguments, error)) return false;
  QFile image(Name);
  return image.open(QIODevice::ReadWrite) && image.seek(Offset) && image.write(Photo) == Photo.size();
}

}  // namespace FatCorpus
