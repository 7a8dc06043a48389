#include "XStreamFiler.h"

#include "Rtl.Lists.h"
#include "Rtl.ObjectText.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XClasses.h"
#include "XCore.Errors.h"
#include "XCore.Filer.h"
#include "XCore.Formats.XQStream.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Streams.h"
#include "XCore.Strings.Containers.h"
#include "XCore.Workers.h"
#include "XObjectFiler.h"

#include <QFileInfo>

using namespace Rtl;
using namespace XCore::Errors;
using XCore::Formats::XStream::smCreate;
using XCore::Formats::XStream::smCreateIfEmpty;
using XCore::Formats::XStream::smRead;
using XCore::Formats::XStream::smWrite;
using XCore::Strings::Containers::TXStringItem;
using XFiler::OptionBit;
using XObjectFiler::TXObjectComponent;

namespace XStreamFiler {

namespace {

constexpr int32_t CodeSkipped = -1;
constexpr int32_t CodeLoadFailed = XCore::Formats::XStream::CodeReadFailed;
constexpr int32_t CodeSaveFailed = XCore::Formats::XStream::CodeWriteFailed;
constexpr int32_t IdText = -1;
constexpr int32_t IdStream = -2;
constexpr int32_t IdObject = -3;
constexpr int32_t IdCollectionItem = -4;
constexpr int32_t IdComponent = -5;
constexpr int32_t IdDataIndex = -6;

bool Has(uint32_t Options, int Element) { return Options & OptionBit(Element); }

// Passes writes on to the wrapped stream while it holds at most MaxBytes; a write past that
// is refused, so that the reader filling it stops there, and marks the stream passed.
class TXBoundedStream : public XCore::Streams::TXStreamWrapper {
  RTL_CLASS(TXBoundedStream, XCore::Streams::TXStreamWrapper)
public:
  TXBoundedStream(TStream* Stream, int64_t MaxBytes)
      : TXStreamWrapper(Stream, XCore::Streams::soReference), fMaxBytes(MaxBytes) {}
  int32_t Write(const void* Buffer, int32_t Count) override {
    Passed = Passed || Count > fMaxBytes - Position();
    return Passed ? 0 : inherited::Write(Buffer, Count);
  }
  bool Passed = false;

private:
  int64_t fMaxBytes;
};
RTL_CLASS_IMPL(TXBoundedStream)

TXProgress* Step(TXProgress* Progress) { return Progress ? Progress->BeginStep() : nullptr; }
TXProgress* Percent(TXProgress* Progress, uint8_t Part) { return Progress ? Progress->BeginPercent(Part) : nullptr; }
void SetMax(TXProgress* Progress, int Max) {
  if (Progress) Progress->SetMax(uint32_t(std::max(Max, 1)));
}
void Finish(TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

// Runs Work on a child range of Progress (Part percent, or one step when Part is 0) and
// completes the range.
template <class Work>
bool InRange(TXProgress* Progress, uint8_t Part, Work&& Run) {
  TXProgress* range = Part ? Percent(Progress, Part) : Step(Progress);
  bool ok = Run(range);
  Finish(range);
  return ok;
}

// Records Code unless one is recorded; answers false.
bool Failed(int32_t Code) {
  ErrorSetFirst(Code, 0, QString(), false);
  return false;
}

// Ends an operation: the progress completed, Code recorded unless a cause is, raised when
// asked.
bool Concluded(bool Success, int32_t Code, TXProgress* Progress, bool Raise) {
  Finish(Progress);
  ErrorReportFirst(Success, Code, 0, QString(), Raise);
  return Success;
}

// The flag that decides whether an object writes its data blocks inline (the bytes of a
// stream object, of a stream item's object) or leaves them to the data index.
void SetStoreFlag(TObject* Obj, bool Store) {
  if (auto* filed = dynamic_cast<XClasses::TXFilerableObject*>(Obj)) filed->SetStoreData(Store);
  else if (auto* item = dynamic_cast<XClasses::TXYCollectionItem*>(Obj)) item->SetStoreData(Store);
  else if (auto* managed = dynamic_cast<XCore::Classes::TXCollectionItem*>(Obj)) managed->SetStoreData(Store);
  else if (auto* stream = dynamic_cast<XCore::Streams::Containers::TXStreamObject*>(Obj)) stream->SetStoreData(Store);
  else if (auto* storable = dynamic_cast<XCore::Classes::IXDataStorable*>(Obj)) storable->SetStoreData(Store);
}

void SetFilerID(TObject* Obj, int32_t ID) {
  if (auto* filed = dynamic_cast<XClasses::TXFilerableObject*>(Obj)) filed->SetFilerID(ID);
  else if (auto* item = dynamic_cast<XClasses::TXYCollectionItem*>(Obj)) item->SetFilerID(ID);
  else if (auto* filerable = dynamic_cast<XCore::Filer::IXFilerable*>(Obj)) filerable->SetFilerID(ID);
}

QString StoredName(TObject* Obj) {
  if (auto* filed = dynamic_cast<XClasses::TXFilerableObject*>(Obj)) return filed->GetName();
  if (auto* item = dynamic_cast<XClasses::TXYCollectionItem*>(Obj)) return item->GetDisplayName();
  if (auto* filerable = dynamic_cast<XCore::Filer::IXFilerable*>(Obj)) return filerable->GetFilerName();
  return {};
}

// The id of a resource of the named group's header; 0 when there is none.
int32_t ResourceID(TXRStream* Container, const QString& GroupName, int HeaderIndex, int ResIndex) {
  auto* group = Container->Groups()->FindByName(GroupName);
  if (!group || HeaderIndex < 0 || HeaderIndex >= group->Headers()->Count()) return 0;
  auto* header = group->Headers()->GetItem(HeaderIndex);
  return ResIndex >= 0 && ResIndex < header->Count ? header->Table[size_t(ResIndex)].ID : 0;
}

// Takes an item out of its collection or list again and ends it.
void RemoveItem(TObject* Collection, TObject* Item) {
  if (auto* collection = dynamic_cast<TCollection*>(Collection)) {
    collection->Delete(static_cast<TCollectionItem*>(Item)->Index());
  } else if (auto* list = dynamic_cast<TObjectList*>(Collection)) {
    list->Extract(Item);
    Item->Free();
  }
}

// A component stored as object text, made of the class its first line names.
TComponent* NewStoredComponent(TStream* Stream) {
  QString text;
  XCore::Filer::ReadStreamText(Stream, -1, text);
  const QString firstLine = text.section(u'\n', 0, 0).trimmed();
  TClass cls = GetClass(firstLine.section(u':', 1).trimmed());
  if (!cls || !cls->NewComponent) return nullptr;
  TComponent* component = cls->NewComponent(nullptr);
  try {
    XObjectFiler::ReadComponentAuto(Stream, component);
  } catch (...) {
    component->Free();
    throw;
  }
  return component;
}

// Makes the item stored in Stream and adds it to the group's list; nil when it cannot.
TObject* AddStoredItem(XFiler::TXFilerGroup* Group, TStream* Stream, int HeaderIndex) {
  if (auto* collection = dynamic_cast<TCollection*>(Group->Collection)) {
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    if (!component->ReadItem(collection, Stream, false)) return nullptr;
    TObject* item = collection->GetItem(collection->Count() - 1);
    SetFilerID(item, HeaderIndex);
    return item;
  }
  if (auto* components = dynamic_cast<TComponentList*>(Group->Collection)) {
    TComponent* component = NewStoredComponent(Stream);
    if (component) components->Add(component);
    return component;
  }
  if (auto* list = dynamic_cast<TObjectList*>(Group->Collection)) {
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    if (!component->ReadObject(Stream, false) || !component->Obj()) return nullptr;
    TObject* item = component->Obj();
    SetFilerID(item, HeaderIndex);
    list->Add(item);
    return item;
  }
  return nullptr;
}

// The form, id and name an item is stored with.
struct TStoredItem {
  int32_t ID = IdObject;
  QString Name;
  int Flag = 1;
};

bool WriteStoredItem(TObject* Item, TStream* Stream, TStoredItem& Stored) {
  if (dynamic_cast<TCollectionItem*>(Item)) {
    Stored = {IdCollectionItem, StoredName(Item), 0};
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    return component->WriteItem(Item, Stream, false, false);
  }
  if (auto* component = dynamic_cast<TComponent*>(Item)) {
    // Object text names the component's class, so loading can make it again.
    Stored = {IdComponent, QString(), 1};
    return Guarded([&] {
      XObjectFiler::WriteComponent(component, Stream, true);
      return true;
    });
  }
  Stored = {IdObject, StoredName(Item), 1};
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  return component->WriteItem(Item, Stream, false, false);
}

}  // namespace

// ---- Resources -----------------------------------------------------------------------

bool LoadDataIndex(XFiler::TXDataIndex* DataIndex, TXRStream* Container, const QString& GroupName, int HeaderIndex,
                   int ResIndex) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  return Container->ReadResourceOfId(GroupName, IdDataIndex, false, nullptr, stream.get(), ResIndex, HeaderIndex) &&
         XObjectFiler::AssignFromObjectStream(DataIndex, stream.get(), nullptr, false);
}

TObject* LoadObjectResource(TXRStream* Container, const QString& GroupName, int HeaderIndex, int ResIndex,
                            TXProgress* Progress, bool Raise) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  TObject* obj = nullptr;
  if (Container->ReadResourceByIndex(GroupName, HeaderIndex, false, nullptr, stream.get(), ResIndex))
    obj = XObjectFiler::ReadObjectFromStream(stream.get(), Progress, false);
  if (!obj) ErrorSetFirst(CodeLoadFailed, 0, QString(), Raise);
  return obj;
}

