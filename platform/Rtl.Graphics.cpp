#include "Rtl.Graphics.h"

#include "Rtl.FocusMark.h"
#include "Rtl.Icons.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Metafiles.h"
#include "Rtl.PixelMemory.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "Rtl.Strips.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPolygon>
#include <cstring>
#include <mutex>
#include <vector>

namespace Rtl {

// ---- Colours -------------------------------------------------------------------------

namespace {

// The default system colours, $00BBGGRR, by system-colour index.
constexpr TColor SystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

// Pixels per metre of 96 pixels per inch.
constexpr int ScreenDotsPerMeter = 3780;

QImage::Format FormatOf(TPixelFormat Value) {
  return Value == pf24bit ? QImage::Format_BGR888 : QImage::Format_ARGB32;
}

QImage NewImage(int32_t Width, int32_t Height, TPixelFormat Format) {
  QImage image = NewLargeImage(Width, Height, FormatOf(Format));
  image.fill(0);
  image.setDotsPerMeterX(ScreenDotsPerMeter);
  image.setDotsPerMeterY(ScreenDotsPerMeter);
  return image;
}

int BytesPerPixel(const QImage& Image) { return Image.depth() / 8; }

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

}  // namespace

TColor GetSysColor(int Index) {
  return Index >= 0 && Index < int(std::size(SystemColors)) ? SystemColors[Index] : clBlack;
}

bool IdentToColor(const QString& Ident, TColor& Color) {
  struct TColorName {
    const char* Name;
    TColor Color;
  };
  static const TColorName names[] = {
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
      {"clNone", clNone}, {"clDefault", clDefault},
      {"clScrollBar", SystemColor(0)}, {"clBackground", SystemColor(1)}, {"clActiveCaption", SystemColor(2)},
      {"clInactiveCaption", SystemColor(3)}, {"clMenu", SystemColor(4)}, {"clWindow", SystemColor(5)},
      {"clWindowFrame", SystemColor(6)}, {"clMenuText", SystemColor(7)}, {"clWindowText", SystemColor(8)},
      {"clCaptionText", SystemColor(9)}, {"clActiveBorder", SystemColor(10)}, {"clInactiveBorder", SystemColor(11)},
      {"clAppWorkSpace", SystemColor(12)}, {"clHighlight", SystemColor(13)}, {"clHighlightText", SystemColor(14)},
      {"clBtnFace", SystemColor(15)}, {"clBtnShadow", SystemColor(16)}, {"clGrayText", SystemColor(17)},
      {"clBtnText", SystemColor(18)}, {"clInactiveCaptionText", SystemColor(19)}, {"clBtnHighlight", SystemColor(20)},
      {"cl3DDkShadow", SystemColor(21)}, {"cl3DLight", SystemColor(22)}, {"clInfoText", SystemColor(23)},
      {"clInfoBk", SystemColor(24)}, {"clHotLight", SystemColor(26)}, {"clGradientActiveCaption", SystemColor(27)},
      {"clGradientInactiveCaption", SystemColor(28)}, {"clMenuHighlight", SystemColor(29)},
      {"clMenuBar", SystemColor(30)}};
  for (const TColorName& name : names)
    if (Ident.compare(QLatin1String(name.Name), Qt::CaseInsensitive) == 0) {
      Color = name.Color;
      return true;
    }
  return false;
}

TColor ColorToRGB(TColor Color) { return Color < 0 ? GetSysColor(Color & 0xFF) : Color; }

QRgb ColorToQRgb(TColor Color) {
  TColor c = ColorToRGB(Color);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// The colour with its HLS luminance (0 to 240) moved by Delta; none and default stay.
TColor AdjustLuminance(TColor Color, int Delta) {
  if (Color == clNone || Color == clDefault) return Color;
  QColor hsl = QColor::fromRgb(ColorToQRgb(Color)).toHsl();
  int luminance = std::clamp(int(std::lround(hsl.lightnessF() * 240)) + Delta, 0, 240);
  QColor adjusted = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), luminance / 240.0).toRgb();
  return TColor(adjusted.red() | (adjusted.green() << 8) | (adjusted.blue() << 16));
}

}  // namespace

TColor GetShadowColor(TColor Color, int Luminance) { return AdjustLuminance(Color, Luminance); }

TColor GetHighLightColor(TColor Color, int Luminance) { return AdjustLuminance(Color, Luminance); }

