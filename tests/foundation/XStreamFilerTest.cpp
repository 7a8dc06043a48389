// The container filer: the layout a stored stream object gets, its stream type checked on
// loading, stream items with the name filter, and a damaged item that stops the load with
// the items before it kept and the failure reported.
#include "XStreamFiler.h"

#include "../support/ContainerDamage.h"
#include "../support/PreparedFiler.h"
#include "Rtl.Streams.h"
#include "XClasses.h"
#include "XCore.Filer.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XQStream.h"
#include "XCore.Streams.Containers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Rtl;
using namespace XStreamFiler;
using XCore::Formats::XQStream::TXQStream;
using XCore::Formats::XStream::smRead;
using XCore::Streams::Containers::TXStreamCollection;
using XCore::Streams::Containers::TXStreamItem;
using XCore::Streams::Containers::TXStreamObject;

namespace {

// Stores one stream object in the group "Data".
class TDataFiler : public TXRStreamObjectFiler {
  RTL_CLASS(TDataFiler, TXRStreamObjectFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TXRStreamObjectFilerGroup::StaticClass(), nullptr, AObj);
  }
};

// Stores the stream items of a collection in the group "Streams".
class TItemsFiler : public TXRStreamFiler {
  RTL_CLASS(TItemsFiler, TXRStreamFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TXRStreamItemsFilerGroup::StaticClass(), AObj, nullptr);
  }
};

// An item of the earlier generation: it is stored under its own name.
class TNote : public XClasses::TXYCollectionItem {
  RTL_CLASS(TNote, XClasses::TXYCollectionItem)
public:
  using TXYCollectionItem::TXYCollectionItem;
  QString Body;
};

// An item of the newer generation: it is stored under its FilerName.
class TPage : public XCore::Filer::TXFilerableItem {
  RTL_CLASS(TPage, XCore::Filer::TXFilerableItem)
public:
  using TXFilerableItem::TXFilerableItem;
  QString Body;
};

// Stores the notes (or pages) of a collection in the group "Notes".
class TNotesFiler : public TXRStreamFiler {
  RTL_CLASS(TNotesFiler, TXRStreamFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddNamedGroup(this, TXRStreamFilerGroup::StaticClass(), AObj, nullptr, QStringLiteral("Notes"));
  }
};

// Keeps the largest size it was written to.
class TPeakStream : public TMemoryStream {
  RTL_CLASS(TPeakStream, TMemoryStream)
public:
  int32_t Write(const void* Buffer, int32_t Count) override {
    const int32_t written = inherited::Write(Buffer, Count);
    Peak = std::max(Peak, Size());
    return written;
  }
  int64_t Peak = 0;
};

// The streams of the blocks "Data" and "Tail" that the group "Blocks" writes and reads.
struct TBlockStreams {
  TMemoryStream* Data = nullptr;
  TMemoryStream* Tail = nullptr;
  int64_t MaxDataBytes = 0;
};
TBlockStreams gBlocks;

class TBlocksGroup : public TXRStreamFilerGroup {
  RTL_CLASS(TBlocksGroup, TXRStreamFilerGroup)
public:
  TBlocksGroup() { Name = QStringLiteral("Blocks"); }
  void DefineData() override {
    DefineBlock(DataIndex(), QStringLiteral("Data"), gBlocks.Data);
    DefineBlock(DataIndex(), QStringLiteral("Tail"), gBlocks.Tail);
  }
  void DefineLoadData() override {
    WantBlock(DataIndex(), QStringLiteral("Data"), gBlocks.Data, gBlocks.MaxDataBytes);
    WantBlock(DataIndex(), QStringLiteral("Tail"), gBlocks.Tail);
  }
};

class TBlocksFiler : public TXRStreamFiler {
  RTL_CLASS(TBlocksFiler, TXRStreamFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TBlocksGroup::StaticClass(), nullptr, AObj);
  }
};

}  // namespace

RTL_CLASS_IMPL(TPeakStream)
RTL_CLASS_IMPL(TBlocksGroup)
RTL_CLASS_IMPL(TBlocksFiler)
RTL_CLASS_IMPL(TNote,
  .Property("Body", &TNote::Body))
RTL_CLASS_IMPL(TPage,
  .Property("Body", &TPage::Body))
RTL_CLASS_IMPL(TNotesFiler)
RTL_CLASS_IMPL(TDataFiler)
RTL_CLASS_IMPL(TItemsFiler)

