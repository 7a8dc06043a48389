// Stream objects: which binary property a block is written as, compressed blocks read back
// whatever the object's flag says, damaged compressed blocks give a shortened block, loading from streams and files, assignment, and stream collections.
#include "XCore.Streams.Containers.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace XCore::Streams::Containers;

namespace {

Rtl::TOwned<TXStreamObject> WithBytes(const QByteArray& Bytes) {
  Rtl::TOwned<TXStreamObject> object = Rtl::MakeOwned<TXStreamObject>();
  Rtl::TOwned<Rtl::TBytesStream> source = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  EXPECT_TRUE(object->LoadFromStream(QStringLiteral(".txt"), source.get()));
  return object;
}

QByteArray Block(TXStreamObject* Object) {
  return QByteArray(static_cast<const char*>(Object->DataStream()->Memory()), int(Object->DataStream()->Size()));
}

// Refuses every read.
class TFailingStream : public Rtl::TBytesStream {
public:
  int32_t Read(void*, int32_t) override { throw Rtl::EReadError(QStringLiteral("unreadable")); }
};

}  // namespace

TEST(StreamObject, TheBlockIsWrittenAsDataOrCDataOnlyWhenStoredAndNotEmpty) {
  struct Case {
    QByteArray Bytes;
    bool Compressed, Store, HasData, HasCData;
  };
  const Case cases[] = {
      {"block", false, true, true, false},
      {"block", true, true, false, true},
      {{}, false, true, false, false},
      {{}, true, true, false, false},
      {"block", false, false, false, false},
      {"block", true, false, false, false},
  };
  for (const Case& c : cases) {
    Rtl::TOwned<TXStreamObject> object = WithBytes(c.Bytes);
    object->SetCompressed(c.Compressed);
    object->SetStoreData(c.Store);
    EXPECT_EQ(object->HasData(), c.HasData);
    EXPECT_EQ(object->HasCData(), c.HasCData);
  }
}

TEST(StreamObject, CompressedBlocksReadBackWhateverTheFlagSays) {
  const QByteArray bytes = QByteArray(5000, 'q') + "tail";
  Rtl::TOwned<TXStreamObject> writer = WithBytes(bytes);
  writer->SetCompressed(true);
  Rtl::TOwned<Rtl::TBytesStream> value = Rtl::MakeOwned<Rtl::TBytesStream>();
  writer->WriteCData(value.get());
  EXPECT_LT(value->Size(), 200);

  Rtl::TOwned<TXStreamObject> reader = Rtl::MakeOwned<TXStreamObject>();
  EXPECT_FALSE(reader->Compressed());
  reader->SetSize(17);
  reader->ReadCData(value.get());
  EXPECT_EQ(Block(reader.get()), bytes);
  EXPECT_EQ(reader->Size(), 17);  // reading leaves Size as it was

  Rtl::TOwned<Rtl::TBytesStream> raw = Rtl::MakeOwned<Rtl::TBytesStream>();
  writer->WriteData(raw.get());
  EXPECT_EQ(raw->Bytes(), bytes);
  reader->ReadData(raw.get());
  EXPECT_EQ(Block(reader.get()), bytes);
}

// A white picture packs far past 1000 to 1 as "CData" and reads back whole.
TEST(StreamObject, ACompressedBlockThatPacksVeryWellReadsBack) {
  const QByteArray white(1920 * 1080 * 3 + 54, char(0xFF));
  Rtl::TOwned<TXStreamObject> writer = WithBytes(white);
  Rtl::TOwned<Rtl::TBytesStream> value = Rtl::MakeOwned<Rtl::TBytesStream>();
  writer->WriteCData(value.get());
  ASSERT_LT(value->Size() * 1000, white.size());
  Rtl::TOwned<TXStreamObject> reader = Rtl::MakeOwned<TXStreamObject>();
  reader->ReadCData(value.get());
  EXPECT_TRUE(Block(reader.get()) == white);
}