// ---- Fonts, pens, brushes ------------------------------------------------------------

void TFont::Assign(TPersistent* Source) {
  auto* font = dynamic_cast<TFont*>(Source);
  if (!font) return inherited::Assign(Source);
  fColor = font->fColor;
  fHeight = font->fHeight;
  fName = font->fName;
  fStyle = font->fStyle;
  fQuality = font->fQuality;
  fCharset = font->fCharset;
  Changed();
}

int32_t TFont::Size() const { return int32_t(-std::lround(fHeight * 72.0 / ScreenPixelsPerInch)); }

void TFont::SetSize(int32_t Value) { SetHeight(int32_t(-std::lround(Value * double(ScreenPixelsPerInch) / 72))); }

namespace {

// The largest pixel size (em height) whose cell, ascent plus descent, fits CellHeight; kept
// per face, style and cell height, since measuring a face costs more than drawing with it.
int PixelSizeForCell(QFont Font, int CellHeight) {
  static std::mutex lock;
  static QHash<QString, int> sizes;
  const QString key = Font.key() + u'/' + QString::number(CellHeight);
  {
    std::lock_guard guard(lock);
    if (auto found = sizes.constFind(key); found != sizes.constEnd()) return *found;
  }
  auto cellOf = [&Font](int Size) {
    Font.setPixelSize(Size);
    return QFontMetrics(Font).height();
  };
  // Cells grow with the size; a binary search also ends where a face stops growing.
  int size = 1;
  for (int low = 2, high = CellHeight; low <= high;) {
    const int middle = low + (high - low) / 2;
    if (cellOf(middle) <= CellHeight) {
      size = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  std::lock_guard guard(lock);
  sizes.insert(key, size);
  return size;
}

}  // namespace

// A negative height is the character height (the em size), a positive one the cell height.
QFont TFont::ToQFont() const {
  QFont font(fName);
  font.setBold(fStyle.Contains(fsBold));
  font.setItalic(fStyle.Contains(fsItalic));
  font.setPixelSize(fHeight == 0 ? 11 : std::abs(fHeight));
  if (fHeight > 0) font.setPixelSize(PixelSizeForCell(font, fHeight));
  font.setUnderline(fStyle.Contains(fsUnderline));
  font.setStrikeOut(fStyle.Contains(fsStrikeOut));
  switch (fQuality) {
    case fqDraft:
    case fqNonAntialiased: font.setStyleStrategy(QFont::NoAntialias); break;
    case fqAntialiased:
    case fqClearType:
    case fqClearTypeNatural: font.setStyleStrategy(QFont::PreferAntialias); break;
    default: break;
  }
  return font;
}

void TPen::Assign(TPersistent* Source) {
  auto* pen = dynamic_cast<TPen*>(Source);
  if (!pen) return inherited::Assign(Source);
  fColor = pen->fColor;
  fWidth = pen->fWidth;
  fStyle = pen->fStyle;
}

void TBrush::Assign(TPersistent* Source) {
  auto* brush = dynamic_cast<TBrush*>(Source);
  if (!brush) return inherited::Assign(Source);
  fColor = brush->fColor;
  fStyle = brush->fStyle;
}

// ---- Canvas --------------------------------------------------------------------------

namespace {

QPen ToQPen(const TPen* Pen) {
  if (Pen->Style() == psClear) return QPen(Qt::NoPen);
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
  QPen pen(QColor(ColorToQRgb(Pen->Color())), std::max(Pen->Width(), 1), styles[Pen->Style()]);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (Pen->Width() <= 1) pen.setWidth(0);  // one device pixel, unscaled
  return pen;
}

QBrush ToQBrush(const TBrush* Brush) {
  static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                              Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
                                              Qt::DiagCrossPattern};
  return QBrush(QColor(ColorToQRgb(Brush->Color())), styles[Brush->Style()]);
}

int PenMargin(const TPen* Pen) { return Pen->Width() / 2 + 2; }

constexpr int MaxPixelLine = 1 << 16;

// The pixels of a line from From towards To (Bresenham), To itself left out.
QPolygon LinePixels(QPoint From, const QPoint& To) {
  QPolygon pixels;
  int dx = std::abs(To.x() - From.x()), dy = -std::abs(To.y() - From.y());
  int sx = From.x() < To.x() ? 1 : -1, sy = From.y() < To.y() ? 1 : -1;
  for (int error = dx + dy; From != To;) {
    pixels << From;
    int twice = 2 * error;
    if (twice >= dy) error += dy, From.rx() += sx;
    if (twice <= dx) error += dx, From.ry() += sy;
  }
  return pixels;
}

// Qt flags of the DT_* alignment, line and tab flags.
int QtTextFlags(uint32_t Flags) {
  int result = Qt::AlignAbsolute;
  result |= Flags & DT_CENTER ? Qt::AlignHCenter : Flags & DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  if (Flags & DT_SINGLELINE) {
    result |= Qt::TextSingleLine;
    result |= Flags & DT_VCENTER ? Qt::AlignVCenter : Flags & DT_BOTTOM ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    result |= Qt::AlignTop;
  }
  if (Flags & DT_WORDBREAK) result |= Qt::TextWordWrap;
  if (Flags & DT_EXPANDTABS) result |= Qt::TextExpandTabs;
  if (!(Flags & DT_NOPREFIX)) result |= Qt::TextShowMnemonic;
  return result;
}

// A path shortened in its middle, keeping the last component whole where it fits.
QString ElidePath(const QString& Text, const QFontMetrics& Metrics, int Width) {
  int cut = int(std::max(Text.lastIndexOf(QLatin1Char('\\')), Text.lastIndexOf(QLatin1Char('/'))));
  if (cut <= 0) return Metrics.elidedText(Text, Qt::ElideRight, Width);
  QString tail = Text.mid(cut);
  int headWidth = Width - Metrics.horizontalAdvance(tail);
  if (headWidth <= Metrics.horizontalAdvance(QStringLiteral("...")))
    return Metrics.elidedText(Text, Qt::ElideLeft, Width);
  return Metrics.elidedText(Text.left(cut), Qt::ElideRight, headWidth) + tail;
}

// Each line of Text shortened to Width by the ellipsis the flags ask for.
QString ElideLines(const QString& Text, const QFontMetrics& Metrics, int Width, uint32_t Flags) {
  if (!(Flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) return Text;
  QStringList lines = Text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (Metrics.horizontalAdvance(line) <= Width) continue;
    line = Flags & DT_PATH_ELLIPSIS ? ElidePath(line, Metrics, Width) : Metrics.elidedText(line, Qt::ElideRight, Width);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

TCanvas::TCanvas() : fFont(New<TFont>()), fPen(New<TPen>()), fBrush(New<TBrush>()) {}

void TCanvas::Destroy() {
  fFont->Free();
  fPen->Free();
  fBrush->Free();
  inherited::Destroy();
}

void TCanvas::PaintShape(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) {
  int margin = PenMargin(fPen);
  Paint(Bounds.adjusted(-margin, -margin, margin, margin), Draw);
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { fPenPos = {X, Y}; }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  QPoint from(fPenPos.X, fPenPos.Y), to(X, Y);
  fPenPos = {X, Y};
  if (from == to) return;
  // A thin solid line of a sensible length is set pixel by pixel, on bitmaps and windows
  // alike, so that it runs from its start point and stops before its end point in every
  // direction, as on the device.
  QPoint delta = to - from;
  bool pixelExact = fPen->Width() <= 1 && fPen->Style() == psSolid && fTransform.isIdentity() &&
                    std::max(std::abs(delta.x()), std::abs(delta.y())) <= MaxPixelLine;
  QPen pen = ToQPen(fPen);
  PaintShape(QRect(from, to).normalized(), [&](QPainter& p) {
    p.setPen(pen);
    if (pixelExact) p.drawPoints(LinePixels(from, to));
    else p.drawLine(from, to);
  });
}

void TCanvas::FillRect(const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0 || fBrush->Style() == bsClear) return;
  QBrush brush = ToQBrush(fBrush);
  Paint(ToQRect(R), [&](QPainter& p) { p.fillRect(ToQRect(R), brush); });
}

void TCanvas::DrawFocusRect(const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  const QRgb ground = ColorToQRgb(fBrush->Color());
  Paint(ToQRect(R), [&](QPainter& p) { DrawFocusDots(p, ToQRect(R), ground); });
}

void TCanvas::Rectangle(const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  FillRect(R);
  if (fPen->Style() == psClear) return;
  QPen pen = ToQPen(fPen);
  PaintShape(ToQRect(R), [&](QPainter& p) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
  });
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  QPolygon polygon;
  for (const TPoint& point : Points) polygon << QPoint(point.X, point.Y);
  QPen pen = ToQPen(fPen);
  QBrush brush = fBrush->Style() == bsClear ? QBrush(Qt::NoBrush) : ToQBrush(fBrush);
  PaintShape(polygon.boundingRect(), [&](QPainter& p) {
    p.setPen(pen);
    p.setBrush(brush);
    p.drawPolygon(polygon, Qt::OddEvenFill);
  });
}

void TCanvas::Ellipse(const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  QPen pen = fPen->Style() == psClear ? QPen(Qt::NoPen) : ToQPen(fPen);
  QBrush brush = fBrush->Style() == bsClear ? QBrush(Qt::NoBrush) : ToQBrush(fBrush);
  PaintShape(ToQRect(R), [&](QPainter& p) {
    p.setPen(pen);
    p.setBrush(brush);
    p.drawEllipse(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
  });
}

void TCanvas::TextOut(int32_t X, int32_t Y, const QString& Text) {
  QFont font = fFont->ToQFont();
  QFontMetrics metrics(font);
  QRect cell(X, Y, metrics.horizontalAdvance(Text), metrics.height());
  QColor color(ColorToQRgb(fFont->Color()));
  bool opaque = fBrush->Style() != bsClear;
  QColor background(ColorToQRgb(fBrush->Color()));
  Paint(cell.adjusted(-2, 0, 2, 0), [&](QPainter& p) {
    if (opaque) p.fillRect(cell, background);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPoint(X, Y + metrics.ascent()), Text);
  });
  fPenPos = {X + cell.width(), Y};
}

int32_t TCanvas::TextWidth(const QString& Text) const { return QFontMetrics(fFont->ToQFont()).horizontalAdvance(Text); }

int32_t TCanvas::TextHeight(const QString& Text) const { return QFontMetrics(fFont->ToQFont()).height(); }

int32_t TCanvas::DrawText(const QString& Text, TRect& R, uint32_t Flags) { return DrawTextLines(Text, R, Flags); }

int32_t TCanvas::DrawTextLines(const QString& Text, TRect& R, uint32_t Flags) {
  QFont font = fFont->ToQFont();
  QFontMetrics metrics(font);
  QRect box = ToQRect(R);
  int qtFlags = QtTextFlags(Flags);
  QString shown = ElideLines(Text, metrics, box.width(), Flags);
  QRect extent = metrics.boundingRect(QRect(box.left(), box.top(), std::max(box.width(), 0), std::max(box.height(), 0)),
                                      qtFlags, shown);
  if (Flags & DT_CALCRECT) {
    R.Right = R.Left + extent.width();
    R.Bottom = R.Top + extent.height();
    return extent.height();
  }
  bool clip = !(Flags & DT_NOCLIP);
  QColor color(ColorToQRgb(fFont->Color()));
  bool opaque = fBrush->Style() != bsClear;
  QColor background(ColorToQRgb(fBrush->Color()));
  QRect bounds = clip ? box : box.united(extent).adjusted(-2, -2, 2, 2);
  Paint(bounds, [&](QPainter& p) {
    if (clip) p.setClipRect(box);
    if (opaque) p.fillRect(extent, background);
    p.setLayoutDirection(Flags & DT_RTLREADING ? Qt::RightToLeft : Qt::LeftToRight);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, qtFlags, shown);
  });
  return extent.height();
}

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect) {
  QImage* source = Source->TargetImage();
  if (!source) return;
  QImage pixels = *source;  // a shared copy, so that a canvas can copy within itself
  QImage* target = TargetImage();
  if (target && fTransform.isIdentity()) StretchCopyPixels(*target, ToQRect(Dest), pixels, ToQRect(SourceRect));
  else DrawImageOnCanvas(this, Dest, pixels.copy(ToQRect(SourceRect)));
}

