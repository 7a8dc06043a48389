#include "XBrindlexE.h"

#include "Rtl.Jpeg.h"
#include "Rtl.PixelMemory.h"
#include "XBrindlexData.h"
#include "XDesign.h"
#include "XFoto.Ini.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"

using namespace Rtl;

namespace XBrindlexE {

namespace {

// The pictures placed while it lives are found in and kept by Store; afterwards the store
// frees those that no page used.
class TPictureStoreUse {
public:
  explicit TPictureStoreUse(XDesign::Pictures::TXDPictureStore& Store) : fStore(Store) { fStore.Activate(); }
  ~TPictureStoreUse() {
    fStore.Deactivate();
    fStore.Sweep();
  }
  TPictureStoreUse(const TPictureStoreUse&) = delete;
  TPictureStoreUse& operator=(const TPictureStoreUse&) = delete;

private:
  XDesign::Pictures::TXDPictureStore& fStore;
};

}  // namespace

// Bitmap becomes a 32-bit Width x Height picture filled with Fill, in the pixels of Kept
// when they are of that size and no longer shared: a fresh picture of this size would cost
// the system more than filling it does.
void TXCustomBrindlexEngine::TakeBlankImage(TBitmap* Bitmap, QImage& Kept, int32_t Width, int32_t Height, QRgb Fill) {
  QImage pixels = std::move(Kept);
  Kept = QImage();
  if (pixels.size() != QSize(Width, Height) || pixels.format() != QImage::Format_ARGB32 || !pixels.isDetached())
    pixels = NewLargeImage(Width, Height, QImage::Format_ARGB32);
  pixels.fill(Fill);
  Bitmap->SetImage(std::move(pixels));
}

void TXCustomBrindlexEngine::SetMonitorPixels(XDesign::TXPageObject* Page) {
  Page->SetDPI(0);
  Page->SetPageScale(1);
  Page->SetResampleQuality(1);
  Page->SetPaintOverBackground(true);
}

QImage& TXCustomBrindlexEngine::KeptPageImage(int Monitor) {
  if (fPageImages.size() <= size_t(Monitor)) fPageImages.resize(size_t(Monitor) + 1);
  return fPageImages[size_t(Monitor)];
}

void TXCustomBrindlexEngine::RenderMonitorPages(TBitmap* Desktop) {
  TJPEGDecodesAhead decodes;
  DecodePhotosAhead(decodes);
  TPictureStoreUse pictures(fPictures);
  for (int i = 0; i < int(fMonitors.size()); ++i) RenderMonitorPage(i, Desktop);
}

// Each monitor's active photo starts decoding at the scale its page needs, so that the
// photos of all monitors decode at once while the pages are laid out one after another;
// a photo placed in the last redraw is not decoded again. A photo that is no JPEG, or that
// the page shows at another scale, is decoded when drawn.
void TXCustomBrindlexEngine::DecodePhotosAhead(TJPEGDecodesAhead& Decodes) {
  for (int i = 0; i < int(fMonitors.size()) && i < Settings->Desktop()->Monitors()->Count(); ++i) {
    const QString address = Settings->Desktop()->Monitors()->GetItem(i)->FotoPack()->ActiveImage;
    if (address.isEmpty() || !LoadFotoByAddress(address, XFoto::Pack::Filer::PartDisplay) || !CurrentPack()) continue;
    TMemoryStream* stream = CurrentPack()->CurrentFoto()->Data()->DataStream();
    if (!stream) continue;
    const QByteArray bytes(static_cast<const char*>(stream->Memory()), qsizetype(stream->Size()));
    if (!fPictures.Holds(bytes)) Decodes.Start(bytes, fMonitors[size_t(i)].Bounds.Width(), fMonitors[size_t(i)].Bounds.Height());
  }
}

}  // namespace XBrindlexE