// A damaged value keeps what inflated before the damage, without an error.
TEST(StreamObject, ADamagedCompressedBlockGivesAShortenedBlock) {
  const QByteArray bytes = QByteArray(100000, 'z') + QByteArray(1000, 'y');
  Rtl::TOwned<TXStreamObject> writer = WithBytes(bytes);
  Rtl::TOwned<Rtl::TBytesStream> value = Rtl::MakeOwned<Rtl::TBytesStream>();
  writer->WriteCData(value.get());
  const QByteArray good = value->Bytes();
  QByteArray flipped = good;
  flipped[int(good.size() - 6)] = char(flipped[int(good.size() - 6)] ^ 0x10);
  for (const QByteArray& damaged : {good.left(int(good.size()) / 2), flipped}) {
    XCore::Errors::ErrorReset();
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(damaged);
    Rtl::TOwned<TXStreamObject> reader = Rtl::MakeOwned<TXStreamObject>();
    EXPECT_NO_THROW(reader->ReadCData(stream.get()));
    EXPECT_EQ(XCore::Errors::ErrorCode(), 0);
    const QByteArray block = Block(reader.get());
    EXPECT_GT(block.size(), 0);
    EXPECT_LT(block.size(), bytes.size());
    EXPECT_TRUE(bytes.startsWith(block));
  }
}

// An object whose "CData" value is damaged still loads, with the shortened block.
TEST(StreamObject, AnObjectWithADamagedCompressedBlockStillLoads) {
  const QByteArray bytes = QByteArray(200000, 'q');
  Rtl::TOwned<TXStreamBox<>> box = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> source = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
  box->Data()->LoadFromStream(QStringLiteral(".lng"), source.get());
  box->Data()->SetCompressed(true);
  box->Data()->SetVersion(QStringLiteral("7"));
  Rtl::TOwned<Rtl::TBytesStream> binary = Rtl::MakeOwned<Rtl::TBytesStream>();
  Rtl::WriteComponentBinary(binary.get(), box.get());
  QByteArray text = Rtl::ObjectBinaryToText(binary->Bytes());
  const qsizetype open = text.indexOf("Data.CData = {") + 14, close = text.indexOf('}', open);
  const QByteArray hex = text.mid(open, close - open).simplified().replace(" ", "");
  text.replace(open, close - open, hex.left(hex.size() / 4 * 2));

  Rtl::TOwned<TXStreamBox<>> back = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> in = Rtl::MakeOwned<Rtl::TBytesStream>(Rtl::ObjectTextToBinary(text));
  EXPECT_NO_THROW(Rtl::ReadComponentBinary(in.get(), back.get()));
  EXPECT_EQ(back->Data()->Version(), QStringLiteral("7"));
  EXPECT_EQ(back->Data()->DataClass(), QStringLiteral(".lng"));
  EXPECT_LT(Block(back->Data()).size(), bytes.size());
  EXPECT_TRUE(bytes.startsWith(Block(back->Data())));
}

// A value that can no longer be written is not reported; what was written is a whole zlib
// stream when the destination still takes it.
TEST(StreamObject, WritingTheCompressedBlockNeverFailsVisibly) {
  class TFullStream : public Rtl::TBytesStream {
  public:
    int32_t Write(const void*, int32_t) override { return 0; }
  };
  XCore::Errors::ErrorReset();
  Rtl::TOwned<TXStreamObject> writer = WithBytes("some bytes");
  Rtl::TOwned<TFullStream> full = Rtl::MakeOwned<TFullStream>();
  EXPECT_NO_THROW(writer->WriteCData(full.get()));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 0);
}

