// The data index: the named extra data blocks that a stored group keeps beside an object.
#pragma once

#include "Rtl.Streams.h"
#include "XClasses.h"

namespace XFiler {

class TXDataIndexItem : public XClasses::TXYCollectionItem {
  RTL_CLASS(TXDataIndexItem, XClasses::TXYCollectionItem)
public:
  using TXYCollectionItem::TXYCollectionItem;
  void Destroy() override;
  void CreateMembers() override;

  QString XFilter;  // a file-type filter text that describes the block
  int32_t Idx = 0;  // the block's resource index inside its stored section
  bool Load = false;  // the block is wanted when loading
  Rtl::TObject* Target = nullptr;  // receives or supplies the bytes (not owned)
  Rtl::TMemoryStream* Stream() const { return fStream; }

private:
  Rtl::TMemoryStream* fStream = nullptr;
};

class TXDataIndexCollection : public XClasses::TXCollection {
  RTL_CLASS(TXDataIndexCollection, XClasses::TXCollection)
public:
  explicit TXDataIndexCollection(Rtl::TPersistent* AOwner);

  TXDataIndexItem* GetItem(int Index) const { return static_cast<TXDataIndexItem*>(TCollection::GetItem(Index)); }
  // Appends a block; its Idx is its index plus IdxBase.
  TXDataIndexItem* AddData(const QString& Name, const QString& XFilter, uint32_t LgID);
  // Idx (low 16 bits) of the block of that name; 0 when there is none.
  int32_t GetIdx(const QString& Name) const;
  // The same for a language: that language, else the owner's, else language 0.
  int32_t GetIdxLg(const QString& Name, uint32_t LgID) const;

  int32_t IdxBase = 0;
};

class TXDataIndex : public XClasses::TXFilerableObject {
  RTL_CLASS(TXDataIndex, XClasses::TXFilerableObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetLgID(uint32_t Value) override;

  TXDataIndexCollection* DataIndex() const { return fDataIndex; }
  bool Enabled = false;  // the group uses data blocks

private:
  TXDataIndexCollection* fDataIndex = nullptr;
};

void InitializeFiler();
void FinalizeFiler();

}  // namespace XFiler
