// The XML object form and the object component: the data index example byte for byte,
// round trips of every property kind through XML, object text and the binary form, the
// writing rules of each kind, and reading into existing objects.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.StringList.h"
#include "XCore.Errors.h"
#include "XCore.Streams.Containers.h"
#include "XFiler.h"
#include "XMLFiler.h"
#include "XObjectFiler.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

using namespace Rtl;
using namespace XObjectFiler;

namespace {

RTL_ENUM(TTone, toLow, toMid, toHigh)
using TTones = TSet<TTone>;

class TNote : public TPersistent {
  RTL_CLASS(TNote, TPersistent)
public:
  QString Text;
  int32_t Level = 0;
};

class TLine : public TCollectionItem {
  RTL_CLASS(TLine, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  QString GetDisplayName() const override { return fName; }
  void SetDisplayName(const QString& Value) override { fName = Value; }
  int32_t Width = 1;

private:
  QString fName;
};

// A persistent with a published property of every kind the stored forms carry.
class TKinds : public TPersistent {
  RTL_CLASS(TKinds, TPersistent)
public:
  TKinds()
      : fNote(New<TNote>()),
        fLines(New<TCollection>(TLine::StaticClass())),
        fWords(New<TStringList>()),
        fNotes(New<TObjectList>()) {}

  TNote* Note() const { return fNote.get(); }
  TCollection* Lines() const { return fLines.get(); }
  TStringList* Words() const { return fWords.get(); }
  TObjectList* Notes() const { return fNotes.get(); }

  int32_t Count = 0;
  uint32_t Color = 0;
  uint8_t Small = 0;
  int64_t Big = 0;
  TTone Tone = toMid;
  TTones Tones = TTones{toLow};
  bool Flag = false;
  double Ratio = 0;
  TDateTime When;
  QString Title;

private:
  TOwned<TNote> fNote;
  TOwned<TCollection> fLines;
  TOwned<TStringList> fWords;
  TOwned<TObjectList> fNotes;
};

}  // namespace

RTL_CLASS_IMPL(TNote,
  .Property("Text", &TNote::Text)
  .Property("Level", &TNote::Level).Default(0))
RTL_CLASS_IMPL(TLine,
  .Property("Name", &TLine::GetDisplayName, &TLine::SetDisplayName)
  .Property("Width", &TLine::Width).Default(1))
RTL_CLASS_IMPL(TKinds,
  .Property("Count", &TKinds::Count).Default(0)
  .Property("Color", &TKinds::Color).Default(0)
  .Property("Small", &TKinds::Small).Default(0)
  .Property("Big", &TKinds::Big)
  .Property("Tone", &TKinds::Tone).Default(toMid)
  .Property("Tones", &TKinds::Tones).Default(TTones{toLow})
  .Property("Flag", &TKinds::Flag).Default(false)
  .Property("Ratio", &TKinds::Ratio)
  .Property("When", &TKinds::When)
  .Property("Title", &TKinds::Title)
  .Property("Note", &TKinds::Note, nullptr)
  .Property("Lines", &TKinds::Lines, nullptr)
  .Property("Words", &TKinds::Words, nullptr)
  .Property("Notes", &TKinds::Notes, nullptr))

namespace {

class XMLForm : public testing::Test {
protected:
  XMLForm() { RegisterClasses({TKinds::StaticClass(), TNote::StaticClass()}); }
  ~XMLForm() override { UnRegisterClasses({TKinds::StaticClass(), TNote::StaticClass()}); }

  static void Fill(TKinds* Kinds) {
    Kinds->Count = -7;
    Kinds->Color = 4000000000u;
    Kinds->Small = 200;
    Kinds->Big = -5000000000;
    Kinds->Tone = toHigh;
    Kinds->Tones = TTones{toLow, toHigh};
    Kinds->Flag = true;
    Kinds->Ratio = 0.1;
    Kinds->When = TDateTime(45000.75);
    Kinds->Title = QString::fromUtf8("a<b & \"c\"\r\n\u00e9\u20ac");
    Kinds->Note()->Text = QStringLiteral("inner");
    Kinds->Note()->Level = 3;
    auto* line = static_cast<TLine*>(Kinds->Lines()->Add());
    line->SetDisplayName(QStringLiteral("first"));
    line->Width = 4;
    Kinds->Lines()->Add()->SetDisplayName(QStringLiteral("second"));
    Kinds->Words()->Add(QStringLiteral("alpha"));
    Kinds->Words()->Add(QStringLiteral("beta"));
    auto* note = New<TNote>();
    note->Text = QStringLiteral("listed");
    Kinds->Notes()->Add(note);
  }