bool SaveObjectResource(TObject* Obj, TXRStream* Container, int32_t ID, bool Raise, TXProgress* Progress) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  bool ok = XObjectFiler::WriteObjectToStream(Obj, stream.get(), false, false, nullptr) &&
            Container->WriteResourceStream(ID, stream.get(), false, Progress);
  if (!ok) ErrorSetFirst(CodeSaveFailed, 0, QString(), Raise);
  return ok;
}

// ---- TXRStreamFilerGroup -------------------------------------------------------------

RTL_CLASS_IMPL(TXRStreamFilerGroup)

TXRStreamFilerGroup::TXRStreamFilerGroup() : fDataIndex(New<XFiler::TXDataIndex>()) {
  SaveOptions = OptionBit(1) | OptionBit(2) | OptionBit(4);
}

void TXRStreamFilerGroup::Destroy() { FreeAndNil(fDataIndex); inherited::Destroy(); }

void TXRStreamFilerGroup::PrepareDataIndex(uint16_t IdxBase, bool Enabled, const std::function<void()>& Define) {
  fDataIndex->Clear();
  fDataIndex->Enabled = Enabled;
  fDataIndex->DataIndex()->IdxBase = IdxBase;
  if (Enabled) Define();
  ResCount = uint16_t(fDataIndex->DataIndex()->Count() + IdxBase);
}

