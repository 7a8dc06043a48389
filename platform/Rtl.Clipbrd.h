// The clipboard: pictures put on it and read back as bitmaps.
#pragma once

#include <cstdint>

namespace Rtl {

class TBitmap;

inline constexpr uint16_t CF_BITMAP = 2;

class TClipboard {
public:
  // Puts a copy of the bitmap's picture on the clipboard, replacing what it held.
  void Assign(const TBitmap* Bitmap);
  // Whether the clipboard holds data of the format (CF_BITMAP: a picture).
  bool HasFormat(uint16_t Format) const;
  // Copies the clipboard's picture into Bitmap; false, and Bitmap unchanged, when it has none.
  bool AssignTo(TBitmap* Bitmap) const;
};

// The one clipboard of the application.
TClipboard* Clipboard();

}  // namespace Rtl