TEST(StreamObject, LoadingFromFilesAndStreams) {
  QTemporaryDir folder;
  const QString name = folder.filePath(QStringLiteral("Photo.JPG"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("jpeg bytes");
  file.close();

  Rtl::TOwned<TXStreamObject> object = Rtl::MakeOwned<TXStreamObject>();
  ASSERT_TRUE(object->LoadFromFile(name, true));
  EXPECT_EQ(object->DataClass(), QStringLiteral(".jpg"));
  EXPECT_EQ(object->Size(), 10);
  EXPECT_TRUE(object->FileName().isEmpty());

  EXPECT_FALSE(object->LoadFromFile(folder.filePath(QStringLiteral("missing.png")), false));
  EXPECT_TRUE(object->IsEmpty());
  EXPECT_TRUE(object->DataClass().isEmpty());

  Rtl::TOwned<TFailingStream> failing = Rtl::MakeOwned<TFailingStream>();
  failing->WriteBuffer("x", 1);
  EXPECT_FALSE(object->LoadFromStream(QStringLiteral(".bin"), failing.get()));
  EXPECT_TRUE(object->IsEmpty());
  EXPECT_TRUE(object->DataClass().isEmpty());
}

TEST(StreamObject, AssignmentCopiesTheBlockAndItsDescriptionAndRecountsTheSize) {
  Rtl::TOwned<TXStreamObject> source = WithBytes("0123456789");
  source->SetName(QStringLiteral("source"));
  source->SetCompressed(true);
  source->SetTimeStamp(Rtl::TDateTime(45000.5));
  source->SetVersion(QStringLiteral("2"));
  source->SetSize(99);
  Rtl::TOwned<TXCustomSizeStreamObject> target = Rtl::MakeOwned<TXCustomSizeStreamObject>();
  target->SetWidth(5);
  EXPECT_TRUE(target->LoadFromObject(source.get()));
  EXPECT_EQ(Block(target.get()), "0123456789");
  EXPECT_EQ(target->Size(), 10);
  EXPECT_TRUE(target->Compressed());
  EXPECT_EQ(double(target->TimeStamp()), 45000.5);
  EXPECT_EQ(target->Version(), QStringLiteral("2"));
  EXPECT_EQ(target->GetName(), QStringLiteral("source"));
  EXPECT_EQ(target->Width(), 0);  // cleared by loading; a plain stream object has no size
  EXPECT_FALSE(target->LoadFromObject(nullptr));
  EXPECT_TRUE(target->IsEmpty());
}

TEST(StreamCollection, AddStreamAddsLoadedItemsAndNothingWhenLoadingFails) {
  Rtl::TOwned<TXStreamCollection<>> items = Rtl::MakeOwned<TXStreamCollection<>>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> good = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("page"));
  TXStreamItem* item = items->AddStream(QStringLiteral(".html"), good.get(), QStringLiteral("Help"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetDisplayName(), QStringLiteral("Help"));
  EXPECT_EQ(Block(item->Data()), "page");

  Rtl::TOwned<TFailingStream> failing = Rtl::MakeOwned<TFailingStream>();
  failing->WriteBuffer("x", 1);
  EXPECT_EQ(items->AddStream(QStringLiteral(".html"), failing.get(), QStringLiteral("Broken")), nullptr);
  EXPECT_EQ(items->Count(), 1);

  item->SetStoreData(false);
  EXPECT_FALSE(item->Data()->StoreData());
}

TEST(StreamBox, AssigningABoxCopiesItsData) {
  Rtl::TOwned<TXStreamBox<>> a = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
  Rtl::TOwned<TXStreamBox<>> b = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> bytes = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("built-in"));
  a->Data()->LoadFromStream(QStringLiteral(".lng"), bytes.get());
  b->Assign(a.get());
  EXPECT_EQ(Block(b->Data()), "built-in");
  EXPECT_EQ(b->Data()->DataClass(), QStringLiteral(".lng"));
}

TEST(StreamBox, ItsBlockTravelsThroughTheBinaryFormAndObjectText) {
  const QByteArray bytes = QByteArray(3000, 'z') + QByteArray("\0\x01\xff end", 8);
  for (bool compressed : {false, true}) {
    Rtl::TOwned<TXStreamBox<>> box = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
    box->SetName(QStringLiteral("Words"));
    Rtl::TOwned<Rtl::TBytesStream> source = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
    box->Data()->LoadFromStream(QStringLiteral(".lng"), source.get());
    box->Data()->SetCompressed(compressed);
    Rtl::TOwned<Rtl::TBytesStream> binary = Rtl::MakeOwned<Rtl::TBytesStream>();
    Rtl::WriteComponentBinary(binary.get(), box.get());
    const QByteArray text = Rtl::ObjectBinaryToText(binary->Bytes());
    EXPECT_TRUE(text.contains(compressed ? "Data.CData = {" : "Data.Data = {")) << text.left(200).constData();

    for (const QByteArray& form : {binary->Bytes(), Rtl::ObjectTextToBinary(text)}) {
      Rtl::TOwned<TXStreamBox<>> back = Rtl::MakeOwned<TXStreamBox<>>(nullptr);
      Rtl::TOwned<Rtl::TBytesStream> in = Rtl::MakeOwned<Rtl::TBytesStream>(form);
      Rtl::ReadComponentBinary(in.get(), back.get());
      EXPECT_EQ(Block(back->Data()), bytes);
      EXPECT_EQ(back->Data()->DataClass(), QStringLiteral(".lng"));
      EXPECT_EQ(back->Data()->Compressed(), compressed);
      EXPECT_EQ(back->Data()->Size(), bytes.size());
    }
  }
}
