// Stream objects: a persistent object that carries an opaque block of bytes (a picture, a
// page, a word table) through every filer as one binary property, "Data" raw or "CData" as
// a zlib stream; collections of such objects and a component that holds one.
#pragma once

#include "Rtl.DateTime.h"
#include "XCore.Locale.h"

#include <QString>
#include <cstdint>

namespace Rtl {
class TMemoryStream;
class TStream;
}  // namespace Rtl

namespace XCore::Streams::Containers {

class TXStreamObject : public Locale::TXLocalizedPersistent {
  RTL_CLASS(TXStreamObject, Locale::TXLocalizedPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Empties everything but the name, Compressed and the store-data flag.
  void Clear() override;
  bool IsEmpty() override;
  // The block as the binary property "Data" or "CData" (see HasData, HasCData).
  void DefineProperties(Rtl::TFiler* Filer) override;

  virtual void SetStoreData(bool Value) { fStoreData = Value; }
  // Assigns Source after clearing when it is a stream object.
  virtual bool LoadFromObject(Rtl::TPersistent* Source);
  // The whole of Source, from its start, as the block; on an error the object stays cleared.
  virtual bool LoadFromStream(const QString& DataClass, Rtl::TStream* Source);
  // The file's bytes as the block, its extension (lower case, with the dot) as DataClass.
  virtual bool LoadFromFile(const QString& FileName, bool Notify);

  bool StoreData() const { return fStoreData; }
  bool Compressed() const { return fCompressed; }
  void SetCompressed(bool Value) { fCompressed = Value; }
  QString DataClass() const { return fDataClass; }
  void SetDataClass(const QString& Value) { fDataClass = Value; }
  Rtl::TMemoryStream* DataStream() const { return fDataStream; }
  QString FileName() const { return fFileName; }
  void SetFileName(const QString& Value) { fFileName = Value; }
  QString Version() const { return fVersion; }
  void SetVersion(const QString& Value) { fVersion = Value; }
  int64_t Size() const { return fSize; }
  void SetSize(int64_t Value) { fSize = Value; }
  Rtl::TDateTime TimeStamp() const { return fTimeStamp; }
  void SetTimeStamp(Rtl::TDateTime Value) { fTimeStamp = Value; }

  // The two binary properties a filer writes: "Data" when the block is stored raw, "CData"
  // when it is stored compressed; both are read whatever Compressed says.
  bool HasData();
  bool HasCData();
  void ReadData(Rtl::TStream* Stream);
  void WriteData(Rtl::TStream* Stream);
  // Inflates the value into the block, at most ZLib::MaxInflatedBytes; a damaged value gives
  // the bytes inflated before the damage, without an error.
  void ReadCData(Rtl::TStream* Stream);
  // Deflates the block into the stream (zlib's default level); a failure is not reported.
  void WriteCData(Rtl::TStream* Stream);

protected:
  // Runs after LoadFromFile when asked to notify.
  virtual void AfterLoad() {}

private:
  bool fStoreData = true;
  bool fCompressed = false;
  QString fDataClass;
  Rtl::TMemoryStream* fDataStream = nullptr;
  QString fFileName;
  QString fVersion;
  int64_t fSize = 0;
  Rtl::TDateTime fTimeStamp;
};

// A stream object with a size in pixels.
class TXCustomSizeStreamObject : public TXStreamObject {
  RTL_CLASS(TXCustomSizeStreamObject, TXStreamObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  int32_t Width() const { return fWidth; }
  void SetWidth(int32_t Value) { fWidth = Value; }
  int32_t Height() const { return fHeight; }
  void SetHeight(int32_t Value) { fHeight = Value; }

private:
  int32_t fWidth = 0;
  int32_t fHeight = 0;
};

// A collection item that owns one stream object, made by the item class's CreateMembers.
class TXCustomStreamItem : public Locale::TXLocalizedCollectionItem {
  RTL_CLASS(TXCustomStreamItem, Locale::TXLocalizedCollectionItem)
public:
  explicit TXCustomStreamItem(Rtl::TCollection* Collection) : TXLocalizedCollectionItem(Collection) {}
  void Destroy() override;
  // From another stream item's data or from a stream object given directly.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override;
  void SetStoreData(bool Value) override;

  TXStreamObject* Data() const { return fData; }

protected:
  void SetData(TXStreamObject* Value) { fData = Value; }

private:
  TXStreamObject* fData = nullptr;
};

class TXStreamItem : public TXCustomStreamItem {
  RTL_CLASS(TXStreamItem, TXCustomStreamItem)
public:
  using TXCustomStreamItem::TXCustomStreamItem;
  void CreateMembers() override;
};

template <class T = TXStreamItem>
class TXStreamCollection : public Locale::TXLocalizedCollection<T> {
public:
  using Locale::TXLocalizedCollection<T>::TXLocalizedCollection;

  // A new item named Name holding the whole of Stream; none (and no item) when loading fails.
  T* AddStream(const QString& DataClass, Rtl::TStream* Stream, const QString& Name) {
    T* item = this->Add();
    item->SetDisplayName(Name);
    if (item->Data()->LoadFromStream(DataClass, Stream)) return item;
    this->Delete(item->Index());
    return nullptr;
  }
};

// A component holding one stream object, for built-in data on data modules.
template <class T = TXStreamObject>
class TXStreamBox : public Classes::TXComponent {
  RTL_TEMPLATE_CLASS(TXStreamBox, Classes::TXComponent,
    .Property("Data", &TXStreamBox::Data, nullptr))
public:
  using TComponentKind = void;
  explicit TXStreamBox(Rtl::TComponent* AOwner) : TXComponent(AOwner), fData(Rtl::New<T>()) {}
  void Destroy() override {
    Rtl::FreeAndNil(fData);
    inherited::Destroy();
  }

  bool AssignFrom(Rtl::TPersistent* Source) override {
    if (auto* box = dynamic_cast<TXStreamBox*>(Source)) fData->Assign(box->fData);
    return inherited::AssignFrom(Source);
  }
  T* Data() const { return fData; }

private:
  T* fData;
};

}  // namespace XCore::Streams::Containers