  static void ExpectFilled(TKinds* Kinds) {
    EXPECT_EQ(Kinds->Count, -7);
    EXPECT_EQ(Kinds->Color, 4000000000u);
    EXPECT_EQ(Kinds->Small, 200);
    EXPECT_EQ(Kinds->Big, -5000000000);
    EXPECT_EQ(Kinds->Tone, toHigh);
    EXPECT_EQ(Kinds->Tones, (TTones{toLow, toHigh}));
    EXPECT_TRUE(Kinds->Flag);
    EXPECT_EQ(Kinds->Ratio, 0.1);
    EXPECT_EQ(double(Kinds->When), 45000.75);
    EXPECT_EQ(Kinds->Title, QString::fromUtf8("a<b & \"c\"\r\n\u00e9\u20ac"));
    EXPECT_EQ(Kinds->Note()->Text, QStringLiteral("inner"));
    EXPECT_EQ(Kinds->Note()->Level, 3);
    ASSERT_EQ(Kinds->Lines()->Count(), 2);
    EXPECT_EQ(Kinds->Lines()->GetItem(0)->DisplayName(), QStringLiteral("first"));
    EXPECT_EQ(static_cast<TLine*>(Kinds->Lines()->GetItem(0))->Width, 4);
    EXPECT_EQ(Kinds->Lines()->GetItem(1)->DisplayName(), QStringLiteral("second"));
    EXPECT_EQ(Kinds->Words()->Text(), QStringLiteral("alpha\r\nbeta\r\n"));
  }

  // Writes Obj through the object component and reads a new object back.
  static TObject* RoundTrip(TObject* Obj, bool AsText) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
    TOwned<TXObjectComponent> writer = MakeOwned<TXObjectComponent>();
    EXPECT_TRUE(writer->WriteItem(Obj, stream.get(), false, AsText));
    TOwned<TXObjectComponent> reader = MakeOwned<TXObjectComponent>();
    EXPECT_TRUE(reader->ReadObject(stream.get(), false));
    return reader->Obj();
  }
};

QByteArray DataIndexXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<objects><o name=\"\"><p name=\"ObjClassName\">TXDataIndex</p><o name=\"Obj\"><o name=\"DataIndex\">"
    "<i name=\"Words\"><p name=\"Name\">Words</p><p name=\"Idx\">2</p></i></o></o></o></objects>\r\n";

QByteArray DataIndexText =
    "object TXObjectComponent\r\n"
    "  ObjClassName = 'TXDataIndex'\r\n"
    "  Obj.DataIndex = <\r\n"
    "    item\r\n"
    "      Name = 'Words'\r\n"
    "      Idx = 2\r\n"
    "    end>\r\n"
    "end\r\n";

}  // namespace

TEST_F(XMLForm, WritesTheDataIndexExampleAsTheDocumentedXmlAndObjectText) {
  TOwned<XFiler::TXDataIndex> index = MakeOwned<XFiler::TXDataIndex>();
  index->DataIndex()->AddData(QStringLiteral("Words"), QString(), 0)->Idx = 2;
  for (bool asText : {false, true}) {
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(QByteArray("old content"));
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    ASSERT_TRUE(component->WriteItem(index.get(), stream.get(), false, asText));
    EXPECT_EQ(stream->Bytes(), asText ? DataIndexText : DataIndexXml);
  }
  EXPECT_EQ(DataIndexXml.size(), 219);
}

TEST_F(XMLForm, ReadsTheDataIndexBackFromBothForms) {
  for (const QByteArray& stored : {DataIndexXml, DataIndexText}) {
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(stored);
    ASSERT_TRUE(component->ReadObject(stream.get(), false));
    TOwned<XFiler::TXDataIndex> index(dynamic_cast<XFiler::TXDataIndex*>(component->Obj()));
    ASSERT_NE(index.get(), nullptr);
    EXPECT_EQ(index->DataIndex()->GetIdx(QStringLiteral("Words")), 2);
    EXPECT_EQ(index->DataIndex()->Count(), 1);
  }
}

