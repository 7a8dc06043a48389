#include "XMedia.Graphics.Converters.h"

#include "Rtl.Icons.h"
#include "Rtl.Metafiles.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Jpeg.h"

#include <array>

namespace XMedia::Graphics::Converters {

using Rtl::TClass;
using Rtl::TGraphic;
using VCL::Jpeg::TXJPEGImage;

namespace {

std::array<TClass, 6> GraphicClasses() {
  return {Rtl::TIcon::StaticClass(),       Rtl::TBitmap::StaticClass(), Rtl::TMetafile::StaticClass(),
          Rtl::TJPEGImage::StaticClass(),  TXJPEGImage::StaticClass(),  Rtl::TPngImage::StaticClass()};
}

}  // namespace

TClass GraphicClassByName(const QString& ClassName) {
  TClass found = Rtl::GetClass(ClassName);
  return found && found->InheritsFrom(TGraphic::StaticClass()) ? found : nullptr;
}

void ForcePictureClass(TPicture* Picture, TClass GraphicClass) {
  if (!GraphicClass || (Picture->Graphic() && Picture->Graphic()->InheritsFrom(GraphicClass))) return;
  if (GraphicClass == Rtl::TJPEGImage::StaticClass()) GraphicClass = TXJPEGImage::StaticClass();
  Picture->TakeGraphic(Rtl::NewGraphic(GraphicClass));
}

void LoadPictureFromStream(TPicture* Picture, TClass GraphicClass, Rtl::TStream* Stream) {
  if (!GraphicClass) throw Rtl::EInvalidGraphic(QStringLiteral("Unknown graphic class"));
  ForcePictureClass(Picture, GraphicClass);
  Stream->SetPosition(0);
  Picture->Graphic()->LoadFromStream(Stream);
}

bool CanDecode(TXImageObject* Image) { return Image && !Image->IsEmpty() && !Image->DataClass().isEmpty(); }

IXObjectConverter<TPicture>* TXImageObjectToPictureConverter::Convert(TPicture* Picture) {
  if (!CanDecode(fImage)) return this;
  try {
    LoadPictureFromStream(Picture, GraphicClassByName(fImage->DataClass()), fImage->DataStream());
  } catch (...) {
  }
  return this;
}

IXObjectConverter<TBitmap>* TXImageObjectToBitmapConverter::Convert(TBitmap* Bitmap) {
  if (!CanDecode(fImage)) return this;
  try {
    Rtl::TOwned<TPicture> picture = Rtl::MakeOwned<TPicture>();
    LoadPictureFromStream(picture.get(), GraphicClassByName(fImage->DataClass()), fImage->DataStream());
    Bitmap->SetSize(fImage->Width(), fImage->Height());
    Bitmap->Canvas()->Draw(0, 0, picture->Graphic());
  } catch (...) {
    Bitmap->SetSize(0, 0);
  }
  return this;
}

void ConvertToPicture(TXImageObject* Image, TPicture* Picture) {
  Rtl::TIntf<IXObjectConverter<TPicture>> converter(Rtl::New<TXImageObjectToPictureConverter>(Image));
  converter->Convert(Picture);
}

void ConvertToBitmap(TXImageObject* Image, TBitmap* Bitmap) {
  Rtl::TIntf<IXObjectConverter<TBitmap>> converter(Rtl::New<TXImageObjectToBitmapConverter>(Image));
  converter->Convert(Bitmap);
}

void InitializeConverters() {
  for (TClass graphicClass : GraphicClasses()) Rtl::RegisterClass(graphicClass);
}

void FinalizeConverters() {
  for (TClass graphicClass : GraphicClasses()) Rtl::UnRegisterClass(graphicClass);
}

RTL_CLASS_IMPL(TXImageObjectToPictureConverter)
RTL_CLASS_IMPL(TXImageObjectToBitmapConverter)

}  // namespace XMedia::Graphics::Converters
