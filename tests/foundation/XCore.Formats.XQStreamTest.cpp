// The container: bytes laid out as computed by hand, the chain walk and its checks with
// each damaged field giving its code, containers inside other streams, appending, compacted
// copies, and damaged containers that always end with a code.
#include "XCore.Formats.XQStream.h"

#include "Rtl.Streams.h"
#include "XCore.Errors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <random>

using namespace XCore::Formats::XStream;
using namespace XCore::Formats::XQStream;
using XCore::Errors::ErrorCode;

namespace {

// ---- Bytes computed by hand ----------------------------------------------------------

uint32_t Crc(const QByteArray& Bytes) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData()), uInt(Bytes.size())));
}

template <class T>
QByteArray LE(T Value) {
  QByteArray bytes(sizeof(T), 0);
  qToLittleEndian(Value, bytes.data());
  return bytes;
}

QByteArray Name50(const QByteArray& Name) { return LE<uint8_t>(uint8_t(Name.size())) + Name + QByteArray(50 - Name.size(), 0); }
QByteArray Headed(const char* Kind, const QByteArray& Body) { return QByteArray(Kind, 4) + LE(Crc(Body)) + Body; }
QByteArray LinkTo(int64_t Next) { return QByteArray("XXNQ", 4) + LE(Crc(LE(Next))) + LE(Next); }
QByteArray EndRec() { return QByteArray("XXEQ", 4) + QByteArray(12, 0); }

QByteArray FileHeader(int32_t FormatID, const QByteArray& Name) {
  QByteArray body = LE<int32_t>(1) + LE(FormatID) + LE<int32_t>(0) + LE<int32_t>(0) + LE<int32_t>(0) + LE<int32_t>(0) + Name50(Name);
  return Headed("XXFQ", body) + QByteArray(24, 0);
}

QByteArray GroupRecord(int32_t ID, const QByteArray& Name) {
  QByteArray body = LE<uint32_t>(0) + LE(ID) + Name50(Name) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(16, 0) + LE<int64_t>(0);
  return Headed("XXGQ", body);
}

struct Res {
  int32_t ID;
  QByteArray Stored;
  uint32_t CRC;
};

QByteArray HeaderRecord(int32_t GroupID, int32_t KindID, const std::vector<Res>& Resources) {
  QByteArray table, stored;
  for (const Res& r : Resources) {
    table += LE(r.CRC) + LE(r.ID) + LE<int64_t>(r.Stored.size());
    stored += r.Stored;
  }
  QByteArray body = LE(Crc(table)) + LE(GroupID) + LE(KindID) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(4, 0) +
                    LE<uint16_t>(uint16_t(Resources.size())) + QByteArray(8, 0);
  return Headed("XXHQ", body) + table + stored;
}

// ---- Containers made with the code under test ----------------------------------------

TXRStreamType DataType() {
  TXRStreamType type;
  InitStreamType(type, 3000, 0, 0, 0, 0, QStringLiteral("Data"));
  return type;
}

Rtl::TOwned<TXQStream> NewContainer() { return Rtl::MakeOwned<TXQStream>(); }

Rtl::TOwned<Rtl::TBytesStream> Bytes(const QByteArray& Content = {}) { return Rtl::MakeOwned<Rtl::TBytesStream>(Content); }

// One group "Language", one header of kind 7 with resources 1 = "abc" and 2 = "" (raw).
void WriteSmall(Rtl::TStream* Into, int64_t Base) {
  Rtl::TOwned<TXQStream> q = NewContainer();
  q->SetStreamType(DataType());
  ASSERT_TRUE(q->OpenStream(smCreate | smWrite, Into, false, nullptr, Base));
  ASSERT_TRUE(q->AddGroupString(QStringLiteral("Language"), {}, false, nullptr));
  ASSERT_TRUE(q->BeginGroupHeader(QStringLiteral("Language"), 7, false, nullptr, 2));
  ASSERT_TRUE(q->WriteResourceString(1, QStringLiteral("abc"), false, nullptr));
  ASSERT_TRUE(q->WriteResourceString(2, {}, false, nullptr));
  ASSERT_TRUE(q->EndGroupHeader(nullptr, false));
}