void TCanvas::GradientFill(const TRect& R, TColor Color1, TColor Color2, TGradientDirection Direction) {
  int length = Direction == gdHorizontal ? R.Width() : R.Height();
  if (length <= 0 || R.Width() <= 0 || R.Height() <= 0) return;
  QRgb from = ColorToQRgb(Color1), to = ColorToQRgb(Color2);
  auto channel = [length](int a, int b, int i) { return ((a << 8) + ((b - a) << 8) * i / length) >> 8; };
  Paint(ToQRect(R), [&](QPainter& p) {
    for (int i = 0; i < length; ++i) {
      QColor c(channel(qRed(from), qRed(to), i), channel(qGreen(from), qGreen(to), i), channel(qBlue(from), qBlue(to), i));
      QRect line = Direction == gdHorizontal ? QRect(R.Left + i, R.Top, 1, R.Height()) : QRect(R.Left, R.Top + i, R.Width(), 1);
      p.fillRect(line, c);
    }
  });
}

TColor TCanvas::Pixel(int32_t X, int32_t Y) {
  QImage* image = TargetImage();
  if (!image || !image->rect().contains(X, Y)) return clNone;
  const uint8_t* p = image->constScanLine(Y) + X * BytesPerPixel(*image);
  return TColor(p[2] | (p[1] << 8) | (p[0] << 16));
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) {
  QColor color(ColorToQRgb(Color));
  Paint(QRect(X, Y, 1, 1), [&](QPainter& p) { p.fillRect(QRect(X, Y, 1, 1), color); });
}

