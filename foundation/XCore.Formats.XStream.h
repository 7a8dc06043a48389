// The CRC-guarded container: a file header followed by a chain of records, each reached
// through a 16-byte link that holds where the next link lies, ended by an end record.
// Groups (named sections with optional data) and header records (tables of resources that
// follow them directly) make the payload; every part carries a CRC-32. Positions are
// relative to the container's base, so a container can sit anywhere inside a stream.
//
// TXRStream is the abstract container with opening, the stream type, the chain primitives
// and the operations by group name; the records and their lists are defined here too.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace Rtl {
class TMemoryStream;
class TStream;
}  // namespace Rtl
namespace XCore::Workers {
class TXProgress;
}

namespace XCore::Formats::XStream {

using Workers::TXProgress;

// Mode bits of the open operations.
inline constexpr uint8_t smCreate = 1;
inline constexpr uint8_t smCreateIfEmpty = 2;
inline constexpr uint8_t smRead = 4;
inline constexpr uint8_t smWrite = 8;

// Kind constants; a kind code is the signature plus one of them.
inline constexpr int32_t kcFileHeader = 0x51460000;
inline constexpr int32_t kcLink = 0x514E0000;
inline constexpr int32_t kcGroup = 0x51470000;
inline constexpr int32_t kcHeader = 0x51480000;
inline constexpr int32_t kcEnd = 0x51450000;
inline constexpr int32_t DefaultSignature = 0x5858;

// Error codes of the container: a CRC or check that failed, a stream type that is not the
// expected one, a failed read or write, a record chain that cannot be walked, a chain
// without its end record (the records before it are still read).
inline constexpr int32_t CodeCRCMismatch = 41;
inline constexpr int32_t CodeTypeMismatch = 42;
inline constexpr int32_t CodeReadFailed = 44;
inline constexpr int32_t CodeWriteFailed = 45;
inline constexpr int32_t CodeWalkFailed = 46;
inline constexpr int32_t CodeNoEnd = 47;

inline constexpr int64_t FileHeaderSize = 107;  // head, body and 24 zero bytes
inline constexpr int64_t LinkSize = 16;
inline constexpr int NameSize = 50;

// A name as stored: at most 50 bytes of ANSI text.
QByteArray ShortName(const QString& Name);

// The stream type a container declares in its file header.
struct TXRStreamType {
  int32_t Unused = 0;
  int32_t FormatID = 0;
  int32_t Param1 = 0;
  int32_t Param2 = 0;
  int32_t Param3 = 0;
  int32_t Param4 = 0;
  QByteArray FormatName;  // ANSI, at most 50 bytes
};
void InitStreamType(TXRStreamType& Rec, int32_t FormatID, int32_t Param1, int32_t Param2, int32_t Param3,
                    int32_t Param4, const QString& FormatName);
bool IsStreamTypeEmpty(const TXRStreamType& Rec);

// A resource table entry; a negative ID marks a resource stored as a zlib stream.
struct TXRResRec {
  uint32_t CRC = 0;
  int32_t ID = 0;
  int64_t Size = 0;
};

class TXRObject : public Classes::TXObject {
  RTL_CLASS(TXRObject, Classes::TXObject)
public:
  int64_t Offset = 0;  // relative to the base; 0 for a placeholder
  bool Loaded = false;
};

class TXRHeaderObject : public TXRObject {
  RTL_CLASS(TXRHeaderObject, TXRObject)
public:
  static constexpr int64_t HeadSize = 36;

  uint32_t TableCRC = 0;
  int32_t GroupID = 0;
  int32_t KindID = 0;
  uint8_t Deleted = 0;
  uint16_t Count = 0;
  std::vector<TXRResRec> Table;

  // The table at the stream's position, checked against TableCRC.
  virtual bool ReadTable(Rtl::TStream* Stream) = 0;
  virtual void WriteTable(Rtl::TStream* Stream) = 0;

  int64_t TableSize() const { return int64_t(Count) * 16; }
  // The stored bytes of the resources before Index; -1 when an entry's size is negative or
  // the sum too large for any stream.
  int64_t ResourcesSize(int Index) const;
  // Head, table and resources.
  int64_t RecordSize() const { return HeadSize + TableSize() + ResourcesSize(Count); }
  // The 8-byte head and the body at Base + Offset; false when the kind or CRC differs.
  bool ReadHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind);
  void WriteHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind);
};

class TXRHeaderList : public Collections::TXObjectList<TXRHeaderObject> {
  RTL_CLASS(TXRHeaderList, Collections::TXObjectList<TXRHeaderObject>)
public:
  TXRHeaderList() : TXObjectList(true) {}
};

class TXRGroupObject : public TXRObject {
  RTL_CLASS(TXRGroupObject, TXRObject)
public:
  void Destroy() override;
  void CreateMembers() override;

