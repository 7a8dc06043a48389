#include "XGraphics.Gradients.h"

namespace XGraphics::Gradients {

RTL_CLASS_IMPL(TXGradientStop,
  .Property("Color", &TXGradientStop::Color)
  .Property("Position", &TXGradientStop::Position)
  .Property("Mid", &TXGradientStop::Mid))

void TXGradientStop::Assign(Rtl::TPersistent* Source) {
  auto* stop = dynamic_cast<TXGradientStop*>(Source);
  if (!stop) return inherited::Assign(Source);
  Color = stop->Color;
  Position = stop->Position;
  Mid = stop->Mid;
}

RTL_CLASS_IMPL(TXGradientStops)

TXGradientStop* TXGradientStops::GetItem(int Index) const {
  return static_cast<TXGradientStop*>(TOwnedCollection::GetItem(Index));
}

RTL_CLASS_IMPL(TXGradientObject,
  .Property("Stops", &TXGradientObject::Stops, nullptr))

void TXGradientObject::CreateMembers() {
  inherited::CreateMembers();
  fStops = Rtl::New<TXGradientStops>(this);
}

void TXGradientObject::Destroy() {
  Rtl::FreeAndNil(fStops);
  inherited::Destroy();
}

bool TXGradientObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* gradient = dynamic_cast<TXGradientObject*>(Source)) fStops->Assign(gradient->fStops);
  return inherited::AssignFrom(Source);
}

void TXGradientObject::Clear() {
  fStops->Clear();
  inherited::Clear();
}

}  // namespace XGraphics::Gradients
