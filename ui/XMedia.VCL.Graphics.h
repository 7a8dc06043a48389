// Drawing helpers on canvases, bitmaps and graphics: text at a font quality with a fixed
// set of text-format flags, icons read from icon files held in streams, image objects drawn
// at their size, stretched, centred, framed or with an opacity, graphics placed in a
// rectangle by the positioning modes (resampled with a kernel when one is given), tiling,
// a wrapped bitmap copy, two-colour lines and frames, PNG opacity, and the mitre masks that
// cut the corners of bevelled border strips. None keeps state.
#pragma once

#include "XMedia.Types.h"

#include <QImage>

namespace Rtl {
class TPngImage;
class TStream;
}  // namespace Rtl

namespace XMedia::Classes {
class TXFilterKernel;
}

namespace XMedia::Graphics::Containers {
class TXImageItem;
class TXImageObject;
}  // namespace XMedia::Graphics::Containers

namespace XMedia::VCL::Graphics {

using Classes::TXFilterKernel;
using XMedia::Graphics::Containers::TXImageItem;
using XMedia::Graphics::Containers::TXImageObject;
using Rtl::TAlignment;
using Rtl::TBitmap;
using Rtl::TCanvas;
using Rtl::TColor;
using Rtl::TFontQuality;
using Rtl::TGraphic;
using Rtl::TPngImage;
using Rtl::TRect;
using Types::TXEllipsis;
using Types::TXSize;

// ---- Text ----------------------------------------------------------------------------

// The DrawText flags of a layout (0 single line at the top, 1 single line centred
// vertically, 2 single line at the bottom, 3 several lines), alignment, reading direction
// and ellipsis; with CalcRect the text is only measured.
uint32_t TextFormatFlags(int Layout, TAlignment Alignment, bool RightToLeft, TXEllipsis Ellipsis, bool CalcRect);
// Text with a clear brush, the font switched to Quality for the call.
void TextOutQuality(TCanvas* Canvas, int32_t X, int32_t Y, const QString& Text, TFontQuality Quality);
// Text in Rect with a clear brush and the flags of TextFormatFlags; OutRect starts as Rect
// and receives the extent when measuring (the font quality is then left alone).
void DrawTextQuality(TCanvas* Canvas, const TRect& Rect, const QString& Text, int Layout, TAlignment Alignment,
                     bool RightToLeft, TXEllipsis Ellipsis, TFontQuality Quality, bool CalcRect, TRect& OutRect);

// ---- Icons ---------------------------------------------------------------------------

// The image of the icon file in Stream that best fits Size (the system's icon size when
// both are 0) on this screen, as pixels with alpha; ActualSize receives its size. A damaged
// file raises EInvalidGraphic.
void LoadIconFromStream(Rtl::TStream* Stream, const TXSize& Size, QImage& Icon, TXSize& ActualSize);
// The icon of the rectangle's size, stretched into it.
void DrawIconStream(TCanvas* Canvas, const TRect& Rect, Rtl::TStream* Stream);

// ---- Bitmaps -------------------------------------------------------------------------

void FillBitmap(TBitmap* Bitmap, TColor Color);
// Dst becomes Src's pixel format, size and pixels.
void CopyBitmap(TBitmap* Dst, TBitmap* Src);
// Src copied into Dst moved by (DX, DY); what falls left of or above Dst comes in again
// from the right or the bottom.
void CopyBitmapWrapped(TBitmap* Dst, TBitmap* Src, int32_t DX, int32_t DY);

// ---- Image objects (nothing for objects without bytes or graphic class) --------------

void DrawImageObject(TCanvas* Canvas, int32_t X, int32_t Y, TXImageObject* Image);
// SrcRect of the image, stretched to DstRect.
void DrawImageObjectPart(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect, TXImageObject* Image);
void StretchImageObject(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, const TXFilterKernel* Kernel);
void DrawImageObjectCentered(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, const TXFilterKernel* Kernel);
// The item's thumbnail when it has one, else its image.
void DrawThumbnailCentered(TCanvas* Canvas, const TRect& Rect, TXImageItem* Item, const TXFilterKernel* Kernel);
void StretchThumbnail(TCanvas* Canvas, const TRect& Rect, TXImageItem* Item, const TXFilterKernel* Kernel);
// Rect filled with the brush, the image shrunk to fit one pixel inside each side, centred,
// with a one-pixel bevel frame around it.
void DrawImageObjectFramed(TCanvas* Canvas, const TRect& Rect, TXImageObject* Image, TColor TopLeftColor,
                           TColor BottomRightColor, const TXFilterKernel* Kernel);
// PNG images drawn at the opacity Alpha, other kinds opaque.
void DrawImageObjectOpacity(TCanvas* Canvas, const TRect& Rect, uint8_t Alpha, TXImageObject* Image,
                            const TXFilterKernel* Kernel);
// Bitmap becomes W x H with the graphic centred in it.
void MakeCenteredBitmap(TBitmap* Bitmap, int32_t W, int32_t H, TGraphic* Graphic, const TXFilterKernel* Kernel);

// ---- Graphics in a rectangle (Kernel nil: stretched without resampling) --------------

void DrawGraphicResampled(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
// Each fills Rect with the canvas brush first; drawn sizes are centred on the axis that
// the mode does not fix, overflowing the rectangle where the mode makes it larger.
void DrawGraphicCentered(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
void DrawGraphicBestFit(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
void DrawGraphicFitWidth(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
void DrawGraphicFitHeight(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
// Covers the whole rectangle, keeping the proportions.
void DrawGraphicFill(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
// The fit computations of DrawGraphicFill, without the background.
void DrawGraphicFillWidth(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
void DrawGraphicFillHeight(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, const TXFilterKernel* Kernel);
// Tiles of the graphic's own size from the top-left corner, cut at the right and bottom.
void DrawGraphicTiled(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic);
// Tiles of TileW x TileH, the graphic stretched into each.
void DrawGraphicTiledSized(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, int32_t TileW, int32_t TileH);
// The graphic across the strip at its own size, the first row of tiles copied down.
void TileGraphicStrip(TBitmap* Strip, TGraphic* Graphic);
void TileGraphicStripSized(TBitmap* Strip, TGraphic* Graphic, int32_t TileW, int32_t TileH);

// ---- Lines and frames ----------------------------------------------------------------

// A line in Color1 and, when Color2 differs, one pixel lower in Color2.
void DrawDoubleLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Color1, TColor Color2);
// Color1 on the left and top edges, Color2 on the right and bottom edges of Rect.
void DrawBevelFrame(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2);

// ---- PNG opacity ---------------------------------------------------------------------

// Every opacity scaled by (Alpha + 1) / 256, bit-transparent pixels kept transparent;
// palette and grey images become RGB images with alpha.
void SetPngOpacity(TPngImage* Png, uint8_t Alpha);
// Png becomes an RGB image with alpha and the same colours: 0 where UseKey is set and the
// colour is KeyColor, else Alpha (partly transparent pixels keep their share of it).
void MakePngAlpha(TPngImage* Png, bool UseKey, TColor KeyColor, uint8_t Alpha);

// ---- Mitre masks: the triangular end of a border strip filled with Color -------------

void MitreTopLeft(TBitmap* Strip, TColor Color);
void MitreTopRight(TBitmap* Strip, TColor Color);
void MitreBottomLeft(TBitmap* Strip, TColor Color);
void MitreBottomRight(TBitmap* Strip, TColor Color);
void MitreLeftTop(TBitmap* Strip, TColor Color);
void MitreRightTop(TBitmap* Strip, TColor Color);
void MitreLeftBottom(TBitmap* Strip, TColor Color);
void MitreRightBottom(TBitmap* Strip, TColor Color);

}  // namespace XMedia::VCL::Graphics
