#include "XDesignCtrls.h"

#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.Graphics.h"
#include "Rtl.Math.h"
#include "Rtl.Messages.h"
#include "Rtl.Printers.h"
#include "Rtl.Screen.h"
#include "XControls.h"
#include "XCore.Errors.h"
#include "XCore.Workers.h"
#include "XDesign.h"
#include "XExtCtrls.h"
#include "XGraphics.h"
#include "XHitImagesPopF.h"
#include "XMedia.Types.h"
#include "XWinUtils.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace XDesignCtrls {

using Rtl::TBitmap;
using Rtl::TRect;
using XCore::Types::HiMetricToPixels;
using XDesign::TXDBgItem;
using XDesign::TXDesignItem;

namespace {

TRect BitmapRect(TBitmap* Bitmap) { return Rtl::Rect(0, 0, Bitmap->Width(), Bitmap->Height()); }

// The page's size in pixels at DPI (0: its measures are pixels).
bool PagePixels(TXPageObject* Page, int32_t DPI, int32_t& W, int32_t& H) {
  W = HiMetricToPixels(uint16_t(DPI), Page->Width());
  H = HiMetricToPixels(uint16_t(DPI), Page->Height());
  if (RenderableSize(W, H)) return true;
  XCore::Errors::ErrorSet(3, 0, QStringLiteral("The page is too large to render (%1 x %2)").arg(W).arg(H), false);
  return false;
}

void MakeBitmap(TBitmap* Bitmap, Rtl::TPixelFormat Format, int32_t W, int32_t H, Rtl::TColor Color) {
  Bitmap->SetPixelFormat(Format);
  Bitmap->SetSize(W, H);
  XDesign::FillBitmapRect(Bitmap, Color, BitmapRect(Bitmap));
}


QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Where the page lies on the printer's canvas, in device pixels. A page measured in
// hi-metric units keeps its size on paper, from the paper's corner; a page measured in
// pixels has no size on paper and fills as much of the printable area as its aspect lets.
TRect PrintedPageRect(TXPageObject* Page, const Rtl::TPrinterMetrics& Metrics) {
  if (Page->Units() == XCore::Types::muHiMetric) {
    const int32_t paperW = int32_t(Page->Width() / 2540.0 * Metrics.LogPixelsX);
    const int32_t paperH = int32_t(Page->Height() / 2540.0 * Metrics.LogPixelsY);
    return {-Metrics.PhysicalOffsetX, -Metrics.PhysicalOffsetY, paperW - Metrics.PhysicalOffsetX + 1,
            paperH - Metrics.PhysicalOffsetY + 1};
  }
  if (Page->Width() <= 0 || Page->Height() <= 0) return {};
  const double scale = std::min(double(Metrics.HorzRes) / Page->Width(), double(Metrics.VertRes) / Page->Height());
  return Rtl::Rect(0, 0, int32_t(std::lround(Page->Width() * scale)), int32_t(std::lround(Page->Height() * scale)));
}

// The resolution a page is rendered at for printing: DPI for a hi-metric page; for a pixel
// page the one that gives its printed rectangle DPI pixels per inch, or the printer's own
// pixels when it has fewer.
int32_t PrintRenderDPI(TXPageObject* Page, const TRect& Printed, const Rtl::TPrinterMetrics& Metrics, int32_t DPI) {
  if (Page->Units() == XCore::Types::muHiMetric || Page->Width() <= 0 || Metrics.LogPixelsX <= 0) return DPI;
  const double pixels = double(Printed.Width()) * std::min(DPI, Metrics.LogPixelsX) / Metrics.LogPixelsX;
  return int32_t(std::clamp<int64_t>(std::llround(pixels * 2540 / Page->Width()), 1, UINT16_MAX));
}

}  // namespace

bool RenderableSize(int64_t W, int64_t H) {
  return W >= 0 && H >= 0 && W <= MaxRenderSide && H <= MaxRenderSide && W * H <= MaxRenderPixels;
}

