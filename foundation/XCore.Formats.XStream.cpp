#include "XCore.Formats.XStream.h"

#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XCore.Workers.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace XCore::Formats::XStream {

using Errors::Guarded;

namespace {

constexpr int64_t FileHeaderBody = 75;
constexpr int64_t GroupBody = 85;
constexpr int64_t HeaderBody = 28;

uint32_t CRC(const QByteArray& Bytes) {
  return Registry::CRC32Update(0, Bytes.constData(), size_t(Bytes.size()));
}

// Little-endian fields appended to a byte array.
class TBytesOut {
public:
  template <class T>
  TBytesOut& Put(T Value) {
    char bytes[sizeof(T)];
    qToLittleEndian(Value, bytes);
    fBytes.append(bytes, sizeof(T));
    return *this;
  }
  TBytesOut& Zeros(int Count) {
    fBytes.append(Count, '\0');
    return *this;
  }
  // A length byte and 50 bytes of characters, zero behind the name.
  TBytesOut& Name(const QByteArray& Name) {
    Put(uint8_t(Name.size()));
    fBytes.append(Name);
    return Zeros(NameSize - int(Name.size()));
  }
  const QByteArray& Bytes() const { return fBytes; }

private:
  QByteArray fBytes;
};

// Little-endian fields read from a byte array.
class TBytesIn {
public:
  explicit TBytesIn(const QByteArray& Bytes) : fBytes(Bytes) {}
  template <class T>
  T Get() {
    T value = qFromLittleEndian<T>(fBytes.constData() + fAt);
    fAt += int(sizeof(T));
    return value;
  }
  TBytesIn& Skip(int Count) {
    fAt += Count;
    return *this;
  }
  QByteArray Name() {
    int length = std::min<int>(Get<uint8_t>(), NameSize);
    QByteArray name = fBytes.mid(fAt, length);
    fAt += NameSize;
    return name;
  }

private:
  const QByteArray& fBytes;
  int fAt = 0;
};

QByteArray ReadBytes(Rtl::TStream* Stream, int64_t Count) {
  QByteArray bytes(int(Count), Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), int32_t(Count));
  return bytes;
}

void WriteBytes(Rtl::TStream* Stream, const QByteArray& Bytes) { Stream->WriteBuffer(Bytes.constData(), int32_t(Bytes.size())); }

// Writes the kind, the CRC of Body and Body.
void WriteRecordHead(Rtl::TStream* Stream, int32_t Kind, const QByteArray& Body) {
  WriteBytes(Stream, TBytesOut().Put(Kind).Put(CRC(Body)).Bytes() + Body);
}

// Reads the head at the stream's position and the body behind it; empty when the kind or
// the CRC does not match.
QByteArray ReadRecordBody(Rtl::TStream* Stream, int32_t Kind, int64_t BodySize) {
  QByteArray head = ReadBytes(Stream, 8);
  TBytesIn in(head);
  int32_t kind = in.Get<int32_t>();
  uint32_t crc = in.Get<uint32_t>();
  if (kind != Kind) return {};
  QByteArray body = ReadBytes(Stream, BodySize);
  return CRC(body) == crc ? body : QByteArray();
}

}  // namespace

QByteArray ShortName(const QString& Name) { return Rtl::ToAnsi(Name).left(NameSize); }

void InitStreamType(TXRStreamType& Rec, int32_t FormatID, int32_t Param1, int32_t Param2, int32_t Param3,
                    int32_t Param4, const QString& FormatName) {
  Rec = {0, FormatID, Param1, Param2, Param3, Param4, ShortName(FormatName)};
}

bool IsStreamTypeEmpty(const TXRStreamType& Rec) {
  return Rec.FormatID == 0 && Rec.Param1 == 0 && Rec.Param2 == 0 && Rec.Param3 == 0 && Rec.Param4 == 0 &&
         Rec.FormatName.isEmpty();
}

// ---- Records -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXRObject)
RTL_CLASS_IMPL(TXRHeaderObject)