bool TXRStreamFilerGroup::BeforeSaveObject(bool) {
  PrepareDataIndex(GroupIdxBase, Has(SaveOptions, 2), [this] { DefineData(); });
  return true;
}

bool TXRStreamFilerGroup::BeforeSaveItem(TObject* Item, bool) {
  PrepareDataIndex(ItemIdxBase, Has(SaveOptions, 4), [this, Item] { DefineItemData(Item); });
  return true;
}

bool TXRStreamFilerGroup::LoadGroup(TXRStream* Container, TXProgress* Progress) {
  if (!Obj) return true;
  bool ok = InRange(Progress, 50, [&](TXProgress* Range) { return LoadGroupObject(Container, Range); });
  if (ok && Has(LoadOptions, 2))
    ok = InRange(Progress, 50, [&](TXProgress* Range) { return LoadData(Container, Range); });
  return ok;
}

bool TXRStreamFilerGroup::LoadGroupObject(TXRStream* Container, TXProgress*) {
  if (!Obj) return true;
  if (!Container->CanRead() || !BeforeLoadObject(false)) return Failed(CodeLoadFailed);
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  component->SetObj(Obj);
  component->KeepObj = true;
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  if (!Container->ReadResourceByIndex(Name, 0, false, nullptr, stream.get(), 0) || !AfterReadStream(stream.get(), 0) ||
      !component->ReadObjectInto(stream.get(), Obj->ClassType(), false))
    return Failed(CodeLoadFailed);
  return ValidateLoad(false);
}

