#include "XCore.Streams.Containers.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Streams.h"
#include "XCore.ZLib.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace XCore::Streams::Containers {

namespace {

constexpr int64_t CDataPiece = 65536;

// Runs Load; on an error the object is cleared and the answer is false.
template <class Load>
bool ClearedOnError(TXStreamObject* Object, Load&& Run) {
  try {
    Run();
    return true;
  } catch (...) {
    Object->Clear();
    return false;
  }
}

}  // namespace

// ---- TXStreamObject ------------------------------------------------------------------

RTL_CLASS_IMPL(TXStreamObject,
  .Property("Name", &TXStreamObject::GetName, &TXStreamObject::SetName)
  .Property("Compressed", &TXStreamObject::Compressed, &TXStreamObject::SetCompressed).Default(false)
  .Property("DataClass", &TXStreamObject::DataClass, &TXStreamObject::SetDataClass)
  .Property("DataStream", &TXStreamObject::DataStream, nullptr).Stored(false)
  .Property("FileName", &TXStreamObject::FileName, &TXStreamObject::SetFileName)
  .Property("Version", &TXStreamObject::Version, &TXStreamObject::SetVersion)
  .Property("Size", &TXStreamObject::Size, &TXStreamObject::SetSize).Default(0)
  .Property("TimeStamp", &TXStreamObject::TimeStamp, &TXStreamObject::SetTimeStamp))

void TXStreamObject::Destroy() { Rtl::FreeAndNil(fDataStream); inherited::Destroy(); }

void TXStreamObject::CreateMembers() {
  inherited::CreateMembers();
  fDataStream = Rtl::New<Rtl::TMemoryStream>();
  fStoreData = true;
  fCompressed = false;
}

void TXStreamObject::Clear() {
  inherited::Clear();
  fDataClass.clear();
  fFileName.clear();
  fVersion.clear();
  fDataStream->Clear();
  fSize = 0;
  fTimeStamp = Rtl::TDateTime();
}

bool TXStreamObject::IsEmpty() { return fDataStream->Size() == 0; }

bool TXStreamObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXStreamObject*>(Source); source && source != this) {
    fDataClass = source->fDataClass;
    fDataStream->Clear();
    fSize = fDataStream->CopyFrom(source->fDataStream, 0);
    fFileName = source->fFileName;
    fVersion = source->fVersion;
    fTimeStamp = source->fTimeStamp;
    fCompressed = source->fCompressed;
  }
  return inherited::AssignFrom(Source);
}

bool TXStreamObject::LoadFromObject(Rtl::TPersistent* Source) {
  Clear();
  if (!dynamic_cast<TXStreamObject*>(Source)) return false;
  Assign(Source);
  return true;
}

bool TXStreamObject::LoadFromStream(const QString& DataClass, Rtl::TStream* Source) {
  Clear();
  return ClearedOnError(this, [&] {
    fDataClass = DataClass;
    fDataStream->LoadFromStream(Source);
    fSize = fDataStream->Size();
  });
}

bool TXStreamObject::LoadFromFile(const QString& FileName, bool Notify) {
  Clear();
  return ClearedOnError(this, [&] {
    fDataStream->LoadFromFile(FileName);
    const QString suffix = QFileInfo(FileName).suffix();
    fDataClass = suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
    fSize = fDataStream->Size();
    if (Notify) AfterLoad();
  });
}

void TXStreamObject::DefineProperties(Rtl::TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(QStringLiteral("Data"), [this](Rtl::TStream* Stream) { ReadData(Stream); },
                              [this](Rtl::TStream* Stream) { WriteData(Stream); }, HasData());
  Filer->DefineBinaryProperty(QStringLiteral("CData"), [this](Rtl::TStream* Stream) { ReadCData(Stream); },
                              [this](Rtl::TStream* Stream) { WriteCData(Stream); }, HasCData());
}

