// CRC-32 of buffers and stream ranges (against zlib), the text macros and the system
// folder table, and the file and folder routines.
#include "XCore.Registry.h"

#include "Rtl.FormatSettings.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XCore.Errors.h"
#include "../platform/UserEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>
#include <zlib.h>

using namespace XCore::Registry;
using XCore::Errors::ErrorCode;

namespace {

QByteArray RandomBytes(int Size, unsigned Seed) {
  std::mt19937 random(Seed);
  QByteArray bytes(Size, Qt::Uninitialized);
  for (char& byte : bytes) byte = char(random());
  return bytes;
}

uint32_t ZlibCRC(const char* Data, size_t Length) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Data), uInt(Length)));
}

// A stream that fails on every read.
class TBrokenStream : public Rtl::TMemoryStream {
public:
  int32_t Read(void*, int32_t) override { throw Rtl::EReadError("broken"); }
};

void WriteFile(const QString& Name, const QByteArray& Content = "x") {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Content);
}

}  // namespace

// ---- CRC-32 --------------------------------------------------------------------------

TEST(CRC32, CheckValueAndEveryLengthAndAlignmentMatchZlib) {
  uint32_t crc = 0;
  ASSERT_TRUE(CRC32Buffer(crc, "123456789", 9, 0));
  EXPECT_EQ(crc, 0xCBF43926u);
  const QByteArray data = RandomBytes(1 << 20, 7);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t length = 0; length <= 300; ++length)
      ASSERT_EQ(CRC32Update(0, data.constData() + offset, length), ZlibCRC(data.constData() + offset, length))
          << "offset " << offset << " length " << length;
  EXPECT_EQ(CRC32Update(0, data.constData(), size_t(data.size())), ZlibCRC(data.constData(), size_t(data.size())));
}

TEST(CRC32, UpdatingPieceByPieceGivesTheCRCOfTheWhole) {
  const QByteArray data = RandomBytes(5000, 11);
  uint32_t crc = 0;
  for (qsizetype at = 0; at < data.size(); at += 333)
    crc = CRC32Update(crc, data.constData() + at, size_t(std::min<qsizetype>(333, data.size() - at)));
  EXPECT_EQ(crc, ZlibCRC(data.constData(), size_t(data.size())));
}

TEST(CRC32, StreamRangesCoverExactlyTheBytesAskedForAndLeaveThePositionAfterThem) {
  const QByteArray data = RandomBytes(200000, 3);
  Rtl::TOwned<Rtl::TBytesStream> stream(Rtl::New<Rtl::TBytesStream>(data));
  const struct {
    int64_t start, count, covered;
  } cases[] = {{5, 10, 10}, {0, 200000, 200000}, {65530, 70000, 70000}, {199990, 100, 10}, {7, 0, 0}};
  for (const auto& test : cases) {
    uint32_t crc = 1;
    ASSERT_TRUE(CRC32StreamRange(crc, stream.get(), 0, test.count, test.start));
    EXPECT_EQ(crc, ZlibCRC(data.constData() + test.start, size_t(test.covered))) << test.start << "+" << test.count;
    EXPECT_EQ(stream->Position(), test.start + test.covered);
  }
  uint32_t whole = 0;
  ASSERT_TRUE(CRC32Stream(whole, stream.get(), 0));
  EXPECT_EQ(whole, ZlibCRC(data.constData(), size_t(data.size())));
  EXPECT_TRUE(CheckCRC32Stream(whole, stream.get(), 0));
}