TEST_F(XMLForm, RoundTripsEveryPropertyKindThroughXmlAndObjectText) {
  TOwned<TKinds> kinds = MakeOwned<TKinds>();
  Fill(kinds.get());
  for (bool asText : {false, true}) {
    SCOPED_TRACE(asText ? "object text" : "XML");
    TOwned<TKinds> copy(dynamic_cast<TKinds*>(RoundTrip(kinds.get(), asText)));
    ASSERT_NE(copy.get(), nullptr);
    ExpectFilled(copy.get());
    if (!asText) {  // only the XML form keeps the objects of an object list
      ASSERT_EQ(copy->Notes()->Count(), 1);
      EXPECT_EQ(static_cast<TNote*>(copy->Notes()->GetItem(0))->Text, QStringLiteral("listed"));
    }
  }
}

TEST_F(XMLForm, RoundTripsEveryPropertyKindThroughTheBinaryForm) {
  TOwned<TKinds> kinds = MakeOwned<TKinds>();
  Fill(kinds.get());
  TOwned<TXObjectComponent> writer = MakeOwned<TXObjectComponent>();
  writer->SetObj(kinds.get());
  TOwned<TBytesStream> binary = MakeOwned<TBytesStream>();
  WriteComponentBinary(binary.get(), writer.get());

  TOwned<TKinds> copy = MakeOwned<TKinds>();
  TOwned<TXObjectComponent> reader = MakeOwned<TXObjectComponent>();
  reader->SetObj(copy.get());
  binary->SetPosition(0);
  ReadComponentBinary(binary.get(), reader.get());
  ExpectFilled(copy.get());
}

TEST_F(XMLForm, WritesEachKindAsTheFormSays) {
  TOwned<TKinds> kinds = MakeOwned<TKinds>();
  kinds->Color = 4000000000u;
  kinds->Tones = TTones{};
  kinds->Ratio = 2.5e-7;
  QString xml;
  XMLFiler::WriteXMLToString(kinds.get(), false, xml);
  EXPECT_EQ(xml,
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<objects><o>"
                           "<p name=\"Color\">-294967296</p><p name=\"Tones\">[]</p><p name=\"Ratio\">2.5E-7</p>"
                           "<o name=\"Note\"></o><o name=\"Lines\"></o><p name=\"Words\"></p><o name=\"Notes\"></o>"
                           "</o></objects>\r\n"));
  kinds->Tones = TTones{toLow, toHigh};
  kinds->Flag = true;
  XMLFiler::WriteXMLToString(kinds.get(), false, xml);
  EXPECT_TRUE(xml.contains(QStringLiteral("<p name=\"Tones\">[toLow,toHigh]</p><p name=\"Flag\">True</p>")));
}

TEST_F(XMLForm, ReadsIntoExistingObjectsSkippingWhatDoesNotFit) {
  TOwned<TKinds> kinds = MakeOwned<TKinds>();
  kinds->Count = 5;
  kinds->Small = 9;
  kinds->Ratio = 3;
  kinds->Title = QStringLiteral("kept");
  kinds->Lines()->Add();
  kinds->Notes()->Add(New<TNote>());
  XMLFiler::ReadXMLFromString(kinds.get(), QStringLiteral(
      "<objects><o><p name=\"Small\">x</p><p name=\"Tone\">toNone</p><p name=\"Tones\">toHigh</p>"
      "<p name=\"Unknown\">1</p><q name=\"Title\">other</q><p name=\"Ratio\">1,5</p><o name=\"Title\"/>"
      "<o name=\"Lines\"></o><o name=\"Notes\"><i type=\"TUnregistered\"/><i type=\"TNote\"><p name=\"Level\">9</p></i></o>"
      "</o></objects>"));
  EXPECT_EQ(kinds->Count, 5);          // not in the document: unchanged
  EXPECT_EQ(kinds->Small, 0);          // not a number: 0
  EXPECT_EQ(kinds->Tone, toMid);       // unknown name: skipped
  EXPECT_EQ(kinds->Tones, TTones{toHigh});  // without brackets
  EXPECT_EQ(kinds->Title, QStringLiteral("kept"));
  EXPECT_EQ(kinds->Ratio, 0);
  EXPECT_EQ(kinds->Lines()->Count(), 0);  // a collection is emptied even without items
  ASSERT_EQ(kinds->Notes()->Count(), 2);  // listed objects are appended; the unknown class skipped
  EXPECT_EQ(static_cast<TNote*>(kinds->Notes()->GetItem(1))->Level, 9);

  TOwned<TBytesStream> empty = MakeOwned<TBytesStream>();
  XMLFiler::ReadXMLFromStream(kinds.get(), empty.get());
  EXPECT_EQ(kinds->Count, 5);
  TOwned<TBytesStream> bad = MakeOwned<TBytesStream>(QByteArray("<objects>"));
  EXPECT_THROW(XMLFiler::ReadXMLFromStream(kinds.get(), bad.get()), Exception);
}

