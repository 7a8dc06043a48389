// Decoding image objects: the graphic classes known by name, forcing a picture to hold a
// graphic of a class, and the converters that turn an image object into a picture or a
// bitmap.
#pragma once

#include "Rtl.Graphics.h"
#include "XCore.Classes.h"

namespace XMedia::Graphics::Containers {
class TXImageObject;
}

namespace XMedia::Graphics::Converters {

using Containers::TXImageObject;
using Rtl::TBitmap;
using Rtl::TPicture;
using XCore::Classes::IXObjectConverter;

// The registered graphic class of that name; nil for unknown names and other classes.
Rtl::TClass GraphicClassByName(const QString& ClassName);
// With a class given and the picture's graphic not of it, the picture gets a new empty
// graphic of that class (the JPEG class becomes the library's own JPEG class).
void ForcePictureClass(TPicture* Picture, Rtl::TClass GraphicClass);
// The picture's graphic, of that class, loaded from the whole stream; raises on bytes it
// can't decode.
void LoadPictureFromStream(TPicture* Picture, Rtl::TClass GraphicClass, Rtl::TStream* Stream);

// Decodes an image object into a picture; on an error the picture keeps what it has.
class TXImageObjectToPictureConverter : public XCore::Classes::TXCustomObjectConverter<TPicture> {
  RTL_CLASS(TXImageObjectToPictureConverter, XCore::Classes::TXCustomObjectConverter<TPicture>)
public:
  explicit TXImageObjectToPictureConverter(TXImageObject* Image) : fImage(Image) {}
  IXObjectConverter<TPicture>* Convert(TPicture* Picture) override;

private:
  TXImageObject* fImage;
};

// Draws an image object at its own size into a bitmap; on an error the bitmap is 0 x 0.
class TXImageObjectToBitmapConverter : public XCore::Classes::TXCustomObjectConverter<TBitmap> {
  RTL_CLASS(TXImageObjectToBitmapConverter, XCore::Classes::TXCustomObjectConverter<TBitmap>)
public:
  explicit TXImageObjectToBitmapConverter(TXImageObject* Image) : fImage(Image) {}
  IXObjectConverter<TBitmap>* Convert(TBitmap* Bitmap) override;

private:
  TXImageObject* fImage;
};

// Whether the image object holds bytes and names the class that decodes them.
bool CanDecode(TXImageObject* Image);
// The image object decoded into Picture through its converter.
void ConvertToPicture(TXImageObject* Image, TPicture* Picture);
// The image object drawn into Bitmap through its converter.
void ConvertToBitmap(TXImageObject* Image, TBitmap* Bitmap);

// Unit start and end: the graphic classes registered by name.
void InitializeConverters();
void FinalizeConverters();

}  // namespace XMedia::Graphics::Converters