QByteArray SmallContainer() {
  auto stream = Bytes();
  WriteSmall(stream.get(), 0);
  return stream->Bytes();
}

QByteArray ExpectedSmall() {
  QByteArray header = HeaderRecord(1, 7, {{1, "abc", Crc("abc")}, {2, {}, 0}});
  return FileHeader(3000, "Data") + LinkTo(216) + GroupRecord(1, "Language") + LinkTo(232 + header.size()) + header +
         EndRec();
}

// Compressed resources of several sizes in two groups, one of them with data.
QByteArray RichContainer() {
  auto stream = Bytes();
  Rtl::TOwned<TXQStream> q = NewContainer();
  q->SetStreamType(DataType());
  EXPECT_TRUE(q->OpenStream(smCreate | smWrite, stream.get(), false, nullptr, 0));
  EXPECT_TRUE(q->AddGroupString(QStringLiteral("First"), QStringLiteral("group data group data"), false, nullptr));
  EXPECT_TRUE(q->AddGroupString(QStringLiteral("Second"), {}, false, nullptr));
  for (const char* group : {"First", "Second"}) {
    EXPECT_TRUE(q->BeginGroupHeader(QString::fromLatin1(group), 3, false, nullptr, 3));
    EXPECT_TRUE(q->WriteResourceString(-1, QString(300, u'x') + QString::fromLatin1(group), false, nullptr));
    EXPECT_TRUE(q->WriteResourceString(2, QStringLiteral("raw"), false, nullptr));
    EXPECT_TRUE(q->WriteResourceString(-3, {}, false, nullptr));
    EXPECT_TRUE(q->EndGroupHeader(nullptr, false));
  }
  return stream->Bytes();
}

QByteArray ResourceOf(TXQStream* Q, const char* Group, int Header, int Index) {
  auto dest = Bytes();
  if (!Q->ReadResourceByIndex(QString::fromLatin1(Group), Header, false, nullptr, dest.get(), Index)) return "<failed>";
  return dest->Bytes();
}

}  // namespace

// ---- Layout --------------------------------------------------------------------------

TEST(ContainerLayout, AnEmptyContainerIsTheFileHeaderAndTwentyFourZeros) {
  auto stream = Bytes();
  {
    Rtl::TOwned<TXQStream> q = NewContainer();
    q->SetStreamType(DataType());
    ASSERT_TRUE(q->OpenStream(smCreate | smWrite, stream.get(), false, nullptr, 0));
  }
  EXPECT_EQ(stream->Bytes(), FileHeader(3000, "Data"));
  EXPECT_EQ(stream->Size(), 107);

  Rtl::TOwned<TXQStream> q = NewContainer();
  EXPECT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 47);
  EXPECT_EQ(q->Groups()->Count(), 0);
  EXPECT_TRUE(q->CheckType(DataType(), false));
}

TEST(ContainerLayout, OneGroupOneHeaderAndRawResourcesMatchTheHandComputedBytes) {
  const QByteArray bytes = SmallContainer();
  EXPECT_EQ(bytes.toHex(), ExpectedSmall().toHex());

  auto stream = Bytes(bytes);
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_TRUE(q->EndFound());
  ASSERT_EQ(q->Groups()->Count(), 1);
  TXRGroupObject* group = q->Groups()->GetItem(0);
  EXPECT_EQ(group->Offset, 123);
  EXPECT_EQ(group->GroupID, 1);
  ASSERT_EQ(group->Headers()->Count(), 1);
  EXPECT_EQ(group->Headers()->GetItem(0)->Offset, 232);
  EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 0), "abc");
  EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 1), "");
  QString text;
  EXPECT_TRUE(q->ReadResourceString(QStringLiteral("Language"), 0, false, nullptr, text, 0));
  EXPECT_EQ(text, QStringLiteral("abc"));
}

