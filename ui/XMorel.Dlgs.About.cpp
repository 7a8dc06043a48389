#include "XMorel.Dlgs.About.h"

#include "XMedia.Graphics.Containers.h"
#include "XMorel.Skin.h"
#include "XPlatform.System.h"

namespace XMorel::Dlgs::About {

using XMedia::Graphics::Containers::TXImageItem;
using XMedia::Graphics::Containers::TXImageObject;

TXImageObject* TXAboutProductOptions::GetImage() {
  XMedia::Graphics::Containers::TXImageCollection* images = Skin::SkinAppImages();
  if (!images || images->Count() == 0) return nullptr;
  TXImageItem* item = nullptr;
  if (XPlatform::System::ScreenDPIX > 96) item = images->FindItem(QStringLiteral("Application48"));
  if (!item) item = images->GetItem(0);
  return item ? item->Data() : nullptr;
}

void TXAboutDialogOptions::Construct() {
  inherited::Construct();
  fProductOptions = Rtl::New<TXAboutProductOptions>(this);
}

void InitializeAboutOptions() { Rtl::RegisterClass(TXAboutDialogOptions::StaticClass()); }

void FinalizeAboutOptions() { Rtl::UnRegisterClass(TXAboutDialogOptions::StaticClass()); }

RTL_CLASS_IMPL(TXCustomAboutProductOptions)
RTL_CLASS_IMPL(TXAboutProductOptions)
RTL_CLASS_IMPL(TXAboutDialogOptions, .Property("ShowUpdates", &TXAboutDialogOptions::ShowUpdates).Default(false))

}  // namespace XMorel::Dlgs::About