  uint32_t DataCRC = 0;
  int32_t GroupID = 0;
  QByteArray GroupName;  // ANSI, at most 50 bytes
  uint8_t Deleted = 0;
  int64_t DataSize = 0;  // stored (compressed) bytes

  Rtl::TMemoryStream* Data() const { return fData; }
  TXRHeaderList* Headers() const { return fHeaders; }

  // The stored data behind the head into Data, checked against DataCRC.
  virtual bool ReadData(Rtl::TStream* Stream, int64_t Base) = 0;
  // Head, body and deflated data at Base + Offset.
  virtual void WriteData(Rtl::TStream* Stream, int32_t Kind, int64_t Base) = 0;
  virtual int64_t HeadSize() const { return 93; }

  bool ReadHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind);
  void WriteHead(Rtl::TStream* Stream, int64_t Base, int32_t Kind);
  // Takes over the position, state and body of Source (a placeholder being filled).
  void TakeHead(const TXRGroupObject* Source);

private:
  Rtl::TMemoryStream* fData = nullptr;
  TXRHeaderList* fHeaders = nullptr;
};

class TXRGroupList : public Collections::TXObjectList<TXRGroupObject> {
  RTL_CLASS(TXRGroupList, Collections::TXObjectList<TXRGroupObject>)
public:
  // Records are made of these classes (descendants of TXRHeaderObject and TXRGroupObject).
  TXRGroupList(Rtl::TClass HeaderClass, Rtl::TClass GroupClass);

  TXRHeaderObject* NewHeader() const;
  TXRGroupObject* NewGroup() const;

  TXRGroupObject* FindById(int32_t GroupID) const;
  // The selected group when its name matches, else the first that does.
  TXRGroupObject* FindByName(const QString& Name) const;
  void SelectGroup(const QString& Name) { fSelected = FindByName(Name); }
  TXRGroupObject* Selected() const { return fSelected; }
  // 1 + the largest id present, at least 1 + Floor.
  int32_t NextGroupId(int32_t Floor = 0) const;
  // Moves the headers of every later group record of that name behind the first one's, in
  // list order, dropping the first Skip headers of each later record, and drops the later
  // records; the selection is cleared.
  void JoinByName(const QString& Name, int Skip);
  // Reads the record at the stream's position and files it: a group or header object, or
  // nil for another kind or a record that failed its head check (Code then holds the
  // cause unless it held one).
  TXRObject* ReadRecord(Rtl::TStream* Stream, int32_t GroupKind, int32_t HeaderKind, int64_t Base, int32_t& Code);
  void Clear();

private:
  TXRObject* FileGroup(TXRGroupObject* Group);
  TXRObject* FileHeader(TXRHeaderObject* Header);

  Rtl::TClass fHeaderClass;
  Rtl::TClass fGroupClass;
  TXRGroupObject* fSelected = nullptr;
};

// The abstract container.
class TXRStream : public Classes::TXPersistent {
  RTL_CLASS(TXRStream, Classes::TXPersistent)
public:
  using THeaderEvent = std::function<void(Rtl::TObject* Sender, bool& Accept)>;

  void Destroy() override;
  void CreateMembers() override;

  virtual void SetSignature(int32_t Signature) = 0;
  virtual void Close();
  void Reset();
  virtual bool ReadDirectory() = 0;
  virtual bool AddGroup(int32_t GroupID, const QString& Name, TXProgress* Progress, Rtl::TStream* Data) = 0;
  virtual bool BeginHeader(int32_t GroupID, int32_t KindID, TXProgress* Progress, uint16_t Count) = 0;
  virtual bool WriteResourceBuffer(int32_t ID, const void* Buffer, TXProgress* Progress, int32_t Size) = 0;
  virtual bool WriteResource(int32_t ID, Rtl::TStream* Source, TXProgress* Progress, int64_t Count, int64_t Start) = 0;
  virtual bool EndHeader(TXProgress* Progress) = 0;
  virtual bool ReadResourceBuffer(TXRHeaderObject* Header, int Index, TXProgress* Progress, void* Buffer) = 0;
  virtual bool ReadResource(TXRHeaderObject* Header, int Index, TXProgress* Progress, Rtl::TStream* Dest) = 0;
  virtual bool OpenStream(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress, int64_t Base);
  virtual bool OpenFile(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress, int64_t Base);
  virtual bool OpenStreamAppend(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress, int64_t Base);
  virtual bool OpenFileAppend(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress, int64_t Base);
  // A compacted copy into Dest from its position 0: deleted and failed records left out.
  virtual bool CopyTo(Rtl::TStream* Dest, TXProgress* Progress, bool Raise) = 0;

