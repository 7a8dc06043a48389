// The concrete container: walking the chain, adding groups, headers and resources in the
// order that keeps the chain closed after every step, reading resources on demand,
// appending behind an existing container, and compacted copies.
#pragma once

#include "XCore.Formats.XStream.h"

namespace XCore::Formats::XQStream {

using XStream::TXProgress;
using XStream::TXRGroupObject;
using XStream::TXRHeaderObject;

class TXQHeaderObject : public XStream::TXRHeaderObject {
  RTL_CLASS(TXQHeaderObject, XStream::TXRHeaderObject)
public:
  // Loaded becomes the outcome; the table must fit in the stream.
  bool ReadTable(Rtl::TStream* Stream) override;
  void WriteTable(Rtl::TStream* Stream) override;
};

class TXQGroupObject : public XStream::TXRGroupObject {
  RTL_CLASS(TXQGroupObject, XStream::TXRGroupObject)
public:
  // Loaded becomes the outcome; the stored data must fit in the stream.
  bool ReadData(Rtl::TStream* Stream, int64_t Base) override;
  void WriteData(Rtl::TStream* Stream, int32_t Kind, int64_t Base) override;
};

class TXQStream : public XStream::TXRStream {
  RTL_CLASS(TXQStream, XStream::TXRStream)
public:
  void SetSignature(int32_t Signature) override;
  bool ReadDirectory() override;
  bool AddGroup(int32_t GroupID, const QString& Name, TXProgress* Progress, Rtl::TStream* Data) override;
  bool BeginHeader(int32_t GroupID, int32_t KindID, TXProgress* Progress, uint16_t Count) override;
  bool WriteResourceBuffer(int32_t ID, const void* Buffer, TXProgress* Progress, int32_t Size) override;
  bool WriteResource(int32_t ID, Rtl::TStream* Source, TXProgress* Progress, int64_t Count, int64_t Start) override;
  bool EndHeader(TXProgress* Progress) override;
  // Copies the stored bytes (inflated bytes are not known in size, so a compressed
  // resource comes back as stored) and checks the CRC only of a raw resource. Buffer must
  // hold the entry's Size bytes.
  bool ReadResourceBuffer(TXRHeaderObject* Header, int Index, TXProgress* Progress, void* Buffer) override;
  bool ReadResource(TXRHeaderObject* Header, int Index, TXProgress* Progress, Rtl::TStream* Dest) override;
  // Appending: new records go behind the stream's end (over a trailing end or link
  // record); group ids continue after the highest id in the container.
  bool OpenStreamAppend(uint8_t Flags, Rtl::TStream* Stream, bool Raise, TXProgress* Progress, int64_t Base) override;
  bool OpenFileAppend(uint8_t Flags, const QString& FileName, bool Raise, TXProgress* Progress, int64_t Base) override;
  bool CopyTo(Rtl::TStream* Dest, TXProgress* Progress, bool Raise) override;

protected:
  XStream::TXRGroupList* NewGroupList() const override;

private:
  bool StartAppending() override;
  // Walks the chain from the first link into Into, with ReadContents also the tables and
  // group data; answers false when the walk fails. PassedOver tells whether it passed over
  // records of no known kind.
  bool Walk(XStream::TXRGroupList* Into, bool ReadContents, bool& PassedOver);
  bool WriteResourceWith(int32_t ID, const std::function<bool(uint8_t Level, uint32_t& CRC, int64_t& Stored)>& Write);
  // Where resource Index is stored; -1 when the sizes before it are not sound.
  int64_t ResourcePosition(const TXRHeaderObject* Header, int Index) const;
  // How many stored bytes of resource Index the stream holds: all of them, or for a
  // compressed resource cut off by the stream's end the part that is there (its CRC then
  // decides); -1 when the resource cannot be read.
  int64_t StoredWindow(const TXRHeaderObject* Header, int Index) const;
  // Whether resource Index, or every resource of a header, lies inside the stream.
  bool ResourceFits(const TXRHeaderObject* Header, int Index) const;
  bool RecordFits(const TXRHeaderObject* Header) const;
};

}  // namespace XCore::Formats::XQStream
