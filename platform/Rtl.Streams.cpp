#include "Rtl.Streams.h"

#include "Rtl.Exceptions.h"
#include "Rtl.TypInfo.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Rtl {

namespace {

constexpr int64_t CopyBufferSize = 0x10000;
constexpr int64_t MemoryChunk = 0x2000;
constexpr int64_t LargestTransfer = 0x40000000;

// Runs Move (buffer offset, piece size; answers the bytes moved) over Count bytes in pieces
// that one Read or Write call can take; false when a piece moved less or Count is negative.
template <class Move>
bool MoveInPieces(int64_t Count, Move Next) {
  if (Count < 0) return false;
  for (int64_t done = 0; done < Count;) {
    auto piece = int32_t(std::min(Count - done, LargestTransfer));
    if (Next(done, piece) != piece) return false;
    done += piece;
  }
  return true;
}

QString SystemErrorText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// Repeats a system read or write (Step, given the bytes moved so far) until Count bytes
// moved, the end of the data or an error, whose number goes to Error; answers the bytes moved.
template <class Step>
int32_t TransferAll(int32_t Count, Step Next, int& Error) {
  int32_t done = 0;
  while (done < Count) {
    ssize_t moved = Next(done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) Error = errno;
    if (moved <= 0) break;
    done += int32_t(moved);
  }
  return done;
}

}  // namespace

// ---- TStream -------------------------------------------------------------------------

RTL_CLASS_IMPL(TStream)

int64_t TStream::Size() {
  int64_t position = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  auto* bytes = static_cast<char*>(Buffer);
  if (!MoveInPieces(Count, [&](int64_t Done, int32_t Piece) { return Read(bytes + Done, Piece); }))
    throw EReadError(QString::fromLatin1(Messages::ReadError));
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  auto* bytes = static_cast<const char*>(Buffer);
  if (!MoveInPieces(Count, [&](int64_t Done, int32_t Piece) { return Write(bytes + Done, Piece); }))
    throw EWriteError(QString::fromLatin1(Messages::WriteError));
}

int64_t TStream::OffsetPosition(int64_t Base, int64_t Offset) {
  int64_t result;
  if (__builtin_add_overflow(Base, Offset, &result))
    throw EStreamError(QString::fromLatin1(Messages::PositionRange));
  return result;
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // From another plain memory stream the bytes are written where they lie, without a
  // bounce buffer (a descendant may read in its own way).
  const std::type_info& sourceType = typeid(*Source);
  auto* memory = sourceType == typeid(TMemoryStream) || sourceType == typeid(TBytesStream)
                     ? static_cast<TCustomMemoryStream*>(Source)
                     : nullptr;
  if (memory && Source != this) {
    const int64_t at = memory->Position();
    if (at < 0 || Count > memory->Size() - at) throw EReadError(QString::fromLatin1(Messages::ReadError));
    WriteBuffer(static_cast<const char*>(memory->Memory()) + at, Count);
    memory->SetPosition(at + Count);
    return Count;
  }
  std::vector<char> buffer(size_t(std::min(Count, CopyBufferSize)));
  for (int64_t left = Count; left > 0;) {
    auto piece = int32_t(std::min(left, int64_t(buffer.size())));
    Source->ReadBuffer(buffer.data(), piece);
    WriteBuffer(buffer.data(), piece);
    left -= piece;
  }
  return Count;
}

// ---- TCustomMemoryStream -------------------------------------------------------------

RTL_CLASS_IMPL(TCustomMemoryStream)

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
  if (fPosition < 0 || Count <= 0 || fPosition >= fSize) return 0;
  int64_t available = fSize - fPosition;
  auto moved = int32_t(std::min(int64_t(Count), available));
  std::memcpy(Buffer, static_cast<const char*>(fMemory) + fPosition, size_t(moved));
  fPosition += moved;
  return moved;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: fPosition = Offset; break;
    case soCurrent: fPosition = OffsetPosition(fPosition, Offset); break;
    case soEnd: fPosition = OffsetPosition(fSize, Offset); break;
  }
  return fPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  Stream->WriteBuffer(fMemory, fSize);
}

