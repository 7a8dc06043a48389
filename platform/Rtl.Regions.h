// Window regions as QRegion values, made the way the platform's region calls make them.
#pragma once

#include <QRegion>
#include <cstdint>

namespace Rtl {

// The rectangle (Left, Top)-(Right, Bottom), right and bottom edges excluded, with corners
// rounded by ellipses Width x Height.
QRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height);

}  // namespace Rtl
