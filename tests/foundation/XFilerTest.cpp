// The filer framework: one-call loads and saves with their codes, the safe save, load modes,
// text filers; the data index: block indexes by name and language, clearing and copying.
#include "XCore.Errors.h"
#include "XFiler.h"
#include "XMLFiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace Rtl;
using namespace XFiler;

TEST(DataIndex, FindsBlockIndexesByNameAndLanguage) {
  TOwned<TXDataIndex> index = MakeOwned<TXDataIndex>();
  TXDataIndexCollection* blocks = index->DataIndex();
  blocks->IdxBase = 10;
  EXPECT_EQ(blocks->AddData(QStringLiteral("Data"), QStringLiteral("*.jpg"), 0)->Idx, 10);
  EXPECT_EQ(blocks->AddData(QStringLiteral("Words"), QString(), 7)->Idx, 11);
  blocks->AddData(QStringLiteral("Words"), QString(), 9);
  blocks->AddData(QStringLiteral("Thumb"), QString(), 0)->Idx = 0x10005;
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("data")), 10);
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("Thumb")), 5);  // the low 16 bits
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("None")), 0);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 9), 12);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 3), 0);  // neither the language, the owner's nor 0
  index->SetLgID(7);
  EXPECT_EQ(blocks->LgObject()->LgID(), 7u);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 3), 11);  // the owner's language
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Data"), 3), 10);   // language 0
}

TEST(DataIndex, ClearsAndCopies) {
  TOwned<TXDataIndex> index = MakeOwned<TXDataIndex>();
  index->Enabled = true;
  index->SetLgID(7);
  index->DataIndex()->AddData(QStringLiteral("Data"), QString(), 0);
  TOwned<TXDataIndex> copy = MakeOwned<TXDataIndex>();
  copy->Assign(index.get());
  EXPECT_TRUE(copy->Enabled);
  ASSERT_EQ(copy->DataIndex()->Count(), 1);
  EXPECT_EQ(copy->DataIndex()->GetItem(0)->DisplayName(), QStringLiteral("Data"));
  EXPECT_EQ(copy->DataIndex()->GetIdx(QStringLiteral("Data")), 0);
  index->DataIndex()->GetItem(0)->Idx = 4;
  copy->Assign(index.get());
  EXPECT_EQ(copy->DataIndex()->GetIdx(QStringLiteral("Data")), 4);
  index->Clear();
  EXPECT_FALSE(index->Enabled);
  EXPECT_EQ(index->LgID(), 0u);
  EXPECT_EQ(index->DataIndex()->Count(), 0);
}

// ---- Filer framework -----------------------------------------------------------------

namespace {

class TMemo : public TPersistent {
  RTL_CLASS(TMemo, TPersistent)
public:
  QString Text;
  int32_t Size = 0;
};

// A text filer with one group that writes a fixed text.
class TFixedTextGroup : public TXTextFilerGroup {
  RTL_CLASS(TFixedTextGroup, TXTextFilerGroup)
public:
  bool SaveObjectText(QString& Text, TXProgress*, bool) override {
    Text = QStringLiteral("[") + Name + QStringLiteral("]");
    return true;
  }
};

class TFixedTextFiler : public TXTextFiler {
  RTL_CLASS(TFixedTextFiler, TXTextFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    for (int i = 0; i < AMode; ++i)
      Groups()->AddNamedGroup(this, TFixedTextGroup::StaticClass(), nullptr, AObj, QString::number(i));
  }
};

}  // namespace

RTL_CLASS_IMPL(TMemo,
  .Property("Text", &TMemo::Text)
  .Property("Size", &TMemo::Size).Default(0))
RTL_CLASS_IMPL(TFixedTextGroup)
RTL_CLASS_IMPL(TFixedTextFiler)

