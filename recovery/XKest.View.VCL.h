// The view gear that draws the type icons: per extension the group's picture on the window
// colour with the extension's own picture over it, index for index with the type list.
#pragma once

#include "XKest.Engine.h"

namespace XKest::View::VCL {

class TXKestVCLViewGear : public Engine::TXKestViewGear {
  RTL_CLASS(TXKestVCLViewGear, Engine::TXKestViewGear)
public:
  using TXKestViewGear::TXKestViewGear;
  // The first two small extension pictures, "simage" on the background, then per image,
  // video and audio extension its group picture with its small picture at the top left.
  void BuildSmallTypeIcons(int32_t Width, int32_t Height) override;
  // Two plain backgrounds, "image", then per extension its large picture over its group's,
  // each resampled to the whole icon.
  void BuildLargeTypeIcons(int32_t Width, int32_t Height) override;
};

}  // namespace XKest::View::VCL