TEST(CRC32, FailuresAreReportedWithTheirCodesAndRaiseWhenAsked) {
  Rtl::TOwned<TBrokenStream> broken(Rtl::New<TBrokenStream>());
  broken->SetSize(10);
  uint32_t crc = 1;
  EXPECT_FALSE(CRC32Stream(crc, broken.get(), 0));
  EXPECT_EQ(crc, 0u);
  EXPECT_EQ(ErrorCode(), 40);
  EXPECT_FALSE(CheckCRC32Stream(0, broken.get(), 0));
  EXPECT_EQ(ErrorCode(), 40);
  EXPECT_THROW(CRC32StreamRange(crc, broken.get(), 1, 5, 0), XCore::Errors::EXError);

  EXPECT_FALSE(CheckCRC32Buffer(0x12345678, "123456789", 9, 0));
  EXPECT_EQ(ErrorCode(), 41);
  EXPECT_THROW(CheckCRC32Buffer(0x12345678, "123456789", 9, 1), XCore::Errors::EXError);
  EXPECT_TRUE(CheckCRC32Buffer(0xCBF43926, "123456789", 9, 0));
  EXPECT_EQ(ErrorCode(), 0);
}

// ---- Macros --------------------------------------------------------------------------

namespace {

class TExpander : public Rtl::TObject {
public:
  explicit TExpander(QString Suffix) : fSuffix(std::move(Suffix)) {}
  QString Expand(const QString& Text) { return Text + fSuffix; }
  TXMacroExpander Method() { return TXMacroExpander::Create<&TExpander::Expand>(this); }

private:
  QString fSuffix;
};

// A local clock at noon, day 41620 (12 December 2013), in UTC.
class TNoonClock : public Rtl::TSystemClock {
public:
  int64_t UtcMilliseconds() const override {
    return QDateTime(QDate(2013, 12, 12), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  }
  QTimeZone TimeZone() const override { return QTimeZone::utc(); }
};

}  // namespace

TEST(Macros, BuiltInMacrosAsTheyStand) {
  TNoonClock noon;
  Rtl::SetSystemClock(&noon);
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"no macros <here", "no macros <here"},
      {"<up>abc", "ABC"},
      {"a<low>B<low>C", "abc"},
      {"<up>\xC3\xA4x", "\xC3\xA4X"},  // ASCII letters only
      {"<now>", "41620.5000"},
      {"key: <reg>  Some/Name?\r\n\r\n\r\n", "key: Some_Name_"},
      {"first\nsecond <reg>a b", "first\r\nsecond a b"},
      {"<short>/no/such/path", ""},
      {"see <short>/tmp", "see /tmp"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(ExpandMacros(QString::fromUtf8(test.text)), QString::fromUtf8(test.expanded)) << test.text;
  Rtl::SetSystemClock(nullptr);
}

TEST(Macros, RegisteredExpandersRunFirstInOrderOnceEach) {
  Rtl::TOwned<TExpander> a(Rtl::New<TExpander>("-a")), b(Rtl::New<TExpander>("<up>"));
  int first = RegisterMacroFunction(a->Method());
  int second = RegisterMacroFunction(b->Method());
  EXPECT_EQ(RegisterMacroFunction(a->Method()), first);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(ExpandMacros("x"), "X-A");
  UnregisterMacroFunction(b->Method());
  EXPECT_EQ(ExpandMacros("x"), "x-a");
  UnregisterMacroFunction(a->Method());
  EXPECT_EQ(ExpandMacros("x"), "x");
}

TEST(Macros, SystemFoldersMapToTheUsersFoldersEachEndingWithADelimiter) {
  QTemporaryDir home;
  QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", home.path().toUtf8());
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ExpandSystemFolderMacros("<appdata>Brevane/Desktop"), home.path() + "/.local/share/Brevane/Desktop");
  EXPECT_EQ(ExpandSystemFolderMacros("<home>"), home.path() + "/");
  EXPECT_EQ(ExpandSystemFolderMacros("<wpf>x"), "x");
  for (const TXFolderMacro& macro : SystemFolderMacros()) {
    QString folder = macro.Folder();
    EXPECT_TRUE(folder.isEmpty() || folder.endsWith(u'/')) << macro.Macro;
  }
  qputenv("HOME", oldHome);
  if (!oldData.isEmpty()) qputenv("XDG_DATA_HOME", oldData);
}