bool TXRStreamFilerGroup::LoadBlocks(TXRStream* Container, int HeaderIndex, int IndexResource,
                                     const std::function<void()>& Define) {
  fDataIndex->Clear();
  // A section without data index keeps no blocks.
  if (std::abs(ResourceID(Container, Name, HeaderIndex, IndexResource)) != -IdDataIndex) return true;
  if (!LoadDataIndex(fDataIndex, Container, Name, HeaderIndex, IndexResource)) return false;
  Define();
  auto* entries = fDataIndex->DataIndex();
  for (int i = 0; i < entries->Count(); ++i) {
    TXDataIndexItem* entry = entries->GetItem(i);
    if (!entry->Load || entry->Idx <= 0 || !entry->Target) continue;
    bool ok = Guarded([&] {
      if (auto* stream = dynamic_cast<TStream*>(entry->Target)) return LoadStreamBlock(Container, HeaderIndex, entry, stream);
      if (auto* text = dynamic_cast<TXStringItem*>(entry->Target)) {
        QString value;
        if (!Container->ReadResourceString(Name, HeaderIndex, false, nullptr, value, entry->Idx)) return false;
        text->SetS(value);
        return true;
      }
      auto* target = dynamic_cast<TPersistent*>(entry->Target);
      TObject* stored = target ? LoadObjectResource(Container, Name, HeaderIndex, entry->Idx, nullptr, false) : nullptr;
      if (!stored) return false;
      TOwned<TObject> owned(stored);
      auto* source = dynamic_cast<TPersistent*>(stored);
      if (source) target->Assign(source);
      return source != nullptr;
    });
    if (!ok) return false;
  }
  return true;
}

bool TXRStreamFilerGroup::LoadStreamBlock(TXRStream* Container, int HeaderIndex, TXDataIndexItem* Entry,
                                          TStream* Stream) {
  if (Entry->MaxBytes <= 0) return Container->ReadResourceByIndex(Name, HeaderIndex, false, nullptr, Stream, Entry->Idx);
  TOwned<TXBoundedStream> bounded = MakeOwned<TXBoundedStream>(Stream, Entry->MaxBytes);
  if (Container->ReadResourceByIndex(Name, HeaderIndex, false, nullptr, bounded.get(), Entry->Idx)) return true;
  if (!bounded->Passed) return false;
  Stream->SetSize(0);
  ErrorReset();
  return true;
}

bool TXRStreamFilerGroup::LoadData(TXRStream* Container, TXProgress*) {
  return LoadBlocks(Container, 0, 1, [this] { DefineLoadData(); });
}

bool TXRStreamFilerGroup::LoadItemData(TObject* Item, TXRStream* Container, TXProgress*, int HeaderIndex) {
  return LoadBlocks(Container, HeaderIndex, 2, [this, Item] { DefineItemLoadData(Item); });
}

bool TXRStreamFilerGroup::SaveBlocks(TXRStream* Container, TXProgress* Progress,
                                     const std::function<bool(TXDataIndexItem*)>& Other) {
  auto* entries = fDataIndex->DataIndex();
  SetMax(Progress, entries->Count());
  for (int i = 0; i < entries->Count(); ++i) {
    TXDataIndexItem* entry = entries->GetItem(i);
    bool ok = InRange(Progress, 0, [&](TXProgress* Range) {
      if (auto* stream = dynamic_cast<TStream*>(entry->Target))
        return Container->WriteResourceStream(IdStream, stream, false, Range);
      if (auto* text = dynamic_cast<TXStringItem*>(entry->Target))
        return Container->WriteResourceString(IdText, text->s(), false, Range);
      if (dynamic_cast<TPersistent*>(entry->Target))
        return SaveObjectResource(entry->Target, Container, IdObject, false, Range);
      return Other(entry);
    });
    if (!ok) return false;
  }
  return true;
}