TEST_F(XMLForm, AnUnregisteredClassGivesNoObjectAndCode44) {
  const QString texts[] = {
      QStringLiteral("object TXObjectComponent\r\n  ObjClassName = 'TNowhere'\r\nend\r\n"),
      QStringLiteral("<objects><o><p name=\"ObjClassName\">TNowhere</p></o></objects>"),
      QString(),
  };
  for (const QString& text : texts) {
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    XCore::Errors::ErrorReset();
    EXPECT_FALSE(component->ReadObjectString(text, false));
    EXPECT_EQ(component->Obj(), nullptr);
    EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  }
}

TEST_F(XMLForm, KeepObjReadsIntoTheHeldObjectWhateverClassIsStored) {
  TOwned<TNote> note = MakeOwned<TNote>();
  for (const QString& text : {QStringLiteral("object TXObjectComponent\r\n  ObjClassName = 'TKinds'\r\n"
                                             "  Obj.Level = 4\r\nend\r\n"),
                              QStringLiteral("<objects><o><p name=\"ObjClassName\">TKinds</p>"
                                             "<o name=\"Obj\"><p name=\"Level\">4</p></o></o></objects>")}) {
    note->Level = 0;
    TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
    component->SetObj(note.get());
    component->KeepObj = true;
    EXPECT_TRUE(component->ReadObjectString(text, false));
    EXPECT_EQ(component->Obj(), note.get());
    EXPECT_EQ(note->Level, 4);
  }
}

TEST_F(XMLForm, ReadItemAddsOneItemOrNone) {
  TOwned<TCollection> lines = MakeOwned<TCollection>(TLine::StaticClass());
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  TOwned<TBytesStream> good = MakeOwned<TBytesStream>(QByteArray(
      "<objects><o><o name=\"Obj\"><p name=\"Name\">n</p><p name=\"Width\">6</p></o></o></objects>"));
  ASSERT_TRUE(component->ReadItem(lines.get(), good.get(), false));
  ASSERT_EQ(lines->Count(), 1);
  EXPECT_EQ(static_cast<TLine*>(lines->GetItem(0))->Width, 6);
  TOwned<TBytesStream> bad = MakeOwned<TBytesStream>(QByteArray("<objects><o>"));
  EXPECT_FALSE(component->ReadItem(lines.get(), bad.get(), false));
  EXPECT_EQ(lines->Count(), 1);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
}

TEST_F(XMLForm, ReadComponentAutoLeavesTheComponentAloneForAnEmptyStream) {
  TOwned<TXObjectComponent> component = MakeOwned<TXObjectComponent>();
  TOwned<TNote> note = MakeOwned<TNote>();
  component->SetObj(note.get());
  TOwned<TBytesStream> empty = MakeOwned<TBytesStream>();
  EXPECT_EQ(ReadComponentAuto(empty.get(), component.get()), component.get());
  EXPECT_EQ(component->Obj(), note.get());
}

TEST(ObjectTextValue, GivesTheTrimmedRestOfTheNamedLine) {
  const QString text = QStringLiteral("object TXObjectComponent\r\n  ObjClassName = 'TXL'  \r\n  XObjClassName = 1\r\nend");
  QString value;
  ObjectTextValue(text, QStringLiteral("ObjClassName"), value);
  EXPECT_EQ(value, QStringLiteral("'TXL'"));
  ObjectTextValue(text, QStringLiteral("Missing"), value);
  EXPECT_EQ(value, QString());
}