// ---- Graphics ------------------------------------------------------------------------

void TGraphic::LoadFromFile(const QString& FileName) {
  WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* Stream) { LoadFromStream(Stream); });
}

void TGraphic::SaveToFile(const QString& FileName) {
  WithFileStream(FileName, fmCreate, [this](TStream* Stream) { SaveToStream(Stream); });
}

// ---- Bitmaps -------------------------------------------------------------------------

namespace {

// Rows of Source in the byte layout of Format: 24 to 32 bits gives alpha 0.
QImage ConvertPixels(const QImage& Source, QImage::Format Format) {
  QImage result(Source.size(), Format);
  result.setDotsPerMeterX(ScreenDotsPerMeter);
  result.setDotsPerMeterY(ScreenDotsPerMeter);
  int from = BytesPerPixel(Source), to = BytesPerPixel(result);
  for (int y = 0; y < Source.height(); ++y) {
    const uint8_t* s = Source.constScanLine(y);
    uint8_t* d = result.scanLine(y);
    for (int x = 0; x < Source.width(); ++x, s += from, d += to) {
      std::memcpy(d, s, 3);
      if (to == 4) d[3] = from == 4 ? s[3] : 0;
    }
  }
  return result;
}

}  // namespace

TBitmap::TBitmap() : fImage(NewImage(0, 0, pf32bit)) {}

