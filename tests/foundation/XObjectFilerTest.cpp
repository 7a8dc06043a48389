// Stream and text level object operations, the packing of stored object texts, and the
// collection of held objects.
#include "Rtl.Lists.h"
#include "Rtl.Text.h"
#include "XCore.Errors.h"
#include "XFiler.h"
#include "XObjectFiler.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace Rtl;
using namespace XObjectFiler;
using XFiler::TXDataIndex;

namespace {

TOwned<TXDataIndex> WordsIndex() {
  TOwned<TXDataIndex> index = MakeOwned<TXDataIndex>();
  index->DataIndex()->AddData(QStringLiteral("Words"), QString(), 0)->Idx = 2;
  return index;
}

QByteArray Zlib(const QByteArray& Bytes) {
  uLongf size = compressBound(uLong(Bytes.size()));
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Bytes.constData()), uLong(Bytes.size()));
  out.resize(qsizetype(size));
  return out;
}

class THolder : public TPersistent {
  RTL_CLASS(THolder, TPersistent)
public:
  THolder() : fItems(New<TXObjectCollection>(this)) {}
  TXObjectCollection* Items() const { return fItems.get(); }

private:
  TOwned<TXObjectCollection> fItems;
};

}  // namespace

RTL_CLASS_IMPL(THolder,
  .Property("Items", &THolder::Items, nullptr))

TEST(ObjectStreams, WriteReadAndAssignInBothForms) {
  TOwned<TXDataIndex> index = WordsIndex();
  for (bool asText : {false, true}) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
    ASSERT_TRUE(WriteObjectToStream(index.get(), stream.get(), asText, false, nullptr));
    TOwned<TObject> read(ReadObjectFromStream(stream.get(), nullptr, false));
    auto* copy = dynamic_cast<TXDataIndex*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->DataIndex()->GetIdx(QStringLiteral("Words")), 2);

    TOwned<TXDataIndex> target = MakeOwned<TXDataIndex>();
    ASSERT_TRUE(AssignFromObjectStream(target.get(), stream.get(), nullptr, false));
    EXPECT_EQ(target->DataIndex()->GetIdx(QStringLiteral("Words")), 2);

    QString text;
    ASSERT_TRUE(ObjectToText(index.get(), text, asText, false, nullptr));
    EXPECT_TRUE(text.startsWith(asText ? QStringLiteral("object") : QStringLiteral("<?xml")));
    TOwned<TXDataIndex> fromText = MakeOwned<TXDataIndex>();
    ASSERT_TRUE(AssignFromObjectText(fromText.get(), text, nullptr, false));
    EXPECT_EQ(fromText->DataIndex()->Count(), 1);
  }
}

TEST(ObjectStreams, AnUnregisteredClassReadsAsNilWith44) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(
      QByteArray("<objects><o><p name=\"ObjClassName\">TNotThere</p></o></objects>"));
  EXPECT_EQ(ReadObjectFromStream(stream.get(), nullptr, false), nullptr);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  TOwned<TXDataIndex> target = MakeOwned<TXDataIndex>();
  XCore::Errors::ErrorReset();
  EXPECT_FALSE(AssignFromObjectStream(target.get(), stream.get(), nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  EXPECT_THROW(ReadObjectFromStream(stream.get(), nullptr, true), XCore::Errors::EXError);
}

TEST(ObjectStreams, StreamToObjectTextUnpacksWhatIsPacked) {
  const QByteArray text = "object TXObjectComponent\r\nend\r\n";
  const QByteArray xml = "<?xml version=\"1.0\"?><objects/>";
  const QByteArray bom = "\xEF\xBB\xBF<?xml version=\"1.0\"?><objects/>";
  struct Case {
    QByteArray Stored;
    QByteArray Expected;
  };
  const Case cases[] = {
      {text, text}, {xml, xml}, {bom, bom}, {Zlib(text), text}, {Zlib(xml), xml},
      {QByteArray("not packed"), QByteArray()}, {Zlib(text).left(10), QByteArray()}, {QByteArray(), QByteArray()},
  };
  for (const Case& c : cases) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(c.Stored);
    stream->SetPosition(stream->Size());
    QString result = QStringLiteral("old");
    StreamToObjectText(stream.get(), result);
    EXPECT_EQ(result, FromAnsi(c.Expected)) << c.Stored.toHex().toStdString();
    EXPECT_EQ(stream->Position(), 0);
  }
}

TEST(ObjectStreams, CopyObjectStreamPacksWhenAsked) {
  TOwned<TBytesStream> source = MakeOwned<TBytesStream>(QByteArray("object X\r\nend\r\n"));
  TOwned<TBytesStream> plain = MakeOwned<TBytesStream>();
  TOwned<TBytesStream> packed = MakeOwned<TBytesStream>();
  ASSERT_TRUE(CopyObjectStream(source.get(), plain.get(), false));
  ASSERT_TRUE(CopyObjectStream(source.get(), packed.get(), true));
  EXPECT_EQ(plain->Bytes(), source->Bytes());
  QString unpacked;
  StreamToObjectText(packed.get(), unpacked);
  EXPECT_EQ(unpacked, QStringLiteral("object X\r\nend\r\n"));
}

TEST(ObjectItems, HoldObjectsOfRegisteredClassesThroughBothForms) {
  RegisterClass(THolder::StaticClass());
  TOwned<THolder> holder = MakeOwned<THolder>();
  auto* item = static_cast<TXObjectItem*>(holder->Items()->Add());
  item->SetObjClassName(QStringLiteral("TXDataIndex"));
  ASSERT_NE(dynamic_cast<TXDataIndex*>(item->Obj()), nullptr);
  static_cast<TXDataIndex*>(item->Obj())->DataIndex()->AddData(QStringLiteral("Words"), QString(), 0);
  holder->Items()->Add()->SetDisplayName(QStringLiteral("empty"));

  for (bool asText : {false, true}) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
    ASSERT_TRUE(WriteObjectToStream(holder.get(), stream.get(), asText, false, nullptr));
    TOwned<TObject> read(ReadObjectFromStream(stream.get(), nullptr, false));
    auto* copy = dynamic_cast<THolder*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Items()->Count(), 2);
    auto* index = dynamic_cast<TXDataIndex*>(copy->Items()->GetItem(0)->Obj());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->DataIndex()->Count(), 1);
    EXPECT_EQ(copy->Items()->GetItem(1)->Obj(), nullptr);

    TOwned<TObjectList> list = MakeOwned<TObjectList>();
    list->Add(New<TXDataIndex>());
    copy->Items()->GetObjects(list.get());
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0), index);
    EXPECT_EQ(copy->Items()->Count(), 0);
  }
  UnRegisterClass(THolder::StaticClass());
}