bool TXRStreamFilerGroup::SaveData(TXRStream* Container, TXProgress* Progress) {
  return SaveBlocks(Container, Progress, [this](TXDataIndexItem* Entry) { return SaveOtherData(Entry); });
}

bool TXRStreamFilerGroup::SaveItemData(TObject* Item, TXRStream* Container, TXProgress* Progress) {
  return SaveBlocks(Container, Progress,
                    [this, Item](TXDataIndexItem* Entry) { return SaveOtherItemData(Item, Entry); });
}

bool TXRStreamFilerGroup::SaveGroupObject(TXRStream* Container, TXProgress* Progress) {
  if (!Obj) {
    TOwned<TBytesStream> empty = MakeOwned<TBytesStream>();
    return Container->WriteGroupResource(Name, GroupKindID, false, Progress, empty.get(), 0);
  }
  fDataIndex->Clear();
  if (!BeforeSaveObject(false)) return Failed(CodeSaveFailed);
  SetStoreFlag(Obj, Has(SaveOptions, 3));
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  if (!component->WriteItem(Obj, stream.get(), false, false) || !BeforeWriteStream(stream.get(), 0))
    return Failed(CodeSaveFailed);
  if (!Container->BeginGroupHeader(Name, GroupKindID, false, nullptr, ResCount) ||
      !Container->WriteResourceStream(IdObject, stream.get(), false, nullptr) ||
      (fDataIndex->Enabled && !SaveObjectResource(fDataIndex, Container, IdDataIndex, false, nullptr)))
    return Failed(CodeSaveFailed);
  if (!InRange(Progress, 30, [&](TXProgress* Range) { return SaveData(Container, Range); }))
    return Failed(CodeSaveFailed);
  return Container->EndGroupHeader(nullptr, false);
}

// ---- TXRStreamFiler ------------------------------------------------------------------

RTL_CLASS_IMPL(TXRStreamFiler)

TXRStreamFiler::TXRStreamFiler() : ContainerClass(XCore::Formats::XQStream::TXQStream::StaticClass()) {}

TXRStream* TXRStreamFiler::NewContainer() const {
  TObject* obj = ContainerClass && ContainerClass->NewObject ? ContainerClass->NewObject() : nullptr;
  auto* container = dynamic_cast<TXRStream*>(obj);
  if (!container && obj) obj->Free();
  if (!container) throw EArgumentException(QStringLiteral("No container class"));
  return container;
}

bool TXRStreamFiler::WithContainer(const std::function<bool(TXRStream*)>& Open,
                                   const std::function<bool(TXRStream*)>& Work) {
  return Guarded([&] {
    TOwned<TXRStream> container(NewContainer());
    bool ok = Open(container.get()) && Work(container.get());
    container->Reset();
    return ok;
  });
}

bool TXRStreamFiler::LoadFromStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = WithContainer(
      [&](TXRStream* Container) {
        Container->OnHeader = [this, Container](TObject*, bool& Accept) { Accept = CheckStreamType(Container); };
        return Container->OpenStream(smRead, Stream, false, nullptr, Base);
      },
      [&](TXRStream* Container) {
        bool loaded = InRange(Progress, 80, [&](TXProgress* Range) { return LoadGroups(Container, Range); });
        // A damaged or cut container may lack records of the object (a group, an item, the
        // tail): what it holds is loaded, but the load fails with the container's code, so
        // that the object is never taken for whole and saved over its file.
        if (const int32_t damage = Container->DirectoryDamage()) {
          ErrorSet(damage, 0, QString(), false);
          loaded = false;
        }
        return loaded;
      });
  return Concluded(ok, CodeLoadFailed, Progress, Raise);
}

