#include "XPlatform.System.h"

#include "Rtl.Screen.h"
#include "Rtl.Shell.h"
#include "Rtl.System.h"

#include <cstdlib>
#include <cstring>

namespace XPlatform::System {

int32_t ScreenDPIX = 96;
int32_t ScreenDPIY = 96;
std::array<uint16_t, 21> DPIScaled{};
uint16_t DPIScaled23 = 23, DPIScaled32 = 32, DPIScaled75 = 75, DPIScaled100 = 100;
int32_t MetricHScrollHeight = 0, MetricVScrollWidth = 0, MetricVScrollArrowHeight = 0, MetricVThumbHeight = 0;
int32_t MetricSizeFrameX = 0, MetricSizeFrameY = 0;
int32_t MetricIconX = 0, MetricIconY = 0, MetricSmallIconX = 0, MetricSmallIconY = 0;

namespace {

TXBVSystem* Singleton = nullptr;

// The macros in the order they are expanded, with the folder each stands for.
constexpr std::array<const char*, 13> MacroNames = {"<win>",  "<sys>",     "<tmp>",   "<pf>",
                                                    "<wpf>",  "<home>",    "<desk>",  "<appdata>",
                                                    "<mydoc>", "<mymusic>", "<mypictures>", "<com>",
                                                    "<user>"};

QString OrDocumentsSubfolder(const QString& Folder, const QString& Documents, const char* Subfolder) {
  return Folder.isEmpty() ? Documents + QString::fromLatin1(Subfolder) : Folder;
}

void ReadWindowMetrics() {
  using Rtl::SystemMetric;
  using Rtl::TSystemMetric;
  MetricHScrollHeight = SystemMetric(TSystemMetric::HScrollHeight);
  MetricVScrollWidth = SystemMetric(TSystemMetric::VScrollWidth);
  MetricVScrollArrowHeight = SystemMetric(TSystemMetric::VScrollArrowHeight);
  MetricVThumbHeight = SystemMetric(TSystemMetric::VThumbHeight);
  MetricSizeFrameX = SystemMetric(TSystemMetric::SizeFrameX);
  MetricSizeFrameY = SystemMetric(TSystemMetric::SizeFrameY);
  MetricIconX = SystemMetric(TSystemMetric::IconX);
  MetricIconY = SystemMetric(TSystemMetric::IconY);
  MetricSmallIconX = SystemMetric(TSystemMetric::SmallIconX);
  MetricSmallIconY = SystemMetric(TSystemMetric::SmallIconY);
}

uint16_t ItemSize(const uint8_t* Item) { return uint16_t(Item[0] | (Item[1] << 8)); }

}  // namespace

// ---- Screen metrics ----------------------------------------------------------------------

int32_t ScaleByDPI(int32_t Value) {
  // Rounds halves away from zero, as MulDiv does.
  const int64_t product = int64_t(Value) * ScreenDPIY;
  return int32_t((product + (product < 0 ? -48 : 48)) / 96);
}

void SetScreenDPI(int32_t DPIX, int32_t DPIY) {
  ScreenDPIX = DPIX;
  ScreenDPIY = DPIY;
  for (size_t n = 1; n <= DPIScaled.size(); ++n) DPIScaled[n - 1] = uint16_t(ScaleByDPI(int32_t(n)));
  DPIScaled23 = uint16_t(ScaleByDPI(23));
  DPIScaled32 = uint16_t(ScaleByDPI(32));
  DPIScaled75 = uint16_t(ScaleByDPI(75));
  DPIScaled100 = uint16_t(ScaleByDPI(100));
}

QString GetSpecialFolder(int Csidl) { return Rtl::SpecialFolder(Csidl); }

// ---- Item id lists -----------------------------------------------------------------------

PItemIDList PidlAlloc(size_t Size) { return static_cast<PItemIDList>(std::calloc(1, Size)); }

void PidlFree(PItemIDList List) { std::free(List); }

PItemIDList PidlNext(PItemIDList List) { return List + ItemSize(List); }

size_t PidlSize(PItemIDList List) {
  if (!List) return 0;
  size_t size = 2;
  for (; ItemSize(List) != 0; List = PidlNext(List)) size += ItemSize(List);
  return size;
}

PItemIDList PidlCopy(PItemIDList List) {
  const size_t size = PidlSize(List);
  PItemIDList copy = size ? PidlAlloc(size) : nullptr;
  if (copy) std::memcpy(copy, List, size);
  return copy;
}

PItemIDList PidlConcat(PItemIDList First, PItemIDList Second) {
  const size_t firstSize = First ? PidlSize(First) - 2 : 0;
  const size_t secondSize = PidlSize(Second);
  PItemIDList list = PidlAlloc(firstSize + std::max<size_t>(secondSize, 2));
  if (!list) return nullptr;
  if (firstSize) std::memcpy(list, First, firstSize);
  if (secondSize) std::memcpy(list + firstSize, Second, secondSize);
  return list;
}

// ---- TXBVSystem --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBVSystem)

void TXBVSystem::Initialize() {
  inherited::Initialize();
  const QString documents = Rtl::SpecialFolder(Rtl::CSIDL_PERSONAL);
  const QString appData = Rtl::SpecialFolder(Rtl::CSIDL_APPDATA);
  fValues = {Rtl::SpecialFolder(Rtl::CSIDL_WINDOWS),
              Rtl::SpecialFolder(Rtl::CSIDL_SYSTEM),
              Rtl::TempFolder(),
              Rtl::SpecialFolder(Rtl::CSIDL_PROGRAM_FILES),
              QString(),
              Rtl::HomeFolder().isEmpty() ? documents : Rtl::HomeFolder(),
              Rtl::SpecialFolder(Rtl::CSIDL_DESKTOP),
              appData.isEmpty() ? documents : appData,
              documents,
              OrDocumentsSubfolder(Rtl::SpecialFolder(Rtl::CSIDL_MYMUSIC), documents, "My Music/"),
              OrDocumentsSubfolder(Rtl::SpecialFolder(Rtl::CSIDL_MYPICTURES), documents, "My Pictures/"),
              Rtl::ComputerName(),
              Rtl::UserName()};
}

QString TXBVSystem::ExpandSystemMacros(const QString& Text) const {
  QString text = Text;
  for (size_t i = 0; i < MacroNames.size(); ++i) text.replace(QLatin1String(MacroNames[i]), fValues[i]);
  return text;
}

bool TXBVSystem::ShellExecute(const QString& File, const QString& Parameters, const QString& Folder) const {
  // A file name that arrives in quotes is the file without them: it travels as one argument.
  const bool quoted = File.size() >= 2 && File.startsWith(u'"') && File.endsWith(u'"');
  return Rtl::ShellExecute(quoted ? File.mid(1, File.size() - 2) : File, Parameters, Folder);
}

bool TXBVSystem::Open(const QString& File) const { return ShellExecute(File, {}, {}); }

bool TXBVSystem::MailTo(const QString& Address) const {
  return Open(Address.contains(QStringLiteral("mailto:")) ? Address : QStringLiteral("mailto:") + Address);
}

TXBVSystem* BVSystem() { return Singleton; }

void InitializeSystem() {
  SetScreenDPI(Rtl::ScreenDPIX(), Rtl::ScreenDPIY());
  ReadWindowMetrics();
  Singleton = Rtl::New<TXBVSystem>();
}

void FinalizeSystem() { Rtl::FreeAndNil(Singleton); }

}  // namespace XPlatform::System
