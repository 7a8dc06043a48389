#include "XCore.Formats.XQStream.h"

#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XCore.Workers.h"
#include "XCore.ZLib.h"

#include <QtEndian>
#include <algorithm>

namespace XCore::Formats::XQStream {

using Errors::Guarded;

using namespace XStream;

namespace {

template <class T>
void PutLE(char* At, T Value) {
  qToLittleEndian(Value, At);
}

QByteArray TableBytes(const TXRHeaderObject* Header) {
  QByteArray bytes(int(Header->TableSize()), '\0');
  char* at = bytes.data();
  for (const TXRResRec& entry : Header->Table) {
    PutLE(at, entry.CRC);
    PutLE(at + 4, entry.ID);
    PutLE(at + 8, entry.Size);
    at += 16;
  }
  return bytes;
}

uint32_t CRC(const QByteArray& Bytes) { return Registry::CRC32Update(0, Bytes.constData(), size_t(Bytes.size())); }

QByteArray Link(int32_t Kind, int64_t Next) {
  QByteArray link(16, '\0');
  PutLE(link.data(), Kind);
  PutLE(link.data() + 8, Next);
  PutLE(link.data() + 4, CRC(link.mid(8)));
  return link;
}

QByteArray EndRecord(int32_t Kind) {
  QByteArray end(16, '\0');
  PutLE(end.data(), Kind);
  return end;
}

// Answers the stream's remaining bytes behind its position.
int64_t Remaining(Rtl::TStream* Stream) { return Stream->Size() - Stream->Position(); }

}  // namespace

// ---- Records -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXQHeaderObject)

bool TXQHeaderObject::ReadTable(Rtl::TStream* Stream) {
  int32_t code = 0;
  bool read = Guarded([&] {
    if (TableSize() > Remaining(Stream)) return false;
    QByteArray bytes(int(TableSize()), Qt::Uninitialized);
    Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    if (CRC(bytes) != TableCRC) return (code = CodeCRCMismatch), false;
    // An entry whose size does not fit the stream fails when that resource is read.
    for (int i = 0; i < Count; ++i) {
      const char* at = bytes.constData() + 16 * i;
      Table[size_t(i)] = {qFromLittleEndian<uint32_t>(at), qFromLittleEndian<int32_t>(at + 4),
                          qFromLittleEndian<int64_t>(at + 8)};
    }
    return true;
  });
  Loaded = read;
  if (!read) Errors::ErrorSet(code ? code : CodeReadFailed, 0, QString(), 0);
  return read;
}

void TXQHeaderObject::WriteTable(Rtl::TStream* Stream) {
  QByteArray bytes = TableBytes(this);
  Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}

RTL_CLASS_IMPL(TXQGroupObject)

bool TXQGroupObject::ReadData(Rtl::TStream* Stream, int64_t Base) {
  const int64_t at = Base + Offset + HeadSize();
  bool fits = Guarded([&] { return DataSize >= 0 && DataSize <= Stream->Size() - at; });
  Loaded = fits && ZLib::ZReadBlockStreamCRC(Stream, DataCRC, Data(), 0, nullptr, true, DataSize, at);
  if (!Loaded) {
    Data()->Clear();
    Errors::ErrorSet(CodeReadFailed, 0, QString(), 0);
  }
  return Loaded;
}

void TXQGroupObject::WriteData(Rtl::TStream* Stream, int32_t Kind, int64_t Base) {
  Rtl::TOwned<Rtl::TMemoryStream> deflated = Rtl::MakeOwned<Rtl::TMemoryStream>();
  if (Data()->Size() > 0) {
    Rtl::TOwned<ZLib::TXZCompressionStream> zip = Rtl::MakeOwned<ZLib::TXZCompressionStream>(deflated.get(), ZLib::zlDefault);
    zip->CopyFrom(Data(), nullptr, 0);
    zip->Finish();
  }
  DataSize = deflated->Size();
  DataCRC = Registry::CRC32Update(0, Data()->Memory(), size_t(Data()->Size()));
  WriteHead(Stream, Base, Kind);
  if (DataSize > 0) Stream->CopyFrom(deflated.get(), 0);
}

// ---- TXQStream -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXQStream)

TXRGroupList* TXQStream::NewGroupList() const {
  return Rtl::New<TXRGroupList>(TXQHeaderObject::StaticClass(), TXQGroupObject::StaticClass());
}

void TXQStream::SetSignature(int32_t Signature) {
  fKindFileHeader = Signature + kcFileHeader;
  fKindLink = Signature + kcLink;
  fKindGroup = Signature + kcGroup;
  fKindHeader = Signature + kcHeader;
  fKindEnd = Signature + kcEnd;
}

// ---- Reading -------------------------------------------------------------------------

bool TXQStream::ReadDirectory() {
  Errors::ErrorReset();
  if (!ReadFileHeader(CodeWalkFailed)) return false;
  bool passedOver = false;
  const bool walked = Walk(Groups(), true, passedOver);
  fDirectoryDamage = FirstCode() ? FirstCode() : passedOver ? CodeCRCMismatch : 0;
  return walked;
}

bool TXQStream::Walk(TXRGroupList* Into, bool ReadContents, bool& PassedOver) {
  Rtl::TStream* stream = Stream();
  int32_t code = 0;
  PassedOver = false;
  fLinkPos = FileHeaderSize;
  bool ok = Guarded([&] {
    const int64_t size = stream->Size();
    while (Base() + fLinkPos < size) {
      stream->SetPosition(Base() + fLinkPos);
      char link[16];
      stream->ReadBuffer(link, 16);
      const int32_t kind = qFromLittleEndian<int32_t>(link);
      const int64_t next = qFromLittleEndian<int64_t>(link + 8);
      // The end record's twelve zero bytes have no check of their own.
      if (kind == fKindEnd)
        return std::all_of(link + 4, link + 16, [](char Byte) { return Byte == 0; }) ? (fEndFound = true)
                                                                                    : ((code = CodeCRCMismatch), false);
      if (kind != fKindLink) return (code = CodeCRCMismatch), false;
      if (next == 0) return true;
      if (qFromLittleEndian<uint32_t>(link + 4) != Registry::CRC32Update(0, link + 8, 8))
        return (code = CodeCRCMismatch), false;
      // The next link lies behind this one's record (the walk always moves on); one past the
      // stream's end ends the walk behind the record it introduces.
      if (next < fLinkPos + LinkSize) return (code = CodeWalkFailed), false;
      if (next > fLinkPos + LinkSize) {
        TXRObject* record = Into->ReadRecord(stream, fKindGroup, fKindHeader, Base(), code);
        if (!record && !code) PassedOver = true;  // a record of no known kind
        bool checked = true;
        if (auto* header = ReadContents ? dynamic_cast<TXRHeaderObject*>(record) : nullptr)
          checked = header->ReadTable(stream);
        else if (auto* group = ReadContents ? dynamic_cast<TXRGroupObject*>(record) : nullptr)
          checked = group->ReadData(stream, Base());
        if (!checked && !code) code = Errors::ErrorCode();
      }
      fLinkPos = next;
    }
    return true;
  });
  if (!ok && !code) code = CodeWalkFailed;
  if (ok && !fEndFound && !code) code = CodeNoEnd;
  if (code) Fail(code);
  return ok;
}

int64_t TXQStream::ResourcePosition(const TXRHeaderObject* Header, int Index) const {
  const int64_t before = Header->ResourcesSize(Index);
  if (before < 0) return -1;
  return Base() + Header->Offset + TXRHeaderObject::HeadSize + Header->TableSize() + before;
}

int64_t TXQStream::StoredWindow(const TXRHeaderObject* Header, int Index) const {
  const int64_t position = ResourcePosition(Header, Index);
  const TXRResRec& entry = Header->Table[size_t(Index)];
  int64_t window = -1;
  Guarded([&] {
    if (position < 0 || entry.Size < 0) return false;
    const int64_t there = std::max<int64_t>(0, Stream()->Size() - position);
    if (entry.Size <= there) window = entry.Size;
    else if (entry.ID < 0) window = there;
    return true;
  });
  return window;
}

bool TXQStream::ResourceFits(const TXRHeaderObject* Header, int Index) const {
  return StoredWindow(Header, Index) == Header->Table[size_t(Index)].Size;
}

bool TXQStream::ReadResource(TXRHeaderObject* Header, int Index, TXProgress* Progress, Rtl::TStream* Dest) {
  if (!CanRead() || !Header || Index < 0 || Index >= Header->Count) return false;
  Begin();
  const TXRResRec& entry = Header->Table[size_t(Index)];
  const int64_t window = StoredWindow(Header, Index);
  bool ok = window >= 0 && ZLib::ZReadBlockStreamCRC(Stream(), entry.CRC, Dest, 0, Progress, entry.ID < 0, window,
                                                     ResourcePosition(Header, Index));
  if (!ok) FailWithState(CodeReadFailed);
  return Done(ok, false);
}

bool TXQStream::ReadResourceBuffer(TXRHeaderObject* Header, int Index, TXProgress* Progress, void* Buffer) {
  if (!CanRead() || !Header || Index < 0 || Index >= Header->Count) return false;
  Begin();
  const TXRResRec& entry = Header->Table[size_t(Index)];
  bool ok = ResourceFits(Header, Index) && entry.Size <= INT32_MAX;
  if (ok && entry.ID < 0)
    ok = ZLib::ZReadBlock(Stream(), Buffer, false, 0, Progress, int32_t(entry.Size), ResourcePosition(Header, Index));
  else if (ok)
    ok = ZLib::ZReadBlockCRC(Stream(), entry.CRC, Buffer, 0, Progress, false, int32_t(entry.Size),
                             ResourcePosition(Header, Index));
  if (!ok) FailWithState(CodeReadFailed);
  return Done(ok, false);
}

bool TXQStream::RecordFits(const TXRHeaderObject* Header) const {
  // Sizes are never negative where the end is known: the last resource's end decides.
  const int64_t end = ResourcePosition(Header, Header->Count);
  return Guarded([&] { return end >= 0 && end <= Stream()->Size(); });
}

// ---- Writing -------------------------------------------------------------------------

bool TXQStream::AddGroup(int32_t GroupID, const QString& Name, TXProgress* Progress, Rtl::TStream* Data) {
  if (!CanWrite()) return false;
  Begin();
  TXRGroupObject* group = Groups()->NewGroup();
  bool ok = Guarded([&] {
    WriteEnd();
    group->Loaded = true;
    group->Offset = fLinkPos + LinkSize;
    group->GroupID = GroupID;
    group->GroupName = ShortName(Name);
    if (Data) group->Data()->LoadFromStream(Data);
    group->WriteData(Stream(), fKindGroup, Base());
    WriteLink(Stream()->Position() - Base());
    return true;
  });
  if (ok) {
    Groups()->Add(group);
  } else {
    group->Free();
    Fail(CodeWriteFailed);
  }
  return Done(ok, false);
}

bool TXQStream::BeginHeader(int32_t GroupID, int32_t KindID, TXProgress* Progress, uint16_t Count) {
  if (!CanWrite()) return false;
  Begin();
  ForgetHeader();
  TXRHeaderObject* header = Groups()->NewHeader();
  bool ok = Guarded([&] {
    WriteEnd();
    header->Offset = fLinkPos + LinkSize;
    header->GroupID = GroupID;
    header->KindID = KindID;
    header->Count = Count;
    header->Table.assign(Count, TXRResRec());
    header->TableCRC = CRC(TableBytes(header));
    header->WriteHead(Stream(), Base(), fKindHeader);
    header->WriteTable(Stream());
    return true;
  });
  if (ok) {
    fHeader = header;
  } else {
    header->Free();
    Fail(CodeWriteFailed);
  }
  return Done(ok, false);
}

bool TXQStream::WriteResourceWith(int32_t ID,
                                  const std::function<bool(uint8_t Level, uint32_t& CRC, int64_t& Stored)>& Write) {
  if (!CanWrite() || !fHeader || fResourcesWritten >= fHeader->Count) return false;
  Begin();
  TXRResRec& entry = fHeader->Table[size_t(fResourcesWritten)];
  entry.ID = ID;
  uint32_t crc = 0;
  int64_t stored = 0;
  bool ok = Guarded([&] {
    Stream()->SetPosition(ResourcePosition(fHeader, fResourcesWritten));
    return Write(ID < 0 ? CompressionLevel() : ZLib::zlNone, crc, stored);
  });
  if (ok) {
    entry.CRC = crc;
    entry.Size = stored;
    ++fResourcesWritten;
  } else {
    Fail(CodeWriteFailed);
  }
  return Done(ok, false);
}

bool TXQStream::WriteResourceBuffer(int32_t ID, const void* Buffer, TXProgress* Progress, int32_t Size) {
  return WriteResourceWith(ID, [&](uint8_t Level, uint32_t& CRC, int64_t& Stored) {
    if (Size <= 0) return true;
    int64_t position = 0;
    return ZLib::ZWriteBlockCRC(Stream(), CRC, position, 0, Progress, Level, Size, Buffer, Stored);
  });
}

bool TXQStream::WriteResource(int32_t ID, Rtl::TStream* Source, TXProgress* Progress, int64_t Count, int64_t Start) {
  return WriteResourceWith(ID, [&](uint8_t Level, uint32_t& CRC, int64_t& Stored) {
    if (Count <= 0) return true;
    int64_t position = 0;
    return ZLib::ZWriteBlockStreamCRC(Stream(), CRC, position, 0, Progress, Level, Count, Start, Source, Stored);
  });
}

bool TXQStream::EndHeader(TXProgress* Progress) {
  TXRGroupObject* group = Groups()->Selected();
  if (!CanWrite() || !fHeader || !group) return false;
  Begin();
  bool ok = Guarded([&] {
    const int64_t end = ResourcePosition(fHeader, fHeader->Count) - Base();
    fHeader->TableCRC = CRC(TableBytes(fHeader));
    fHeader->WriteHead(Stream(), Base(), fKindHeader);
    fHeader->WriteTable(Stream());
    WriteLink(end);
    return true;
  });
  if (ok) {
    fHeader->Loaded = true;
    group->Headers()->Add(fHeader);
    fHeader = nullptr;
    fResourcesWritten = 0;
  } else {
    Fail(CodeWriteFailed);
  }
  return Done(ok, false);
}

// ---- Appending -----------------------------------------------------------------------

bool TXQStream::OpenStreamAppend(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress,
                                 int64_t Base) {
  return OpenStreamAs(Flags, Stream, Raise, Base, true);
}

bool TXQStream::OpenFileAppend(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress,
                               int64_t Base) {
  return OpenFileAs(Flags, FileName, Raise, Base, true);
}

bool TXQStream::StartAppending() {
  fAppending = true;
  const int64_t size = Stream()->Size();
  int64_t linkPos = size - Base();
  // A trailing end or link record is overwritten by the next record.
  Guarded([&] {
    if (linkPos < FileHeaderSize + LinkSize) return false;
    Stream()->SetPosition(size - LinkSize);
    int32_t kind = 0;
    Stream()->ReadBuffer(&kind, 4);
    kind = qFromLittleEndian(kind);
    if (kind == fKindEnd || kind == fKindLink) linkPos -= LinkSize;
    return true;
  });
  if (!ReadFileHeader()) return false;
  // New groups are numbered after every group already in the container.
  Rtl::TOwned<TXRGroupList> present(NewGroupList());
  const int32_t code = FirstCode();
  bool passedOver = false;
  Walk(present.get(), false, passedOver);
  fIdFloor = present->NextGroupId() - 1;
  Begin();
  if (code) Fail(code);
  fEndFound = false;
  fLinkPos = linkPos;
  return true;
}

// ---- Copying -------------------------------------------------------------------------

bool TXQStream::CopyTo(Rtl::TStream* Dest, TXProgress* Progress, bool Raise) {
  Begin();
  if (!CanRead()) {
    Fail(CodeReadFailed);
    return Done(false, Raise);
  }
  auto step = [Progress] {
    if (Progress) Progress->Step();
  };
  auto copyRecord = [&](int64_t From, int64_t Size) {
    int64_t at = Dest->Position();
    QByteArray link = Link(fKindLink, at + LinkSize + Size);
    Dest->WriteBuffer(link.constData(), int32_t(link.size()));
    Stream()->SetPosition(Base() + From);
    Dest->CopyFrom(Stream(), Size);
  };
  bool ok = Guarded([&] {
    Dest->SetPosition(0);
    Stream()->SetPosition(Base());
    Dest->CopyFrom(Stream(), FileHeaderSize);
    int headers = 0;
    for (int g = 0; g < Groups()->Count(); ++g) headers += Groups()->GetItem(g)->Headers()->Count();
    if (Progress) Progress->SetMax(uint32_t(2 + headers));
    step();
    step();
    for (int g = 0; g < Groups()->Count(); ++g) {
      TXRGroupObject* group = Groups()->GetItem(g);
      if (!group->Loaded || group->Deleted) continue;
      // A placeholder has no record of its own; its headers make a new one when read.
      if (group->Offset != 0) copyRecord(group->Offset, group->HeadSize() + group->DataSize);
      for (int h = 0; h < group->Headers()->Count(); ++h) {
        TXRHeaderObject* header = group->Headers()->GetItem(h);
        if (header->Loaded && !header->Deleted && RecordFits(header)) copyRecord(header->Offset, header->RecordSize());
        step();
      }
    }
    QByteArray end = EndRecord(fKindEnd);
    Dest->WriteBuffer(end.constData(), int32_t(end.size()));
    return true;
  });
  if (!ok) Fail(CodeWriteFailed);
  return Done(ok, Raise);
}

}  // namespace XCore::Formats::XQStream
