// The container filer's groups for images: image items stored with their image bytes (and
// their thumbnails' bytes) as data blocks, and a single image item stored as the group
// object.
#pragma once

#include "XStreamFiler.h"

namespace XImageFiler {

// The group "Images" of image items (item headers of kind 1000): each item's image bytes
// as its block "Data".
class TXRImageFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXRImageFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXRImageFilerGroup();
  void DefineItemLoadData(Rtl::TObject* Item) override;
  void DefineItemData(Rtl::TObject* Item) override;
};

// As its base; a thumbnail item's thumbnail bytes also as its block "ThnData".
class TXRThnImageFilerGroup : public TXRImageFilerGroup {
  RTL_CLASS(TXRThnImageFilerGroup, TXRImageFilerGroup)
public:
  void DefineItemLoadData(Rtl::TObject* Item) override;
  void DefineItemData(Rtl::TObject* Item) override;
};

// The group "Data" whose object is one image item: its image bytes as the block "Data".
class TXRImageItemFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXRImageItemFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXRImageItemFilerGroup();
  void DefineLoadData() override;
  void DefineData() override;
};

// Registers the image item and image group classes, so that stored ones can be made by
// class name; unregisters them at the end.
void InitializeImageFiler();
void FinalizeImageFiler();

}  // namespace XImageFiler
