// Image collections turned into image lists: one cell per item, each image stretched over
// its cell on a background colour.
#pragma once

#include "Rtl.ImgList.h"
#include "XCore.Classes.h"

namespace XMedia::Graphics::Containers {
class TXImageCollection;
}

namespace XMedia::Graphics::Converters {

class TXImageCollectionToImageListConverter : public XCore::Classes::TXCustomObjectConverter<Rtl::TImageList> {
  RTL_CLASS(TXImageCollectionToImageListConverter, XCore::Classes::TXCustomObjectConverter<Rtl::TImageList>)
public:
  TXImageCollectionToImageListConverter(Containers::TXImageCollection* Source, int32_t CellWidth, int32_t CellHeight,
                                        Rtl::TColor Background)
      : fSource(Source), fCellWidth(CellWidth), fCellHeight(CellHeight), fBackground(Background) {}
  // The list cleared and sized to the cell, then one cell per item, in order.
  XCore::Classes::IXObjectConverter<Rtl::TImageList>* Convert(Rtl::TImageList* Target) override;

private:
  Containers::TXImageCollection* fSource;
  int32_t fCellWidth;
  int32_t fCellHeight;
  Rtl::TColor fBackground;
};

}  // namespace XMedia::Graphics::Converters
