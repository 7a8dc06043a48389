// Small encoded images of every graphic class for the imaging tests, and pixel reading.
#pragma once

#include "Rtl.Graphics.h"
#include "XMedia.Graphics.Containers.h"

#include <QByteArray>
#include <QColor>
#include <vector>

namespace ImageFixtures {

// A W x H RGB-with-alpha PNG: red rising to the right, green rising downwards, blue 40,
// alpha Alpha (255: an RGB PNG without alpha).
QByteArray PngBytes(int W, int H, int Alpha = 255);
// A palette PNG of W x H: the left half opaque red, the right half transparent blue, and
// a middle column half-transparent green.
QByteArray PalettePngBytes(int W, int H);
// A JPEG of the PNG pattern, encoded by the JPEG class.
QByteArray JpegBytes(int W, int H);
// A 24-bit bitmap file of the PNG pattern.
QByteArray BitmapBytes(int W, int H);
// An icon file with one 8-bit entry per side, each a solid colour: 16 red, 32 green, 48
// blue, others grey.
QByteArray IconBytes(const std::vector<int>& Sides);
// A 40 x 20 metafile: a black rectangle over its right half.
QByteArray MetafileBytes();

// A new image object holding Bytes as a graphic of DataClass (loaded, so its size is set).
Rtl::TOwned<XMedia::Graphics::Containers::TXImageObject> ImageOf(const QString& DataClass, const QByteArray& Bytes);
// The image object's bytes.
QByteArray BytesOf(XMedia::Graphics::Containers::TXStreamObject* Object);

// A bitmap of W x H filled with Color.
Rtl::TOwned<Rtl::TBitmap> FilledBitmap(int W, int H, Rtl::TColor Color, Rtl::TPixelFormat Format = Rtl::pf32bit);
// The colour ($00BBGGRR) of a 24- or 32-bit bitmap's pixel.
Rtl::TColor PixelAt(Rtl::TBitmap* Bitmap, int X, int Y);
// The bounds of the pixels that differ from Background; empty when there are none.
Rtl::TRect PaintedBounds(Rtl::TBitmap* Bitmap, Rtl::TColor Background);

}  // namespace ImageFixtures
