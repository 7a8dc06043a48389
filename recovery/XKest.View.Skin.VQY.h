// The recovery program's skin data: the pictures of resources/tarnwick/TXVQYSkinData.form
// (drawn by make_skin_images.py there), among them "start" (400 x 200), the header's "tile"
// (404 x 60) and "top", and "smiley".
#pragma once

#include "XKest.View.Skin.h"

namespace XKest::View::Skin::VQY {

class TXVQYSkinData : public TXCustomKestSkinData {
  RTL_CLASS(TXVQYSkinData, TXCustomKestSkinData)
public:
  using TXCustomKestSkinData::TXCustomKestSkinData;
};

}  // namespace XKest::View::Skin::VQY
