#include "XCore.Registry.h"

#include "Rtl.FormatSettings.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "Rtl.Threads.h"
#include "XCore.App.h"
#include "XCore.Collections.Lite.h"
#include "XCore.Errors.h"
#include "XCore.Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>

#include <immintrin.h>

namespace XCore::Registry {

using Errors::ErrorReport;

namespace {

// ---- CRC-32 --------------------------------------------------------------------------

constexpr uint32_t Polynomial = 0xEDB88320;  // reflected
constexpr int64_t StreamBlock = 65536;
constexpr int32_t CodeCRCFailed = 40;
constexpr int32_t CodeCRCMismatch = 41;

constexpr std::array<uint32_t, 256> CRCTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? Polynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Register in, register out (not inverted).
uint32_t CRCBytes(uint32_t Register, const uint8_t* Data, size_t Length) {
  for (size_t i = 0; i < Length; ++i) Register = CRCTable[(Register ^ Data[i]) & 0xFF] ^ (Register >> 8);
  return Register;
}

#define CRC_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

CRC_FOLD_TARGET __m128i Load(const uint8_t* At) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(At)); }

CRC_FOLD_TARGET __m128i LoadConstants(const uint64_t* Constants) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(Constants));
}

// Lane times the fold constants (low and high halves each), plus Next.
CRC_FOLD_TARGET __m128i Fold(__m128i Lane, __m128i Constants, __m128i Next) {
  __m128i low = _mm_clmulepi64_si128(Lane, Constants, 0x00);
  __m128i high = _mm_clmulepi64_si128(Lane, Constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), Next);
}

// Folds the data four 128-bit lanes at a time with carry-less multiplication, then reduces
// to 32 bits (Barrett). Length: at least 64, a multiple of 16. Register in, register out.
// The constants are x^k mod P for the fold distances, bit-reflected, and P with its
// Barrett quotient.
CRC_FOLD_TARGET uint32_t CRCFolded(uint32_t Register, const uint8_t* Data, size_t Length) {
  alignas(16) static const uint64_t Fold512[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const uint64_t Fold128[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const uint64_t Fold64[] = {0x0163cd6124, 0};
  alignas(16) static const uint64_t Barrett[] = {0x01db710641, 0x01f7011641};

  __m128i x1 = _mm_xor_si128(Load(Data), _mm_cvtsi32_si128(int(Register)));
  __m128i x2 = Load(Data + 16), x3 = Load(Data + 32), x4 = Load(Data + 48);
  Data += 64;
  Length -= 64;

  __m128i k = LoadConstants(Fold512);
  for (; Length >= 64; Data += 64, Length -= 64) {
    x1 = Fold(x1, k, Load(Data));
    x2 = Fold(x2, k, Load(Data + 16));
    x3 = Fold(x3, k, Load(Data + 32));
    x4 = Fold(x4, k, Load(Data + 48));
  }

  k = LoadConstants(Fold128);
  x1 = Fold(Fold(Fold(x1, k, x2), k, x3), k, x4);
  for (; Length >= 16; Data += 16, Length -= 16) x1 = Fold(x1, k, Load(Data));

  // 128 bits to 64.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
  k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Fold64));
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), _mm_srli_si128(x1, 4));

  // 64 bits to 32.
  k = LoadConstants(Barrett);
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
  __m128i product = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), k, 0x00);
  return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, product), 1));
}

bool HasCarrylessMultiply() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}

uint32_t CRCRegister(uint32_t Register, const uint8_t* Data, size_t Length) {
  if (Length >= 64 && HasCarrylessMultiply()) {
    size_t folded = Length & ~size_t(15);
    Register = CRCFolded(Register, Data, folded);
    Data += folded;
    Length -= folded;
  }
  return CRCBytes(Register, Data, Length);
}

// ---- Macros --------------------------------------------------------------------------

Collections::Lite::TXLiteList<TXMacroExpander>* gExpanders = nullptr;

QString NowMacroText() {
  App::TXBVCoreApp* app = App::BVCoreApp();
  double time = app->Time();
  return QString::number(int64_t(std::trunc(double(app->Date())))) + u'.' +
         QString::number(int64_t(std::trunc((time - std::trunc(time)) * 10000)));
}

QString AsciiCase(QString Text, bool Upper) {
  for (QChar& ch : Text) {
    char16_t c = ch.unicode();
    if (Upper && c >= u'a' && c <= u'z') ch = QChar(c - 32);
    else if (!Upper && c >= u'A' && c <= u'Z') ch = QChar(c + 32);
  }
  return Text;
}