void TCustomMemoryStream::SaveToFile(const QString& FileName) {
  WithFileStream(FileName, fmCreate, [this](TStream* File) { SaveToStream(File); });
}

void TCustomMemoryStream::SetPointer(void* Memory, int64_t Size) {
  fMemory = Memory;
  fSize = Size;
}

// ---- TMemoryStream -------------------------------------------------------------------

RTL_CLASS_IMPL(TMemoryStream)

void TMemoryStream::Destroy() {
  std::free(Memory());
  SetPointer(nullptr, 0);
  inherited::Destroy();
}

// Writing past the end grows the buffer; only a gap between the old end and the position
// is zero-filled, the written bytes are touched once.
int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  if (fPosition < 0 || Count <= 0) return 0;
  int64_t end = OffsetPosition(fPosition, Count);
  if (end > ContentSize()) {
    const int64_t oldSize = ContentSize();
    Grow(end);
    if (fPosition > oldSize) std::memset(static_cast<char*>(Memory()) + oldSize, 0, size_t(fPosition - oldSize));
    SetPointer(Memory(), end);
  }
  std::memcpy(static_cast<char*>(Memory()) + fPosition, Buffer, size_t(Count));
  fPosition = end;
  return Count;
}

// Grows by at least half the capacity, so that appending costs linear time.
void TMemoryStream::Grow(int64_t NewSize) {
  if (NewSize > fCapacity) SetCapacity(std::max(NewSize, fCapacity + fCapacity / 2));
}

void TMemoryStream::Reserve(int64_t Capacity) {
  if (Capacity > fCapacity) SetCapacity(Capacity);
}

// Keeps the room while the content grows into it; shrinking the content releases the rest.
// Bytes between the old and the new end read as zero.
void TMemoryStream::SetSize(int64_t NewSize) {
  NewSize = std::max(NewSize, int64_t(0));
  int64_t oldSize = ContentSize();
  if (NewSize > fCapacity) Grow(NewSize);
  else if (NewSize < oldSize) SetCapacity(NewSize);
  if (NewSize > oldSize) std::memset(static_cast<char*>(Memory()) + oldSize, 0, size_t(NewSize - oldSize));
  SetPointer(Memory(), NewSize);
  fPosition = std::min(fPosition, NewSize);
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  fPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  int64_t count = Stream->Size();
  SetSize(count);
  Stream->ReadBuffer(Memory(), count);
}

void TMemoryStream::LoadFromFile(const QString& FileName) {
  WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* File) { LoadFromStream(File); });
}

// Capacities are whole chunks; capacity 0 releases the buffer. One that the address space
// cannot hold raises EOutOfMemory.
void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  if (NewCapacity > std::numeric_limits<int64_t>::max() - MemoryChunk) throw EOutOfMemory(QString::fromLatin1(Messages::OutOfMemory));
  int64_t capacity = (NewCapacity + MemoryChunk - 1) / MemoryChunk * MemoryChunk;
  if (capacity == fCapacity) return;
  void* memory = nullptr;
  if (capacity == 0) {
    std::free(Memory());
  } else {
    memory = std::realloc(Memory(), size_t(capacity));
    if (!memory) throw EOutOfMemory(QString::fromLatin1(Messages::OutOfMemory));
  }
  fCapacity = capacity;
  SetPointer(memory, std::min(ContentSize(), capacity));
}

// ---- TBytesStream --------------------------------------------------------------------

RTL_CLASS_IMPL(TBytesStream)

TBytesStream::TBytesStream(const QByteArray& Bytes) {
  SetSize(Bytes.size());
  if (!Bytes.isEmpty()) std::memcpy(Memory(), Bytes.constData(), size_t(Bytes.size()));
}

