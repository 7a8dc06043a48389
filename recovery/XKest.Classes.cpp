#include "XKest.Classes.h"

#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XCore.Classes.Recovery.h"
#include "XCore.Streams.Containers.h"

#include <cmath>

namespace XKest::Classes {

using XCore::Intervals::TXBlock;

namespace {

QString StatusText(TXKestFileStatusSet Status) {
  QStringList names;
  for (int value = ksValidated; value <= ksScanError; ++value)
    if (Status & (1u << value)) names << Rtl::GetEnumName(TypeInfoOf(static_cast<TXKestFileStatusValue*>(nullptr)), value);
  return "[" + names.join(",") + "]";
}

QString PropertyName(const char* Extension) { return QString::fromLatin1(Extension).replace('.', '_'); }

}  // namespace

QString TraceDateTime(Rtl::TDateTime Value) {
  uint16_t year = 0, month = 0, day = 0;
  Rtl::DecodeDate(Value, year, month, day);
  const auto seconds = int64_t(std::llround((double(Value) - std::floor(double(Value))) * 86400)) % 86400;
  return QString("%1.%2.%3 %4:%5:%6")
      .arg(day, 2, 10, QChar('0'))
      .arg(month, 2, 10, QChar('0'))
      .arg(year)
      .arg(seconds / 3600, 2, 10, QChar('0'))
      .arg(seconds / 60 % 60, 2, 10, QChar('0'))
      .arg(seconds % 60, 2, 10, QChar('0'));
}

// ---- TXKestFileItem ------------------------------------------------------------------

RTL_CLASS_IMPL(TXKestFileItem)

void TXKestFileItem::CreateMembers() {
  inherited::CreateMembers();
  fThumbnail = Rtl::New<TXKestThumbnail>();
}

void TXKestFileItem::Destroy() {
  Rtl::FreeAndNil(fThumbnail);
  inherited::Destroy();
}

bool TXKestFileItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXKestFileItem*>(Source)) {
    Checked = source->Checked;
    Name = source->Name;
    Ext = source->Ext;
    Created = source->Created;
    Modified = source->Modified;
    Accessed = source->Accessed;
    Status = source->Status;
    LargeImageIndex = source->LargeImageIndex;
    SmallImageIndex = source->SmallImageIndex;
    ImageSize = source->ImageSize;
    fThumbnail->Assign(source->fThumbnail);
  }
  return inherited::AssignFrom(Source);
}

void TXKestFileItem::SetPaired(TXKestFileStatusValue On, TXKestFileStatusValue Off) {
  Status = TXKestFileStatusSet((Status | StatusBit(On)) & ~StatusBit(Off));
}

void TXKestFileItem::SetThumbnailResult(bool Valid) {
  if (Valid) SetPaired(ksThnValidated, ksThnError);
  else SetPaired(ksThnError, ksThnValidated);
}

void TXKestFileItem::SetEntry() { SetPaired(ksEntry, ksDeletedEntry); }

void TXKestFileItem::SetDeletedEntry() { SetPaired(ksDeletedEntry, ksEntry); }

void TXKestFileItem::SetScanValid() { SetPaired(ksScanValid, ksScanError); }

bool TXKestFileItem::HasExt(const QString& Text) const { return Text.toLower() == Ext.toLower(); }

bool TXKestFileItem::HasAnyExt(const QStringList& Texts) const {
  for (const QString& text : Texts)
    if (HasExt(text)) return true;
  return false;
}

void TXKestFileItem::TraceInfo(Rtl::TStrings* Lines) const {
  Lines->Add(QString("<file>%1 %2 %3").arg(Name).arg(Size()).arg(StatusText(Status)));
  Lines->Add("  <created>" + TraceDateTime(Created) + "</created>");
  Lines->Add("  <modified>" + TraceDateTime(Modified) + "</modified>");
  Lines->Add("  <accessed>" + TraceDateTime(Accessed) + "</accessed>");
  for (const TXBlock& block : Blocks()) Lines->Add(QString("  %1-%2").arg(block.Start).arg(block.Start + block.Size - 1));
  Lines->Add(QString("  <size>%1x%2</size>").arg(ImageSize.CX).arg(ImageSize.CY));
  Lines->Add("</file>");
}

// ---- TXKestFileCollection ------------------------------------------------------------

RTL_CLASS_IMPL(TXKestFileCollection)

void TXKestFileCollection::AfterConstruction() {
  inherited::AfterConstruction();
  fBlocksComparer = std::make_shared<XCore::Intervals::TXBlocksComparer>();
}

bool TXKestFileCollection::AnyChecked() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Checked) return true;
  return false;
}

bool TXKestFileCollection::AnyCheckedWithExt(const QStringList& Texts) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Checked && GetItem(i)->HasAnyExt(Texts)) return true;
  return false;
}