// ---- Files and folders ---------------------------------------------------------------

class Files : public testing::Test {
protected:
  QString Path(const QString& Name) const { return dir.path() + u'/' + Name; }
  QTemporaryDir dir;
};

TEST_F(Files, UniqueFileNameNumbersBeforeTheExtensionAndCreatesTheFolder) {
  WriteFile(Path("a.txt"));
  WriteFile(Path("a1.txt"));
  EXPECT_EQ(UniqueFileName(Path("a.txt")), Path("a2.txt"));
  EXPECT_EQ(UniqueFileName(Path("b.txt")), Path("b.txt"));
  QDir().mkdir(Path("c"));
  EXPECT_EQ(UniqueFileName(Path("c")), Path("c1")) << "a folder takes the name too";
  EXPECT_EQ(UniqueFileName(Path("new/sub/d.txt")), Path("new/sub/d.txt"));
  EXPECT_TRUE(FolderExists(Path("new/sub")));
}

TEST_F(Files, NewSubFolderTakesTheFirstFreeNumberedName) {
  QDir().mkdir(Path("data"));
  WriteFile(Path("data1"));
  EXPECT_EQ(NewSubFolder(dir.path(), "data"), Path("data2/"));
  EXPECT_TRUE(FolderExists(Path("data2")));
  EXPECT_EQ(NewSubFolder(Path("data1"), "x"), "") << "below a file nothing can be made";
}

TEST_F(Files, WritableFolderProbeLeavesNothingBehind) {
  EXPECT_TRUE(IsFolderWritable(Path("w")));
  EXPECT_TRUE(QDir(Path("w")).isEmpty());
  WriteFile(Path("file"));
  EXPECT_FALSE(IsFolderWritable(Path("file/w")));
}

TEST_F(Files, ListingFindsMatchingFilesAndSubFolders) {
  QDir().mkpath(Path("s/t"));
  WriteFile(Path("a.jpg"));
  WriteFile(Path("b.png"));
  WriteFile(Path("s/c.jpg"));
  WriteFile(Path("s/t/d.jpg"));
  Rtl::TOwned<Rtl::TStringList> list(Rtl::New<Rtl::TStringList>());
  ListFilesClear(dir.path(), "*.jpg", list.get(), false);
  EXPECT_EQ(list->Text(), Path("a.jpg") + "\r\n");
  ListFilesClear(dir.path(), "*.jpg", list.get(), true);
  EXPECT_EQ(list->Count(), 3);
  ListSubFoldersClear(dir.path(), list.get());
  EXPECT_EQ(list->Text(), "s/\r\n");
}

