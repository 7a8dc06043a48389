#include "XFiler.h"

#include "Rtl.SafeSave.h"
#include "Rtl.Text.h"
#include "XCore.Errors.h"
#include "XCore.Filer.h"
#include "XCore.Workers.h"

#include <QFileInfo>
#include <cerrno>

using namespace Rtl;
using namespace XCore::Errors;
using XCore::Filer::ReadStreamText;

namespace XFiler {

// ---- Data index ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDataIndexItem,
  .Property("XFilter", &TXDataIndexItem::XFilter)
  .Property("Idx", &TXDataIndexItem::Idx))

void TXDataIndexItem::Destroy() { FreeAndNil(fStream); inherited::Destroy(); }

void TXDataIndexItem::CreateMembers() {
  inherited::CreateMembers();
  if (!fStream) fStream = New<TMemoryStream>();
}

bool TXDataIndexItem::AssignFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXDataIndexItem*>(Source)) {
    XFilter = source->XFilter;
    Idx = source->Idx;
    Load = source->Load;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXDataIndexCollection)

TXDataIndexCollection::TXDataIndexCollection(TPersistent* AOwner)
    : XClasses::TXCollection(AOwner, TXDataIndexItem::StaticClass()) {}

TXDataIndexItem* TXDataIndexCollection::AddData(const QString& Name, const QString& XFilter, uint32_t LgID) {
  auto* item = static_cast<TXDataIndexItem*>(Add());
  item->SetDisplayName(Name);
  item->XFilter = XFilter;
  item->SetLgID(LgID);
  item->Idx = item->Index() + IdxBase;
  return item;
}

int32_t TXDataIndexCollection::GetIdx(const QString& Name) const {
  int index = IndexOfName(Name);
  return index < 0 ? 0 : GetItem(index)->Idx & 0xFFFF;
}

int32_t TXDataIndexCollection::GetIdxLg(const QString& Name, uint32_t LgID) const {
  auto* owner = dynamic_cast<XClasses::TXFilerableObject*>(const_cast<TXDataIndexCollection*>(this)->GetOwner());
  int index = IndexOfNameAndLgID(Name, LgID);
  if (index < 0 && owner) index = IndexOfNameAndLgID(Name, owner->LgID());
  if (index < 0) index = IndexOfNameAndLgID(Name, 0);
  return index < 0 ? 0 : GetItem(index)->Idx & 0xFFFF;
}

RTL_CLASS_IMPL(TXDataIndex,
  .Property("DataIndex", &TXDataIndex::DataIndex, nullptr))

void TXDataIndex::Destroy() { FreeAndNil(fDataIndex); inherited::Destroy(); }

void TXDataIndex::CreateMembers() {
  inherited::CreateMembers();
  if (!fDataIndex) fDataIndex = New<TXDataIndexCollection>(this);
}

void TXDataIndex::Clear() {
  inherited::Clear();
  SetLgID(0);
  Enabled = false;
  fDataIndex->Clear();
}

bool TXDataIndex::AssignFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXDataIndex*>(Source)) {
    Enabled = source->Enabled;
    fDataIndex->Assign(source->fDataIndex);
  }
  return inherited::AssignFrom(Source);
}

void TXDataIndex::SetLgID(uint32_t Value) {
  inherited::SetLgID(Value);
  if (fDataIndex) fDataIndex->LgObject()->SetLgID(Value);
}

// ---- Filer framework -----------------------------------------------------------------

namespace {

constexpr int32_t FileOpenFailed = 4;
constexpr int32_t FileMissing = 31;
constexpr int32_t LoadFailed = 44;
constexpr int32_t SaveFailed = 45;

void Finish(TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

// Records Code unless a code was recorded before; raises when asked.
bool Report(bool Success, int32_t Code, bool Raise) {
  ErrorReportFirst(Success, Code, 0, QString(), Raise);
  return Success;
}

// Runs Work, an exception counting as failure.
template <class Work>
bool Guarded(Work&& Run) {
  try {
    return Run();
  } catch (const std::exception&) {
    return false;
  }
}

// Runs a stream operation of Filer over Bytes.
template <class Operation>
bool OverBytes(const QByteArray& Bytes, Operation&& Run) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  return Run(stream.get());
}

TXFiler* NewFiler(TXFilerClass FilerClass) {
  TObject* object = FilerClass && FilerClass->NewObject ? FilerClass->NewObject() : nullptr;
  auto* filer = dynamic_cast<TXFiler*>(object);
  if (!filer && object) object->Free();
  if (!filer) throw EArgumentException(QStringLiteral("No filer class"));
  return filer;
}

// Creates and prepares a filer, runs Begin, the operation and (after success) End.
template <class Operation>
bool RunFiler(TXFilerClass FilerClass, TObject* Obj, int32_t Mode, const TXFilerOptions& Options, bool Loading,
              Operation&& Run) {
  return Guarded([&] {
    TOwned<TXFiler> filer(NewFiler(FilerClass));
    filer->Prepare(Obj, Mode, Options);
    if (Loading) filer->BeginLoad();
    else filer->BeginSave();
    bool ok = Run(filer.get());
    if (ok && Loading) filer->EndLoad();
    else if (ok) filer->EndSave();
    return ok;
  });
}

void ClearCollection(TObject* Collection) {
  if (auto* collection = dynamic_cast<TCollection*>(Collection)) collection->Clear();
  else if (auto* list = dynamic_cast<TObjectList*>(Collection)) list->Clear();
  else if (auto* components = dynamic_cast<TComponentList*>(Collection)) components->Clear();
}

}  // namespace

