// Window regions as QRegion values, made the way the platform's region calls make them.
#pragma once

#include <QRegion>
#include <cstdint>

namespace Rtl {

class TWinControl;

// The window of Control takes Region (window co-ordinates) as its shape; only its pixels
// show and take the mouse. Removing it gives the window its whole rectangle back.
void SetWindowRgn(TWinControl* Control, const QRegion& Region);
void RemoveWindowRgn(TWinControl* Control);

// The rectangle (Left, Top)-(Right, Bottom), right and bottom edges excluded, with corners
// rounded by ellipses Width x Height.
QRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height);

}  // namespace Rtl