TEST(ContainerLayout, CompressedResourcesAndGroupDataAreZlibStreamsThatReadBack) {
  auto stream = Bytes(RichContainer());
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 0);
  ASSERT_EQ(q->Groups()->Count(), 2);
  TXRGroupObject* first = q->Groups()->GetItem(0);
  EXPECT_EQ(QByteArray(static_cast<const char*>(first->Data()->Memory()), int(first->Data()->Size())),
            "group data group data");
  // The stored group data inflates with plain zlib.
  const QByteArray stored = stream->Bytes().mid(int(first->Offset + 93), int(first->DataSize));
  QByteArray out(100, 0);
  uLongf length = 100;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stored.constData()),
                       uLong(stored.size())),
            Z_OK);
  EXPECT_EQ(out.left(int(length)), "group data group data");

  TXRHeaderObject* header = q->Groups()->GetItem(1)->Headers()->GetItem(0);
  EXPECT_LT(header->Table[0].Size, 300);           // compressed
  EXPECT_EQ(header->Table[1].Size, 3);             // raw
  EXPECT_EQ(header->Table[2].Size, 0);             // empty, also with a negative id
  EXPECT_EQ(header->Table[2].CRC, 0u);
  EXPECT_EQ(ResourceOf(q.get(), "Second", 0, 0), QByteArray(300, 'x') + "Second");
  EXPECT_EQ(ResourceOf(q.get(), "Second", 0, 1), "raw");
  EXPECT_EQ(ResourceOf(q.get(), "Second", 0, 2), "");
  auto dest = Bytes();
  EXPECT_TRUE(q->ReadResourceOfId(QStringLiteral("First"), 1, false, nullptr, dest.get(), 0, 0));
  EXPECT_FALSE(q->ReadResourceOfId(QStringLiteral("First"), 2, false, nullptr, dest.get(), 0, 0));
}

// A white picture packs far past 1000 to 1; the container that holds it reads it back.
TEST(ContainerLayout, AResourceThatPacksVeryWellReadsBack) {
  const QByteArray white(1920 * 1080 * 3 + 54, char(0xFF));
  auto stream = Bytes();
  {
    Rtl::TOwned<TXQStream> q = NewContainer();
    q->SetStreamType(DataType());
    ASSERT_TRUE(q->OpenStream(smCreate | smWrite, stream.get(), false, nullptr, 0));
    ASSERT_TRUE(q->AddGroupString(QStringLiteral("Images"), {}, false, nullptr));
    ASSERT_TRUE(q->BeginGroupHeader(QStringLiteral("Images"), 3, false, nullptr, 1));
    auto picture = Bytes(white);
    ASSERT_TRUE(q->WriteResourceStream(-1, picture.get(), false, nullptr));
    ASSERT_TRUE(q->EndGroupHeader(nullptr, false));
  }
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  ASSERT_LT(q->Groups()->GetItem(0)->Headers()->GetItem(0)->Table[0].Size * 1000, white.size());
  EXPECT_TRUE(ResourceOf(q.get(), "Images", 0, 0) == white);
  EXPECT_EQ(ErrorCode(), 0);
}

TEST(ContainerLayout, NamesAreCutToFiftyBytesAndLookedUpExactly) {
  auto stream = Bytes();
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smCreate | smWrite, stream.get(), false, nullptr, 0));
  const QString longName(60, u'n');
  ASSERT_TRUE(q->AddGroupString(longName, {}, false, nullptr));
  Rtl::TOwned<TXQStream> r = NewContainer();
  ASSERT_TRUE(r->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(r->Groups()->GetItem(0)->GroupName, QByteArray(50, 'n'));
  EXPECT_EQ(r->Groups()->FindByName(longName), nullptr);
  EXPECT_NE(r->Groups()->FindByName(QString(50, u'n')), nullptr);
}

// ---- Damage --------------------------------------------------------------------------