namespace {

QByteArray Block(TXStreamObject* Object) {
  return QByteArray(static_cast<const char*>(Object->DataStream()->Memory()), int(Object->DataStream()->Size()));
}

void SetBlock(TXStreamObject* Object, const QByteArray& Bytes) {
  TOwned<TBytesStream> source = MakeOwned<TBytesStream>(Bytes);
  Object->LoadFromStream(QStringLiteral(".txt"), source.get());
}

using PreparedFilers::PreparedFiler;
using PreparedFilers::SavedWith;

using TItems = TXStreamCollection<TXStreamItem>;

TOwned<TItems> ItemsNamed(std::initializer_list<const char*> Names) {
  TOwned<TItems> items = MakeOwned<TItems>(nullptr);
  for (const char* name : Names) {
    TOwned<TBytesStream> bytes = MakeOwned<TBytesStream>(QByteArray("bytes of ") + name);
    items->AddStream(QStringLiteral(".txt"), bytes.get(), QString::fromLatin1(name));
  }
  return items;
}

QByteArray SavedItems(TItems* Items) { return SavedWith<TItemsFiler>(Items); }

}  // namespace

TEST(ContainerFiler, AStreamObjectIsStoredAsObjectDataIndexAndBlock) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), QByteArray(4000, 'd') + "end");
  object->SetVersion(QStringLiteral("1.2"));
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
  ASSERT_TRUE(PreparedFiler<TDataFiler>(object.get())->SaveToStream(file.get(), nullptr, false));

  TOwned<TXQStream> container = MakeOwned<TXQStream>();
  ASSERT_TRUE(container->OpenStream(smRead, file.get(), false, nullptr, 0));
  EXPECT_EQ(container->StreamType().FormatID, 3000);
  EXPECT_EQ(container->StreamType().FormatName, QByteArray("Data"));
  auto* group = container->Groups()->FindByName(QStringLiteral("Data"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->DataSize, 0);
  ASSERT_EQ(group->Headers()->Count(), 1);
  auto* header = group->Headers()->GetItem(0);
  EXPECT_EQ(header->KindID, 3);
  ASSERT_EQ(header->Count, 3);
  EXPECT_EQ(header->Table[0].ID, -3);
  EXPECT_EQ(header->Table[1].ID, -6);
  EXPECT_EQ(header->Table[2].ID, -2);
  container->Reset();

  TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
  ASSERT_TRUE(PreparedFiler<TDataFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(Block(back.get()), Block(object.get()));
  EXPECT_EQ(back->Version(), QStringLiteral("1.2"));
  EXPECT_EQ(back->DataClass(), QStringLiteral(".txt"));
}

TEST(ContainerFiler, TheStreamTypeDecidesWhetherAFileLoads) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), "stored");
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
  ASSERT_TRUE(PreparedFiler<TDataFiler>(object.get())->SaveToStream(file.get(), nullptr, false));

  struct Case {
    int32_t FormatID, Param1;
    const char* FormatName;
    bool Loads;
  };
  const Case cases[] = {
      {3000, 0, "Data", true}, {3000, 0, "", true}, {0, 0, "", true},  // empty: any type
      {3000, 7, "Data", false}, {3000, 7, "", false}, {3000, 0, "Other", false}, {100, 0, "Data", false},
  };
  for (const Case& c : cases) {
    TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
    SetBlock(back.get(), "untouched");
    TOwned<TDataFiler> filer = PreparedFiler<TDataFiler>(back.get());
    XCore::Formats::XStream::InitStreamType(filer->StreamType, c.FormatID, c.Param1, 0, 0, 0,
                                            QString::fromLatin1(c.FormatName));
    EXPECT_EQ(filer->LoadFromStream(file.get(), nullptr, false), c.Loads) << c.FormatID << c.FormatName;
    EXPECT_EQ(Block(back.get()), c.Loads ? QByteArray("stored") : QByteArray("untouched"));
    if (!c.Loads) {
      EXPECT_EQ(XCore::Errors::ErrorCode(), 42);
    }
  }
}

TEST(ContainerFiler, StreamItemsKeepTheirBytes) {
  TOwned<TItems> items = ItemsNamed({"help", "intro"});
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(SavedItems(items.get()));
  TOwned<TItems> back = MakeOwned<TItems>(nullptr);
  ASSERT_TRUE(PreparedFiler<TItemsFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  ASSERT_EQ(back->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back->GetItem(i)->GetDisplayName(), items->GetItem(i)->GetDisplayName());
    EXPECT_EQ(Block(back->GetItem(i)->Data()), Block(items->GetItem(i)->Data()));
  }
}