bool TXRStreamFiler::ImportFromStream(TStream*, TXProgress* Progress, bool Raise) {
  return Concluded(false, CodeLoadFailed, Progress, Raise);
}

bool TXRStreamFiler::SaveToStream(TStream* Stream, TXProgress* Progress, bool Raise) {
  ErrorReset();
  bool ok = WithContainer(
      [&](TXRStream* Container) {
        return SetStreamType(Container) && Container->OpenStream(smCreate | smWrite, Stream, false, nullptr, Base);
      },
      [&](TXRStream* Container) {
        return InRange(Progress, 80, [&](TXProgress* Range) { return SaveGroups(Container, Range); });
      });
  return Concluded(ok, CodeSaveFailed, Progress, Raise);
}

bool TXRStreamFiler::UpdateFile(const QString& FileName, TXProgress* Progress, bool Raise) {
  return UpdateWith(FileName, smRead | smWrite, false, Progress, Raise);
}

bool TXRStreamFiler::UpdateOrCreateFile(const QString& FileName, TXProgress* Progress, bool Raise) {
  return UpdateWith(FileName, smCreateIfEmpty | smRead | smWrite, true, Progress, Raise);
}

bool TXRStreamFiler::UpdateWith(const QString& FileName, uint8_t Flags, bool Append, TXProgress* Progress,
                                bool Raise) {
  if (!QFileInfo::exists(FileName)) return SaveToFile(FileName, Progress, Raise);
  ErrorReset();
  bool ok = WithContainer(
      [&](TXRStream* Container) {
        return Append ? Container->OpenFileAppend(Flags, FileName, false, nullptr, Base)
                      : Container->OpenFile(Flags, FileName, false, nullptr, Base);
      },
      [&](TXRStream* Container) { return SaveGroups(Container, Progress); });
  return Concluded(ok, CodeSaveFailed, Progress, Raise);
}

bool TXRStreamFiler::CheckStreamType(TXRStream* Container) {
  if (XCore::Formats::XStream::IsStreamTypeEmpty(StreamType)) return true;
  TXRStreamType expected = StreamType;
  if (expected.FormatName.isEmpty()) expected.FormatName = Container->StreamType().FormatName;
  return Container->CheckType(expected, false);
}

bool TXRStreamFiler::SetStreamType(TXRStream* Container) {
  if (!XCore::Formats::XStream::IsStreamTypeEmpty(StreamType)) Container->SetStreamType(StreamType);
  return true;
}

bool TXRStreamFiler::LoadGroups(TXRStream* Container, TXProgress* Progress) {
  SetMax(Progress, Groups()->Count());
  bool ok = true;
  for (int i = 0; i < Groups()->Count(); ++i) {
    auto* group = dynamic_cast<TXRStreamFilerGroup*>(Groups()->Group(i));
    if (!group) continue;
    // A group the container does not hold stays as it is.
    if (!Container->Groups()->FindByName(group->Name)) continue;
    ok = InRange(Progress, 0, [&](TXProgress* Range) { return LoadStreamGroup(group, Container, Range); }) && ok;
  }
  return ok;
}

bool TXRStreamFiler::SaveGroups(TXRStream* Container, TXProgress* Progress) {
  SetMax(Progress, Groups()->Count());
  bool ok = true;
  for (int i = 0; i < Groups()->Count(); ++i) {
    auto* group = dynamic_cast<TXRStreamFilerGroup*>(Groups()->Group(i));
    if (!group) continue;
    ok = InRange(Progress, 0, [&](TXProgress* Range) { return SaveStreamGroup(group, Container, Range); }) && ok;
  }
  return ok;
}

