#include "XMorel.VCL.Composer.h"

#include "XPlatform.System.h"

#include <algorithm>

namespace XMorel::VCL::Composer {

using XPlatform::System::ScaleByDPI;

Rtl::TControl* TXComposableControl::Compose(IXComposer* Composer, const QString& SkinName, Rtl::TPoint& Point) {
  auto* container = dynamic_cast<Rtl::TWinControl*>(Composer->GetContainer());
  return container ? CreateControl(Composer, container, Point, SkinName) : nullptr;
}

TXComposer::TXComposer(Rtl::TComponent* AOwner)
    : TComponent(AOwner), fContainer(dynamic_cast<Rtl::TWinControl*>(AOwner)),
      fControls(Rtl::New<XCore::Collections::TXComponentList<Rtl::TControl>>(true)) {}

void TXComposer::Destroy() {
  Rtl::FreeAndNil(fControls);
  inherited::Destroy();
}

void TXComposer::Start(Rtl::TControl* Container, const Rtl::TPoint& Point, bool Scaled) {
  fControls->Clear();
  fStartPoint = fCurrentPoint = Point;
  fMaxRight = 0;
  fLineHeight = 0;
  fContainer = Container;
  fScaled = Scaled;
}

TXComposerRef TXComposer::Reset() {
  fControls->Clear();
  fCurrentPoint = fStartPoint;
  fLineHeight = 0;
  return Self();
}

TXComposerRef TXComposer::SetSkinName(const QString& Name) {
  fSkinName = Name;
  return Self();
}

TXComposerRef TXComposer::Add(const TXComposableRef& Composable) {
  if (Rtl::TControl* control = Composable->Compose(this, fSkinName, fCurrentPoint)) {
    fControls->Add(control);
    fLineHeight = std::max(fLineHeight, control->Height());
  }
  fMaxRight = std::max(fMaxRight, fCurrentPoint.X);
  return Self();
}

TXComposerRef TXComposer::LineBreak(int32_t Delta) {
  fCurrentPoint = {fStartPoint.X, fCurrentPoint.Y + std::max(Delta, fLineHeight)};
  fLineHeight = 0;
  return Self();
}

TXComposerRef TXComposer::NewLine(int32_t Delta) { return LineBreak(Delta); }
TXComposerRef TXComposer::NewLineScaled() { return LineBreak(ScaleByDPI(15)); }
TXComposerRef TXComposer::NewLine1() { return LineBreak(ScaleByDPI(1)); }
TXComposerRef TXComposer::NewLine5() { return LineBreak(ScaleByDPI(5)); }
TXComposerRef TXComposer::NewLine8() { return LineBreak(ScaleByDPI(8)); }
TXComposerRef TXComposer::NewLine20() { return LineBreak(ScaleByDPI(20)); }

TXComposerRef TXComposer::AdjustHeight() {
  int32_t bottom = fCurrentPoint.Y;
  for (int32_t i = 0; i < fControls->Count(); ++i)
    bottom = std::max(bottom, fControls->GetItem(i)->Top() + fControls->GetItem(i)->Height());
  int32_t offset = 0;
  for (Rtl::TControl* control = fContainer; control; control = control->Parent()) {
    if (control->Align() != Rtl::alClient) {
      control->SetClientHeight(bottom + offset);
      break;
    }
    offset += control->Top();
  }
  return Self();
}

RTL_CLASS_IMPL(TXComposableControl, .Implements<IXComposableControlFactory>())
RTL_CLASS_IMPL(TXComposer, .Implements<IXComposer>())

}  // namespace XMorel::VCL::Composer