int64_t TXRHeaderObject::ResourcesSize(int Index) const {
  int64_t size = 0;
  for (int i = 0; i < Index && i < int(Table.size()); ++i) {
    const int64_t entry = Table[size_t(i)].Size;
    if (entry < 0 || entry > std::numeric_limits<int64_t>::max() / 2 - size) return -1;
    size += entry;
  }
  return size;
}

bool TXRHeaderObject::ReadHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind) {
  Stream->SetPosition(Base + Offset);
  QByteArray body = ReadRecordBody(Stream, Kind, HeaderBody);
  if (body.isEmpty()) return false;
  TBytesIn in(body);
  TableCRC = in.Get<uint32_t>();
  GroupID = in.Get<int32_t>();
  KindID = in.Get<int32_t>();
  Deleted = in.Skip(1).Get<uint8_t>();
  Count = in.Skip(4).Get<uint16_t>();
  Table.assign(Count, TXRResRec());
  return true;
}

void TXRHeaderObject::WriteHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind) {
  Stream->SetPosition(Base + Offset);
  TBytesOut body;
  body.Put(TableCRC).Put(GroupID).Put(KindID).Zeros(1).Put(Deleted).Zeros(4).Put(Count).Zeros(8);
  WriteRecordHead(Stream, Kind, body.Bytes());
}

RTL_CLASS_IMPL(TXRHeaderList)

RTL_CLASS_IMPL(TXRGroupObject)

void TXRGroupObject::Destroy() {
  Rtl::FreeAndNil(fHeaders);
  Rtl::FreeAndNil(fData);
  inherited::Destroy();
}

void TXRGroupObject::CreateMembers() {
  inherited::CreateMembers();
  fData = Rtl::New<Rtl::TMemoryStream>();
  fHeaders = Rtl::New<TXRHeaderList>();
}

bool TXRGroupObject::ReadHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind) {
  Stream->SetPosition(Base + Offset);
  QByteArray body = ReadRecordBody(Stream, Kind, GroupBody);
  if (body.isEmpty()) return false;
  TBytesIn in(body);
  DataCRC = in.Get<uint32_t>();
  GroupID = in.Get<int32_t>();
  GroupName = in.Name();
  Deleted = in.Skip(1).Get<uint8_t>();
  DataSize = in.Skip(16).Get<int64_t>();
  return true;
}

void TXRGroupObject::WriteHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind) {
  Stream->SetPosition(Base + Offset);
  TBytesOut body;
  body.Put(DataCRC).Put(GroupID).Name(GroupName).Zeros(1).Put(Deleted).Zeros(16).Put(DataSize);
  WriteRecordHead(Stream, Kind, body.Bytes());
}

void TXRGroupObject::TakeHead(const TXRGroupObject* Source) {
  Offset = Source->Offset;
  Loaded = Source->Loaded;
  DataCRC = Source->DataCRC;
  GroupID = Source->GroupID;
  GroupName = Source->GroupName;
  Deleted = Source->Deleted;
  DataSize = Source->DataSize;
  fData->Clear();
}

// ---- TXRGroupList --------------------------------------------------------------------

RTL_CLASS_IMPL(TXRGroupList)

TXRGroupList::TXRGroupList(Rtl::TClass HeaderClass, Rtl::TClass GroupClass)
    : TXObjectList<TXRGroupObject>(true), fHeaderClass(HeaderClass), fGroupClass(GroupClass) {}

TXRHeaderObject* TXRGroupList::NewHeader() const { return static_cast<TXRHeaderObject*>(fHeaderClass->NewObject()); }
TXRGroupObject* TXRGroupList::NewGroup() const { return static_cast<TXRGroupObject*>(fGroupClass->NewObject()); }

TXRGroupObject* TXRGroupList::FindById(int32_t GroupID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GroupID == GroupID) return GetItem(i);
  return nullptr;
}

TXRGroupObject* TXRGroupList::FindByName(const QString& Name) const {
  const QByteArray name = Rtl::ToAnsi(Name);
  if (fSelected && fSelected->GroupName == name) return fSelected;
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GroupName == name) return GetItem(i);
  return nullptr;
}

