#include "XVData.Filer.h"

#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XQStream.h"
#include "XCore.Streams.Containers.h"
#include "XObjectFiler.h"
#include "XVData.Classes.h"

namespace XVData::Filer {

using namespace XVData::Classes;
using XCore::Formats::XQStream::TXQStream;
using XCore::Formats::XStream::smCreate;
using XCore::Formats::XStream::smRead;
using XCore::Formats::XStream::smWrite;

namespace {

constexpr int32_t CodeLoadFailed = 44;
constexpr int32_t CodeSaveFailed = 45;
// Resource ids: negative ids are stored compressed.
constexpr int32_t IdObject = -3;
constexpr int32_t IdDataIndex = -6;
constexpr int32_t IdBytes = -2;
constexpr uint16_t GroupIdxBase = 2;

bool Fail(int32_t Code) {
  XCore::Errors::ErrorSetFirst(Code, 0, QString(), false);
  return false;
}

// Reads the published properties stored in Stream into the existing Target.
bool ReadInto(Rtl::TObject* Target, Rtl::TStream* Stream) {
  Rtl::TOwned<XObjectFiler::TXObjectComponent> reader(Rtl::New<XObjectFiler::TXObjectComponent>(nullptr));
  reader->SetObj(Target);
  reader->KeepObj = true;
  Stream->SetPosition(0);
  return reader->ReadObjectInto(Stream, Target->ClassType(), false);
}

bool ReadResource(TXRStream* Container, const QString& Group, int Index, Rtl::TStream* Dest) {
  Dest->SetSize(0);
  return Container->ReadResourceByIndex(Group, 0, false, nullptr, Dest, Index);
}

// Runs Work on a container over Stream opened with Flags; the container's own code stays
// in the error state when opening fails.
template <class Work>
bool WithContainer(Rtl::TStream* Stream, uint8_t Flags, const TXRStreamType& Type, Work&& Run) {
  Rtl::TOwned<TXQStream> container(Rtl::New<TXQStream>());
  const bool checked = !XCore::Formats::XStream::IsStreamTypeEmpty(Type);
  if (Flags & smCreate) {
    if (checked) container->SetStreamType(Type);
  } else if (checked) {
    TXQStream* c = container.get();
    container->OnHeader = [c, &Type](Rtl::TObject*, bool& Accept) { Accept = c->CheckType(Type, false); };
  }
  bool ok = false;
  try {
    ok = container->OpenStream(Flags, Stream, false, nullptr, 0) && Run(container.get());
  } catch (const std::exception&) {
    ok = Fail(Flags & smCreate ? CodeSaveFailed : CodeLoadFailed);
  }
  container->Reset();
  return ok;
}

}  // namespace

// ---- TXL -----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXL,
  .Property("Info", &TXL::Info, nullptr))

void TXL::CreateMembers() {
  inherited::CreateMembers();
  fInfo = Rtl::New<XCore::Containers::TXNameValueCollection>(this);
}

void TXL::Destroy() {
  Rtl::FreeAndNil(fInfo);
  inherited::Destroy();
}

void TXL::Clear() {
  inherited::Clear();
  Path.clear();
  if (fInfo) fInfo->Clear();
}

bool TXL::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* header = dynamic_cast<TXL*>(Source)) {
    fInfo->Assign(header->fInfo);
    if (Path.isEmpty()) Path = header->Path;
  }
  return inherited::AssignFrom(Source);
}

// ---- Groups --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVDataObjectFilerGroup)

TXVDataObjectFilerGroup::TXVDataObjectFilerGroup() : fDataIndex(Rtl::New<XFiler::TXDataIndex>()) {
  Name = QStringLiteral("VData");
}

void TXVDataObjectFilerGroup::Destroy() {
  Rtl::FreeAndNil(fDataIndex);
  inherited::Destroy();
}

void TXVDataObjectFilerGroup::AddBlock(const QString& BlockName, Rtl::TStream* Source) {
  fDataIndex->DataIndex()->AddData(BlockName, QString(), 0)->Target = Source;
}

void TXVDataObjectFilerGroup::WantBlock(const QString& BlockName, Rtl::TStream* Target) {
  const int index = fDataIndex->DataIndex()->IndexOfName(BlockName);
  if (index < 0) return;
  XFiler::TXDataIndexItem* entry = fDataIndex->DataIndex()->GetItem(index);
  entry->Load = true;
  entry->Target = Target;
}

