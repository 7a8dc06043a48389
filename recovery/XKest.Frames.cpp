#include "XKest.Frames.h"

#include "XKest.Engine.h"
#include "XMedia.Graphics.Containers.h"
#include "XPlatform.System.h"

namespace XKest::Frames {

void TXCustomKestFrame::AfterConstruction() {
  inherited::AfterConstruction();
  if (XPlatform::System::ScreenDPIY != 96 && XPlatform::System::ScreenDPIY > 0)
    ScaleBy(XPlatform::System::ScreenDPIY, 96);
}

void TXCustomKestFrame::LinkEngine(Engine::TXKestEngine* Engine) {
  fEngine = Engine;
  EngineLinked();
}

XMedia::Graphics::Containers::TXImageObject* TXCustomKestFrame::SkinPicture(const QString& Name) const {
  if (!fEngine || !fEngine->ViewGear()->Skin) return nullptr;
  XMedia::Graphics::Containers::TXImageCollection* images = fEngine->ViewGear()->Skin->GetImages();
  auto* item = images ? dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(images->FindItem(Name)) : nullptr;
  return item ? item->Data() : nullptr;
}

void InitializeKestFrames() { Rtl::RegisterClass(TXCustomKestFrame::StaticClass()); }

void FinalizeKestFrames() { Rtl::UnRegisterClass(TXCustomKestFrame::StaticClass()); }

RTL_CLASS_IMPL(TXCustomKestFrame)

}  // namespace XKest::Frames
