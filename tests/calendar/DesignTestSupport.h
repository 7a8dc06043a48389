// Helpers of the design tests: pixels, target bitmaps, solid pictures, a page with its
// items, English formats, and a clock fixed at a chosen day.
#pragma once

#include "Rtl.Graphics.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XCore.Locale.h"
#include "XDesign.h"
#include "XGraphics.h"
#include "XMedia.Graphics.Containers.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace DesignTest {

using Rtl::TBitmap;
using XDesign::TXDesignItem;
using XDesign::TXPageObject;
using XMedia::Graphics::Containers::TXImageObject;

// A 32-bit pixel as $RRGGBB.
inline uint32_t PixelAt(TBitmap* Bitmap, int X, int Y) {
  const uint8_t* row = Bitmap->ScanLine(Y);
  const int bytes = Bitmap->PixelFormat() == Rtl::pf24bit ? 3 : 4;
  const uint8_t* p = row + X * bytes;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A colour of the class library ($BBGGRR) as a pixel value.
inline uint32_t Px(Rtl::TColor Color) { return XGraphics::ColorToPixelValue(Color); }

inline Rtl::TOwned<TBitmap> Target(int W, int H, Rtl::TColor Color = Rtl::clWhite,
                                   Rtl::TPixelFormat Format = Rtl::pf32bit) {
  Rtl::TOwned<TBitmap> bitmap = Rtl::MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(Format);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rtl::Rect(0, 0, W, H));
  return bitmap;
}

// A picture of one colour, stored as BMP bytes.
inline void LoadSolidPicture(TXImageObject* Image, int W, int H, Rtl::TColor Color) {
  Rtl::TOwned<TBitmap> bitmap = Target(W, H, Color, Rtl::pf24bit);
  Rtl::TOwned<Rtl::TMemoryStream> stream = Rtl::MakeOwned<Rtl::TMemoryStream>();
  bitmap->SaveToStream(stream.get());
  stream->SetPosition(0);
  ASSERT_TRUE(Image->LoadFromStream("TBitmap", stream.get()));
}

// A page of W x H pixels with its items measured.
struct PageFixture {
  Rtl::TOwned<TXPageObject> page = Rtl::MakeOwned<TXPageObject>();
  explicit PageFixture(int W = 200, int H = 100) {
    page->SetGeometry(W, H, 0, 0, 0, 0);
    page->SetPageScale(1);
  }
  template <class T> T* Add(int Left, int Top, int W, int H) {
    auto* item = Rtl::New<T>();
    item->SetPage(page.get());
    item->SetLeft(Left);
    item->SetTop(Top);
    item->TXDesignItem::SetWidth(W);
    item->TXDesignItem::SetHeight(H);
    return item;
  }
  void Layout() { page->Layout(0, 0); }
};

// English names, weeks from Monday, ultra short names of one letter.
inline XCore::Locale::TXFormatSettings EnglishFormats(int FirstDay = 1) {
  const Rtl::TFormatSettings platform = Rtl::TFormatSettings::Create(QLocale(QLocale::English, QLocale::UnitedStates));
  XCore::Locale::TXFormatSettings settings;
  static_cast<Rtl::TFormatSettings&>(settings) = platform;
  // The platform's day names run Sunday first, the calendar's Monday first.
  for (size_t day = 0; day < 7; ++day) {
    settings.LongDayNames[day] = platform.LongDayNames[(day + 1) % 7];
    settings.ShortDayNames[day] = platform.ShortDayNames[(day + 1) % 7];
    settings.UltraShortDayNames[day] = settings.ShortDayNames[day].left(1);
  }
  settings.FirstDay = FirstDay;
  return settings;
}

// The clock stands at noon UTC of a day while the object lives.
class TFixedClock : public Rtl::TSystemClock {
public:
  TFixedClock(int Year, int Month, int Day) {
    fMilliseconds = QDateTime(QDate(Year, Month, Day), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    Rtl::SetSystemClock(this);
  }
  ~TFixedClock() override { Rtl::SetSystemClock(nullptr); }
  int64_t UtcMilliseconds() const override { return fMilliseconds; }
  QTimeZone TimeZone() const override { return QTimeZone::utc(); }

private:
  int64_t fMilliseconds = 0;
};

}  // namespace DesignTest