bool TXVDataObjectFilerGroup::SaveTo(TXRStream* Container) {
  fDataIndex->Clear();
  fDataIndex->Enabled = true;
  fDataIndex->DataIndex()->IdxBase = GroupIdxBase;
  DefineData();
  if (auto* filed = dynamic_cast<XClasses::TXFilerableObject*>(Obj)) filed->SetStoreData(false);
  Rtl::TOwned<Rtl::TMemoryStream> object(Rtl::New<Rtl::TMemoryStream>()), index(Rtl::New<Rtl::TMemoryStream>());
  if (!XObjectFiler::WriteObjectToStream(Obj, object.get(), false, false, nullptr) ||
      !XObjectFiler::WriteObjectToStream(fDataIndex, index.get(), false, false, nullptr))
    return Fail(CodeSaveFailed);
  const int blocks = fDataIndex->DataIndex()->Count();
  bool ok = Container->AddGroupString(Name, QString(), false, nullptr) &&
            Container->BeginGroupHeader(Name, GroupKindID, false, nullptr, uint16_t(GroupIdxBase + blocks)) &&
            Container->WriteResourceStream(IdObject, object.get(), false, nullptr) &&
            Container->WriteResourceStream(IdDataIndex, index.get(), false, nullptr);
  for (int i = 0; ok && i < blocks; ++i)
    ok = Container->WriteResourceStream(IdBytes, static_cast<Rtl::TStream*>(fDataIndex->DataIndex()->GetItem(i)->Target),
                                        false, nullptr);
  return (ok && Container->EndGroupHeader(nullptr, false)) || Fail(CodeSaveFailed);
}

bool TXVDataObjectFilerGroup::LoadFrom(TXRStream* Container) {
  if (!Container->Groups()->FindByName(Name)) return true;  // a group the file lacks is skipped
  Rtl::TOwned<Rtl::TMemoryStream> object(Rtl::New<Rtl::TMemoryStream>());
  if (!ReadResource(Container, Name, 0, object.get()) || !ReadInto(Obj, object.get())) return Fail(CodeLoadFailed);
  return LoadBlocks(Container) || Fail(CodeLoadFailed);
}

bool TXVDataObjectFilerGroup::LoadBlocks(TXRStream* Container) {
  fDataIndex->Clear();
  Rtl::TOwned<Rtl::TMemoryStream> index(Rtl::New<Rtl::TMemoryStream>());
  if (!ReadResource(Container, Name, 1, index.get()) || index->Size() == 0) return true;  // no blocks
  if (!ReadInto(fDataIndex, index.get())) return false;
  DefineLoadData();
  XFiler::TXDataIndexCollection* entries = fDataIndex->DataIndex();
  for (int i = 0; i < entries->Count(); ++i) {
    XFiler::TXDataIndexItem* entry = entries->GetItem(i);
    auto* target = dynamic_cast<Rtl::TStream*>(entry->Target);
    if (!entry->Load || entry->Idx <= 0 || !target) continue;
    if (!ReadResource(Container, Name, entry->Idx, target)) return false;
    target->SetPosition(0);
  }
  return true;
}

RTL_CLASS_IMPL(TXVHeaderFilerGroup)
TXVHeaderFilerGroup::TXVHeaderFilerGroup() { Name = QStringLiteral("XXL"); }

RTL_CLASS_IMPL(TXCustomVNoteObjectFilerGroup)

void TXCustomVNoteObjectFilerGroup::DefineData() {
  auto* note = static_cast<TXCustomVNoteObject*>(Obj);
  AddBlock(QStringLiteral("Description"), note->Description()->DataStream());
  AddBlock(QStringLiteral("Image"), note->Image()->DataStream());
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

RTL_CLASS_IMPL(TXVHeaderFiler)

void TXVHeaderFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (auto* header = dynamic_cast<TXL*>(AObj)) Groups()->AddGroup(this, TXVHeaderFilerGroup::StaticClass(), nullptr, header);
}

bool TXVHeaderFiler::LoadFromStream(Rtl::TStream* Stream, XFiler::TXProgress*, bool Raise) {
  const bool ok = WithContainer(Stream, smRead, StreamType, [this](TXRStream* container) {
    for (int i = 0; i < Groups()->Count(); ++i)
      if (!static_cast<TXVDataObjectFilerGroup*>(Groups()->Group(i))->LoadFrom(container)) return false;
    return true;
  });
  if (!ok) XCore::Errors::ErrorSetFirst(CodeLoadFailed, 0, QString(), Raise);
  return ok;
}

bool TXVHeaderFiler::SaveToStream(Rtl::TStream* Stream, XFiler::TXProgress*, bool Raise) {
  XCore::Errors::ErrorReset();
  const bool ok = WithContainer(Stream, smCreate | smWrite, StreamType, [this](TXRStream* container) {
    for (int i = 0; i < Groups()->Count(); ++i)
      if (!static_cast<TXVDataObjectFilerGroup*>(Groups()->Group(i))->SaveTo(container)) return false;
    return true;
  });
  if (!ok) XCore::Errors::ErrorSetFirst(CodeSaveFailed, 0, QString(), Raise);
  return ok;
}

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
  if (!XFiler::LoadObjectFromFile(FileName, TXVHeaderFiler::StaticClass(), header.get(), 1, {}, nullptr, false))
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