namespace {

class Filer : public testing::Test {
protected:
  QString Path(const char* Name) const { return fDir.filePath(QLatin1String(Name)); }
  static QByteArray Read(const QString& Name) {
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static void Write(const QString& Name, const QByteArray& Bytes) {
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
  }
  QStringList Files() const { return QDir(fDir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

  QTemporaryDir fDir;
  TOwned<TMemo> fMemo = MakeOwned<TMemo>();
  TXFilerOptions fNoOptions;
};

}  // namespace

TEST_F(Filer, SavesAndLoadsOneObjectAsAnXmlFile) {
  fMemo->Text = QStringLiteral("hello");
  fMemo->Size = 3;
  ASSERT_TRUE(SaveObjectToFile(Path("memo.xml"), XMLFiler::TXMLFiler::StaticClass(), fMemo.get(), 0, fNoOptions,
                               nullptr, false));
  EXPECT_EQ(Read(Path("memo.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<objects><o>"
                                                "<p name=\"Text\">hello</p><p name=\"Size\">3</p></o></objects>\r\n"));
  TOwned<TMemo> copy = MakeOwned<TMemo>();
  ASSERT_TRUE(LoadObjectFromFile(Path("memo.xml"), XMLFiler::TXMLFiler::StaticClass(), copy.get(), 0, fNoOptions,
                                 nullptr, false));
  EXPECT_EQ(copy->Text, QStringLiteral("hello"));
  EXPECT_EQ(copy->Size, 3);
}

TEST_F(Filer, SavesAndLoadsOneObjectAsARawString) {
  fMemo->Text = QStringLiteral("hello");
  fMemo->Size = 3;
  QByteArray data;
  ASSERT_TRUE(SaveObjectToRawString(data, XMLFiler::TXMLFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false));
  EXPECT_TRUE(data.contains("<p name=\"Text\">hello</p>")) << data.constData();
  TOwned<TMemo> copy = MakeOwned<TMemo>();
  ASSERT_TRUE(LoadObjectFromRawString(data, XMLFiler::TXMLFiler::StaticClass(), copy.get(), 0, fNoOptions, nullptr, false));
  EXPECT_EQ(copy->Text, QStringLiteral("hello"));
  EXPECT_EQ(copy->Size, 3);
  XCore::Errors::ErrorSet(99, 0, QString(), false);
  EXPECT_FALSE(SaveObjectToRawString(data, TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 45) << "a filer without a form";
}

TEST_F(Filer, OneCallOperationsReportTheirCodesAndKeepTheFirst) {
  TClass xml = XMLFiler::TXMLFiler::StaticClass();
  Write(Path("bad.xml"), "<objects><o>");
  struct Case {
    const char* What;
    std::function<bool()> Run;
    int32_t Code;
  };
  const Case cases[] = {
      {"missing file", [&] { return LoadObjectFromFile(Path("none.xml"), xml, fMemo.get(), 0, fNoOptions, nullptr, false); }, 31},
      {"not well-formed", [&] { return LoadObjectFromFile(Path("bad.xml"), xml, fMemo.get(), 0, fNoOptions, nullptr, false); }, 44},
      {"file cannot be created", [&] { return SaveObjectToFile(Path("no/such/x.xml"), xml, fMemo.get(), 0, fNoOptions, nullptr, false); }, 4},
      {"filer without a form", [&] { return SaveObjectToFile(Path("x.bin"), TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false); }, 45},
      {"stream load without a form", [&] {
         TOwned<TBytesStream> s = MakeOwned<TBytesStream>(QByteArray("x"));
         return LoadObjectFromStream(s.get(), TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false);
       }, 44},
      {"stream save without a form", [&] {
         TOwned<TBytesStream> s = MakeOwned<TBytesStream>();
         return SaveObjectToStream(s.get(), TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false);
       }, 45},
  };
  for (const Case& c : cases) {
    XCore::Errors::ErrorSet(99, 0, QString(), false);  // a stale code from before is not kept
    EXPECT_FALSE(c.Run()) << c.What;
    EXPECT_EQ(XCore::Errors::ErrorCode(), c.Code) << c.What;
  }
  LoadObjectFromFile(Path("none.xml"), xml, fMemo.get(), 0, fNoOptions, nullptr, false);
  EXPECT_EQ(XCore::Errors::ErrorText(), Path("none.xml"));
  EXPECT_THROW(LoadObjectFromFile(Path("none.xml"), xml, fMemo.get(), 0, fNoOptions, nullptr, true),
               XCore::Errors::EXError);
}

// A file system that refuses the bytes (here through a file size limit, as a full disk
// refuses them): the save fails with the system's reason; a failure of the filer itself
// names none.
TEST_F(Filer, ASaveTheFileSystemRefusesKeepsTheSystemsReason) {
  rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit tiny = before;
  tiny.rlim_cur = 1;
  const sighandler_t handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool saved = SaveObjectToFile(Path("big.xml"), XMLFiler::TXMLFiler::StaticClass(), fMemo.get(), 0,
                                      fNoOptions, nullptr, false);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 45);
  EXPECT_EQ(XCore::Errors::ErrorGetData().SubCode, EFBIG);
  EXPECT_FALSE(SaveObjectToFile(Path("x.bin"), TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorGetData().SubCode, 0);
}

TEST_F(Filer, LoadModeChoosesClearLoadOrImport) {
  TOwned<TXFiler> filer(static_cast<TXFiler*>(XMLFiler::TXMLFiler::StaticClass()->NewObject()));
  filer->Prepare(fMemo.get(), 0, fNoOptions);
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(QByteArray("<objects><o><p name=\"Size\">8</p></o></objects>"));
  for (uint8_t mode : {0, 1, 2}) {
    fMemo->Size = 0;
    filer->LoadMode = mode;
    EXPECT_TRUE(filer->LoadAutoFromStream(stream.get(), nullptr, false));
    EXPECT_EQ(fMemo->Size, 8);
  }
  filer->LoadMode = 3;
  XCore::Errors::ErrorReset();
  EXPECT_FALSE(filer->LoadAutoFromStream(stream.get(), nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
}

TEST_F(Filer, SafeSaveReplacesTheFileThroughATemporaryOne) {
  Write(Path("data.xml"), "old");
  Write(Path("data.tmp"), "someone else's");
  fMemo->Text = QStringLiteral("new");
  ASSERT_TRUE(SaveObjectToFileSafe(Path("data.xml"), XMLFiler::TXMLFiler::StaticClass(), fMemo.get(), 0, fNoOptions,
                                   nullptr, false));
  EXPECT_TRUE(Read(Path("data.xml")).contains("<p name=\"Text\">new</p>"));
  EXPECT_EQ(Read(Path("data.tmp")), QByteArray("someone else's"));
  EXPECT_EQ(Files(), QStringList({"data.tmp", "data.xml"}));
}

TEST_F(Filer, FailedSafeSaveLeavesTheOldFileAndNoTemporaryFile) {
  Write(Path("data.xml"), "old");
  XCore::Errors::ErrorReset();
  EXPECT_FALSE(SaveObjectToFileSafe(Path("data.xml"), TXFiler::StaticClass(), fMemo.get(), 0, fNoOptions, nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 45);
  EXPECT_EQ(Read(Path("data.xml")), QByteArray("old"));
  EXPECT_EQ(Files(), QStringList({"data.xml"}));

  // The rename fails: the target is a folder with content.
  ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("busy.xml/inside")));
  EXPECT_FALSE(SaveObjectToFileSafe(Path("busy.xml"), XMLFiler::TXMLFiler::StaticClass(), fMemo.get(), 0, fNoOptions,
                                    nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 45);
  EXPECT_TRUE(QFileInfo(Path("busy.xml/inside")).isDir());
  EXPECT_EQ(Files(), QStringList({"busy.xml", "data.xml"}));
}

TEST_F(Filer, TextFilersJoinTheirGroupsTexts) {
  TOwned<TXFiler> filer(static_cast<TXFiler*>(TFixedTextFiler::StaticClass()->NewObject()));
  QString text = QStringLiteral("old");
  filer->Prepare(fMemo.get(), 0, fNoOptions);
  EXPECT_TRUE(filer->SaveToString(text, nullptr, false));
  EXPECT_EQ(text, QString());
  filer->Prepare(fMemo.get(), 3, fNoOptions);
  EXPECT_TRUE(filer->SaveToString(text, nullptr, false));
  EXPECT_EQ(text, QStringLiteral("[0][1][2]"));
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  EXPECT_TRUE(filer->SaveToStream(stream.get(), nullptr, false));
  EXPECT_EQ(stream->Bytes(), QByteArray("[0][1][2]"));
}

// The loaded text loses its leading and trailing blanks and control characters.
TEST_F(Filer, StringsFilerTrimsTheLoadedText) {
  const struct {
    QByteArray Bytes;
    QString Text;
  } cases[] = {
      {QByteArray("\r\n  one\r\ntwo \r\n\r\n"), QStringLiteral("one\r\ntwo\r\n")},
      {QByteArray("\x01one\r\ntwo\x1A"), QStringLiteral("one\r\ntwo\r\n")},
      {QByteArray("\x1F\t\x00 one\x7F\x1B\x00", 9), QStringLiteral("one\x7F\r\n")},
      {QByteArray("\x01\x02\x03"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes.toHex().toStdString());
    TOwned<TStringList> lines = MakeOwned<TStringList>();
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(c.Bytes);
    ASSERT_TRUE(LoadObjectFromStream(stream.get(), TXStringsFiler::StaticClass(), lines.get(), 0, fNoOptions, nullptr, false));
    EXPECT_EQ(lines->Text(), c.Text);
  }
  TOwned<TStringList> lines = MakeOwned<TStringList>();
  lines->SetText(QStringLiteral("one\r\ntwo"));
  TOwned<TBytesStream> saved = MakeOwned<TBytesStream>();
  ASSERT_TRUE(SaveObjectToStream(saved.get(), TXStringsFiler::StaticClass(), lines.get(), 0, fNoOptions, nullptr, false));
  EXPECT_EQ(saved->Bytes(), QByteArray("one\r\ntwo\r\n"));
}
