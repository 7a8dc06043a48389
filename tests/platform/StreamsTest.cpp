// Streams: memory streams (growth, seeking past the end, loading and saving), buffer and
// copy helpers, file streams (creation, access and share modes, errors).
#include "Rtl.Exceptions.h"
#include "Rtl.Streams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Rtl;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {


QByteArray Pattern(int Size) {
  QByteArray bytes(Size, '\0');
  for (int i = 0; i < Size; ++i) bytes[i] = char(i * 7 + i / 256);
  return bytes;
}

QByteArray ReadAll(TStream* Stream, int Count) {
  QByteArray bytes(Count, '\0');
  bytes.resize(Stream->Read(bytes.data(), Count));
  return bytes;
}

QByteArray FileBytes(const QString& FileName) {
  QFile file(FileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

void WriteFile(const QString& FileName, const QByteArray& Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

class FileStream : public testing::Test {
protected:
  QString Path(const char* Name) const { return folder.filePath(QString::fromLatin1(Name)); }
  QTemporaryDir folder;
};

}  // namespace

// ---- Memory streams --------------------------------------------------------------------

TEST(MemoryStream, GrowsAsWrittenAndReadsBackFromAnyPosition) {
  TOwned stream(New<TMemoryStream>());
  QByteArray data = Pattern(100000);
  for (int offset = 0; offset < data.size(); offset += 1000) stream->WriteBuffer(data.constData() + offset, 1000);

  EXPECT_EQ(stream->Size(), data.size());
  EXPECT_EQ(stream->Position(), data.size());
  EXPECT_GE(stream->Capacity(), stream->Size());
  stream->SetPosition(500);
  EXPECT_EQ(ReadAll(stream.get(), 3000), data.mid(500, 3000));
  EXPECT_EQ(QByteArray(static_cast<const char*>(stream->Memory()), data.size()), data);

  stream->Clear();
  EXPECT_EQ(stream->Size(), 0);
  EXPECT_EQ(stream->Position(), 0);
  EXPECT_EQ(stream->Capacity(), 0);
}

// Appending must not reallocate on every write: the room made by one growth is kept while the
// content grows into it, and shrinking the content gives it back.
TEST(MemoryStream, KeepsItsGrownRoomUntilTheContentShrinks) {
  TOwned stream(New<TMemoryStream>());
  stream->SetSize(1000000);
  const int64_t full = stream->Capacity();
  stream->SetPosition(full);
  const char byte = 'x';
  stream->WriteBuffer(&byte, 1);
  const int64_t grown = stream->Capacity();
  EXPECT_GE(grown, full + full / 2);
  for (int i = 0; i < 1000; ++i) stream->WriteBuffer(&byte, 1);
  EXPECT_EQ(stream->Capacity(), grown);
  EXPECT_EQ(stream->Size(), full + 1001);

  stream->SetSize(10);
  EXPECT_LT(stream->Capacity(), 100000);
  EXPECT_EQ(stream->Size(), 10);
}

TEST(MemoryStream, SeekCountsFromEachOrigin) {
  TOwned stream(New<TBytesStream>(QByteArray("0123456789")));
  struct Case { int64_t Start; int64_t Offset; TSeekOrigin Origin; int64_t Expected; };
  const Case cases[] = {
      {5, 3, soBeginning, 3}, {5, 2, soCurrent, 7}, {5, -2, soCurrent, 3},
      {5, -4, soEnd, 6},      {5, 0, soEnd, 10},    {5, 6, soEnd, 16},
  };
  for (const Case& c : cases) {
    stream->SetPosition(c.Start);
    EXPECT_EQ(stream->Seek(c.Offset, c.Origin), c.Expected);
    EXPECT_EQ(stream->Position(), c.Expected);
  }
}

TEST(MemoryStream, PastTheEndReadsNothingAndWritingThereFillsTheGapWithZeros) {
  TOwned stream(New<TBytesStream>(QByteArray("abc")));
  stream->SetPosition(6);
  EXPECT_EQ(ReadAll(stream.get(), 4), QByteArray());
  EXPECT_EQ(stream->Size(), 3);

  stream->WriteBuffer("xy", 2);
  EXPECT_EQ(stream->Bytes(), QByteArray("abc\0\0\0xy", 8));
}

TEST(MemoryStream, NegativePositionMovesNoBytes) {
  TOwned stream(New<TBytesStream>(QByteArray("abc")));
  stream->SetPosition(-2);
  char byte = 0;
  EXPECT_EQ(stream->Read(&byte, 1), 0);
  EXPECT_EQ(stream->Write("z", 1), 0);
  EXPECT_EQ(stream->Bytes(), QByteArray("abc"));
}

TEST(MemoryStream, SetSizeKeepsTheContentAndPullsThePositionBack) {
  TOwned stream(New<TBytesStream>(QByteArray("abcdef")));
  stream->SetPosition(5);
  stream->SetSize(3);
  EXPECT_EQ(stream->Bytes(), QByteArray("abc"));
  EXPECT_EQ(stream->Position(), 3);

  stream->SetSize(5);
  EXPECT_EQ(stream->Bytes(), QByteArray("abc\0\0", 5));
  EXPECT_EQ(stream->Position(), 3);
}

TEST(MemoryStream, BytesStreamStartsAtItsContent) {
  TOwned stream(New<TBytesStream>(QByteArray("hello")));
  EXPECT_EQ(stream->Position(), 0);
  EXPECT_EQ(ReadAll(stream.get(), 10), QByteArray("hello"));
  stream->SetPosition(1);
  stream->WriteBuffer("ELLO!", 5);
  EXPECT_EQ(stream->Bytes(), QByteArray("hELLO!"));
}

TEST(MemoryStream, LoadsTheWholeSourceAndSavesItsContent) {
  TOwned source(New<TBytesStream>(Pattern(70000)));
  source->SetPosition(source->Size());
  TOwned copy(New<TMemoryStream>());
  copy->LoadFromStream(source.get());
  TOwned saved(New<TBytesStream>(QByteArray("prefix")));
  saved->Seek(0, soEnd);
  copy->SaveToStream(saved.get());

  EXPECT_EQ(saved->Bytes(), QByteArray("prefix") + Pattern(70000));
}

// ---- Buffers and copies ---------------------------------------------------------------

TEST(StreamBuffers, ShortReadOrWriteRaises) {
  TOwned stream(New<TBytesStream>(QByteArray("abc")));
  char buffer[8];
  EXPECT_THAT([&] { stream->ReadBuffer(buffer, 4); }, ThrowsMessage<EReadError>(StrEq("Stream read error")));
  stream->SetPosition(-1);
  EXPECT_THAT([&] { stream->WriteBuffer("x", 1); }, ThrowsMessage<EWriteError>(StrEq("Stream write error")));

  stream->SetPosition(0);
  stream->ReadBuffer(buffer, 3);
  stream->ReadBuffer(buffer, 0);
  EXPECT_EQ(QByteArray(buffer, 3), QByteArray("abc"));
}

TEST(MemoryStream, ExtremePositionsRaiseAndLeaveTheContentAlone) {
  constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
  TOwned stream(New<TBytesStream>(QByteArray("abc")));
  struct Case { int64_t Position; int32_t Count; };
  for (const Case& c : {Case{Largest, 1}, Case{Largest - 2, 4}}) {
    stream->SetPosition(c.Position);
    EXPECT_THROW(stream->Write("wxyz", c.Count), EStreamError);
  }
  stream->SetPosition(int64_t(1) << 62);  // no overflow, but no memory either
  EXPECT_THROW(stream->Write("w", 1), EOutOfMemory);
  stream->SetPosition(Largest - 10);
  EXPECT_THROW(stream->Write("w", 1), EOutOfMemory);

  stream->SetPosition(Largest);
  EXPECT_THROW(stream->Seek(1, soCurrent), EStreamError);
  EXPECT_THROW(stream->Seek(Largest, soEnd), EStreamError);
  stream->SetPosition(std::numeric_limits<int64_t>::min());
  EXPECT_THROW(stream->Seek(-1, soCurrent), EStreamError);
  char buffer[4];
  EXPECT_EQ(stream->Read(buffer, 4), 0);

  EXPECT_EQ(stream->Size(), 3);
  EXPECT_EQ(stream->Bytes(), QByteArray("abc"));
}

namespace {

// Takes whatever it is given without touching the bytes, and notes the size of each piece.
class TPieceCounter : public TStream {
public:
  std::vector<int32_t> Pieces;
  int32_t Read(void*, int32_t Count) override { return Note(Count); }
  int32_t Write(const void*, int32_t Count) override { return Note(Count); }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

private:
  int32_t Note(int32_t Count) {
    Pieces.push_back(Count);
    return Count;
  }
};

}  // namespace

TEST(StreamBuffers, CountsPastTheIntegerRangeMoveInPieces) {
  TOwned counter(New<TPieceCounter>());
  static char bytes[1];
  constexpr int32_t GiB = 1 << 30;
  counter->WriteBuffer(bytes, int64_t(5) * GiB / 2);
  EXPECT_EQ(counter->Pieces, std::vector<int32_t>({GiB, GiB, GiB / 2}));
  counter->Pieces.clear();
  counter->ReadBuffer(bytes, int64_t(3) * GiB);
  EXPECT_EQ(counter->Pieces, std::vector<int32_t>({GiB, GiB, GiB}));
  EXPECT_THROW(counter->WriteBuffer(bytes, -1), EWriteError);
}

TEST(StreamCopy, CountZeroCopiesTheWholeSourceFromItsStart) {
  TOwned source(New<TBytesStream>(Pattern(200000)));
  source->SetPosition(150000);
  TOwned target(New<TMemoryStream>());

  EXPECT_EQ(target->CopyFrom(source.get(), 0), 200000);
  TOwned result(New<TBytesStream>());
  result->LoadFromStream(target.get());
  EXPECT_EQ(result->Bytes(), Pattern(200000));
}

TEST(StreamCopy, CountCopiesFromTheSourcePositionAndRaisesWhenShort) {
  TOwned source(New<TBytesStream>(QByteArray("0123456789")));
  TOwned target(New<TBytesStream>());
  source->SetPosition(2);

  EXPECT_EQ(target->CopyFrom(source.get(), 5), 5);
  EXPECT_EQ(target->Bytes(), QByteArray("23456"));
  EXPECT_EQ(source->Position(), 7);
  EXPECT_THROW(target->CopyFrom(source.get(), 5), EReadError);
}

TEST(StreamCopy, AMemoryStreamCopiesFromItselfAndReservesWithoutChangingItsContent) {
  TOwned stream(New<TBytesStream>(QByteArray("abcdef")));
  stream->Reserve(1 << 20);
  EXPECT_GE(stream->Capacity(), 1 << 20);
  EXPECT_EQ(stream->Bytes(), QByteArray("abcdef"));
  EXPECT_EQ(stream->CopyFrom(stream.get(), 0), 6);
  EXPECT_EQ(stream->Bytes(), QByteArray("abcdefabcdef"));
}

// ---- File streams ----------------------------------------------------------------------

TEST_F(FileStream, CreateMakesOrEmptiesTheFileAndSavedBytesReadBack) {
  QString name = Path("data.bin");
  WriteFile(name, "old content that is longer");
  {
    TOwned file(New<TFileStream>(name, fmCreate));
    file->WriteBuffer("new", 3);
    EXPECT_EQ(file->Size(), 3);
    EXPECT_EQ(file->FileName(), name);
  }
  EXPECT_EQ(FileBytes(name), QByteArray("new"));

  TOwned memory(New<TBytesStream>(Pattern(50000)));
  memory->SaveToFile(name);
  TOwned loaded(New<TMemoryStream>());
  loaded->LoadFromFile(name);
  EXPECT_EQ(QByteArray(static_cast<const char*>(loaded->Memory()), int(loaded->Size())), Pattern(50000));
}

TEST_F(FileStream, CreatedFileHasReadWriteRightsLessTheUmaskAndClosesOnExec) {
  mode_t previous = ::umask(027);
  TOwned file(New<TFileStream>(Path("new.txt"), fmCreate));
  ::umask(previous);

  struct stat status {};
  ASSERT_EQ(::fstat(file->Handle(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_TRUE(::fcntl(file->Handle(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(FileStream, AccessModeDecidesWhatTheStreamMayDo) {
  QString name = Path("access.txt");
  WriteFile(name, "abcdef");
  char buffer[4];
  {
    TOwned file(New<TFileStream>(name, fmOpenRead));
    file->ReadBuffer(buffer, 2);
    EXPECT_THROW(file->WriteBuffer("x", 1), EWriteError);
  }
  {
    TOwned file(New<TFileStream>(name, fmOpenWrite));
    file->Seek(-2, soEnd);
    file->WriteBuffer("XY", 2);
    file->SetPosition(0);
    EXPECT_THROW(file->ReadBuffer(buffer, 1), EReadError);
  }
  {
    TOwned file(New<TFileStream>(name, fmOpenReadWrite));
    file->SetPosition(2);
    file->WriteBuffer("cd", 2);
    file->SetPosition(0);
    EXPECT_EQ(ReadAll(file.get(), 10), QByteArray("abcdXY"));
    file->SetSize(3);
    EXPECT_EQ(file->Position(), 3);
  }
  EXPECT_EQ(FileBytes(name), QByteArray("abc"));
}

TEST_F(FileStream, FailuresNameTheFileAndTheReason) {
  QString missing = Path("missing.txt");
  EXPECT_THAT([&] { New<TFileStream>(missing, fmOpenRead); },
              ThrowsMessage<EFOpenError>(StrEq(("Cannot open file \"" + missing + "\". No such file or directory").toStdString())));
  QString noFolder = Path("no/such/folder.txt");
  EXPECT_THAT([&] { New<TFileStream>(noFolder, fmCreate); },
              ThrowsMessage<EFCreateError>(StrEq(("Cannot create file \"" + noFolder + "\". No such file or directory").toStdString())));
  EXPECT_THAT([&] { New<TFileStream>(folder.path(), fmOpenRead); },
              ThrowsMessage<EFOpenError>(HasSubstr("Is a directory")));
}

TEST_F(FileStream, ShareModesLockAgainstEachOther) {
  QString name = Path("shared.txt");
  WriteFile(name, "content");
  struct Case { uint16_t First; uint16_t Second; bool SecondOpens; };
  const Case cases[] = {
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareExclusive, false},
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyWrite, false},
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyRead, fmOpenReadWrite | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareExclusive, false},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareExclusive, true},
      {fmCreate | fmShareExclusive, fmOpenRead | fmShareDenyWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.First << " then " << c.Second);
    TOwned first(New<TFileStream>(name, c.First));
    if (c.SecondOpens) New<TFileStream>(name, c.Second)->Free();
    else EXPECT_THROW(New<TFileStream>(name, c.Second), EFOpenError);
  }
  TOwned again(New<TFileStream>(name, fmOpenRead | fmShareExclusive));
}

TEST_F(FileStream, CreatingAFileInUseLeavesItsContent) {
  QString name = Path("busy.txt");
  WriteFile(name, "keep me");
  TOwned user(New<TFileStream>(name, fmOpenRead | fmShareExclusive));

  EXPECT_THROW(New<TFileStream>(name, fmCreate | fmShareExclusive), EFCreateError);
  EXPECT_EQ(FileBytes(name), QByteArray("keep me"));
}

// A write to a full disk raises and keeps the system's reason, which tells the user what to do.
TEST(HandleStream, AFailedWriteKeepsTheSystemsReason) {
  const int handle = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (handle < 0) GTEST_SKIP() << "no /dev/full here";
  Rtl::TOwned<Rtl::THandleStream> stream = Rtl::MakeOwned<Rtl::THandleStream>(handle);
  EXPECT_EQ(stream->LastError(), 0);
  EXPECT_THROW(stream->WriteBuffer("photo", 5), Rtl::EWriteError);
  EXPECT_EQ(stream->LastError(), ENOSPC);
  ::close(handle);
}