int32_t TXRGroupList::NextGroupId(int32_t Floor) const {
  int32_t highest = Floor;
  for (int i = 0; i < Count(); ++i) highest = std::max(highest, GetItem(i)->GroupID);
  return highest + 1;
}

void TXRGroupList::JoinByName(const QString& Name, int Skip) {
  fSelected = nullptr;
  TXRGroupObject* first = FindByName(Name);
  if (!first) return;
  for (int i = IndexOf(first) + 1; i < Count();) {
    TXRGroupObject* later = GetItem(i);
    if (later->GroupName != first->GroupName) {
      ++i;
      continue;
    }
    TXRHeaderList* headers = later->Headers();
    for (int h = 0; headers->Count() > 0; ++h) {
      TXRHeaderObject* header = headers->GetItem(0);
      headers->Extract(header);
      if (h < Skip) header->Free();
      else first->Headers()->Add(header);
    }
    Delete(i);
  }
}

void TXRGroupList::Clear() {
  fSelected = nullptr;
  TXObjectList<TXRGroupObject>::Clear();
}

TXRObject* TXRGroupList::ReadRecord(Rtl::TStream* Stream, int32_t GroupKind, int32_t HeaderKind, int64_t Base,
                                    int32_t& Code) {
  const int64_t offset = Stream->Position() - Base;
  int32_t kind = 0;
  if (!Guarded([&] { return Stream->ReadBuffer(&kind, 4), true; })) {
    if (!Code) Code = CodeReadFailed;
    return nullptr;
  }
  kind = qFromLittleEndian(kind);
  // A head that cannot be read records 44, one whose kind or CRC differs 41.
  auto readHead = [&](auto* Record) {
    Record->Offset = offset;
    bool matches = false;
    bool read = Guarded([&] { return (matches = Record->ReadHead(Stream, Base, kind)), true; });
    if (!matches && !Code) Code = read ? CodeCRCMismatch : CodeReadFailed;
    Record->Loaded = matches;
    return matches;
  };
  if (kind == GroupKind) {
    TXRGroupObject* group = NewGroup();
    if (!readHead(group)) return group->Free(), nullptr;
    return FileGroup(group);
  }
  if (kind == HeaderKind) {
    TXRHeaderObject* header = NewHeader();
    if (!readHead(header)) return header->Free(), nullptr;
    return FileHeader(header);
  }
  return nullptr;
}

TXRObject* TXRGroupList::FileGroup(TXRGroupObject* Group) {
  TXRGroupObject* existing = FindById(Group->GroupID);
  if (!existing) {
    Add(Group);
    return Group;
  }
  if (existing->Offset == 0) existing->TakeHead(Group);
  Group->Free();
  return existing;
}

TXRObject* TXRGroupList::FileHeader(TXRHeaderObject* Header) {
  TXRGroupObject* group = FindById(Header->GroupID);
  if (!group) {
    group = NewGroup();
    group->Loaded = true;
    group->GroupID = Header->GroupID;
    Add(group);
  }
  group->Headers()->Add(Header);
  return Header;
}

// ---- TXRStream -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXRStream)

void TXRStream::Destroy() {
  if (fGroups) Close();
  Rtl::FreeAndNil(fGroups);
  inherited::Destroy();
}

void TXRStream::CreateMembers() {
  inherited::CreateMembers();
  fCompressionLevel = 2;
  fGroups = NewGroupList();
  SetSignature(DefaultSignature);
  Close();
}

void TXRStream::Close() {
  ForgetHeader();
  Rtl::FreeAndNil(fOwnedStream);
  fStream = nullptr;
  fGroups->Clear();
  fVersion = 1;
  fBase = 0;
  fOpen = false;
  fAppending = false;
  fEndFound = false;
  fDirectoryDamage = 0;
  fFlags = 0;
  fLinkPos = 0;
  fIdFloor = 0;
}

void TXRStream::Reset() {
  fOpen = false;
  fAppending = false;
  Close();
}

void TXRStream::ForgetHeader() {
  Rtl::FreeAndNil(fHeader);
  fResourcesWritten = 0;
}