void TBitmap::Destroy() {
  if (fCanvas) fCanvas->Free();
  inherited::Destroy();
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  auto* bitmap = dynamic_cast<TBitmap*>(Source);
  if (!bitmap) return inherited::Assign(Source);
  fImage = bitmap->fImage;
  fPixelFormat = bitmap->fPixelFormat;
  SetTransparent(bitmap->Transparent());
}

void TBitmap::SetSize(int32_t NewWidth, int32_t NewHeight) {
  if (NewWidth == Width() && NewHeight == Height()) return;
  QImage resized = NewImage(NewWidth, NewHeight, fPixelFormat);
  int rows = std::min(Height(), resized.height());
  int bytes = std::min(Width(), resized.width()) * BytesPerPixel(resized);
  for (int y = 0; y < rows; ++y) std::memcpy(resized.scanLine(y), fImage.constScanLine(y), size_t(bytes));
  fImage = resized;
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  TPixelFormat stored = Value == pf24bit ? pf24bit : pf32bit;
  if (stored == fPixelFormat) return;
  fImage = ConvertPixels(fImage, FormatOf(stored));
  fPixelFormat = stored;
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
  if (Row < 0 || Row >= Height()) throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
  return fImage.scanLine(Row);
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  if (Row < 0 || Row >= Height()) throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
  return fImage.constScanLine(Row);
}

TCanvas* TBitmap::Canvas() {
  if (!fCanvas) fCanvas = New<TBitmapCanvas>(this);
  return fCanvas;
}

void TBitmap::Draw(TCanvas* Canvas, const TRect& R) {
  QImage* target = Canvas->TargetImage();
  if (target && Canvas->Transform().isIdentity()) {
    QImage source = fImage;  // shared, so that a bitmap can draw onto itself
    StretchCopyPixels(*target, ToQRect(R), source, source.rect());
    return;
  }
  DrawImageOnCanvas(Canvas, R, fImage.convertToFormat(QImage::Format_RGB32));
}