namespace {

QByteArray Flipped(QByteArray Bytes, int At) {
  Bytes[At] = char(Bytes[At] ^ 0x5A);
  return Bytes;
}

QByteArray Replaced(QByteArray Bytes, int At, const QByteArray& With) { return Bytes.replace(At, With.size(), With); }

// The small container with the size of the header's first resource replaced.
QByteArray ResourceSized(int64_t Size) {
  QByteArray header = HeaderRecord(1, 7, {{1, "abc", Crc("abc")}, {2, {}, 0}});
  header = Replaced(header, 36 + 8, LE(Size));
  header = Replaced(header, 8, LE(Crc(header.mid(36, 32))));
  header = Replaced(header, 4, LE(Crc(header.mid(8, 28))));
  return Replaced(ExpectedSmall(), 232, header);
}

// The small container's group record claiming data beyond the stream.
QByteArray OversizedGroupData() {
  QByteArray body = LE<uint32_t>(0) + LE<int32_t>(1) + Name50("Language") + QByteArray(18, 0) + LE<int64_t>(int64_t(1) << 40);
  return Replaced(ExpectedSmall(), 123, Headed("XXGQ", body));
}

}  // namespace

TEST(ContainerDamage, EachDamagedFieldGivesItsCode) {
  const QByteArray good = ExpectedSmall();
  struct Case {
    const char* Field;
    QByteArray Bytes;
    bool Opens;
    int32_t Code;          // after opening
    int32_t ResourceCode;  // reading resource 0 of the header, when the header was read
    int Groups = 0;        // records kept in front of the damage
  };
  const Case cases[] = {
      {"file header kind", Flipped(good, 0), false, 41, 0},
      {"file header CRC", Flipped(good, 5), false, 41, 0},
      {"file header version", Replaced(good, 8, LE<int32_t>(2)), false, 42, 0},
      {"file header name", Flipped(good, 40), false, 41, 0},
      {"file header cut", good.left(60), false, 46, 0},
      {"link kind", Flipped(good, 107), false, 41, 0},
      {"link CRC", Flipped(good, 111), false, 41, 0},
      {"link next past the end", Replaced(good, 107, LinkTo(100000)), true, 47, 0, 1},
      {"link next before the link", Replaced(good, 107, LinkTo(50)), false, 46, 0},
      {"link next 0 ends the walk", Replaced(good, 107, LinkTo(0)), true, 47, 0},
      {"group body", Flipped(good, 140), true, 41, 0, 1},  // a placeholder for the header
      {"group data beyond the stream", OversizedGroupData(), true, 44, 0, 1},
      {"header body", Flipped(good, 250), true, 41, 0, 1},
      {"resource table", Flipped(good, 232 + 36 + 5), true, 41, 0, 1},
      {"resource size beyond the stream", ResourceSized(1000000), true, 0, 44, 1},
      {"resource size negative", ResourceSized(-3), true, 0, 44, 1},
      {"resource size near the largest", ResourceSized(INT64_MAX - 10), true, 0, 44, 1},
      {"resource bytes", Flipped(good, 232 + 36 + 32 + 1), true, 0, 41, 1},
      {"end record missing", good.left(good.size() - 16), true, 47, 0, 1},
      {"cut inside the last record", good.left(250), true, 44, 0, 1},
      {"cut inside the table", good.left(232 + 36 + 8), true, 44, 0, 1},
      {"cut inside a link", good.left(216 + 8), false, 46, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    auto stream = Bytes(c.Bytes);
    Rtl::TOwned<TXQStream> q = NewContainer();
    EXPECT_EQ(q->OpenStream(smRead, stream.get(), false, nullptr, 0), c.Opens);
    EXPECT_EQ(ErrorCode(), c.Code);
    EXPECT_EQ(q->Groups()->Count(), c.Groups);
    if (!c.ResourceCode) continue;
    auto dest = Bytes();
    EXPECT_FALSE(q->ReadResourceByIndex(QStringLiteral("Language"), 0, false, nullptr, dest.get(), 0));
    EXPECT_EQ(ErrorCode(), c.ResourceCode);
  }
}

TEST(ContainerDamage, ACompressedLastResourceCutInsideItsTrailerReadsWhenItsCRCMatches) {
  const QByteArray text = QByteArray("the last resource of the file, ").repeated(20);
  QByteArray deflated(int(compressBound(uLong(text.size()))), 0);
  uLongf deflatedSize = uLongf(deflated.size());
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(deflated.data()), &deflatedSize,
                     reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size())),
            Z_OK);
  deflated.truncate(int(deflatedSize));
  // The compressed resource and an empty one behind it; the end record is lost with the cut.
  const QByteArray header = HeaderRecord(1, 7, {{-3, deflated, Crc(text)}, {-1, {}, 0}});
  QByteArray bytes = FileHeader(3000, "Data");
  const QByteArray group = GroupRecord(1, "Language");
  bytes += LinkTo(bytes.size() + 16 + group.size()) + group;
  bytes += LinkTo(bytes.size() + 16 + header.size()) + header;
  struct Case {
    int Cut;
    QByteArray Resource;
    int32_t Code;  // after reading it
  };
  const Case cases[] = {
      {0, text, 0},  {1, text, 0},  {2, text, 0},  {3, text, 0},
      {4, text, 0},  {5, text, 0},  {deflated.size() / 2, "<failed>", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cut);
    auto stream = Bytes(bytes.left(bytes.size() - c.Cut));
    Rtl::TOwned<TXQStream> q = NewContainer();
    ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
    EXPECT_EQ(ErrorCode(), 47);
    EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 0), c.Resource);
    EXPECT_EQ(ErrorCode(), c.Code);
    EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 1), "");
  }
}