bool TXStreamObject::HasData() { return fStoreData && !IsEmpty() && !fCompressed; }
bool TXStreamObject::HasCData() { return fStoreData && !IsEmpty() && fCompressed; }

void TXStreamObject::ReadData(Rtl::TStream* Stream) {
  fDataStream->Clear();
  fDataStream->CopyFrom(Stream, 0);
}

void TXStreamObject::WriteData(Rtl::TStream* Stream) {
  Stream->CopyFrom(fDataStream, 0);
}

void TXStreamObject::ReadCData(Rtl::TStream* Stream) {
  fDataStream->Clear();
  // Pieces of 64 KiB until the stream ends, a piece fails or the block holds what one zlib
  // stream may; what inflated before a damaged piece stays.
  std::vector<char> piece(static_cast<size_t>(CDataPiece));
  try {
    Stream->SetPosition(0);
    Rtl::TOwned<ZLib::TXZDecompressionStream> unzip = Rtl::MakeOwned<ZLib::TXZDecompressionStream>(Stream);
    for (int64_t room = ZLib::MaxInflatedBytes; room > 0;) {
      const int64_t read = unzip->ReadBuffer(piece.data(), std::min(CDataPiece, room), nullptr);
      if (read <= 0) break;
      fDataStream->WriteBuffer(piece.data(), int32_t(read));
      room -= read;
    }
  } catch (const std::exception&) {
  }
}

void TXStreamObject::WriteCData(Rtl::TStream* Stream) {
  // A block that cannot be written leaves what was written, finished as a zlib stream when
  // that can still be done.
  try {
    Rtl::TOwned<ZLib::TXZCompressionStream> zip = Rtl::MakeOwned<ZLib::TXZCompressionStream>(Stream, ZLib::zlDefault);
    try {
      zip->CopyFrom(fDataStream, nullptr, 0);
    } catch (const std::exception&) {
    }
    zip->Finish();
  } catch (const std::exception&) {
  }
}

// ---- TXCustomSizeStreamObject --------------------------------------------------------

RTL_CLASS_IMPL(TXCustomSizeStreamObject,
  .Property("Width", &TXCustomSizeStreamObject::Width, &TXCustomSizeStreamObject::SetWidth).Default(0)
  .Property("Height", &TXCustomSizeStreamObject::Height, &TXCustomSizeStreamObject::SetHeight).Default(0))

bool TXCustomSizeStreamObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXCustomSizeStreamObject*>(Source)) {
    fWidth = source->fWidth;
    fHeight = source->fHeight;
  }
  return inherited::AssignFrom(Source);
}

void TXCustomSizeStreamObject::Clear() {
  inherited::Clear();
  fWidth = 0;
  fHeight = 0;
}

// ---- TXCustomStreamItem --------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomStreamItem,
  .Property("Name", &TXCustomStreamItem::GetDisplayName, &TXCustomStreamItem::SetDisplayName))

void TXCustomStreamItem::Destroy() { Rtl::FreeAndNil(fData); inherited::Destroy(); }

bool TXCustomStreamItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* item = dynamic_cast<TXCustomStreamItem*>(Source);
  TXStreamObject* data = item ? item->fData : dynamic_cast<TXStreamObject*>(Source);
  if (fData && data) fData->Assign(data);
  return inherited::AssignFrom(Source);
}

void TXCustomStreamItem::Clear() {
  inherited::Clear();
  if (fData) fData->Clear();
}

bool TXCustomStreamItem::IsEmpty() { return !fData || fData->IsEmpty(); }

void TXCustomStreamItem::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  if (fData) fData->SetStoreData(Value);
}

// ---- TXStreamItem --------------------------------------------------------------------

RTL_CLASS_IMPL(TXStreamItem,
  .Property("Data", &TXStreamItem::Data, nullptr))

void TXStreamItem::CreateMembers() {
  SetData(Rtl::New<TXStreamObject>());
  inherited::CreateMembers();
}

}  // namespace XCore::Streams::Containers