RTL_CLASS_IMPL(TXFilerGroup)

TXFilerGroup::TXFilerGroup() : fItemNames(New<TStringList>()) {}
void TXFilerGroup::Destroy() { fItemNames->Free(); inherited::Destroy(); }

bool TXFilerGroup::SaveObjectText(QString& Text, TXProgress*, bool) {
  Text.clear();
  return true;
}

bool TXFilerGroup::SaveItemText(TObject*, QString& Text, bool, TXProgress*) {
  Text.clear();
  return true;
}

bool TXFilerGroup::SaveItemRawText(TObject*, QByteArray& Data, bool, TXProgress*) {
  Data.clear();
  return true;
}

bool TXFilerGroup::SaveToString(QString& Text, TXProgress*, bool) {
  Text.clear();
  return true;
}

bool TXFilerGroup::SaveToRawString(QByteArray& Data, TXProgress*, bool) {
  Data.clear();
  return true;
}

void TXFilerGroup::ClearGroup() {
  BeforeClear();
  ClearCollection(Collection);
}

RTL_CLASS_IMPL(TXTextFilerGroup)

bool TXTextFilerGroup::SaveToString(QString& Text, TXProgress* Progress, bool Raise) {
  ErrorReset();
  BeforeSaveGroup(Raise);
  Text.clear();
  bool ok = Guarded([&] {
    auto* collection = dynamic_cast<TCollection*>(Collection);
    if (collection && Progress) Progress->SetMax(collection->Count() + 1);
    QString part;
    if (SaveOptions & OptionBit(1)) {
      if (Progress) Progress->BeginStep();
      if (!SaveObjectText(part, Progress, true)) return false;
      Text = part;
    }
    for (int i = 0; collection && i < collection->Count(); ++i) {
      if (Progress) Progress->BeginStep();
      if (!SaveItemText(collection->GetItem(i), part, true, Progress)) return false;
      Text += part;
    }
    return true;
  });
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool TXTextFilerGroup::SaveToRawString(QByteArray& Data, TXProgress* Progress, bool) {
  Data.clear();
  Finish(Progress);
  return true;
}

RTL_CLASS_IMPL(TXFilerGroupList)

TXFilerGroup* TXFilerGroupList::AddNamedGroup(TXFiler* Filer, TXFilerGroupClass GroupClass, TObject* Collection,
                                              TObject* Obj, const QString& Name) {
  TXFilerGroup* group = AddGroup(Filer, GroupClass, Collection, Obj);
  group->Name = Name;
  return group;
}

TXFilerGroup* TXFilerGroupList::AddGroup(TXFiler* Filer, TXFilerGroupClass GroupClass, TObject* Collection,
                                         TObject* Obj) {
  TObject* object = GroupClass->NewObject();
  auto* group = dynamic_cast<TXFilerGroup*>(object);
  if (!group) {
    object->Free();
    throw EArgumentException(QStringLiteral("%1 is no filer group").arg(GroupClass->Name));
  }
  group->Obj = Obj;
  group->Collection = Collection;
  group->Filer = Filer;
  Add(group);
  return group;
}

RTL_CLASS_IMPL(TXFiler)

TXFiler::TXFiler() : fGroups(New<TXFilerGroupList>()) {}
void TXFiler::Destroy() { fGroups->Free(); inherited::Destroy(); }

void TXFiler::Prepare(TObject* AObj, int32_t AMode, const TXFilerOptions& AOptions) {
  Obj = AObj;
  Mode = AMode;
  Options = AOptions;
  fGroups->Clear();
}

bool TXFiler::LoadFromString(const QString& Text, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Text.toUtf8(), [&](TStream* s) { return LoadFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::LoadFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Data, [&](TStream* s) { return LoadFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::LoadFromStream(TStream*, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXFiler::ImportFromString(const QString& Text, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Text.toUtf8(), [&](TStream* s) { return ImportFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::ImportFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Data, [&](TStream* s) { return ImportFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::ImportFromStream(TStream*, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXFiler::LoadAutoFromString(const QString& Text, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Text.toUtf8(), [&](TStream* s) { return LoadAutoFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::LoadAutoFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) {
  bool ok = OverBytes(Data, [&](TStream* s) { return LoadAutoFromStream(s, nullptr, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::SaveToString(QString& Text, TXProgress* Progress, bool Raise) {
  QByteArray data;
  bool ok = SaveToRawString(data, Progress, false);
  Text = ok ? FromAnsi(data) : QString();
  return Report(ok, SaveFailed, Raise);
}

bool TXFiler::SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  bool ok = Guarded([&] { return SaveToStream(stream.get(), nullptr, true); });
  Data = ok ? stream->Bytes() : QByteArray();
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool TXFiler::SaveToStream(TStream*, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, SaveFailed, Raise);
}

bool TXFiler::UpdateFile(const QString&, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, SaveFailed, Raise);
}

bool TXFiler::UpdateOrCreateFile(const QString& FileName, TXProgress* Progress, bool Raise) {
  return UpdateFile(FileName, Progress, Raise);
}

void TXFiler::ClearGroups() {
  for (int i = 0; i < fGroups->Count(); ++i) fGroups->Group(i)->ClearGroup();
}

bool TXFiler::LoadAutoFromStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  switch (LoadMode) {
    case 0:
      ClearGroups();
      return LoadFromStream(Stream, Progress, Raise);
    case 1:
      return LoadFromStream(Stream, Progress, Raise);
    case 2:
      return ImportFromStream(Stream, Progress, Raise);
    default:
      Finish(Progress);
      return Report(false, LoadFailed, Raise);
  }
}

bool TXFiler::LoadFromFile(const QString& FileName, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = false;
  try {
    WithFileStream(FileName, fmOpenRead | fmShareDenyWrite,
                   [&](TStream* file) { ok = LoadAutoFromStream(file, Progress, false); });
  } catch (const EFOpenError& e) {
    ErrorSetFirst(FileOpenFailed, errno, e.Message(), false);
  } catch (const std::exception&) {
  }
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXFiler::SaveToFile(const QString& FileName, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = false;
  try {
    WithFileStream(FileName, fmCreate | fmShareExclusive, [&](TStream* file) {
      ok = SaveToStream(file, Progress, false);
      // The system's reason when the file system refused the bytes (a full disk, a quota).
      if (auto* handle = dynamic_cast<THandleStream*>(file); !ok && handle && handle->LastError() != 0)
        ErrorSet(SaveFailed, handle->LastError(), FileName, false);
    });
  } catch (const EFCreateError& e) {
    ErrorSetFirst(FileOpenFailed, errno, e.Message(), false);
  } catch (const std::exception&) {
  }
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

// ---- Text filers ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXTextFiler)

bool TXTextFiler::LoadFromStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  bool ok = Guarded([&] {
    Stream->SetPosition(0);
    QString text;
    ReadStreamText(Stream, -1, text);
    return LoadFromString(text, Progress, false);
  });
  return Report(ok, LoadFailed, Raise);
}

bool TXTextFiler::ImportFromStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  bool ok = Guarded([&] {
    Stream->SetPosition(0);
    QString text;
    ReadStreamText(Stream, -1, text);
    return ImportFromString(text, Progress, false);
  });
  return Report(ok, LoadFailed, Raise);
}

bool TXTextFiler::LoadFromString(const QString&, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXTextFiler::LoadFromRawString(const QByteArray&, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXTextFiler::ImportFromString(const QString&, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXTextFiler::ImportFromRawString(const QByteArray&, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  return Report(false, LoadFailed, Raise);
}

bool TXTextFiler::LoadAutoFromString(const QString& Text, TXProgress* Progress, bool Raise) {
  switch (LoadMode) {
    case 0:
      ClearGroups();
      return LoadFromString(Text, Progress, Raise);
    case 1:
      return LoadFromString(Text, Progress, Raise);
    case 2:
      return ImportFromString(Text, Progress, Raise);
    default:
      Finish(Progress);
      return Report(false, LoadFailed, Raise);
  }
}

bool TXTextFiler::LoadAutoFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) {
  switch (LoadMode) {
    case 0:
      ClearGroups();
      return LoadFromRawString(Data, Progress, Raise);
    case 1:
      return LoadFromRawString(Data, Progress, Raise);
    case 2:
      return ImportFromRawString(Data, Progress, Raise);
    default:
      Finish(Progress);
      return Report(false, LoadFailed, Raise);
  }
}

bool TXTextFiler::SaveToString(QString& Text, TXProgress* Progress, bool Raise) {
  Text.clear();
  if (Progress) Progress->SetMax(Groups()->Count());
  bool ok = Guarded([&] {
    for (int i = 0; i < Groups()->Count(); ++i) {
      TXProgress* step = Progress ? Progress->BeginStep() : nullptr;
      QString part;
      if (!Groups()->Group(i)->SaveToString(part, step, true)) return false;
      Text += part;
    }
    return true;
  });
  if (!ok) Text.clear();
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool TXTextFiler::SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise) {
  Data.clear();
  if (Progress) Progress->SetMax(Groups()->Count());
  bool ok = Guarded([&] {
    for (int i = 0; i < Groups()->Count(); ++i) {
      TXProgress* step = Progress ? Progress->BeginStep() : nullptr;
      QByteArray part;
      if (!Groups()->Group(i)->SaveToRawString(part, step, true)) return false;
      Data += part;
    }
    return true;
  });
  if (!ok) Data.clear();
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool TXTextFiler::SaveToStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  bool ok = Guarded([&] {
    QString text;
    SaveToString(text, Progress, true);
    QByteArray bytes = text.toUtf8();
    Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
    return true;
  });
  return Report(ok, SaveFailed, Raise);
}

RTL_CLASS_IMPL(TXStringsFiler)

bool TXStringsFiler::LoadFromString(const QString& Text, TXProgress* Progress, bool) {
  if (auto* strings = dynamic_cast<TStrings*>(Obj)) strings->SetText(Rtl::Trim(Text));
  Finish(Progress);
  return true;
}

bool TXStringsFiler::SaveToString(QString& Text, TXProgress* Progress, bool) {
  auto* strings = dynamic_cast<TStrings*>(Obj);
  Text = strings ? strings->Text() : QString();
  Finish(Progress);
  return true;
}

// ---- One-call operations -------------------------------------------------------------

bool LoadObjectFromRawString(const QByteArray& Data, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                             const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, true,
                     [&](TXFiler* filer) { return filer->LoadAutoFromRawString(Data, Progress, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool LoadObjectFromStream(TStream* Stream, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                          const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, true,
                     [&](TXFiler* filer) { return filer->LoadAutoFromStream(Stream, Progress, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool SaveObjectToStream(TStream* Stream, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                        const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, false,
                     [&](TXFiler* filer) { return filer->SaveToStream(Stream, Progress, false); });
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool SaveObjectToRawString(QByteArray& Data, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                           const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, false,
                     [&](TXFiler* filer) { return filer->SaveToRawString(Data, Progress, false); });
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool LoadObjectFromFile(const QString& FileName, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                        const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  if (!QFileInfo(FileName).isFile()) {
    ErrorSet(FileMissing, 0, FileName, false);
    Finish(Progress);
    return Report(false, FileMissing, Raise);
  }
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, true,
                     [&](TXFiler* filer) { return filer->LoadFromFile(FileName, Progress, false); });
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool SaveObjectToFile(const QString& FileName, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                      const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = RunFiler(FilerClass, Obj, Mode, Options, false,
                     [&](TXFiler* filer) { return filer->SaveToFile(FileName, Progress, false); });
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool SaveObjectToFileSafe(const QString& FileName, TXFilerClass FilerClass, TObject* Obj, int32_t Mode,
                          const TXFilerOptions& Options, TXProgress* Progress, bool Raise) {
  ErrorReset();
  errno = 0;
  bool ok = Rtl::SaveFileSafely(FileName, Rtl::TSaveKind::Document, [&](const QString& Temporary) {
    return SaveObjectToFile(Temporary, FilerClass, Obj, Mode, Options, nullptr, false);
  });
  // The system's reason where the writing recorded none: no temporary file could be made
  // beside the file (a folder without write rights), or its flush or rename was refused.
  if (!ok && errno != 0) ErrorSetFirst(SaveFailed, errno, FileName, false);
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeFiler() { RegisterClass(TXDataIndex::StaticClass()); }
void FinalizeFiler() { UnRegisterClass(TXDataIndex::StaticClass()); }

}  // namespace XFiler