bool TXRStreamFiler::LoadStreamGroup(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress) {
  const int first = Has(Group->SaveOptions, 1) || Has(Group->LoadOptions, 1) ? 1 : 0;
  // Each appending save adds a record of the group with its own group-object header: the
  // records load as one, in file order.
  Container->Groups()->JoinByName(Group->Name, first);
  auto* stored = Container->Groups()->FindByName(Group->Name);
  if (!stored) return false;
  const int headers = stored->Headers()->Count();
  SetMax(Progress, headers + 1);
  if (Has(Group->LoadOptions, 1)) {
    if (!InRange(Progress, 0, [&](TXProgress* Range) { return Group->LoadGroup(Container, Range); })) {
      ErrorSet(CodeLoadFailed, 0, QString(), false);
      return false;
    }
  }
  for (int index = first; Group->Collection && index < headers; ++index) {
    bool ok = InRange(Progress, 0,
                      [&](TXProgress* Range) { return LoadCollectionItem(Group, Container, Range, index); });
    if (ok || ErrorCode() == CodeSkipped) continue;
    ErrorSet(CodeLoadFailed, 0, QString(), false);
    return false;
  }
  return Group->AfterLoadGroup(false);
}

bool TXRStreamFiler::LoadCollectionItem(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress,
                                        int HeaderIndex) {
  if (Group->ItemNames()->Count() > 0) {
    QString name;
    if (!Container->ReadResourceString(Group->Name, HeaderIndex, false, nullptr, name, 0)) {
      ErrorSet(CodeLoadFailed, 0, QString(), false);
      return false;
    }
    bool wanted = false;
    for (int i = 0; i < Group->ItemNames()->Count() && !wanted; ++i)
      wanted = Group->ItemNames()->Strings(i).compare(name, Qt::CaseInsensitive) == 0;
    if (!wanted) {
      ErrorSet(CodeSkipped, 0, QString(), false);
      return false;
    }
  }
  TObject* item = nullptr;
  bool ok = InRange(Progress, 50, [&](TXProgress*) {
    return Guarded([&] {
      TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
      if (!Container->ReadResourceByIndex(Group->Name, HeaderIndex, false, nullptr, stream.get(), 1) ||
          !Group->AfterReadStream(stream.get(), 0))
        return false;
      item = AddStoredItem(Group, stream.get(), HeaderIndex);
      return item && Group->AfterLoadItem(item, false);
    });
  });
  if (ok && Has(Group->LoadOptions, 4))
    ok = InRange(Progress, 50,
                 [&](TXProgress* Range) { return Group->LoadItemData(item, Container, Range, HeaderIndex); });
  if (ok) return true;
  if (item) RemoveItem(Group->Collection, item);
  ErrorSet(CodeLoadFailed, 0, QString(), false);
  return false;
}

bool TXRStreamFiler::SaveStreamGroup(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress) {
  auto* collection = dynamic_cast<TCollection*>(Group->Collection);
  auto* list = dynamic_cast<TObjectList*>(Group->Collection);
  const int items = collection ? collection->Count() : list ? list->Count() : 0;
  SetMax(Progress, items + 1);
  Group->BeforeSaveGroup(false);
  auto* stored = Container->Groups()->FindByName(Group->Name);
  if (!stored && !Container->AddGroupString(Group->Name, QString(), false, nullptr)) return Failed(CodeSaveFailed);
  // A group that already has headers (a file being updated) has its group object: loading
  // takes the first header as the group object and every later one as an item.
  const bool hasGroupObject = stored && stored->Headers()->Count() > 0;
  if (Has(Group->SaveOptions, 1) && !hasGroupObject &&
      !InRange(Progress, 0, [&](TXProgress* Range) { return Group->SaveGroupObject(Container, Range); })) {
    ErrorSet(CodeSaveFailed, 0, QString(), false);
    return false;
  }
  bool ok = true;
  for (int i = 0; i < items; ++i) {
    TObject* item = collection ? static_cast<TObject*>(collection->GetItem(i)) : list->GetItem(i);
    ok = InRange(Progress, 0, [&](TXProgress* Range) { return SaveStreamItem(Group, item, Container, Range); }) && ok;
  }
  return ok;
}