void TBitmap::SetImage(QImage Image) {
  bool wide = Image.format() == QImage::Format_ARGB32 || Image.format() == QImage::Format_RGB32;
  fPixelFormat = wide ? pf32bit : pf24bit;
  if (Image.format() == FormatOf(fPixelFormat)) {
    // Already in the stored layout: the pixels are kept as they are, not copied.
    Image.setDotsPerMeterX(ScreenDotsPerMeter);
    Image.setDotsPerMeterY(ScreenDotsPerMeter);
    fImage = std::move(Image);
    return;
  }
  fImage = ConvertPixels(wide ? Image : Image.convertToFormat(QImage::Format_BGR888), FormatOf(fPixelFormat));
}

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

uint32_t ReadLE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void WriteLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

QByteArray ReadRest(TStream* Stream) {
  int64_t size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), int32_t(size));
  return bytes;
}

// The pixels of an uncompressed 24- or 32-bit file, byte for byte; nullopt for other kinds.
std::optional<QImage> ReadPlainDib(const QByteArray& Bytes) {
  auto* p = reinterpret_cast<const uint8_t*>(Bytes.constData());
  if (Bytes.size() < FileHeaderSize + InfoHeaderSize || p[0] != 'B' || p[1] != 'M') return std::nullopt;
  const uint8_t* info = p + FileHeaderSize;
  uint32_t infoSize = ReadLE32(info), offset = ReadLE32(p + 10), compression = ReadLE32(info + 16);
  int32_t width = int32_t(ReadLE32(info + 4)), height = int32_t(ReadLE32(info + 8));
  uint16_t bits = ReadLE16(info + 14);
  if (infoSize < InfoHeaderSize || compression != 0 || (bits != 24 && bits != 32)) return std::nullopt;
  if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min()) return std::nullopt;
  int64_t rows = std::abs(int64_t(height));
  int64_t stride = (int64_t(width) * bits / 8 + 3) / 4 * 4;
  if (offset < uint32_t(FileHeaderSize) + infoSize || int64_t(offset) + stride * rows > Bytes.size()) return std::nullopt;
  QImage image = NewImage(width, int32_t(rows), bits == 24 ? pf24bit : pf32bit);
  for (int64_t y = 0; y < rows; ++y) {
    int64_t fileRow = height > 0 ? rows - 1 - y : y;
    std::memcpy(image.scanLine(int(y)), p + offset + fileRow * stride, size_t(width) * bits / 8);
  }
  return image;
}

}  // namespace