// ---- TXCustomPreview ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomPreview,
  .Property("AutoCenter", &TXCustomPreview::AutoCenter, &TXCustomPreview::SetAutoCenter).Default(true)
  .Property("DragScroll", &TXCustomPreview::DragScroll, &TXCustomPreview::SetDragScroll).Default(false)
  .Property("Zoom", &TXCustomPreview::Zoom, &TXCustomPreview::SetZoom).Default(zoFit)
  .Property("MinZoom", &TXCustomPreview::MinZoom, &TXCustomPreview::SetMinZoom).Default(10)
  .Property("MaxZoom", &TXCustomPreview::MaxZoom, &TXCustomPreview::SetMaxZoom).Default(500)
  .Property("ZoomSize", &TXCustomPreview::ZoomSize, &TXCustomPreview::SetZoomSize).Default(100)
  .Property("BorderWidth", &TXCustomPreview::BorderWidth, &TXCustomPreview::SetBorderWidth).Default(1))

void TXCustomPreview::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(Rtl::csOpaque));
  fBitmap = Rtl::New<TBitmap>();
  fBitmap->SetPixelFormat(Rtl::pf32bit);
}

void TXCustomPreview::Destroy() {
  Rtl::FreeAndNil(fBitmap);
  inherited::Destroy();
}

void TXCustomPreview::SetAutoCenter(bool Value) {
  fAutoCenter = Value;
  CenterInParent();
}

void TXCustomPreview::SetDragScroll(bool Value) {
  fDragScroll = Value;
  UpdateCursor();
}

void TXCustomPreview::UpdateCursor() { SetCursor(fDragScroll && fZoom != zoFit ? XWinUtils::crHMove : Rtl::crDefault); }

void TXCustomPreview::SetZoom(TXZoomType Value) {
  if (Value == fZoom) return;
  fZoom = Value;
  UpdateCursor();
  UpdateSize();
}

void TXCustomPreview::SetIntProp(int Index, int32_t Value) {
  if (Index < 0 || Index > 3) return;
  const int32_t before[4] = {fInts[0], fInts[1], fInts[2], fInts[3]};
  switch (Index) {
    case 0:
      fInts[0] = Value;
      fInts[2] = std::max(fInts[2], Value);
      break;
    case 1:
      fInts[1] = Value;
      fInts[2] = std::min(fInts[2], Value);
      break;
    case 2: fInts[2] = std::max(fInts[0], std::min(Value, fInts[1])); break;
    case 3:
      fInts[3] = Value;
      UpdateSize();
      Render();
      return;
  }
  if (!std::equal(std::begin(fInts), std::end(fInts), before)) UpdateSize();
}

void TXCustomPreview::CenterInParent() {
  if (!fAutoCenter || !Parent()) return;
  const int32_t left = Width() < Parent()->ClientWidth() ? (Parent()->ClientWidth() - Width()) / 2 : 0;
  const int32_t top = Height() < Parent()->ClientHeight() ? (Parent()->ClientHeight() - Height()) / 2 : 0;
  SetBounds(left, top, Width(), Height());
}

void TXCustomPreview::SetSizeKeepingScroll(int32_t W, int32_t H) {
  auto* box = dynamic_cast<Rtl::TScrollBox*>(Parent());
  double relative[2] = {0, 0};
  Rtl::TControlScrollBar* bars[2] = {nullptr, nullptr};
  if (box) {
    bars[0] = box->HorzScrollBar();
    bars[1] = box->VertScrollBar();
    const int32_t pages[2] = {box->ClientWidth(), box->ClientHeight()};
    for (int i = 0; i < 2; ++i) {
      const int32_t room = bars[i]->Range() - pages[i];
      relative[i] = room > 0 ? double(bars[i]->Position()) / room : 0;
      bars[i]->SetPosition(0);
    }
  }
  int32_t left = 0, top = 0;
  if (fAutoCenter && Parent()) {
    left = W < Parent()->ClientWidth() ? (Parent()->ClientWidth() - W) / 2 : 0;
    top = H < Parent()->ClientHeight() ? (Parent()->ClientHeight() - H) / 2 : 0;
  }
  SetBounds(left, top, W, H);
  if (!box) return;
  const int32_t pages[2] = {box->ClientWidth(), box->ClientHeight()};
  for (int i = 0; i < 2; ++i) bars[i]->SetPosition(Rtl::Round(relative[i] * std::max(0, bars[i]->Range() - pages[i])));
}