TEST(ContainerDamage, RecordsThatFailTheirChecksStayListedAsNotLoadedAndOtherKindsAreSkipped) {
  // A record of another kind between the group and the header.
  QByteArray good = ExpectedSmall();
  QByteArray other = LinkTo(216 + 16 + 8) + QByteArray("XXZQ1234", 8);
  QByteArray bytes = good.left(216) + other;
  QByteArray header = HeaderRecord(1, 7, {{1, "abc", Crc("abc")}, {2, {}, 0}});
  bytes += LinkTo(bytes.size() + 16 + header.size()) + Flipped(header, 36 + 5) + EndRec();
  auto stream = Bytes(bytes);
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 41);  // the damaged table
  ASSERT_EQ(q->Groups()->GetItem(0)->Headers()->Count(), 1);
  EXPECT_FALSE(q->Groups()->GetItem(0)->Headers()->GetItem(0)->Loaded);
  EXPECT_TRUE(q->EndFound());
}

TEST(ContainerDamage, AHeaderBeforeItsGroupGetsAPlaceholderThatTheGroupFillsAndTheFirstGroupOfAnIdWins) {
  QByteArray header = HeaderRecord(1, 7, {{1, "abc", Crc("abc")}});
  QByteArray bytes = FileHeader(3000, "Data");
  bytes += LinkTo(bytes.size() + 16 + header.size()) + header;
  QByteArray group = GroupRecord(1, "Language");
  bytes += LinkTo(bytes.size() + 16 + group.size()) + group;
  QByteArray twin = GroupRecord(1, "Twin");
  bytes += LinkTo(bytes.size() + 16 + twin.size()) + twin;
  bytes += LinkTo(bytes.size() + 16 + header.size()) + header + EndRec();
  auto stream = Bytes(bytes);
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  ASSERT_EQ(q->Groups()->Count(), 1);
  TXRGroupObject* filled = q->Groups()->GetItem(0);
  EXPECT_EQ(filled->GroupName, "Language");
  EXPECT_EQ(filled->Offset, 107 + 16 + header.size() + 16);
  EXPECT_EQ(filled->Headers()->Count(), 2);
  EXPECT_EQ(ResourceOf(q.get(), "Language", 1, 0), "abc");
}

// ---- Base, appending, copying --------------------------------------------------------

TEST(ContainerPlacement, AContainerAtBase1000ReadsAndWritesTheSameBytesShifted) {
  const QByteArray prefix(1000, 'p');
  auto stream = Bytes(prefix);
  WriteSmall(stream.get(), 1000);
  EXPECT_EQ(stream->Bytes().left(1000), prefix);
  EXPECT_EQ(stream->Bytes().mid(1000), ExpectedSmall());
  stream->WriteBuffer("trailer", 7);  // something behind the container does not disturb it

  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 1000));
  EXPECT_EQ(q->Groups()->GetItem(0)->Offset, 123);
  EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 0), "abc");
}