void TBitmap::LoadFromStream(TStream* Stream) {
  QByteArray bytes = ReadRest(Stream);
  if (std::optional<QImage> plain = ReadPlainDib(bytes)) {
    fPixelFormat = plain->format() == QImage::Format_BGR888 ? pf24bit : pf32bit;
    fImage = *plain;
    return;
  }
  QImage decoded = QImage::fromData(bytes, "BMP");
  if (decoded.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  SetImage(decoded.hasAlphaChannel() ? decoded.convertToFormat(QImage::Format_ARGB32) : decoded.convertToFormat(QImage::Format_BGR888));
}

void TBitmap::SaveToStream(TStream* Stream) {
  int bytesPerPixel = BytesPerPixel(fImage);
  int64_t stride = (int64_t(Width()) * bytesPerPixel + 3) / 4 * 4;
  int64_t imageSize = stride * Height();
  QByteArray header(FileHeaderSize + InfoHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(header.data());
  p[0] = 'B';
  p[1] = 'M';
  WriteLE32(p + 2, uint32_t(header.size() + imageSize));
  WriteLE32(p + 10, uint32_t(header.size()));
  uint8_t* info = p + FileHeaderSize;
  WriteLE32(info, InfoHeaderSize);
  WriteLE32(info + 4, uint32_t(Width()));
  WriteLE32(info + 8, uint32_t(Height()));
  WriteLE16(info + 12, 1);
  WriteLE16(info + 14, uint16_t(bytesPerPixel * 8));
  WriteLE32(info + 20, uint32_t(imageSize));
  WriteLE32(info + 24, ScreenDotsPerMeter);
  WriteLE32(info + 28, ScreenDotsPerMeter);
  Stream->WriteBuffer(header.constData(), int32_t(header.size()));
  QByteArray row(qsizetype(stride), '\0');
  for (int y = Height() - 1; y >= 0; --y) {
    std::memcpy(row.data(), fImage.constScanLine(y), size_t(Width()) * bytesPerPixel);
    Stream->WriteBuffer(row.constData(), int32_t(stride));
  }
}

namespace {

// The unscaled copy between images of one pixel size: Area of Dest from Source moved by
// Shift, row by row, leaving alone the pixels whose source lies outside Source.
// Below this many rows a stretch stays on one thread.
constexpr int32_t StretchRowsPerStrip = 128;

void CopyPixelRows(QImage& Dest, const QRect& Area, const QImage& Source, const QPoint& Shift) {
  const QRect copied = Area.intersected(Source.rect().translated(-Shift));
  if (copied.isEmpty()) return;
  const int bytes = BytesPerPixel(Dest);
  for (int y = copied.top(); y <= copied.bottom(); ++y)
    std::memmove(Dest.scanLine(y) + size_t(copied.left()) * bytes,
                 Source.constScanLine(y + Shift.y()) + size_t(copied.left() + Shift.x()) * bytes,
                 size_t(copied.width()) * bytes);
}

}  // namespace

void StretchCopyPixels(QImage& Dest, const QRect& DestRect, const QImage& Source, const QRect& SourceRect) {
  if (DestRect.isEmpty() || SourceRect.isEmpty()) return;
  QRect area = DestRect.intersected(Dest.rect());
  int to = BytesPerPixel(Dest), from = BytesPerPixel(Source);
  bool unscaled = DestRect.size() == SourceRect.size();
  if (unscaled && to == from && to >= 3) return CopyPixelRows(Dest, area, Source, SourceRect.topLeft() - DestRect.topLeft());
  // Rows are taken on this thread, since taking a writable row may copy a shared image.
  uint8_t* const destBits = Dest.bits();
  const qsizetype destLine = Dest.bytesPerLine();
  const uint8_t* const sourceBits = Source.constBits();
  const qsizetype sourceLine = Source.bytesPerLine();
  const int sourceWidth = Source.width(), sourceHeight = Source.height();
  // Each column's source pixel, as a byte offset into a source row (-1 outside the source).
  std::vector<qsizetype> sourceColumns(size_t(area.width()));
  for (int x = area.left(); x <= area.right(); ++x) {
    const int sx = SourceRect.left() + int(int64_t(x - DestRect.left()) * SourceRect.width() / DestRect.width());
    sourceColumns[size_t(x - area.left())] = sx < 0 || sx >= sourceWidth ? -1 : qsizetype(sx) * from;
  }
  ForEachStrip(area.height(), StretchRowsPerStrip, [&](int32_t From, int32_t To) {
    for (int y = area.top() + From; y < area.top() + To; ++y) {
      int sy = SourceRect.top() + int(int64_t(y - DestRect.top()) * SourceRect.height() / DestRect.height());
      if (sy < 0 || sy >= sourceHeight) continue;
      const uint8_t* sourceRow = sourceBits + sy * sourceLine;
      uint8_t* d = destBits + y * destLine + area.left() * to;
      for (const qsizetype column : sourceColumns) {
        if (column >= 0) {
          const uint8_t* s = sourceRow + column;
          std::memcpy(d, s, 3);
          if (to == 4) d[3] = from == 4 ? s[3] : 0;
        }
        d += to;
      }
    }
  });
}

void TBitmapCanvas::Paint(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) {
  QImage& image = fBitmap->Image();
  QRect area = Transform().mapRect(Bounds).intersected(image.rect());
  if (area.isEmpty()) return;
  if (fBitmap->PixelFormat() != pf32bit) {
    QPainter painter(&image);
    painter.setTransform(Transform());
    Draw(painter);
    return;
  }
  // Drawn on a transparent layer and laid onto the pixels, which keep alpha 0 where drawn.
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(0);
  {
    QPainter painter(&layer);
    painter.translate(-area.topLeft());
    painter.setTransform(Transform(), true);
    Draw(painter);
  }
  for (int y = 0; y < area.height(); ++y) {
    auto* s = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    uint8_t* d = image.scanLine(area.top() + y) + area.left() * 4;
    for (int x = 0; x < area.width(); ++x, d += 4) {
      QRgb v = s[x];
      int a = qAlpha(v);
      if (a == 0) continue;
      int keep = 255 - a;
      d[0] = uint8_t(qBlue(v) + d[0] * keep / 255);
      d[1] = uint8_t(qGreen(v) + d[1] * keep / 255);
      d[2] = uint8_t(qRed(v) + d[2] * keep / 255);
      d[3] = 0;
    }
  }
}

void DrawImageOnCanvas(TCanvas* Canvas, const TRect& R, const QImage& Image) {
  if (R.Width() <= 0 || R.Height() <= 0 || Image.isNull()) return;
  Canvas->Paint(ToQRect(R), [&](QPainter& p) { p.drawImage(ToQRect(R), Image); });
}

// ---- Picture -------------------------------------------------------------------------

TGraphic* NewGraphic(TClass GraphicClass) {
  TObject* object = GraphicClass && GraphicClass->NewObject ? GraphicClass->NewObject() : nullptr;
  auto* graphic = dynamic_cast<TGraphic*>(object);
  if (!graphic) {
    if (object) object->Free();
    throw EInvalidGraphic(QStringLiteral("Not a graphic class"));
  }
  return graphic;
}

void TPicture::Destroy() {
  if (fGraphic) fGraphic->Free();
  inherited::Destroy();
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) return SetGraphic(nullptr);
  if (auto* picture = dynamic_cast<TPicture*>(Source)) return SetGraphic(picture->Graphic());
  if (auto* graphic = dynamic_cast<TGraphic*>(Source)) return SetGraphic(graphic);
  inherited::Assign(Source);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) return TakeGraphic(nullptr);
  TGraphic* copy = NewGraphic(Value->ClassType());
  try {
    copy->Assign(Value);
  } catch (...) {
    copy->Free();
    throw;
  }
  TakeGraphic(copy);
}