QByteArray TBytesStream::Bytes() const {
  return QByteArray(static_cast<const char*>(Memory()), qsizetype(ContentSize()));
}

// ---- THandleStream -------------------------------------------------------------------

RTL_CLASS_IMPL(THandleStream)

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
  auto* bytes = static_cast<char*>(Buffer);
  return TransferAll(Count, [&](int32_t done) { return ::read(fHandle, bytes + done, size_t(Count - done)); }, fLastError);
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
  auto* bytes = static_cast<const char*>(Buffer);
  return TransferAll(Count, [&](int32_t done) { return ::write(fHandle, bytes + done, size_t(Count - done)); }, fLastError);
}

// Answers -1 when the descriptor cannot seek (a pipe, a closed descriptor).
int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  static constexpr int Whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return ::lseek(fHandle, Offset, Whence[Origin]);
}

// The position ends at the new size, as with platform file streams.
void THandleStream::SetSize(int64_t NewSize) {
  Seek(NewSize, soBeginning);
  if (::ftruncate(fHandle, NewSize) != 0) throw EStreamError(SystemErrorText(errno));
}

// ---- TFileStream ---------------------------------------------------------------------

namespace {

bool IsCreateMode(uint16_t Mode) { return (Mode & fmCreate) == fmCreate; }

// open(2) flags of a mode; -1 for an access mode that does not exist.
int OpenFlags(uint16_t Mode) {
  if (IsCreateMode(Mode)) return O_RDWR | O_CREAT | O_CLOEXEC;
  switch (Mode & 0x000F) {
    case fmOpenRead: return O_RDONLY | O_CLOEXEC;
    case fmOpenWrite: return O_WRONLY | O_CLOEXEC;
    case fmOpenReadWrite: return O_RDWR | O_CLOEXEC;
    default: return -1;
  }
}

// The flock(2) operation of a share mode; 0 for none.
int LockOperation(uint16_t Mode) {
  switch (Mode & 0x00F0) {
    case fmShareExclusive: return LOCK_EX | LOCK_NB;
    case fmShareDenyWrite:
    case fmShareDenyRead: return LOCK_SH | LOCK_NB;
    default: return 0;
  }
}

// Checks and locks a freshly opened file; a created file is emptied only once it is
// locked, so that a file in use elsewhere keeps its content. Answers 0 or an errno value.
int PrepareOpenedFile(int Handle, uint16_t Mode) {
  struct stat status;
  if (::fstat(Handle, &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  int lock = LockOperation(Mode);
  if (lock != 0 && ::flock(Handle, lock) != 0) return errno;
  if (IsCreateMode(Mode) && ::ftruncate(Handle, 0) != 0) return errno;
  return 0;
}

[[noreturn]] void RaiseFileError(const QString& FileName, uint16_t Mode, int Error) {
  QString reason = SystemErrorText(Error);
  if (IsCreateMode(Mode)) throw EFCreateError(QString::fromLatin1(Messages::FCreateError).arg(FileName, reason));
  throw EFOpenError(QString::fromLatin1(Messages::FOpenError).arg(FileName, reason));
}

int OpenFile(const QString& FileName, uint16_t Mode) {
  int flags = OpenFlags(Mode);
  if (flags < 0) RaiseFileError(FileName, Mode, EINVAL);
  int handle = ::open(QFile::encodeName(FileName).constData(), flags, 0666);
  int error = handle < 0 ? errno : PrepareOpenedFile(handle, Mode);
  if (error == 0) return handle;
  if (handle >= 0) ::close(handle);
  RaiseFileError(FileName, Mode, error);
}

}  // namespace

RTL_CLASS_IMPL(TFileStream)

TFileStream::TFileStream(const QString& FileName, uint16_t Mode)
    : THandleStream(OpenFile(FileName, Mode)), fFileName(FileName) {}

void TFileStream::Destroy() {
  ::close(fHandle);
  inherited::Destroy();
}

}  // namespace Rtl
