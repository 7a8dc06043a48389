#include "XImageFiler.h"

#include "XMedia.Graphics.Containers.h"

using namespace Rtl;
using namespace XMedia::Graphics::Containers;
using XStreamFiler::DefineBlock;
using XStreamFiler::WantBlock;

namespace XImageFiler {

namespace {

const QString DataBlock = QStringLiteral("Data");
const QString ThnBlock = QStringLiteral("ThnData");

TMemoryStream* ImageBytes(TObject* Item) {
  auto* item = dynamic_cast<TXImageItem*>(Item);
  return item && item->Data() ? item->Data()->DataStream() : nullptr;
}

TMemoryStream* ThumbnailBytes(TObject* Item) {
  auto* item = dynamic_cast<TXThnImageItem*>(Item);
  return item && item->Thn() ? item->Thn()->DataStream() : nullptr;
}

void Define(XFiler::TXDataIndex* Index, const QString& Name, TMemoryStream* Bytes) {
  if (Bytes) DefineBlock(Index, Name, Bytes);
}

void Want(XFiler::TXDataIndex* Index, const QString& Name, TMemoryStream* Bytes) {
  if (Bytes) WantBlock(Index, Name, Bytes);
}

}  // namespace

RTL_CLASS_IMPL(TXRImageFilerGroup)

TXRImageFilerGroup::TXRImageFilerGroup() {
  Name = QStringLiteral("Images");
  ItemKindID = 1000;
}

void TXRImageFilerGroup::DefineItemLoadData(TObject* Item) { Want(DataIndex(), DataBlock, ImageBytes(Item)); }
void TXRImageFilerGroup::DefineItemData(TObject* Item) { Define(DataIndex(), DataBlock, ImageBytes(Item)); }

RTL_CLASS_IMPL(TXRThnImageFilerGroup)

void TXRThnImageFilerGroup::DefineItemLoadData(TObject* Item) {
  inherited::DefineItemLoadData(Item);
  Want(DataIndex(), ThnBlock, ThumbnailBytes(Item));
}

void TXRThnImageFilerGroup::DefineItemData(TObject* Item) {
  inherited::DefineItemData(Item);
  Define(DataIndex(), ThnBlock, ThumbnailBytes(Item));
}

RTL_CLASS_IMPL(TXRImageItemFilerGroup)

TXRImageItemFilerGroup::TXRImageItemFilerGroup() {
  Name = DataBlock;
  ItemKindID = 3;
}

void TXRImageItemFilerGroup::DefineLoadData() { Want(DataIndex(), DataBlock, ImageBytes(Obj)); }
void TXRImageItemFilerGroup::DefineData() { Define(DataIndex(), DataBlock, ImageBytes(Obj)); }

namespace {

const std::initializer_list<TClass>& StoredImageClasses() {
  static const std::initializer_list<TClass> classes = {TXImageItem::StaticClass(), TXThnImageItem::StaticClass(),
                                                        TXImageGroupItem::StaticClass(),
                                                        TXImageGroupObject::StaticClass()};
  return classes;
}

}  // namespace

void InitializeImageFiler() { RegisterClasses(StoredImageClasses()); }
void FinalizeImageFiler() { UnRegisterClasses(StoredImageClasses()); }

}  // namespace XImageFiler