void TXCustomPreview::Paint() {
  const int32_t border = std::max(fInts[3], 0);
  const QRect client(0, 0, Width(), Height());
  Canvas()->Paint(client, [&](QPainter& Painter) {
    // A plain copy: the colours as they are, whatever the alpha bytes hold.
    const QImage& image = fBitmap->Image();
    const QImage opaque = image.format() == QImage::Format_ARGB32
                              ? QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                                       QImage::Format_RGB32)
                              : image;
    const Rtl::TRect shown = PictureRect();
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()), opaque);
    if (border < 1) return;
    Painter.setPen(Qt::black);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(client.adjusted(0, 0, -1, -1));
  });
}

Rtl::TRect TXCustomPreview::PictureRect() const {
  const int32_t border = std::max(fInts[3], 0);
  return Rtl::Bounds(border, border, fBitmap->Width(), fBitmap->Height());
}

void TXCustomPreview::Resize() {
  inherited::Resize();
  if (IsLoading() || fResizing) return;
  fResizing = true;
  try {
    if (fAutoCenter) CenterInParent();
    PageChanged();
    Render();
  } catch (...) {
    fResizing = false;
    throw;
  }
  fResizing = false;
}

void TXCustomPreview::MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == Rtl::mbLeft && fDragScroll && dynamic_cast<Rtl::TScrollBox*>(Parent())) {
    fDragging = true;
    fDragPoint = {X, Y};
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TXCustomPreview::MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (fDragging) DragBy(X, Y);
  inherited::MouseMove(Shift, X, Y);
}

void TXCustomPreview::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (fDragging && Button == Rtl::mbLeft) {
    DragBy(X, Y);
    fDragging = false;
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

// The content follows the mouse: both bars move against its way from the press point (the
// control moves with them, so the press point stays under the mouse).
void TXCustomPreview::DragBy(int32_t X, int32_t Y) {
  auto* box = dynamic_cast<Rtl::TScrollBox*>(Parent());
  if (!box) return;
  box->HorzScrollBar()->SetPosition(box->HorzScrollBar()->Position() - (X - fDragPoint.X));
  box->VertScrollBar()->SetPosition(box->VertScrollBar()->Position() - (Y - fDragPoint.Y));
}

// ---- TXCustomPagePreview -----------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomPagePreview,
  .Property("OnChanged", &TXCustomPagePreview::OnChanged)
  .Property("OnPageSizeChanged", &TXCustomPagePreview::OnPageSizeChanged))

void TXCustomPagePreview::Loaded() {
  inherited::Loaded();
  SetPage(fPage);
}

void TXCustomPagePreview::SetPage(TXPageObject* Value) {
  fPage = Value;
  if (!fPage) return;
  fPage->OnChange = Rtl::TNotifyEvent(this, &TXCustomPagePreview::PageContentChanged);
  fPage->OnSizeChanged = Rtl::TNotifyEvent(this, &TXCustomPagePreview::PageSizeChanged);
}

void TXCustomPagePreview::PageContentChanged(Rtl::TObject* Sender) {
  if (OnChanged) OnChanged(this);
}

void TXCustomPagePreview::PageSizeChanged(Rtl::TObject* Sender) {
  PageChanged();
  if (OnPageSizeChanged) OnPageSizeChanged(this);
}