  bool CanRead() const { return fOpen && (fFlags & smRead); }
  bool CanWrite() const { return fOpen && (fFlags & smWrite); }
  bool IsOpen() const { return fOpen; }
  bool Appending() const { return fAppending; }
  bool EndFound() const { return fEndFound; }
  // What reading the directory met besides whole, sound records: the code it recorded (41,
  // 44, 46, 47), or 41 when it passed over records of no known kind; 0 for a sound chain.
  int32_t DirectoryDamage() const { return fDirectoryDamage; }
  int64_t Base() const { return fBase; }
  int64_t LinkPos() const { return fLinkPos; }
  Rtl::TStream* Stream() const { return fStream; }
  TXRGroupList* Groups() const { return fGroups; }
  uint8_t CompressionLevel() const { return fCompressionLevel; }
  void SetCompressionLevel(uint8_t Value) { fCompressionLevel = Value; }

  // The file header fields.
  int32_t Version() const { return fVersion; }
  TXRStreamType StreamType() const { return fType; }
  void SetStreamType(const TXRStreamType& Rec);
  bool CheckType(const TXRStreamType& Rec, bool Raise);

  THeaderEvent OnHeader;

  // Operations by group name.
  bool AddGroupStream(const QString& Name, Rtl::TStream* Data, bool Raise, TXProgress* Progress);
  bool AddGroupString(const QString& Name, const QString& Text, bool Raise, TXProgress* Progress);
  bool BeginGroupHeader(const QString& Name, int32_t KindID, bool Raise, TXProgress* Progress, uint16_t Count);
  bool EndGroupHeader(TXProgress* Progress, bool Raise);
  bool WriteResourceStream(int32_t ID, Rtl::TStream* Stream, bool Raise, TXProgress* Progress);
  bool WriteResourceString(int32_t ID, const QString& Text, bool Raise, TXProgress* Progress);
  bool WriteGroupResource(const QString& Name, int32_t KindID, bool Raise, TXProgress* Progress, Rtl::TStream* Stream,
                          int32_t ID);
  bool ReadResourceByIndex(const QString& Name, int HeaderIndex, bool Raise, TXProgress* Progress, Rtl::TStream* Dest,
                           int ResIndex);
  bool ReadResourceString(const QString& Name, int HeaderIndex, bool Raise, TXProgress* Progress, QString& Text,
                          int ResIndex);
  bool ReadResourceOfId(const QString& Name, int32_t ID, bool Raise, TXProgress* Progress, Rtl::TStream* Dest,
                        int ResIndex, int HeaderIndex);

protected:
  // Kind codes derived from the signature.
  int32_t fKindFileHeader = 0;
  int32_t fKindLink = 0;
  int32_t fKindGroup = 0;
  int32_t fKindHeader = 0;
  int32_t fKindEnd = 0;

  int64_t fLinkPos = 0;
  bool fAppending = false;
  bool fEndFound = false;
  int32_t fDirectoryDamage = 0;
  TXRHeaderObject* fHeader = nullptr;  // the header being written
  int fResourcesWritten = 0;
  int32_t fIdFloor = 0;  // the largest group id of a container opened for appending

  // Makes the group list with the container's record classes.
  virtual TXRGroupList* NewGroupList() const = 0;
  // Prepares appending behind the stream's end; answers whether the file header is sound.
  virtual bool StartAppending() = 0;
  bool OpenStreamAs(uint8_t Flags, Rtl::TStream* Stream, bool Raise, int64_t Base, bool Append);
  bool OpenFileAs(uint8_t Flags, const QString& FileName, bool Raise, int64_t Base, bool Append);

  bool WriteFileHeader();
  // CutCode is recorded when the stream ends inside the file header.
  bool ReadFileHeader(int32_t CutCode = CodeReadFailed);
  void WriteEnd();
  void WriteLink(int64_t Next);
  void ForgetHeader();

  // The first code of the running operation wins: Fail notes a code unless one is noted,
  // Done leaves the noted code in the error state (resetting it when none) and raises it
  // when asked and the operation failed.
  void Begin();
  void Fail(int32_t Code);
  // Notes the code the error state holds (after a routine that reports its own).
  void FailWithState(int32_t Fallback);
  bool Done(bool Success, bool Raise);
  int32_t FirstCode() const { return fFirstCode; }

private:
  bool OpenOn(uint8_t Flags, Rtl::TStream* Stream, int64_t Base, bool Append);

  int32_t fVersion = 1;
  TXRStreamType fType;
  int64_t fBase = 0;
  Rtl::TStream* fStream = nullptr;
  Rtl::TStream* fOwnedStream = nullptr;
  bool fOpen = false;
  uint8_t fFlags = 0;
  uint8_t fCompressionLevel = 2;
  TXRGroupList* fGroups = nullptr;
  int32_t fFirstCode = 0;
};

}  // namespace XCore::Formats::XStream