void TXRStream::Begin() {
  fFirstCode = 0;
  Errors::ErrorReset();
}

void TXRStream::Fail(int32_t Code) {
  if (!fFirstCode) fFirstCode = Code;
}

void TXRStream::FailWithState(int32_t Fallback) { Fail(Errors::ErrorCode() ? Errors::ErrorCode() : Fallback); }

bool TXRStream::Done(bool Success, bool Raise) {
  Errors::ErrorReset();
  if (fFirstCode) Errors::ErrorSet(fFirstCode, 0, QString(), Raise && !Success);
  return Success;
}

// ---- Opening -------------------------------------------------------------------------

bool TXRStream::OpenOn(uint8_t Flags, Rtl::TStream* Stream, int64_t Base, bool Append) {
  fStream = Stream;
  fBase = Base;
  fFlags = Flags;
  fOpen = true;
  bool ok = Guarded([&] {
    if (Flags & smCreate) return WriteFileHeader();
    if ((Flags & smCreateIfEmpty) && Stream->Size() == Base) return WriteFileHeader();
    return Append ? StartAppending() : ReadDirectory();
  });
  if (!ok) Fail(CodeReadFailed);
  return ok;
}

bool TXRStream::OpenStream(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress, int64_t Base) {
  return OpenStreamAs(Flags, Stream, Raise, Base, false);
}

bool TXRStream::OpenStreamAs(uint8_t Flags, Rtl::TStream* Stream, bool Raise, int64_t Base, bool Append) {
  Close();
  Begin();
  if (!Stream) {
    Fail(CodeReadFailed);
    return Done(false, Raise);
  }
  bool ok = OpenOn(Flags, Stream, Base, Append);
  if (!ok && Append) Reset();
  return Done(ok, Raise);
}

bool TXRStream::OpenStreamAppend(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress, int64_t Base) {
  return OpenStream(Flags, Stream, Raise, Progress, Base);
}

bool TXRStream::OpenFileAs(uint8_t Flags, const QString& FileName, bool Raise, int64_t Base, bool Append) {
  Close();
  Begin();
  const bool exists = QFileInfo::exists(FileName);
  uint16_t mode = Rtl::fmOpenRead | Rtl::fmShareDenyWrite;
  if (Flags & smCreate) mode = Base > 0 && exists ? Rtl::fmOpenReadWrite | Rtl::fmShareExclusive : Rtl::fmCreate;
  else if (Flags & smCreateIfEmpty) mode = exists ? Rtl::fmOpenReadWrite | Rtl::fmShareExclusive : Rtl::fmCreate;
  else if (Flags & smWrite) mode = Rtl::fmOpenReadWrite | Rtl::fmShareExclusive;
  bool ok = Guarded([&] { return (fOwnedStream = Rtl::New<Rtl::TFileStream>(FileName, mode)), true; }) &&
            OpenOn(Flags, fOwnedStream, Base, Append);
  if (!ok) {
    Fail(CodeReadFailed);
    Reset();
  }
  return Done(ok, Raise);
}

bool TXRStream::OpenFile(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress, int64_t Base) {
  return OpenFileAs(Flags, FileName, Raise, Base, false);
}

bool TXRStream::OpenFileAppend(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress,
                               int64_t Base) {
  return OpenFile(Flags, FileName, Raise, Progress, Base);
}

// ---- File header and chain primitives ------------------------------------------------

bool TXRStream::WriteFileHeader() {
  fVersion = 1;
  bool ok = Guarded([&] {
    fStream->SetPosition(fBase);
    TBytesOut body;
    body.Put(fVersion).Put(fType.FormatID).Put(fType.Param1).Put(fType.Param2).Put(fType.Param3).Put(fType.Param4);
    body.Name(fType.FormatName);
    WriteRecordHead(fStream, fKindFileHeader, body.Bytes());
    WriteBytes(fStream, QByteArray(12, '\0'));
    WriteBytes(fStream, QByteArray(12, '\0'));
    if (fGroups->Count() == 0 && !fAppending) fLinkPos = fStream->Position() - fBase;
    return true;
  });
  if (!ok) Fail(CodeWriteFailed);
  return ok;
}

