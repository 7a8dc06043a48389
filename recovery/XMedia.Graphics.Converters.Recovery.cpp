#include "XMedia.Graphics.Converters.Recovery.h"

#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"

namespace XMedia::Graphics::Converters {

RTL_CLASS_IMPL(TXImageCollectionToImageListConverter)

XCore::Classes::IXObjectConverter<Rtl::TImageList>* TXImageCollectionToImageListConverter::Convert(
    Rtl::TImageList* Target) {
  Target->Clear();
  Target->SetWidth(fCellWidth);
  Target->SetHeight(fCellHeight);
  Rtl::TOwned<Rtl::TBitmap> cell = Rtl::MakeOwned<Rtl::TBitmap>();
  cell->SetPixelFormat(Rtl::pf32bit);
  cell->SetSize(fCellWidth, fCellHeight);
  cell->Canvas()->Brush()->SetColor(fBackground);
  const Rtl::TRect all{0, 0, fCellWidth, fCellHeight};
  for (int i = 0; i < fSource->Count(); ++i) {
    cell->Canvas()->FillRect(all);
    XMedia::VCL::Graphics::StretchImageObject(cell->Canvas(), all, fSource->GetItem(i)->Data(), nullptr);
    Target->Add(cell.get(), nullptr);
  }
  return this;
}

}  // namespace XMedia::Graphics::Converters