// Stored documents come from files: damaged ones are read as far as they go, or refused.
TEST_F(XMLForm, SurvivesMutatedDocuments) {
  TOwned<TKinds> kinds = MakeOwned<TKinds>();
  Fill(kinds.get());
  TOwned<TBytesStream> original = MakeOwned<TBytesStream>();
  TOwned<TXObjectComponent> writer = MakeOwned<TXObjectComponent>();
  ASSERT_TRUE(writer->WriteItem(kinds.get(), original.get(), false, false));
  std::mt19937 random(20261214);
  for (int round = 0; round < 2000; ++round) {
    QByteArray bytes = original->Bytes();
    for (int flips = 1 + int(random() % 4); flips > 0; --flips)
      bytes[qsizetype(random() % bytes.size())] = char(random() % 256);
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(bytes);
    TOwned<TXObjectComponent> reader = MakeOwned<TXObjectComponent>();
    reader->ReadObject(stream.get(), false);
    if (TObject* read = reader->Obj()) read->Free();  // made by the read, whether it succeeded or not
  }
}

namespace {

using XCore::Streams::Containers::TXStreamObject;

TOwned<TXStreamObject> StreamObjectWith(const QByteArray& Bytes, bool Compressed) {
  TOwned<TXStreamObject> object = MakeOwned<TXStreamObject>();
  TOwned<TBytesStream> source = MakeOwned<TBytesStream>(Bytes);
  object->LoadFromStream(QStringLiteral(".bin"), source.get());
  object->SetCompressed(Compressed);
  return object;
}

QByteArray BytesOf(TXStreamObject* Object) {
  return QByteArray(static_cast<const char*>(Object->DataStream()->Memory()), qsizetype(Object->DataStream()->Size()));
}

}  // namespace

TEST(XMLFormData, AStreamObjectKeepsItsBytesRawOrCompressed) {
  const QByteArray bytes("\x00<&\"\xFF" "abc", 8);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "CData" : "Data");
    TOwned<TXStreamObject> object = StreamObjectWith(bytes, compressed);
    QString xml;
    XMLFiler::WriteXMLToString(object.get(), false, xml);
    EXPECT_EQ(xml.contains(QStringLiteral("<p name=\"Data\">003C2622FF616263</p>")), !compressed);
    EXPECT_EQ(xml.contains(QStringLiteral("<p name=\"CData\">")), compressed);

    TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
    XMLFiler::ReadXMLFromString(back.get(), xml);
    EXPECT_EQ(BytesOf(back.get()), bytes);
    EXPECT_EQ(back->DataClass(), QStringLiteral(".bin"));
  }
}

TEST(XMLFormData, AnXmlFileOfAStreamObjectReadsBackWithItsBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("object.xml"));
  TOwned<TXStreamObject> object = StreamObjectWith(QByteArray(3000, '\x7F'), false);
  ASSERT_TRUE(XFiler::SaveObjectToFile(path, XMLFiler::TXMLFiler::StaticClass(), object.get(), 0, {}, nullptr, false));
  TOwned<TXStreamObject> back = MakeOwned<TXStreamObject>();
  ASSERT_TRUE(XFiler::LoadObjectFromFile(path, XMLFiler::TXMLFiler::StaticClass(), back.get(), 0, {}, nullptr, false));
  EXPECT_EQ(BytesOf(back.get()), BytesOf(object.get()));
}

TEST(XMLFormData, BytesAreLeftOutWhenTheObjectDoesNotStoreThem) {
  TOwned<TXStreamObject> object = StreamObjectWith("kept apart", false);
  object->SetStoreData(false);
  QString xml;
  XMLFiler::WriteXMLToString(object.get(), false, xml);
  EXPECT_FALSE(xml.contains(QStringLiteral("name=\"Data\"")));
}

TEST(XMLFormData, BytesThatAreNoHexadecimalTextAreSkipped) {
  const char* damaged[] = {"4G", "414", "41 42"};
  for (const char* text : damaged) {
    TOwned<TXStreamObject> object = StreamObjectWith("before", false);
    XMLFiler::ReadXMLFromString(object.get(), QStringLiteral("<objects><o><p name=\"Data\">%1</p></o></objects>")
                                                  .arg(QString::fromLatin1(text)));
    EXPECT_EQ(BytesOf(object.get()), QByteArray("before")) << text;
  }
}