TEST(ContainerPlacement, AppendingOverATrailingLinkContinuesTheGroupIds) {
  // Writing stopped between a link and its end record: the file ends with a link.
  const QByteArray good = ExpectedSmall();
  auto stream = Bytes(good.left(good.size() - 16) + LinkTo(0));
  {
    Rtl::TOwned<TXQStream> q = NewContainer();
    ASSERT_TRUE(q->OpenStreamAppend(smCreateIfEmpty | smRead | smWrite, stream.get(), false, nullptr, 0));
    EXPECT_TRUE(q->Appending());
    ASSERT_TRUE(q->AddGroupString(QStringLiteral("More"), {}, false, nullptr));
    ASSERT_TRUE(q->WriteGroupResource(QStringLiteral("More"), 9, false, nullptr, Bytes("more bytes").get(), -5));
  }
  EXPECT_EQ(stream->Bytes().left(good.size() - 16), good.left(good.size() - 16));

  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 0);
  ASSERT_EQ(q->Groups()->Count(), 2);
  EXPECT_EQ(q->Groups()->GetItem(1)->GroupID, 2);
  EXPECT_EQ(q->Groups()->GetItem(0)->Headers()->Count(), 1);
  EXPECT_EQ(ResourceOf(q.get(), "More", 0, 0), "more bytes");
  EXPECT_EQ(ResourceOf(q.get(), "Language", 0, 0), "abc");
}

TEST(ContainerPlacement, ReadWriteOpeningAddsBehindTheEndAndFindsGroupsByName) {
  auto stream = Bytes(ExpectedSmall());
  {
    Rtl::TOwned<TXQStream> q = NewContainer();
    ASSERT_TRUE(q->OpenStream(smRead | smWrite, stream.get(), false, nullptr, 0));
    ASSERT_TRUE(q->WriteGroupResource(QStringLiteral("Language"), 8, false, nullptr, Bytes("second").get(), 3));
  }
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 0));
  ASSERT_EQ(q->Groups()->Count(), 1);
  EXPECT_EQ(ResourceOf(q.get(), "Language", 1, 0), "second");
}