TEST(ContainerFiler, TheNameFilterLoadsOnlyTheNamedItems) {
  TOwned<XClasses::TXCollection> notes = MakeOwned<XClasses::TXCollection>(nullptr, TNote::StaticClass());
  for (const char* name : {"help", "intro", "HELP", "index"}) {
    auto* note = static_cast<TNote*>(notes->Add());
    note->SetDisplayName(QString::fromLatin1(name));
    note->Body = QStringLiteral("text of ") + QString::fromLatin1(name);
  }
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
  ASSERT_TRUE(PreparedFiler<TNotesFiler>(notes.get())->SaveToStream(file.get(), nullptr, false));

  TOwned<XClasses::TXCollection> help = MakeOwned<XClasses::TXCollection>(nullptr, TNote::StaticClass());
  TOwned<TNotesFiler> filer = PreparedFiler<TNotesFiler>(help.get());
  filer->Groups()->Group(0)->ItemNames()->Add(QStringLiteral("Help"));
  ASSERT_TRUE(filer->LoadFromStream(file.get(), nullptr, false));
  ASSERT_EQ(help->Count(), 2);
  EXPECT_EQ(static_cast<TNote*>(help->GetItem(0))->Body, QStringLiteral("text of help"));
  EXPECT_EQ(static_cast<TNote*>(help->GetItem(1))->Body, QStringLiteral("text of HELP"));
  EXPECT_EQ(static_cast<TNote*>(help->GetItem(1))->FilerID(), 3);
}

TEST(ContainerFiler, ANewerItemIsStoredAndPickedByItsFilerName) {
  TOwned<TCollection> pages = MakeOwned<TCollection>(TPage::StaticClass());
  for (const char* name : {"help", "intro", "HELP"}) {
    auto* page = static_cast<TPage*>(pages->Add());
    page->SetFilerName(QString::fromLatin1(name));
    page->Body = QStringLiteral("text of ") + QString::fromLatin1(name);
  }
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
  ASSERT_TRUE(PreparedFiler<TNotesFiler>(pages.get())->SaveToStream(file.get(), nullptr, false));
  EXPECT_EQ(static_cast<TPage*>(pages->GetItem(2))->GetFilerID(), 3);

  TOwned<TCollection> help = MakeOwned<TCollection>(TPage::StaticClass());
  TOwned<TNotesFiler> filer = PreparedFiler<TNotesFiler>(help.get());
  filer->Groups()->Group(0)->ItemNames()->Add(QStringLiteral("Help"));
  ASSERT_TRUE(filer->LoadFromStream(file.get(), nullptr, false));
  ASSERT_EQ(help->Count(), 2);
  EXPECT_EQ(static_cast<TPage*>(help->GetItem(0))->Body, QStringLiteral("text of help"));
  EXPECT_EQ(static_cast<TPage*>(help->GetItem(1))->Body, QStringLiteral("text of HELP"));
  EXPECT_EQ(static_cast<TPage*>(help->GetItem(1))->GetFilerID(), 3);
}

TEST(ContainerFiler, ADamagedItemStopsTheLoadWithTheEarlierItemsKept) {
  TOwned<TItems> items = ItemsNamed({"first", "second", "third"});
  QByteArray bytes = SavedItems(items.get());
  // Header 0 is the group's (it has no object); the second item is header 2. Damage the
  // stored item (resource 1) of that header.
  ASSERT_TRUE(ContainerDamage::DamageResource(bytes, QStringLiteral("Streams"), 2, 1));
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(bytes);
  TOwned<TItems> back = MakeOwned<TItems>(nullptr);
  EXPECT_FALSE(PreparedFiler<TItemsFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(Block(back->GetItem(0)->Data()), QByteArray("bytes of first"));
}

TEST(ContainerFiler, AGroupTheFileLacksStaysAsItIs) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), "stored");
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
  ASSERT_TRUE(PreparedFiler<TDataFiler>(object.get())->SaveToStream(file.get(), nullptr, false));

  TOwned<TItems> items = ItemsNamed({"kept"});
  TOwned<TItemsFiler> filer = PreparedFiler<TItemsFiler>(items.get());
  EXPECT_TRUE(filer->LoadFromStream(file.get(), nullptr, false));
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(Block(items->GetItem(0)->Data()), QByteArray("bytes of kept"));
}

