#include "XMedia.Classes.h"

#include <cmath>
#include <numbers>

namespace XMedia::Classes {

bool TXFilterKernel::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* kernel = dynamic_cast<TXFilterKernel*>(Source)) SetRadius(kernel->Radius());
  return inherited::AssignFrom(Source);
}

void TXSizableFilterKernel::SetRadius(float Value) {
  if (!(Value <= 4)) Value = 4;
  if (Value == 0) Value = 1;
  fRadius = Value;
}

float TXLanczosKernel::Weight(float X) const {
  if (X == 0) return 1;
  float r = fRadius;
  if (std::fabs(X) >= r) return 0;
  float a = std::fabs(X) * std::numbers::pi_v<float>;
  return float(std::sin(double(a)) * r * std::sin(double(a) / r) / (double(a) * a));
}

void TXPixWeightMap::Clear() {
  inherited::Clear();
  fCounts.clear();
}

void TXPixWeightMap::SizeChanged() {
  inherited::SizeChanged();
  fCounts.assign(size_t(std::max(Size().CX, 0)), 0);
}

void TXPixWeightMap::CopyData(TXDataMap<TXPixWeight>* Source) {
  inherited::CopyData(Source);
  if (auto* map = dynamic_cast<TXPixWeightMap*>(Source)) fCounts = map->fCounts;
}

RTL_CLASS_IMPL(TXFilterKernel)
RTL_CLASS_IMPL(TXSizableFilterKernel)
RTL_CLASS_IMPL(TXLanczosKernel)
RTL_CLASS_IMPL(TXPixWeightMap)
RTL_CLASS_IMPL(TXByteMap)
RTL_CLASS_IMPL(TXRGBMap)
RTL_CLASS_IMPL(TXRGBAMap)

}  // namespace XMedia::Classes