TEST(ContainerCopy, CopyToLeavesOutDeletedGroupsAndHeadersAndTheCopyReadsBack) {
  auto stream = Bytes();
  stream->WriteBuffer("0123456789", 10);  // the source sits at base 10
  {
    Rtl::TOwned<TXQStream> q = NewContainer();
    q->SetStreamType(DataType());
    ASSERT_TRUE(q->OpenStream(smCreate | smWrite, stream.get(), false, nullptr, 10));
    for (const char* name : {"A", "B", "C"}) {
      ASSERT_TRUE(q->AddGroupString(QString::fromLatin1(name), QString::fromLatin1(name) + "-data", false, nullptr));
      for (int h = 0; h < 2; ++h)
        ASSERT_TRUE(q->WriteGroupResource(QString::fromLatin1(name), h, false, nullptr,
                                          Bytes(QByteArray(name) + QByteArray::number(h)).get(), -1));
    }
  }
  Rtl::TOwned<TXQStream> q = NewContainer();
  ASSERT_TRUE(q->OpenStream(smRead, stream.get(), false, nullptr, 10));
  q->Groups()->FindByName(QStringLiteral("B"))->Deleted = 1;
  q->Groups()->FindByName(QStringLiteral("C"))->Headers()->GetItem(0)->Deleted = 1;
  auto copy = Bytes();
  ASSERT_TRUE(q->CopyTo(copy.get(), nullptr, false));

  Rtl::TOwned<TXQStream> r = NewContainer();
  ASSERT_TRUE(r->OpenStream(smRead, copy.get(), false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_TRUE(r->CheckType(DataType(), false));
  ASSERT_EQ(r->Groups()->Count(), 2);
  EXPECT_EQ(r->Groups()->FindByName(QStringLiteral("B")), nullptr);
  EXPECT_EQ(r->Groups()->FindByName(QStringLiteral("C"))->GroupID, 3);
  EXPECT_EQ(r->Groups()->FindByName(QStringLiteral("C"))->Headers()->Count(), 1);
  EXPECT_EQ(ResourceOf(r.get(), "A", 1, 0), "A1");
  EXPECT_EQ(ResourceOf(r.get(), "C", 0, 0), "C1");
  TXRGroupObject* a = r->Groups()->FindByName(QStringLiteral("A"));
  EXPECT_EQ(QByteArray(static_cast<const char*>(a->Data()->Memory()), int(a->Data()->Size())), "A-data");
}

TEST(ContainerFiles, FilesAreCreatedAppendedAndRefusedByTheirType) {
  const QString name = QDir::tempPath() + QStringLiteral("/container-test-%1.bin").arg(QCoreApplication::applicationPid());
  QFile::remove(name);
  for (int pass = 0; pass < 2; ++pass) {
    Rtl::TOwned<TXQStream> q = NewContainer();
    q->SetStreamType(DataType());
    ASSERT_TRUE(q->OpenFileAppend(smCreateIfEmpty | smRead | smWrite, name, false, nullptr, 0));
    ASSERT_TRUE(q->AddGroupString(QStringLiteral("G"), {}, false, nullptr));
    EXPECT_EQ(q->Groups()->GetItem(0)->GroupID, pass + 1);
  }
  Rtl::TOwned<TXQStream> q = NewContainer();
  TXRStreamType other;
  InitStreamType(other, 100, 1, 0, 0, 0, QStringLiteral("Language"));
  q->OnHeader = [&](Rtl::TObject*, bool& Accept) { Accept = q->CheckType(other, false); };
  EXPECT_FALSE(q->OpenFile(smRead, name, false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 42);
  EXPECT_FALSE(q->IsOpen());
  q->OnHeader = nullptr;
  ASSERT_TRUE(q->OpenFile(smRead, name, false, nullptr, 0));
  EXPECT_EQ(q->Groups()->Count(), 2);
  q->Close();
  EXPECT_FALSE(q->OpenFile(smRead, name + ".missing", false, nullptr, 0));
  EXPECT_EQ(ErrorCode(), 44);
  EXPECT_THROW(q->OpenFile(smRead, name + ".missing", true, nullptr, 0), XCore::Errors::EXError);
  QFile::remove(name);
}

// ---- Mutations -----------------------------------------------------------------------

// Flips and cuts bytes of valid containers; every operation either succeeds or leaves a
// code, and none crashes or hangs.
TEST(ContainerMutation, DamagedContainersAlwaysEndWithACode) {
  const QByteArray originals[] = {ExpectedSmall(), RichContainer()};
  std::mt19937 random(20261214);
  for (int round = 0; round < 400; ++round) {
    QByteArray bytes = originals[round % 2];
    if (round % 5 == 4) {
      bytes.truncate(int(random() % uint32_t(bytes.size())));
    } else {
      for (int flips = 1 + int(random() % 4); flips > 0; --flips) {
        int at = int(random() % uint32_t(bytes.size()));
        bytes[at] = char(bytes[at] ^ char(1 + random() % 255));
      }
    }
    SCOPED_TRACE(round);
    auto stream = Bytes(bytes);
    Rtl::TOwned<TXQStream> q = NewContainer();
    if (!q->OpenStream(smRead, stream.get(), false, nullptr, 0)) {
      EXPECT_NE(ErrorCode(), 0);
      continue;
    }
    for (int g = 0; g < q->Groups()->Count(); ++g) {
      TXRGroupObject* group = q->Groups()->GetItem(g);
      for (int h = 0; h < group->Headers()->Count(); ++h) {
        TXRHeaderObject* header = group->Headers()->GetItem(h);
        for (int i = 0; i < header->Count; ++i) {
          auto dest = Bytes();
          if (!q->ReadResource(header, i, nullptr, dest.get())) EXPECT_NE(ErrorCode(), 0);
        }
      }
    }
    auto copy = Bytes();
    if (!q->CopyTo(copy.get(), nullptr, false)) EXPECT_NE(ErrorCode(), 0);
  }
}
