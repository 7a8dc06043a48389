// How skinned windows of the older forms get their shape and look: the window region made
// from the visible controls, the region of a border frame, the mouse painters of image maps,
// and the shared resampling kernel.
#pragma once

#include "Rtl.Controls.h"

#include <QRegion>

namespace XMedia::Classes {
class TXLanczosKernel;
}
namespace XControls {
class TXAreaCollection;
class TXBorders;
}
namespace XSkin {
class TXSkinData;
}

namespace XSkinPaint {

// A Lanczos kernel of radius 3 shared by resampled skin drawing (main thread only).
extern XMedia::Classes::TXLanczosKernel* PaintKernel;

// The union of what the children of Container add, in child order: nothing for an
// invisible control or a spacer; a command frame, its bounds when it takes part in full
// (every caption frame), else its children's region; any other frame publishing "FullRgn" that reads as true, its
// rounded bounds; any other frame, its children's region; a control publishing a skin
// data as "SkinData", the region the skin data makes (Full passed on), else its rounded
// bounds; any other control, its rounded bounds. With Offset the union is moved by the
// container's own position.
QRegion ControlsRegion(Rtl::TWinControl* Container, bool Full, bool Offset);
// The four border strips of a Width x Height rectangle; empty strips are left out.
QRegion BordersRegion(const XControls::TXBorders* Borders, int32_t Width, int32_t Height);

// Mouse painters of an image map whose areas hold the base item at index 0 and the
// clickable areas from index 1: they keep the hot, pressed and selected states of the
// items, repaint what changed, and give the map the cursor and hint of the item under the
// mouse. A press takes the first area under the point, hot tracking the last one.
void SkinMapMouseEnter(XSkin::TXSkinData* SkinData, Rtl::TControl* Map, XControls::TXAreaCollection* Areas);
void SkinMapMouseLeave(XSkin::TXSkinData* SkinData, Rtl::TControl* Map, XControls::TXAreaCollection* Areas);
void SkinMapMouseDown(XSkin::TXSkinData* SkinData, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState Shift,
                      Rtl::TMouseButton Button, XControls::TXAreaCollection* Areas);
void SkinMapMouseUp(XSkin::TXSkinData* SkinData, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState Shift,
                    Rtl::TMouseButton Button, XControls::TXAreaCollection* Areas);
void SkinMapMouseMove(XSkin::TXSkinData* SkinData, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState Shift,
                      XControls::TXAreaCollection* Areas);

void InitializeSkinPaint();
void FinalizeSkinPaint();

}  // namespace XSkinPaint