void TXCustomPagePreview::UpdateSize() {
  if (!fPage) return;
  const int32_t frame = 2 * BorderWidth();
  const int32_t pageW = fPage->Width(), pageH = fPage->Height();
  int64_t w = pageW, h = pageH;
  const int32_t parentW = Parent() ? Parent()->ClientWidth() : 0, parentH = Parent() ? Parent()->ClientHeight() : 0;
  const int32_t barW = Rtl::SystemMetric(Rtl::TSystemMetric::VScrollWidth);
  const int32_t barH = Rtl::SystemMetric(Rtl::TSystemMetric::HScrollHeight);
  // A page without width or height gives the frame alone.
  switch (Zoom()) {
    case zoPixels: break;
    case zoCustom:
      if (fPage->Units() == XCore::Types::muHiMetric) {
        const double scale = Rtl::Screen()->PixelsPerInch() * ZoomSize() / 100.0 / 2540.0;
        w = std::llround(pageW * scale);
        h = std::llround(pageH * scale);
      }
      break;
    case zoWidth:
      w = pageW == 0 ? 0 : parentW - barW - frame;
      h = pageW == 0 ? 0 : std::llround(double(pageH) * w / pageW);
      break;
    case zoHeight:
      h = pageH == 0 ? 0 : parentH - barH - frame;
      w = pageH == 0 ? 0 : std::llround(double(pageW) * h / pageH);
      break;
    case zoFit:
      if (pageW == 0 || pageH == 0) {
        w = h = 0;
      } else {
        const double scale = std::min(double(parentW - barW - frame) / pageW, double(parentH - barH - frame) / pageH);
        w = std::llround(pageW * scale);
        h = std::llround(pageH * scale);
      }
      break;
  }
  w = std::clamp<int64_t>(w, 0, MaxRenderSide);
  h = std::clamp<int64_t>(h, 0, MaxRenderSide);
  if (w != 0) fPage->SetPageScale(float(double(pageW) / w));
  SetSizeKeepingScroll(frame + int32_t(w), frame + int32_t(h));
}

void TXCustomPagePreview::PageChanged() {
  UpdateSize();
  if (!fPage) return;
  if (Zoom() == zoPixels) {
    fPage->SetDPI(0);
    fPage->SetPageScale(1);
    return;
  }
  const int32_t pageW = fPage->Width();
  const int64_t dpi = pageW == 0 ? 128 : std::llround((int64_t(Width()) * 2540 - int64_t(BorderWidth()) * 5080) / double(pageW));
  fPage->SetDPI(int32_t(std::clamp<int64_t>(dpi, 0, UINT16_MAX)));
  if (Width() > 2 * BorderWidth()) fPage->SetPageScale(float(double(pageW) / (Width() - 2 * BorderWidth())));
}

void TXCustomPagePreview::RenderTo(TBitmap* Bitmap, bool Relayout, bool DoLayout) {
  if (!fPage) return;
  const int32_t dpi = fPage->DPI();
  int32_t w = 0, h = 0;
  if (!PagePixels(fPage, dpi, w, h)) return Bitmap->SetSize(0, 0);
  MakeBitmap(Bitmap, Rtl::pf32bit, w, h, fPage->BgColor());
  if (Relayout) fPage->SetLayoutDirty(true);
  if (Relayout || DoLayout) fPage->Layout(uint16_t(dpi), uint16_t(dpi));
  const TRect rect = BitmapRect(Bitmap);
  for (int i = 0; i < fPage->ItemList()->Count(); ++i) fPage->ItemList()->Item(i)->Draw(Bitmap, rect, XDesign::dfPreview);
}

bool TXCustomPagePreview::RenderItems(TBitmap* Bitmap, int32_t DPI, int32_t SourceDPI, uint8_t Flags,
                                      TXProgress* Progress) {
  int32_t w = 0, h = 0;
  if (!PagePixels(fPage, DPI, w, h)) {
    Bitmap->SetSize(0, 0);
    return false;
  }
  MakeBitmap(Bitmap, Rtl::pf24bit, w, h, fPage->BgColor());
  if (Progress) Progress->Step();
  fPage->SetCacheBitmaps(false);
  fPage->SetLayoutDirty(true);
  fPage->Layout(uint16_t(DPI), uint16_t(SourceDPI));
  fPage->MarkAllDirty();
  if (Progress) Progress->Step();
  const TRect rect = BitmapRect(Bitmap);
  for (int i = 0; i < fPage->ItemList()->Count(); ++i) {
    fPage->ItemList()->Item(i)->Draw(Bitmap, rect, Flags);
    if (Progress) Progress->Step();
  }
  return true;
}

namespace {

// Caching back on, the layout dirty and the progress ended when rendering ends, however it ends.
struct TRenderEnd {
  TXPageObject* Page;
  TXProgress* Progress;
  ~TRenderEnd() {
    Page->SetCacheBitmaps(true);
    Page->SetLayoutDirty(true);
    if (Progress) Progress->Finish();
  }
};

}  // namespace