bool TXRStream::ReadFileHeader(int32_t CutCode) {
  QByteArray head, body, reserved;
  int32_t refusal = 0;
  if (!Guarded([&] {
        fStream->SetPosition(fBase);
        head = ReadBytes(fStream, 8);
        body = ReadBytes(fStream, FileHeaderBody);
        reserved = ReadBytes(fStream, FileHeaderSize - 8 - FileHeaderBody);
        return true;
      })) {
    refusal = CutCode;
  } else {
    TBytesIn in(body);
    fVersion = in.Get<int32_t>();
    fType.FormatID = in.Get<int32_t>();
    fType.Param1 = in.Get<int32_t>();
    fType.Param2 = in.Get<int32_t>();
    fType.Param3 = in.Get<int32_t>();
    fType.Param4 = in.Get<int32_t>();
    fType.FormatName = in.Name();
    TBytesIn headIn(head);
    const int32_t kind = headIn.Get<int32_t>();
    const uint32_t crc = headIn.Get<uint32_t>();
    if (fVersion != 1) refusal = CodeTypeMismatch;
    // No check covers the zero bytes behind the body: any other byte there is damage.
    else if (kind != fKindFileHeader || crc != CRC(body) || reserved.count('\0') != reserved.size())
      refusal = CodeCRCMismatch;
    else if (OnHeader) {
      bool accept = true;
      OnHeader(this, accept);
      if (!accept) refusal = Errors::ErrorCode() ? Errors::ErrorCode() : CodeCRCMismatch;
    }
  }
  if (!refusal) return true;
  Fail(refusal);
  Reset();
  return false;
}

void TXRStream::WriteEnd() {
  fStream->SetPosition(fBase + fLinkPos);
  WriteBytes(fStream, TBytesOut().Put(fKindEnd).Zeros(12).Bytes());
}

void TXRStream::WriteLink(int64_t Next) {
  fStream->SetPosition(fBase + fLinkPos);
  QByteArray next = TBytesOut().Put(Next).Bytes();
  WriteBytes(fStream, TBytesOut().Put(fKindLink).Put(CRC(next)).Bytes() + next);
  fLinkPos = Next;
  WriteEnd();
}

// ---- Stream type ---------------------------------------------------------------------

void TXRStream::SetStreamType(const TXRStreamType& Rec) {
  fVersion = 1;
  fType = Rec;
  fType.Unused = 0;
  fType.FormatName = Rec.FormatName.left(NameSize);
}

bool TXRStream::CheckType(const TXRStreamType& Rec, bool Raise) {
  Begin();
  bool same = fOpen && fType.FormatID == Rec.FormatID && fType.Param1 == Rec.Param1 && fType.Param2 == Rec.Param2 &&
              fType.Param3 == Rec.Param3 && fType.Param4 == Rec.Param4 && fType.FormatName == Rec.FormatName;
  if (!same) Fail(CodeTypeMismatch);
  return Done(same, Raise);
}

// ---- Operations by group name --------------------------------------------------------

bool TXRStream::AddGroupStream(const QString& Name, Rtl::TStream* Data, bool Raise, TXProgress* Progress) {
  if (fGroups->FindByName(Name)) return true;
  if (AddGroup(fGroups->NextGroupId(fIdFloor), Name, Progress, Data)) return true;
  Errors::ErrorSetFirst(CodeWriteFailed, 0, QString(), Raise);
  return false;
}

bool TXRStream::AddGroupString(const QString& Name, const QString& Text, bool Raise, TXProgress* Progress) {
  Rtl::TOwned<Rtl::TBytesStream> data = Rtl::MakeOwned<Rtl::TBytesStream>(Rtl::ToAnsi(Text));
  return AddGroupStream(Name, data.get(), Raise, Progress);
}

bool TXRStream::BeginGroupHeader(const QString& Name, int32_t KindID, bool Raise, TXProgress* Progress,
                                 uint16_t Count) {
  ForgetHeader();
  fGroups->SelectGroup(Name);
  if (fGroups->Selected() && BeginHeader(fGroups->Selected()->GroupID, KindID, Progress, Count)) return true;
  Errors::ErrorSetFirst(CodeWriteFailed, 0, QString(), Raise);
  return false;
}