// Links back into the tree are followed once, and only regular files are listed: a pipe
// named as a picture would block whoever reads it.
TEST_F(Files, RecursiveListingEntersEachFolderOnceAndListsOnlyRegularFiles) {
  const struct {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Links;  // link, target
    const char* Pipe;
    QStringList Listed;
  } cases[] = {
      {"a link back", {{"s/up", ".."}}, nullptr, {"a.jpg", "s/c.jpg", "u/e.jpg"}},
      {"two links back", {{"s/up", ".."}, {"s/t/top", "../.."}}, nullptr, {"a.jpg", "s/c.jpg", "u/e.jpg"}},
      // The folder is entered by the link, met first, and not again by its own name.
      {"a link to a sibling", {{"s/other", "../u"}}, nullptr, {"a.jpg", "s/c.jpg", "s/other/e.jpg"}},
      {"a pipe", {}, "s/p.jpg", {"a.jpg", "s/c.jpg", "u/e.jpg"}},
      {"a link to a pipe and a dangling link", {{"s/l.jpg", "../f.jpg"}, {"s/gone.jpg", "nowhere"}}, "f.jpg",
       {"a.jpg", "s/c.jpg", "u/e.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir root;
    const auto at = [&](const QString& Relative) { return root.filePath(Relative); };
    ASSERT_TRUE(QDir().mkpath(at("s/t")) && QDir().mkpath(at("u")));
    for (const char* name : {"a.jpg", "s/c.jpg", "u/e.jpg"}) WriteFile(at(name));
    for (const auto& [link, target] : c.Links)
      ASSERT_EQ(symlink(target, QFile::encodeName(at(link)).constData()), 0) << link;
    if (c.Pipe) ASSERT_EQ(mkfifo(QFile::encodeName(at(c.Pipe)).constData(), 0600), 0);
    Rtl::TOwned<Rtl::TStringList> list(Rtl::New<Rtl::TStringList>());
    ListFilesClear(root.path(), "*.jpg", list.get(), true);
    QStringList listed;
    for (int i = 0; i < list->Count(); ++i) listed << QDir(root.path()).relativeFilePath(list->Strings(i));
    listed.sort();
    EXPECT_EQ(listed, c.Listed);
  }
}

TEST_F(Files, DeletingForcesReadOnlyFilesAndAMissingFileCountsAsDeleted) {
  WriteFile(Path("ro"));
  QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner);
  EXPECT_TRUE(DeleteFileForce(Path("ro")));
  EXPECT_FALSE(FileOrFolderExists(Path("ro")));
  EXPECT_TRUE(DeleteFileRetry(Path("ro")));
  QDir().mkpath(Path("f/g"));
  WriteFile(Path("f/g/h"));
  DeleteFolderSafe(Path("f"), false);
  EXPECT_TRUE(FolderExists(Path("f")));
  DeleteFolderSafe(Path("f"), true);
  EXPECT_FALSE(FolderExists(Path("f")));
}

TEST(FileNames, PathsFiltersAndSizes) {
  EXPECT_EQ(AddPathDelimiter("/a/b"), "/a/b/");
  EXPECT_EQ(AddPathDelimiter("/a/b/"), "/a/b/");
  EXPECT_EQ(ExtractFolder("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(ExtractFolder("c.txt"), "");
  EXPECT_TRUE(FileNamesEqual("/A/b.TXT", "/a/B.txt"));
  EXPECT_EQ(FilterItem("Images", "*.jpg"), "Images (*.jpg)|*.jpg");
  EXPECT_EQ(FilterItemMulti("Images", {"*.jpg", "*.png"}), "Images (*.jpg;*.png)|*.jpg;*.png");
  Rtl::TFormatSettings settings = Rtl::TFormatSettings::Create(QLocale::c());
  EXPECT_EQ(FormatFileSize(100, 102399, settings), "100.00 KB");
  EXPECT_EQ(FormatFileSize(100, 102400, settings), "0.10 MB");
  settings.DecimalSeparator = u',';
  EXPECT_EQ(FormatFileSize(900, 2048, settings), "2,00 KB");
}

class RegistryDefaults : public UserEnvironment {};

TEST_F(RegistryDefaults, MissingValuesAndValuesOfAnotherTypeGiveTheDefault) {
  Rtl::TOwned<TXRegistry> registry = Rtl::MakeOwned<TXRegistry>();
  ASSERT_TRUE(registry->OpenKey("Software\\Brevane\\Defaults", true));
  registry->WriteInteger("Number", 12);
  registry->WriteString("Text", "twelve");
  registry->WriteString("Empty", "");
  EXPECT_EQ(registry->ReadIntegerDef("Number", -1), 12);
  EXPECT_EQ(registry->ReadIntegerDef("Text", -1), -1);
  EXPECT_EQ(registry->ReadIntegerDef("Missing", -1), -1);
  EXPECT_EQ(registry->ReadStringDef("Text", "none"), "twelve");
  EXPECT_EQ(registry->ReadStringDef("Empty", "none"), "");
  EXPECT_EQ(registry->ReadStringDef("Number", "none"), "none");
  EXPECT_EQ(registry->ReadStringDef("Missing", "none"), "none");
}