void TXCustomPagePreview::RenderWithProgress(TBitmap* Bitmap, int32_t DPI, TXProgress* Progress, int32_t SourceDPI) {
  if (!fPage) return;
  if (Progress) Progress->SetMax(uint32_t(fPage->ItemList()->Count() + 3));
  TRenderEnd end{fPage, Progress};
  RenderItems(Bitmap, DPI, SourceDPI, XDesign::dfTarget24, Progress);
}

void TXCustomPagePreview::Print(const QString& Title, int32_t DPI, TXProgress* Progress, bool NoPictures) {
  if (!fPage) return;
  if (Progress) Progress->SetMax(uint32_t(fPage->ItemList()->Count() + 4));
  TRenderEnd end{fPage, Progress};
  Rtl::TOwned<TBitmap> bitmap = Rtl::MakeOwned<TBitmap>();
  const uint8_t flags = NoPictures ? XDesign::dfTarget24 | XDesign::dfCrossedBox : XDesign::dfTarget24;
  Rtl::TPrinter* printer = Rtl::Printer();
  // The sheet lies as the page does, so a landscape page fills it.
  printer->SetOrientation(fPage->Width() > fPage->Height() ? Rtl::poLandscape : Rtl::poPortrait);
  const TRect pageRect = PrintedPageRect(fPage, printer->Metrics());
  const int32_t renderDPI = PrintRenderDPI(fPage, pageRect, printer->Metrics(), DPI);
  int32_t w = 0, h = 0;
  if (!PagePixels(fPage, renderDPI, w, h)) return;
  printer->SetTitle(Title);
  printer->BeginDoc();
  try {
    if (Progress) Progress->Step();
    if (RenderItems(bitmap.get(), renderDPI, renderDPI, flags, Progress)) TransferToPrinter(bitmap.get(), pageRect);
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

// The whole page when its background shows a picture, a border or a shadow; otherwise the
// background colour as a fill and the items' rectangles only.
void TXCustomPagePreview::TransferToPrinter(TBitmap* Bitmap, const TRect& PageRect) {
  QPainter* canvas = Rtl::Printer()->Canvas();
  const TRect frame = BitmapRect(Bitmap);
  const auto transfer = [&](const TRect& Part) {
    TRect dst, src;
    XGraphics::MapClipRect(PageRect, frame, Part, dst, src);
    if (dst.Width() > 0 && dst.Height() > 0) canvas->drawImage(ToQRect(dst), Bitmap->Image(), ToQRect(src));
  };
  TXDBgItem* bg = fPage->GetBgItem();
  if (bg->ImagePosition() != XMedia::Types::ipColorOnly || bg->BorderWidth() != 0 || bg->ShadowDX() != 0 ||
      bg->ShadowDY() != 0)
    return transfer(frame);
  const Rtl::TColor color = bg->BgColor();
  if (color != Rtl::clWhite && color != Rtl::clNone) {
    TRect fill = PageRect;
    if (!bg->FullPage()) XGraphics::MapRect(PageRect, frame, bg->GetBoundsRect(), fill);
    const Rtl::TColor shown = bg->Alpha() < 255 ? XGraphics::MixColors(Rtl::clWhite, color, bg->Alpha()) : color;
    canvas->fillRect(ToQRect(fill), QColor(Rtl::ColorToQRgb(shown)));
  }
  for (int i = 0; i < fPage->ItemList()->Count(); ++i) {
    TXDesignItem* item = fPage->ItemList()->Item(i);
    if (item != bg && item->Visible()) transfer(item->GetBoundsRect());
  }
}

// ---- TXPagePreview -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXPagePreview)

void TXPagePreview::Construct() {
  inherited::Construct();
  SetPage(Rtl::New<TXPageObject>());
}

void TXPagePreview::Destroy() {
  TXPageObject* page = Page();
  SetPage(nullptr);
  if (page) page->Free();
  inherited::Destroy();
}

void TXPagePreview::Render() {
  RenderTo(Bitmap(), true, true);
  Invalidate();
}

// ---- TXLivePagePreview -------------------------------------------------------------------

RTL_CLASS_IMPL(TXLivePagePreview,
  .Property("OnCommand", &TXLivePagePreview::OnCommand))

void TXLivePagePreview::Destroy() {
  ClearHotWindows();
  inherited::Destroy();
}

void TXLivePagePreview::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove) std::erase(fWindows, AComponent);
}

