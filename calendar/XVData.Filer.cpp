#include "XVData.Filer.h"

#include "Rtl.Streams.h"
#include "XCore.Formats.XStream.h"
#include "XCore.Streams.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XVData.Classes.h"

namespace XVData::Filer {

using namespace XVData::Classes;
using XCore::Data::Tribune::TXL;

// ---- Groups --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVDataObjectFilerGroup)

TXVDataObjectFilerGroup::TXVDataObjectFilerGroup() { Name = QStringLiteral("VData"); }

RTL_CLASS_IMPL(TXCustomVNoteObjectFilerGroup)

void TXCustomVNoteObjectFilerGroup::DefineData() {
  auto* note = static_cast<TXCustomVNoteObject*>(Obj);
  DataIndex()->DataIndex()->AddData(QStringLiteral("Description"), QString(), 0)->Target = note->Description()->DataStream();
  DataIndex()->DataIndex()->AddData(QStringLiteral("Image"), QString(), 0)->Target = note->Image()->DataStream();
}

void TXCustomVNoteObjectFilerGroup::WantBlock(const QString& BlockName, Rtl::TStream* Target) {
  const int index = DataIndex()->DataIndex()->IndexOfName(BlockName);
  if (index < 0) return;
  XFiler::TXDataIndexItem* entry = DataIndex()->DataIndex()->GetItem(index);
  Target->SetSize(0);
  entry->Load = true;
  entry->Target = Target;
}

void TXCustomVNoteObjectFilerGroup::DefineLoadData() {
  auto* note = static_cast<TXCustomVNoteObject*>(Obj);
  WantBlock(QStringLiteral("Image"), note->Image()->DataStream());
  if (Filer && Filer->Options.test(0)) WantBlock(QStringLiteral("Description"), note->Description()->DataStream());
}

#define XV_KIND_GROUP(Cls, KindName) \
  RTL_CLASS_IMPL(Cls)                \
  Cls::Cls() { Name = QStringLiteral(KindName); }

XV_KIND_GROUP(TXVQuickNoteObjectFilerGroup, "QuickNote")
XV_KIND_GROUP(TXVJournalObjectFilerGroup, "Journal")
XV_KIND_GROUP(TXVEventObjectFilerGroup, "Event")
XV_KIND_GROUP(TXVHolidayObjectFilerGroup, "Holiday")
XV_KIND_GROUP(TXVTabObjectFilerGroup, "Tab")
XV_KIND_GROUP(TXVNotebookObjectFilerGroup, "Notebook")
XV_KIND_GROUP(TXVVolumeObjectFilerGroup, "Volume")

// ---- Filers --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVDataObjectFiler)

void TXVDataObjectFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  auto* object = dynamic_cast<TXCustomVDataObject*>(AObj);
  inherited::Prepare(object ? static_cast<Rtl::TObject*>(object->Header()) : nullptr, AMode, AOptions);
  Obj = AObj;
  if (object) Groups()->AddGroup(this, GetGroupClass(), nullptr, object);
}

void TXVDataObjectFiler::DeclareKind(const QString& KindName) {
  XCore::Formats::XStream::InitStreamType(StreamType, 3000, 0, 0, 0, 0, KindName);
}

#define XV_KIND_FILER(Cls, KindName) \
  RTL_CLASS_IMPL(Cls)                \
  Cls::Cls() { DeclareKind(QStringLiteral(KindName)); }

XV_KIND_FILER(TXVQuickNoteFiler, "QuickNote")
XV_KIND_FILER(TXVJournalFiler, "Journal")
XV_KIND_FILER(TXVEventFiler, "Event")
XV_KIND_FILER(TXVHolidayFiler, "Holiday")
XV_KIND_FILER(TXVTabFiler, "Tab")
XV_KIND_FILER(TXVNotebookFiler, "Notebook")
XV_KIND_FILER(TXVVolumeFiler, "Volume")

QString ReadHeaderClassName(const QString& FileName) {
  Rtl::TOwned<TXL> header(Rtl::New<TXL>());
  if (!XFiler::LoadObjectFromFile(FileName, XCore::Data::Tribune::TXRLStreamFiler::StaticClass(), header.get(), 1, {},
                                  nullptr, false))
    return {};
  return header->Info()->GetValue(QStringLiteral("Class"));
}

void InitializeFiler() {}
void FinalizeFiler() {}

}  // namespace XVData::Filer

// ---- The calendar objects' filer classes and header records --------------------------

namespace XVData::Classes {

using namespace XVData::Filer;

Rtl::TClass TXCustomVDataObject::GetFilerClass() const { return TXVDataObjectFiler::StaticClass(); }
Rtl::TClass TXVQuickNoteObject::GetFilerClass() const { return TXVQuickNoteFiler::StaticClass(); }
Rtl::TClass TXVJournalObject::GetFilerClass() const { return TXVJournalFiler::StaticClass(); }
Rtl::TClass TXVEventObject::GetFilerClass() const { return TXVEventFiler::StaticClass(); }
Rtl::TClass TXVHolidayObject::GetFilerClass() const { return TXVHolidayFiler::StaticClass(); }
Rtl::TClass TXVTabObject::GetFilerClass() const { return TXVTabFiler::StaticClass(); }
Rtl::TClass TXVNotebookObject::GetFilerClass() const { return TXVNotebookFiler::StaticClass(); }
Rtl::TClass TXVVolumeObject::GetFilerClass() const { return TXVVolumeFiler::StaticClass(); }

void TXCustomVDataObject::WriteHeader() {
  XCore::Containers::TXNameValueCollection* info = fHeader->Info();
  info->Clear();
  info->SetValue(QStringLiteral("Class"), ClassType()->Name);
  info->SetValue(QStringLiteral("UID"), UID);
  info->SetValue(QStringLiteral("ParentUID"), ParentUID);
}

}  // namespace XVData::Classes
