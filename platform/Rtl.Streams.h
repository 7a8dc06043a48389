// Streams: the abstract TStream with its buffer and copy helpers, memory streams (growing
// buffers in memory), handle and file streams over POSIX file descriptors, byte streams.
#pragma once

#include "Rtl.Objects.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// Whether a stream that works on another one frees it with itself.
enum TStreamOwnership : uint8_t { soReference, soOwned };

// File open modes: one access mode or fmCreate, combined with one share mode.
inline constexpr uint16_t fmCreate = 0xFF00;  // create or truncate, read and write
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;  // no other exclusive or shared lock
inline constexpr uint16_t fmShareDenyWrite = 0x0020;  // a shared lock
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// Positions, sizes and capacities are 64-bit; a position or size that would pass the
// 64-bit range raises EStreamError.
class TStream : public TObject {
  RTL_CLASS(TStream, TObject)
public:
  // Read and Write move up to Count bytes and answer how many moved.
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  // Moves the position and answers the new one. soEnd counts Offset from the end
  // (size + Offset), as platform streams do.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);

  // Exactly Count bytes (any 64-bit count, moved in pieces) or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
  // Answers the number of bytes copied.
  int64_t CopyFrom(TStream* Source, int64_t Count);

protected:
  // Base + Offset, or EStreamError when the sum passes the 64-bit range.
  static int64_t OffsetPosition(int64_t Base, int64_t Offset);
};

// A stream over a block of memory that it does not grow.
class TCustomMemoryStream : public TStream {
  RTL_CLASS(TCustomMemoryStream, TStream)
public:
  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return fSize; }
  void* Memory() const { return fMemory; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const QString& FileName);

protected:
  void SetPointer(void* Memory, int64_t Size);
  int64_t ContentSize() const { return fSize; }
  int64_t fPosition = 0;

private:
  void* fMemory = nullptr;
  int64_t fSize = 0;
};

// A memory stream that owns its buffer and grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
  RTL_CLASS(TMemoryStream, TCustomMemoryStream)
public:
  TMemoryStream() = default;
  int32_t Write(const void* Buffer, int32_t Count) override;
  void SetSize(int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);  // the whole of Stream, from its start
  void LoadFromFile(const QString& FileName);
  int64_t Capacity() const { return fCapacity; }
  // Makes room for Capacity bytes at once (a writer that knows the size ahead); the
  // content stays as it is.
  void Reserve(int64_t Capacity);

  void Destroy() override;  // releases the buffer

private:
  void SetCapacity(int64_t NewCapacity);
  // Room for NewSize bytes, growing by at least half the capacity.
  void Grow(int64_t NewSize);
  int64_t fCapacity = 0;
};

// A memory stream over a byte array (taken as the initial content).
class TBytesStream : public TMemoryStream {
  RTL_CLASS(TBytesStream, TMemoryStream)
public:
  TBytesStream() = default;
  explicit TBytesStream(const QByteArray& Bytes);
  // The content: the first Size() bytes.
  QByteArray Bytes() const;
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
  RTL_CLASS(THandleStream, TStream)
public:
  explicit THandleStream(int Handle) : fHandle(Handle) {}
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  int Handle() const { return fHandle; }
  // The system's error number of the last read or write that failed (ENOSPC for a full
  // disk), 0 while none did.
  int LastError() const { return fLastError; }

protected:
  int fHandle;

private:
  int fLastError = 0;
};

// A stream over a file it opens with a mode (fmCreate or an access mode, with a share
// mode); raises EFCreateError / EFOpenError with the system's message when it cannot.
class TFileStream : public THandleStream {
  RTL_CLASS(TFileStream, THandleStream)
public:
  TFileStream(const QString& FileName, uint16_t Mode);
  void Destroy() override;  // closes the file
  const QString& FileName() const { return fFileName; }

private:
  QString fFileName;
};

// Runs Action on a file stream opened with Mode and closes the file afterwards, also when
// Action raises.
template <class Action>
void WithFileStream(const QString& FileName, uint16_t Mode, Action&& Run) {
  TFileStream* file = New<TFileStream>(FileName, Mode);
  try {
    Run(static_cast<TStream*>(file));
  } catch (...) {
    file->Free();
    throw;
  }
  file->Free();
}

}  // namespace Rtl
