#include "XPlatform.System.h"

#include "Rtl.ImgList.h"
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"
#include "Rtl.Shell.h"
#include "Rtl.System.h"
#include "XCore.Registry.h"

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

Rtl::TCustomImageList* ShellLargeImages = nullptr;
Rtl::TCustomImageList* ShellSmallImages = nullptr;

uint32_t TaskbarCreatedMessage = 0;
uint32_t ActivateAppMessage = 0;

namespace {

TXBVSystem* Singleton = nullptr;

// The values in the order they are expanded: the system folders, then the two names.
enum : size_t { HomeIndex = 5, AppDataIndex = 7, MusicIndex = 9, PicturesIndex = 10, ComputerIndex = 11, UserIndex = 12 };
const char* const NameMacros[] = {"<com>", "<user>"};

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

Rtl::TCustomImageList* NewShellImages(int32_t Width, int32_t Height) {
  auto* list = Rtl::New<Rtl::TImageList>(nullptr, Width, Height);
  list->SetShareImages(true);
  list->SetColorDepth(Rtl::cd32Bit);
  list->SetDrawingStyle(Rtl::dsTransparent);
  list->SetHandle(Rtl::SystemImageList());
  return list;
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
  XCore::Registry::RegisterMacroFunction(Expander());
  const std::span<const XCore::Registry::TXFolderMacro> folders = XCore::Registry::SystemFolderMacros();
  for (size_t i = 0; i < folders.size(); ++i) fValues[i] = folders[i].Folder();
  const QString documents = MyDocumentsFolder();
  for (size_t i : {HomeIndex, AppDataIndex})
    if (fValues[i].isEmpty()) fValues[i] = documents;
  if (fValues[MusicIndex].isEmpty()) fValues[MusicIndex] = documents + QStringLiteral("My Music/");
  if (fValues[PicturesIndex].isEmpty()) fValues[PicturesIndex] = documents + QStringLiteral("My Pictures/");
  fValues[ComputerIndex] = Rtl::ComputerName();
  fValues[UserIndex] = Rtl::UserName();
}

void TXBVSystem::BeforeDestruction() {
  XCore::Registry::UnregisterMacroFunction(Expander());
  inherited::BeforeDestruction();
}

XCore::Registry::TXMacroExpander TXBVSystem::Expander() {
  return XCore::Registry::TXMacroExpander::Create<&TXBVSystem::ExpandSystemMacros>(this);
}

QString TXBVSystem::ExpandSystemMacros(const QString& Text) const {
  QString text = Text;
  const std::span<const XCore::Registry::TXFolderMacro> folders = XCore::Registry::SystemFolderMacros();
  for (size_t i = 0; i < folders.size(); ++i) text.replace(QLatin1String(folders[i].Macro), fValues[i]);
  text.replace(QLatin1String(NameMacros[0]), fValues[ComputerIndex]);
  text.replace(QLatin1String(NameMacros[1]), fValues[UserIndex]);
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
  ShellLargeImages = NewShellImages(MetricIconX, MetricIconY);
  ShellSmallImages = NewShellImages(MetricSmallIconX, MetricSmallIconY);
  Singleton = Rtl::New<TXBVSystem>();
  TaskbarCreatedMessage = Rtl::RegisterWindowMessage(QStringLiteral("TaskbarCreated"));
  ActivateAppMessage = Rtl::RegisterWindowMessage(QStringLiteral("BVMActivateApplication"));
}

void FinalizeSystem() {
  Rtl::FreeAndNil(Singleton);
  Rtl::FreeAndNil(ShellSmallImages);
  Rtl::FreeAndNil(ShellLargeImages);
}

}  // namespace XPlatform::System