void TXLivePagePreview::ClearHotWindows() {
  for (XExtCtrls::TXCustomHitDesktopPanel* window : std::exchange(fWindows, {})) window->Free();
}

void TXLivePagePreview::BuildHotWindows(TXPageObject* Page, Rtl::TWinControl* ParentWindow) {
  ClearHotWindows();
  if (Page) {
    Rtl::TOwned<XControls::TXAreaCollection> areas =
        Rtl::MakeOwned<XControls::TXAreaCollection>(nullptr, XControls::TXHitImageAreasItem::StaticClass());
    for (int i = 0; i < Page->ItemList()->Count(); ++i) {
      TXDesignItem* item = Page->ItemList()->Item(i);
      if (!item->Visible()) continue;
      item->GetHitAreas(areas.get());
      AddHotWindows(areas.get(), ParentWindow);
    }
  }
  Rtl::ProcessMessages();
}

void TXLivePagePreview::AddHotWindows(Rtl::TCollection* Areas, Rtl::TWinControl* ParentWindow) {
  for (int i = 0; i < Areas->Count(); ++i) {
    auto* area = dynamic_cast<XControls::TXHitImageAreasItem*>(Areas->GetItem(i));
    if (!area) continue;
    XExtCtrls::TXCustomHitDesktopPanel* window = nullptr;
    if (area->Areas()->Count() > 0) {
      auto* hot = Rtl::New<XExtCtrls::TXHotDesktopPanel>(nullptr);
      auto* pop = Rtl::New<XHitImagesPopF::TXHitImagesPopForm>(hot);
      pop->Style()->SetSkinStyle(fSkinName);
      pop->SetGear(this);
      pop->SetAreas(area->Areas(), false, XMedia::Types::MulDivRound(24, Rtl::Screen()->PixelsPerInch(), Rtl::ScreenPixelsPerInch));
      hot->SetPopupControl(pop);
      window = hot;
    } else {
      auto* hit = Rtl::New<XExtCtrls::TXHitDesktopPanel>(nullptr);
      hit->OnCommand = XEngine::TXCommandEvent(this, &TXLivePagePreview::HotWindowCommand);
      window = hit;
    }
    fWindows.push_back(window);
    window->FreeNotification(this);
    window->SetHit(area, area->Area());
    PlaceOn(window, ParentWindow);
    window->Show();
  }
}

void TXLivePagePreview::HotWindowCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit,
                                         const QString& HitName, const QString& Command, const QString& Args) {
  PostCommand(Sender, Monitor, Hit, HitName, Command, Args);
}

// The page's pixels are the screen's device pixels: the area, moved by the monitor's offset
// on the desktop or by the page's origin in a parent window, in the toolkit's coordinates of
// the window it lies on.
Rtl::TRect TXLivePagePreview::PlacedRect(const TRect& Area, Rtl::TWinControl* ParentWindow) const {
  const Rtl::TPoint by = ParentWindow ? fPageOrigin : fDesktopOffset;
  const TRect moved = Rtl::Rect(Area.Left + by.X, Area.Top + by.Y, Area.Right + by.X, Area.Bottom + by.Y);
  return ParentWindow ? Rtl::ToolkitRect(moved, ParentWindow) : Rtl::ToolkitRect(moved);
}

// The window's place is set before its parent: a window on the desktop is made when it gets
// one, and one made at the page's device pixels, read as the toolkit's coordinates, may lie
// on another monitor of another scale, whose scale it keeps.
void TXLivePagePreview::PlaceOn(XExtCtrls::TXCustomHitDesktopPanel* Window, Rtl::TWinControl* ParentWindow) const {
  Window->SetBoundsRect(PlacedRect(Window->HitRect(), ParentWindow));
  Window->SetParent(ParentWindow);
}

void TXLivePagePreview::SetParentWindow(Rtl::TWinControl* Window) {
  for (XExtCtrls::TXCustomHitDesktopPanel* window : fWindows) PlaceOn(window, Window);
}

void InitializeDesignCtrls() { Rtl::RegisterClass(TXPagePreview::StaticClass()); }
void FinalizeDesignCtrls() { Rtl::UnRegisterClass(TXPagePreview::StaticClass()); }

}  // namespace XDesignCtrls
