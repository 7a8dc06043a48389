// Named images added to an image collection from graphics.
#pragma once

#include "XMedia.Graphics.Containers.h"

namespace XMedia::Graphics::Containers {

// A new item named Name whose image takes Graphic; nil, and no item left behind, when the
// image refuses it.
TXImageItem* AddImageFromGraphic(TXImageCollection* Collection, Rtl::TPersistent* Graphic, const QString& Name);

}  // namespace XMedia::Graphics::Containers