void TPicture::TakeGraphic(TGraphic* Value) {
  if (fGraphic == Value) return;
  if (fGraphic) fGraphic->Free();
  fGraphic = Value;
  if (OnChange) OnChange(this);
}

TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(fGraphic)) return bitmap;
  auto* bitmap = New<TBitmap>();
  TakeGraphic(bitmap);
  return bitmap;
}

TClass TPicture::GraphicClassOfExtension(const QString& Extension) {
  QString ext = Extension.toLower();
  if (ext == QLatin1String("bmp")) return TBitmap::StaticClass();
  if (ext == QLatin1String("png")) return TPngImage::StaticClass();
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") || ext == QLatin1String("jfif"))
    return TJPEGImage::StaticClass();
  if (ext == QLatin1String("ico")) return TIcon::StaticClass();
  if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) return TMetafile::StaticClass();
  return nullptr;
}

void TPicture::LoadFromFile(const QString& FileName) {
  QString ext = QFileInfo(FileName).suffix();
  TClass graphicClass = GraphicClassOfExtension(ext);
  if (!graphicClass) throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
  TGraphic* graphic = NewGraphic(graphicClass);
  try {
    graphic->LoadFromFile(FileName);
  } catch (...) {
    graphic->Free();
    throw;
  }
  TakeGraphic(graphic);
}

void TPicture::SaveToFile(const QString& FileName) {
  if (fGraphic) fGraphic->SaveToFile(FileName);
}

RTL_CLASS_IMPL(TFont,
  .Property("Color", &TFont::Color, &TFont::SetColor).Default(clWindowText)
  .Property("Height", &TFont::Height, &TFont::SetHeight)
  .Property("Name", &TFont::Name, &TFont::SetName)
  .Property("Size", &TFont::Size, &TFont::SetSize).Stored(false)
  .Property("Style", &TFont::Style, &TFont::SetStyle)
  .Property("Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault)
  .Property("Charset", &TFont::Charset, &TFont::SetCharset).Default(1))
RTL_CLASS_IMPL(TPen,
  .Property("Color", &TPen::Color, &TPen::SetColor).Default(clBlack)
  .Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid)
  .Property("Width", &TPen::Width, &TPen::SetWidth).Default(1))
RTL_CLASS_IMPL(TBrush,
  .Property("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite)
  .Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid))
RTL_CLASS_IMPL(TCanvas)
RTL_CLASS_IMPL(TBitmapCanvas)
RTL_CLASS_IMPL(TGraphic)
RTL_CLASS_IMPL(TBitmap)
RTL_CLASS_IMPL(TPicture)

}  // namespace Rtl