TEST(ContainerFiler, OneDamagedByteOrACutFailsTheLoadWithTheContainersCode) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), "stored");
  const QByteArray objectFile = SavedWith<TDataFiler>(object.get());
  TOwned<TItems> items = ItemsNamed({"one", "two", "three", "four"});
  const QByteArray itemsFile = SavedItems(items.get());
  const auto objectCopies = ContainerDamage::DamagedCopies(objectFile, QStringLiteral("Data"));
  const auto itemsCopies = ContainerDamage::DamagedCopies(itemsFile, QStringLiteral("Streams"));
  ASSERT_FALSE(objectCopies.empty());
  ASSERT_FALSE(itemsCopies.empty());
  for (const auto& copy : objectCopies) {
    SCOPED_TRACE(copy.What);
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>(copy.Bytes);
    TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
    EXPECT_FALSE(PreparedFiler<TDataFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
    EXPECT_THAT(XCore::Errors::ErrorCode(), testing::AnyOf(41, 44, 46, 47));
  }
  for (const auto& copy : itemsCopies) {
    SCOPED_TRACE(copy.What);
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>(copy.Bytes);
    TOwned<TItems> back = MakeOwned<TItems>(nullptr);
    EXPECT_FALSE(PreparedFiler<TItemsFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
    EXPECT_THAT(XCore::Errors::ErrorCode(), testing::AnyOf(41, 44, 46, 47));
  }
  // The sound files load whole.
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(itemsFile);
  TOwned<TItems> back = MakeOwned<TItems>(nullptr);
  EXPECT_TRUE(PreparedFiler<TItemsFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(back->Count(), 4);
}

TEST(ContainerFiler, AStreamObjectFileReadsBackThroughTheOneCallHelpers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("object.dat"));
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), "file bytes");
  ASSERT_TRUE(XFiler::SaveObjectToFile(path, TDataFiler::StaticClass(), object.get(), 0, {}, nullptr, false));
  TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
  ASSERT_TRUE(XFiler::LoadObjectFromFile(path, TDataFiler::StaticClass(), back.get(), 0, {}, nullptr, false));
  EXPECT_EQ(Block(back.get()), QByteArray("file bytes"));
  // A file of another kind of container is refused.
  TOwned<TItems> items = ItemsNamed({"one"});
  ASSERT_TRUE(XFiler::SaveObjectToFile(path, TItemsFiler::StaticClass(), items.get(), 0, {}, nullptr, false));
  EXPECT_FALSE(XFiler::LoadObjectFromFile(path, TDataFiler::StaticClass(), back.get(), 0, {}, nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 42);
  EXPECT_EQ(Block(back.get()), QByteArray("file bytes"));
}

TEST(ContainerFiler, UpdatingAFileAddsItemsBehindTheStoredOnesWithoutASecondGroupObject) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("items.dat"));
  TOwned<TItems> first = ItemsNamed({"one", "two"});
  ASSERT_TRUE(XFiler::SaveObjectToFile(path, TItemsFiler::StaticClass(), first.get(), 0, {}, nullptr, false));
  TOwned<TItems> second = ItemsNamed({"three"});
  ASSERT_TRUE(PreparedFiler<TItemsFiler>(second.get())->UpdateFile(path, nullptr, false));

  TOwned<TXQStream> container = MakeOwned<TXQStream>();
  ASSERT_TRUE(container->OpenFile(smRead, path, false, nullptr, 0));
  EXPECT_EQ(container->Groups()->FindByName(QStringLiteral("Streams"))->Headers()->Count(), 4);
  container->Reset();

  TOwned<TItems> back = MakeOwned<TItems>(nullptr);
  ASSERT_TRUE(XFiler::LoadObjectFromFile(path, TItemsFiler::StaticClass(), back.get(), 0, {}, nullptr, false));
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ(Block(back->GetItem(2)->Data()), QByteArray("bytes of three"));
  EXPECT_EQ(back->GetItem(2)->GetDisplayName(), QStringLiteral("three"));
}

namespace {

TOwned<XClasses::TXCollection> NotesNamed(std::initializer_list<const char*> Names) {
  TOwned<XClasses::TXCollection> notes = MakeOwned<XClasses::TXCollection>(nullptr, TNote::StaticClass());
  for (const char* name : Names) {
    auto* note = static_cast<TNote*>(notes->Add());
    note->SetDisplayName(QString::fromLatin1(name));
    note->Body = QStringLiteral("text of ") + QString::fromLatin1(name);
  }
  return notes;
}

// The notes a file holds, as "name:FilerID" in load order.
QStringList LoadedNotes(const QString& Path) {
  TOwned<XClasses::TXCollection> back = MakeOwned<XClasses::TXCollection>(nullptr, TNote::StaticClass());
  EXPECT_TRUE(XFiler::LoadObjectFromFile(Path, TNotesFiler::StaticClass(), back.get(), 0, {}, nullptr, false));
  QStringList loaded;
  for (int i = 0; i < back->Count(); ++i) {
    auto* note = static_cast<TNote*>(back->GetItem(i));
    EXPECT_EQ(note->Body, QStringLiteral("text of ") + note->GetDisplayName());
    loaded << QStringLiteral("%1:%2").arg(note->GetDisplayName()).arg(note->FilerID());
  }
  return loaded;
}

}  // namespace