// In every line holding Marker, the part after the first Marker becomes Convert(that part).
QString ConvertMarkedLines(const QString& Text, const QString& Marker, QString (*Convert)(const QString&)) {
  QString result;
  const QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (const QString& line : lines) {
    qsizetype at = line.indexOf(Marker);
    result += at < 0 ? line : line.left(at) + Convert(line.mid(at + Marker.size()));
    result += QStringLiteral("\r\n");
  }
  return Rtl::Trim(result);
}

// Linux has no short names: an existing path is its own short form.
QString ShortPath(const QString& Path) { return QFileInfo::exists(Path) ? Path : QString(); }

QString BuiltInMacros(QString Text) {
  if (Text.contains(u"<now>")) Text.replace(QStringLiteral("<now>"), NowMacroText());
  if (Text.contains(u"<low>")) Text = AsciiCase(Text.remove(QStringLiteral("<low>")), false);
  if (Text.contains(u"<up>")) Text = AsciiCase(Text.remove(QStringLiteral("<up>")), true);
  if (Text.contains(u"<short>")) Text = ConvertMarkedLines(Text, QStringLiteral("<short>"), ShortPath);
  if (Text.contains(u"<reg>")) Text = ConvertMarkedLines(Text, QStringLiteral("<reg>"), Strings::xStr::SafeKeyName);
  return Text;
}

// ---- System folders ------------------------------------------------------------------

QString Folder(const QString& Path) { return Path.isEmpty() ? QString() : AddPathDelimiter(Path); }

QString StandardFolder(QStandardPaths::StandardLocation Location) {
  return Folder(QStandardPaths::writableLocation(Location));
}

QString NoFolder() { return {}; }
QString SystemRootFolder() { return QStringLiteral("/usr/"); }
QString SystemLibraryFolder() { return QStringLiteral("/usr/lib/"); }
QString TempFolder() { return Folder(QDir::tempPath()); }
QString ProgramsFolder() { return Folder(QCoreApplication::applicationDirPath()); }
QString HomeFolder() { return Folder(QDir::homePath()); }
QString DesktopFolder() { return StandardFolder(QStandardPaths::DesktopLocation); }
QString AppDataFolder() { return StandardFolder(QStandardPaths::GenericDataLocation); }
QString DocumentsFolder() { return StandardFolder(QStandardPaths::DocumentsLocation); }
QString MusicFolder() { return StandardFolder(QStandardPaths::MusicLocation); }
QString PicturesFolder() { return StandardFolder(QStandardPaths::PicturesLocation); }

constexpr TXFolderMacro FolderMacros[] = {
    {"<win>", SystemRootFolder},  {"<sys>", SystemLibraryFolder}, {"<tmp>", TempFolder},
    {"<pf>", ProgramsFolder},     {"<wpf>", NoFolder},            {"<home>", HomeFolder},
    {"<desk>", DesktopFolder},    {"<appdata>", AppDataFolder},   {"<mydoc>", DocumentsFolder},
    {"<mymusic>", MusicFolder},   {"<mypictures>", PicturesFolder},
};

// ---- Files ---------------------------------------------------------------------------

bool FreeName(const QString& Name) { return !FileOrFolderExists(Name); }

bool MakeWritable(const QString& FileName) {
  QFile file(FileName);
  return file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}

// The regular files of Folder matching Mask (never a pipe, socket or device, which would
// block or never end when read), and with Recursive those of its sub-folders; each folder
// is entered once by its canonical path, so links back into the tree end.
void AppendFiles(const QString& Folder, const QString& Mask, Rtl::TStrings* List, bool Recursive,
                 QSet<QString>& Entered) {
  const QString canonical = QFileInfo(Folder).canonicalFilePath();
  if (canonical.isEmpty() || Entered.contains(canonical)) return;
  Entered.insert(canonical);
  QDir dir(Folder);
  for (const QFileInfo& file : dir.entryInfoList({Mask}, QDir::Files | QDir::Hidden, QDir::Name))
    if (file.isFile()) List->Add(file.filePath());
  if (!Recursive) return;
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    AppendFiles(sub.filePath(), Mask, List, true, Entered);
}

}  // namespace

// ---- Text macros ---------------------------------------------------------------------

int RegisterMacroFunction(const TXMacroExpander& Expander) { return gExpanders->AddUnique(Expander); }

void UnregisterMacroFunction(const TXMacroExpander& Expander) {
  int index = gExpanders->IndexOf(Expander);
  if (index >= 0) gExpanders->Delete(index);
}

QString ExpandMacros(const QString& Text) {
  QString result = Text;
  for (int i = 0; gExpanders && i < gExpanders->Count(); ++i) result = gExpanders->GetItem(i)(result);
  return result.contains(u'<') ? BuiltInMacros(result) : result;
}

std::span<const TXFolderMacro> SystemFolderMacros() { return FolderMacros; }