void TXKestFileCollection::SetCheckedWhereExt(const QStringList& Texts, bool Value) {
  for (int i = 0; i < Count(); ++i) {
    TXKestFileItem* item = GetItem(i);
    if (item->Checked != Value && item->HasAnyExt(Texts)) item->Checked = Value;
  }
}

int64_t TXKestFileCollection::CheckedSize() const {
  int64_t size = 0;
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Checked) size += GetItem(i)->Size();
  return size;
}

int TXKestFileCollection::IndexOfExtents(const XCore::Intervals::TXBlocks& Blocks) const {
  for (int i = 0; i < Count(); ++i)
    if (fBlocksComparer->Compare(GetItem(i)->Blocks(), Blocks) == 0) return i;
  return -1;
}

// ---- TXKestFileTypes -----------------------------------------------------------------

#define XKEST_EXTENSION_PROPERTY(E) .Property("_" #E, &TXKestFileTypes::_##E)
RTL_CLASS_IMPL(TXKestFileTypes,
  .Property("Images", &TXKestFileTypes::Images)
  .Property("Video", &TXKestFileTypes::Video)
  .Property("Audio", &TXKestFileTypes::Audio)
  XKEST_IMAGE_EXTENSIONS(XKEST_EXTENSION_PROPERTY)
  XKEST_VIDEO_EXTENSIONS(XKEST_EXTENSION_PROPERTY)
  XKEST_AUDIO_EXTENSIONS(XKEST_EXTENSION_PROPERTY))
#undef XKEST_EXTENSION_PROPERTY

void TXKestFileTypes::CreateMembers() {
  inherited::CreateMembers();
  fExtensions = Rtl::New<Rtl::TStringList>();
  fExtensions->SetSorted(true);
  fExtensions->SetDuplicates(Rtl::dupIgnore);
}

void TXKestFileTypes::Destroy() {
  Rtl::FreeAndNil(fExtensions);
  inherited::Destroy();
}

void TXKestFileTypes::SetGroup(const char* const* Extensions, size_t Count, size_t ChosenCount) {
  for (size_t i = 0; i < Count; ++i)
    XCore::Classes::SetPropText(this, PropertyName(Extensions[i]), i < ChosenCount ? "True" : "False");
}

void TXKestFileTypes::SelectAll() {
  Images = Video = Audio = true;
  SetGroup(ImageExtensions.data(), ImageExtensions.size(), ImageExtensions.size());
  SetGroup(VideoExtensions.data(), VideoExtensions.size(), VideoExtensions.size());
  SetGroup(AudioExtensions.data(), AudioExtensions.size(), AudioExtensions.size());
}

void TXKestFileTypes::SetDefaults() {
  // Each table begins with the types chosen by default.
  Images = Video = Audio = true;
  SetGroup(ImageExtensions.data(), ImageExtensions.size(), 10);
  SetGroup(VideoExtensions.data(), VideoExtensions.size(), 4);
  SetGroup(AudioExtensions.data(), AudioExtensions.size(), 2);
}

void TXKestFileTypes::AddChosen(bool Group, const char* const* Extensions, size_t Count) {
  if (!Group) return;
  for (size_t i = 0; i < Count; ++i) {
    bool chosen = false;
    if (XCore::Classes::GetPropBool(this, PropertyName(Extensions[i]), chosen) && chosen)
      fExtensions->Add(QString::fromLatin1(Extensions[i]));
  }
}

Rtl::TStringList* TXKestFileTypes::GetExtensions() {
  fExtensions->Clear();
  AddChosen(Images, ImageExtensions.data(), ImageExtensions.size());
  AddChosen(Video, VideoExtensions.data(), VideoExtensions.size());
  AddChosen(Audio, AudioExtensions.data(), AudioExtensions.size());
  return fExtensions;
}

// ---- Aspects -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXKestFoundFileAspect)

void TXKestFoundFileAspect::CreateMembers() {
  inherited::CreateMembers();
  fItem = Rtl::New<TXKestFileItem>(nullptr);
}

void TXKestFoundFileAspect::Destroy() {
  Rtl::FreeAndNil(fItem);
  inherited::Destroy();
}

RTL_CLASS_IMPL(TXKestAddFileAspect)
RTL_CLASS_IMPL(TXKestRefreshSelectedFilesAspect)
RTL_CLASS_IMPL(TXKestSelectedActionAspect)

bool TXKestSelectedActionAspect::AssignFrom(Rtl::TObject* Source) {
  if (auto* source = dynamic_cast<TXKestSelectedActionAspect*>(Source)) Action = source->Action;
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXKestDialogInitPageDataPreviewAspect)
RTL_CLASS_IMPL(TXKestDialogInitPageDataSaveAspect)

RTL_CLASS_IMPL(TXKestAction)
RTL_CLASS_IMPL(TXKestActionImageFile)
RTL_CLASS_IMPL(TXKestActionDeepScan)
RTL_CLASS_IMPL(TXKestActionRestoreFiles)

}  // namespace XKest::Classes