// Appending writes a group record of its own (with its own group-object header) for every
// save; loading joins the records of one name in file order.
TEST(ContainerFiler, AppendingSavesAddTheirItemsBehindTheStoredOnes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("notes.dat"));
  const struct {
    std::initializer_list<const char*> Saved;
    QStringList Loaded;
  } saves[] = {
      {{"one", "two", "three"}, {"one:1", "two:2", "three:3"}},
      {{"four"}, {"one:1", "two:2", "three:3", "four:4"}},
      {{"five"}, {"one:1", "two:2", "three:3", "four:4", "five:5"}},
  };
  for (const auto& save : saves) {
    TOwned<XClasses::TXCollection> notes = NotesNamed(save.Saved);
    ASSERT_TRUE(PreparedFiler<TNotesFiler>(notes.get())->UpdateOrCreateFile(path, nullptr, false));
    EXPECT_EQ(LoadedNotes(path), save.Loaded);
  }
}

// A file appended to twice by the writer of an earlier build loads every item.
TEST(ContainerFiler, AnEarlierAppendedFileLoadsEveryItem) {
  EXPECT_EQ(LoadedNotes(QStringLiteral(BREVANE_FIXTURES "/filer/appended-notes.dat")),
            QStringList({"one:1", "two:2", "three:3", "four:4", "five:5"}));
}

// The bytes go into the data blocks only: the stored object and items leave them out.
TEST(ContainerFiler, StoredObjectsAndItemsLeaveTheirBytesToTheBlocks) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  SetBlock(object.get(), "object bytes");
  TOwned<TItems> items = ItemsNamed({"one"});
  struct Case {
    const char* Group;
    QByteArray Stored;
    int Header, Resource;
  };
  const Case cases[] = {{"Data", SavedWith<TDataFiler>(object.get()), 0, 0},
                        {"Streams", SavedItems(items.get()), 1, 1}};
  for (const Case& c : cases) {
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>(c.Stored);
    TOwned<TXQStream> container = MakeOwned<TXQStream>();
    ASSERT_TRUE(container->OpenStream(smRead, file.get(), false, nullptr, 0));
    TOwned<TBytesStream> stored = MakeOwned<TBytesStream>();
    ASSERT_TRUE(container->ReadResourceByIndex(QString::fromLatin1(c.Group), c.Header, false, nullptr, stored.get(),
                                               c.Resource));
    EXPECT_TRUE(stored->Bytes().contains("DataClass")) << c.Group;
    EXPECT_FALSE(stored->Bytes().contains("<p name=\"Data\">")) << c.Group;
    container->Reset();
  }
}

// A bounded block is inflated no further than its bound: past it the block loads empty, the
// blocks after it still load, and the load succeeds.
TEST(ContainerFiler, ABlockPastItsBoundLoadsEmptyWithoutGrowingPastTheBound) {
  constexpr int64_t bound = 1 << 20;
  const struct {
    int64_t Size;
    bool Kept;
  } cases[] = {{bound, true}, {bound + 1, false}, {int64_t(40) << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    TOwned<TMemoryStream> data = MakeOwned<TMemoryStream>(), tail = MakeOwned<TMemoryStream>();
    // Mostly zeros: a small file, inflating inside the reader's own budget.
    data->SetSize(c.Size);
    for (int64_t at = 0; at < c.Size; at += 61) static_cast<char*>(data->Memory())[at] = char(at * 7919 >> 5);
    tail->WriteBuffer("tail", 4);
    gBlocks = {data.get(), tail.get(), 0};
    TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>();
    ASSERT_TRUE(PreparedFiler<TBlocksFiler>(object.get())->SaveToStream(file.get(), nullptr, false));

    TOwned<TPeakStream> loaded = MakeOwned<TPeakStream>();
    TOwned<TMemoryStream> loadedTail = MakeOwned<TMemoryStream>();
    gBlocks = {loaded.get(), loadedTail.get(), bound};
    ASSERT_TRUE(PreparedFiler<TBlocksFiler>(object.get())->LoadFromStream(file.get(), nullptr, false));
    EXPECT_EQ(XCore::Errors::ErrorCode(), 0);
    EXPECT_EQ(loaded->Size(), c.Kept ? c.Size : 0);
    EXPECT_LE(loaded->Peak, bound);
    EXPECT_EQ(loadedTail->Size(), 4);
  }
  gBlocks = {};
}