QString ExpandSystemFolderMacros(const QString& Text) {
  if (!Text.contains(u'<')) return Text;
  QString result = Text;
  for (const TXFolderMacro& macro : FolderMacros) {
    QString name = QString::fromLatin1(macro.Macro);
    if (result.contains(name)) result.replace(name, macro.Folder());
  }
  return result;
}

// ---- Files and folders ---------------------------------------------------------------

bool FileNamesEqual(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

bool FileOrFolderExists(const QString& Name) { return !Name.isEmpty() && QFileInfo::exists(Name); }

bool FolderExists(const QString& Name) { return !Name.isEmpty() && QFileInfo(Name).isDir(); }

QString AddPathDelimiter(const QString& Path) { return Path.endsWith(PathDelimiter) ? Path : Path + PathDelimiter; }

QString ExtractFolder(const QString& FileName) { return FileName.left(FileName.lastIndexOf(PathDelimiter) + 1); }

bool ForceFolder(const QString& Folder) {
  try {
    return !Folder.isEmpty() && (QDir().mkpath(Folder) || FolderExists(Folder)) && FolderExists(Folder);
  } catch (...) {
    return false;
  }
}

QString NewSubFolder(const QString& BaseFolder, const QString& Name) {
  try {
    const QString base = AddPathDelimiter(BaseFolder) + Name;
    QString folder = base;
    for (int64_t n = 1; !FreeName(folder); ++n) {
      if (n > std::numeric_limits<int32_t>::max()) return {};
      folder = base + QString::number(n);
    }
    return ForceFolder(folder) ? AddPathDelimiter(folder) : QString();
  } catch (...) {
    return {};
  }
}

void DeleteFolderSafe(const QString& Folder, bool WithContents) {
  try {
    if (WithContents) QDir(Folder).removeRecursively();
    else QDir().rmdir(Folder);
  } catch (...) {
  }
}

bool IsFolderWritable(const QString& Folder) {
  if (!ForceFolder(Folder)) return false;
  const QString probe = UniqueFileName(AddPathDelimiter(Folder) + QStringLiteral("tmp.tmp"));
  if (probe.isEmpty()) return false;
  QFile file(probe);
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.close();
  QFile::remove(probe);
  return written;
}

void ListFiles(const QString& Folder, const QString& Mask, Rtl::TStrings* List, bool Recursive) {
  QSet<QString> entered;
  if (FolderExists(Folder)) AppendFiles(Folder, Mask, List, Recursive, entered);
}

void ListFilesClear(const QString& Folder, const QString& Mask, Rtl::TStrings* List, bool Recursive) {
  List->Clear();
  ListFiles(Folder, Mask, List, Recursive);
}

void ListSubFolders(const QString& Folder, Rtl::TStrings* List) {
  for (const QString& name : QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    List->Add(name + PathDelimiter);
}

void ListSubFoldersClear(const QString& Folder, Rtl::TStrings* List) {
  List->Clear();
  ListSubFolders(Folder, List);
}

QString UniqueFileName(const QString& FileName) {
  ForceFolder(ExtractFolder(FileName));
  if (FreeName(FileName)) return FileName;
  const QString folder = ExtractFolder(FileName);
  const QString name = FileName.mid(folder.size());
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString stem = folder + (dot < 0 ? name : name.left(dot));
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  for (int32_t n = 1; n < std::numeric_limits<int32_t>::max(); ++n) {
    QString candidate = stem + QString::number(n) + extension;
    if (FreeName(candidate)) return candidate;
  }
  return {};
}

bool DeleteFileForce(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return true;
  MakeWritable(FileName);
  return QFile::remove(FileName);
}

bool DeleteFileRetry(const QString& FileName) {
  for (int attempt = 0; attempt < 101; ++attempt) {
    if (DeleteFileForce(FileName)) return true;
    Rtl::Sleep(100);
  }
  return false;
}

QString FilterItem(const QString& Name, const QString& Mask) {
  return Name + QStringLiteral(" (") + Mask + QStringLiteral(")|") + Mask;
}

QString FilterItemMulti(const QString& Name, const QStringList& Masks) { return FilterItem(Name, Masks.join(u';')); }

QString FormatFileSize(int64_t ThresholdKB, int64_t Bytes, const Rtl::TFormatSettings& Settings) {
  if (ThresholdKB * 1024 > Bytes) return Strings::xStr::SafeFormat(QStringLiteral("%0.2f KB"), {Bytes / 1024.0}, Settings);
  return Strings::xStr::SafeFormat(QStringLiteral("%0.2f MB"), {Bytes / 1048576.0}, Settings);
}

// ---- CRC-32 --------------------------------------------------------------------------

uint32_t CRC32Update(uint32_t CRC, const void* Buffer, size_t Length) {
  return ~CRCRegister(~CRC, static_cast<const uint8_t*>(Buffer), Length);
}

bool CRC32Buffer(uint32_t& CRC, const void* Buffer, size_t Length, uint8_t RaiseNow) {
  CRC = CRC32Update(0, Buffer, Length);
  ErrorReport(true, 0, 0, QString(), RaiseNow);
  return true;
}

namespace {

// A stream of the runtime's own memory stream classes, whose bytes can be taken where they
// lie; nil for others (a descendant may read in its own way).
Rtl::TCustomMemoryStream* PlainMemoryStream(Rtl::TStream* Stream) {
  const std::type_info& type = typeid(*Stream);
  if (type != typeid(Rtl::TMemoryStream) && type != typeid(Rtl::TBytesStream)) return nullptr;
  return static_cast<Rtl::TCustomMemoryStream*>(Stream);
}

// The CRC of up to Count bytes of a memory stream from its position, taken where they lie.
uint32_t MemoryRangeCRC(Rtl::TCustomMemoryStream* Stream, int64_t Count) {
  const int64_t at = Stream->Position();
  const int64_t length = at < 0 ? 0 : std::clamp<int64_t>(Count, 0, std::max<int64_t>(Stream->Size() - at, 0));
  if (length == 0) return 0;
  Stream->SetPosition(at + length);
  return CRC32Update(0, static_cast<const char*>(Stream->Memory()) + at, size_t(length));
}

// The CRC of up to Count bytes read from the stream's position.
uint32_t ReadRangeCRC(Rtl::TStream* Stream, int64_t Count) {
  QByteArray block(int(StreamBlock), Qt::Uninitialized);
  uint32_t crc = 0;
  for (int64_t left = Count; left > 0;) {
    int32_t read = Stream->Read(block.data(), int32_t(std::min(left, StreamBlock)));
    if (read <= 0) break;
    crc = CRC32Update(crc, block.constData(), size_t(read));
    left -= read;
  }
  return crc;
}

}  // namespace

bool CRC32StreamRange(uint32_t& CRC, Rtl::TStream* Stream, uint8_t RaiseNow, int64_t Count, int64_t Start) {
  bool success = false;
  try {
    Stream->Seek(Start, Rtl::soBeginning);
    Rtl::TCustomMemoryStream* memory = PlainMemoryStream(Stream);
    CRC = memory ? MemoryRangeCRC(memory, Count) : ReadRangeCRC(Stream, Count);
    success = true;
  } catch (...) {
    CRC = 0;
  }
  ErrorReport(success, CodeCRCFailed, 0, QString(), RaiseNow);
  return success;
}

bool CRC32Stream(uint32_t& CRC, Rtl::TStream* Stream, uint8_t RaiseNow) {
  int64_t size = 0;
  try {
    size = Stream->Size();
  } catch (...) {
    CRC = 0;
    ErrorReport(false, CodeCRCFailed, 0, QString(), RaiseNow);
    return false;
  }
  return CRC32StreamRange(CRC, Stream, RaiseNow, size, 0);
}

bool CheckCRC32Buffer(uint32_t Expected, const void* Buffer, size_t Length, uint8_t RaiseNow) {
  bool equal = CRC32Update(0, Buffer, Length) == Expected;
  ErrorReport(equal, CodeCRCMismatch, 0, QString(), RaiseNow);
  return equal;
}

bool CheckCRC32Stream(uint32_t Expected, Rtl::TStream* Stream, uint8_t RaiseNow) {
  uint32_t crc = 0;
  if (!CRC32Stream(crc, Stream, RaiseNow)) return false;
  bool equal = crc == Expected;
  ErrorReport(equal, CodeCRCMismatch, 0, QString(), RaiseNow);
  return equal;
}

// ---- Unit ----------------------------------------------------------------------------

// ---- TXRegistry ------------------------------------------------------------------------

int32_t TXRegistry::ReadIntegerDef(const QString& Name, int32_t Default) {
  try {
    return ReadInteger(Name);
  } catch (const Rtl::ERegistryException&) {
    return Default;
  }
}

QString TXRegistry::ReadStringDef(const QString& Name, const QString& Default) {
  try {
    // A missing value reads as the empty text, so its absence is asked first.
    return ValueExists(Name) ? ReadString(Name) : Default;
  } catch (const Rtl::ERegistryException&) {
    return Default;
  }
}

RTL_CLASS_IMPL(TXRegistry)

void InitializeRegistry() { gExpanders = Rtl::New<Collections::Lite::TXLiteList<TXMacroExpander>>(); }

void FinalizeRegistry() { Rtl::FreeAndNil(gExpanders); }

}  // namespace XCore::Registry