bool TXRStreamFiler::SaveStreamItem(TXRStreamFilerGroup* Group, TObject* Item, TXRStream* Container,
                                    TXProgress* Progress) {
  if (!Container->CanWrite()) return Failed(CodeSaveFailed);
  Group->DataIndex()->Clear();
  SetStoreFlag(Item, Has(Group->SaveOptions, 5));
  if (!Group->BeforeSaveItem(Item, false)) return Failed(CodeSaveFailed);
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  TStoredItem stored;
  if (!WriteStoredItem(Item, stream.get(), stored)) return Failed(CodeSaveFailed);
  if (!Group->BeforeWriteStream(stream.get(), stored.Flag) && stored.ID == IdCollectionItem)
    return Failed(CodeSaveFailed);
  const bool written =
      Container->BeginGroupHeader(Group->Name, Group->ItemKindID, false, nullptr, Group->ResCount) &&
      Container->WriteResourceString(IdText, stored.Name, false, nullptr) &&
      Container->WriteResourceStream(stored.ID, stream.get(), false, nullptr) &&
      (!Group->DataIndex()->Enabled || SaveObjectResource(Group->DataIndex(), Container, IdDataIndex, false, nullptr)) &&
      InRange(Progress, 20, [&](TXProgress* Range) { return Group->SaveItemData(Item, Container, Range); }) &&
      Container->EndGroupHeader(nullptr, false);
  if (!written) return Failed(CodeSaveFailed);
  auto* storedGroup = Container->Groups()->FindByName(Group->Name);
  SetFilerID(Item, storedGroup->Headers()->Count() - 1);
  return true;
}

// ---- Stream items and stream objects -------------------------------------------------

namespace {

using XCore::Streams::Containers::TXCustomStreamItem;
using XCore::Streams::Containers::TXStreamObject;

const QString BlockName = QStringLiteral("Data");

}  // namespace

void DefineBlock(XFiler::TXDataIndex* Index, const QString& Name, TStream* Stream) {
  Index->DataIndex()->AddData(Name, QString(), 0)->Target = Stream;
}

void WantBlock(XFiler::TXDataIndex* Index, const QString& Name, TMemoryStream* Stream, int64_t MaxBytes) {
  int at = Index->DataIndex()->IndexOfName(Name);
  if (at < 0) return;
  Stream->Clear();
  TXDataIndexItem* entry = Index->DataIndex()->GetItem(at);
  entry->Load = true;
  entry->Target = Stream;
  entry->MaxBytes = MaxBytes;
}

RTL_CLASS_IMPL(TXRStreamItemsFilerGroup)

TXRStreamItemsFilerGroup::TXRStreamItemsFilerGroup() {
  Name = QStringLiteral("Streams");
  ItemKindID = 2;
}

void TXRStreamItemsFilerGroup::DefineItemLoadData(TObject* Item) {
  if (auto* item = dynamic_cast<TXCustomStreamItem*>(Item); item && item->Data())
    WantBlock(DataIndex(), BlockName, item->Data()->DataStream());
}

void TXRStreamItemsFilerGroup::DefineItemData(TObject* Item) {
  if (auto* item = dynamic_cast<TXCustomStreamItem*>(Item); item && item->Data())
    DefineBlock(DataIndex(), BlockName, item->Data()->DataStream());
}

RTL_CLASS_IMPL(TXRStreamObjectFilerGroup)

TXRStreamObjectFilerGroup::TXRStreamObjectFilerGroup() {
  Name = BlockName;
  ItemKindID = 3;
}

void TXRStreamObjectFilerGroup::DefineLoadData() {
  if (auto* object = dynamic_cast<TXStreamObject*>(Obj)) WantBlock(DataIndex(), BlockName, object->DataStream());
}

void TXRStreamObjectFilerGroup::DefineData() {
  if (auto* object = dynamic_cast<TXStreamObject*>(Obj)) DefineBlock(DataIndex(), BlockName, object->DataStream());
}

RTL_CLASS_IMPL(TXRStreamObjectFiler)

TXRStreamObjectFiler::TXRStreamObjectFiler() {
  XCore::Formats::XStream::InitStreamType(StreamType, 3000, 0, 0, 0, 0, QStringLiteral("Data"));
}

}  // namespace XStreamFiler