bool TXRStream::EndGroupHeader(TXProgress* Progress, bool Raise) {
  if (EndHeader(Progress)) return true;
  Errors::ErrorSetFirst(CodeWriteFailed, 0, QString(), Raise);
  return false;
}

bool TXRStream::WriteResourceStream(int32_t ID, Rtl::TStream* Stream, bool Raise, TXProgress* Progress) {
  int64_t size = 0;
  if (Guarded([&] { return (size = Stream->Size()), true; }) && WriteResource(ID, Stream, Progress, size, 0))
    return true;
  Errors::ErrorSetFirst(CodeWriteFailed, 0, QString(), Raise);
  return false;
}

bool TXRStream::WriteResourceString(int32_t ID, const QString& Text, bool Raise, TXProgress* Progress) {
  Rtl::TOwned<Rtl::TBytesStream> data = Rtl::MakeOwned<Rtl::TBytesStream>(Rtl::ToAnsi(Text));
  return WriteResourceStream(ID, data.get(), Raise, Progress);
}

bool TXRStream::WriteGroupResource(const QString& Name, int32_t KindID, bool Raise, TXProgress* Progress,
                                   Rtl::TStream* Stream, int32_t ID) {
  auto step = [Progress](uint8_t Percent) { return Progress ? Progress->BeginPercent(Percent) : nullptr; };
  auto finish = [](TXProgress* Range) {
    if (Range) Range->Finish();
  };
  TXProgress* range = step(10);
  bool ok = BeginGroupHeader(Name, KindID, Raise, range, 1);
  finish(range);
  if (ok) {
    range = step(80);
    ok = WriteResourceStream(ID, Stream, Raise, range);
    finish(range);
  }
  if (ok) {
    range = step(10);
    ok = EndGroupHeader(range, Raise);
    finish(range);
  }
  return ok;
}

bool TXRStream::ReadResourceByIndex(const QString& Name, int HeaderIndex, bool Raise, TXProgress* Progress,
                                    Rtl::TStream* Dest, int ResIndex) {
  fGroups->SelectGroup(Name);
  TXRGroupObject* group = fGroups->Selected();
  if (group && HeaderIndex >= 0 && HeaderIndex < group->Headers()->Count() &&
      ReadResource(group->Headers()->GetItem(HeaderIndex), ResIndex, Progress, Dest))
    return true;
  Errors::ErrorSetFirst(CodeReadFailed, 0, QString(), Raise);
  return false;
}

bool TXRStream::ReadResourceString(const QString& Name, int HeaderIndex, bool Raise, TXProgress* Progress,
                                   QString& Text, int ResIndex) {
  Text.clear();
  Rtl::TOwned<Rtl::TBytesStream> bytes = Rtl::MakeOwned<Rtl::TBytesStream>();
  if (!ReadResourceByIndex(Name, HeaderIndex, Raise, Progress, bytes.get(), ResIndex)) return false;
  Text = Rtl::FromAnsi(bytes->Bytes());
  return true;
}

bool TXRStream::ReadResourceOfId(const QString& Name, int32_t ID, bool Raise, TXProgress* Progress,
                                 Rtl::TStream* Dest, int ResIndex, int HeaderIndex) {
  fGroups->SelectGroup(Name);
  TXRGroupObject* group = fGroups->Selected();
  if (group && HeaderIndex >= 0 && HeaderIndex < group->Headers()->Count()) {
    TXRHeaderObject* header = group->Headers()->GetItem(HeaderIndex);
    if (ResIndex >= 0 && ResIndex < header->Count && std::abs(int64_t(header->Table[size_t(ResIndex)].ID)) == std::abs(int64_t(ID)))
      return ReadResourceByIndex(Name, HeaderIndex, Raise, Progress, Dest, ResIndex);
  }
  Errors::ErrorSetFirst(CodeReadFailed, 0, QString(), Raise);
  return false;
}

}  // namespace XCore::Formats::XStream
