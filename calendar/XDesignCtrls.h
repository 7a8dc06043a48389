// The controls through which pages are seen and used: a zoomable preview that renders a page
// into its own bitmap, the page's rendering into any bitmap (with progress) and onto the
// printer, and the live preview that turns a page's hot areas into small windows on the
// desktop whose clicks come back as commands.
#pragma once

#include "XEngine.h"
#include "XSkin.h"

#include <vector>

namespace Rtl {
class TBitmap;
}
namespace XCore::Workers {
class TXProgress;
}
namespace XDesign {
class TXPageObject;
}
namespace XExtCtrls {
class TXCustomHitDesktopPanel;
}

namespace XDesignCtrls {

using XCore::Workers::TXProgress;
using XDesign::TXPageObject;

RTL_ENUM(TXZoomType, zoPixels, zoCustom, zoWidth, zoHeight, zoFit)

// Pages whose rendered bitmap would pass this many pixels (or this side) are not rendered.
inline constexpr int64_t MaxRenderPixels = int64_t(1) << 27;
inline constexpr int32_t MaxRenderSide = 32768;
// Whether a W x H bitmap may be made for a page.
bool RenderableSize(int64_t W, int64_t H);

class TXCustomPreview : public XSkin::TXSkinCustomControl {
  RTL_CLASS(TXCustomPreview, XSkin::TXSkinCustomControl)
public:
  using TXSkinCustomControl::TXSkinCustomControl;
  void Construct() override;
  void Destroy() override;

  bool AutoCenter() const { return fAutoCenter; }
  void SetAutoCenter(bool Value);
  bool DragScroll() const { return fDragScroll; }
  void SetDragScroll(bool Value);
  TXZoomType Zoom() const { return fZoom; }
  void SetZoom(TXZoomType Value);
  // 0 MinZoom, 1 MaxZoom, 2 ZoomSize (a percentage), 3 BorderWidth.
  int32_t IntProp(int Index) const { return fInts[Index]; }
  void SetIntProp(int Index, int32_t Value);
  int32_t MinZoom() const { return fInts[0]; }
  void SetMinZoom(int32_t Value) { SetIntProp(0, Value); }
  int32_t MaxZoom() const { return fInts[1]; }
  void SetMaxZoom(int32_t Value) { SetIntProp(1, Value); }
  int32_t ZoomSize() const { return fInts[2]; }
  void SetZoomSize(int32_t Value) { SetIntProp(2, Value); }
  int32_t BorderWidth() const { return fInts[3]; }
  void SetBorderWidth(int32_t Value) { SetIntProp(3, Value); }
  // The rendered picture.
  Rtl::TBitmap* Bitmap() const { return fBitmap; }

  virtual void CenterInParent();
  virtual void UpdateSize() {}
  virtual void PageChanged() {}
  virtual void Render() {}
  virtual void Print(const QString& Title, int32_t DPI, TXProgress* Progress, bool NoPictures) {}

  // Takes the size W x H (centred when AutoCenter, else at the origin) keeping both scroll
  // bars of a scrolling parent at the same relative place.
  void SetSizeKeepingScroll(int32_t W, int32_t H);

protected:
  void Paint() override;
  // Where the rendered picture is drawn in the control: one pixel per pixel inside the border.
  virtual Rtl::TRect PictureRect() const;
  void Resize() override;
  void MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void UpdateCursor();
  void DragBy(int32_t X, int32_t Y);

  bool fAutoCenter = true;
  bool fDragScroll = false;
  TXZoomType fZoom = zoFit;
  int32_t fInts[4] = {10, 500, 100, 1};
  Rtl::TBitmap* fBitmap = nullptr;
  bool fResizing = false;
  bool fDragging = false;
  Rtl::TPoint fDragPoint;
};

class TXCustomPagePreview : public TXCustomPreview {
  RTL_CLASS(TXCustomPagePreview, TXCustomPreview)
public:
  using TXCustomPreview::TXCustomPreview;
  void Loaded() override;

  TXPageObject* Page() const { return fPage; }
  // Raised on every change of the page.
  Rtl::TNotifyEvent OnChanged;
  // Raised after the page's size changed and the preview followed.
  Rtl::TNotifyEvent OnPageSizeChanged;

  void UpdateSize() override;
  void PageChanged() override;
  // Renders the page at its DPI into Bitmap (32-bit, filled with the page colour); Relayout
  // marks the layout dirty, either flag lays the page out.
  void RenderTo(Rtl::TBitmap* Bitmap, bool Relayout, bool DoLayout);
  // Renders the page at DPI into a 24-bit Bitmap with the item caches off, one progress step
  // per item; caching is back on afterwards, also after a failure.
  virtual void RenderWithProgress(Rtl::TBitmap* Bitmap, int32_t DPI, TXProgress* Progress, int32_t SourceDPI);
  void Print(const QString& Title, int32_t DPI, TXProgress* Progress, bool NoPictures) override;

protected:
  // Binds the page's change and size events to the preview.
  void SetPage(TXPageObject* Value);

private:
  void PageSizeChanged(Rtl::TObject* Sender);
  void PageContentChanged(Rtl::TObject* Sender);
  // The page drawn at DPI into a 24-bit Bitmap with Flags (caches off, every item dirty);
  // false when the page is too large to render.
  bool RenderItems(Rtl::TBitmap* Bitmap, int32_t DPI, int32_t SourceDPI, uint8_t Flags, TXProgress* Progress);
  void TransferToPrinter(Rtl::TBitmap* Bitmap, const Rtl::TRect& PageRect);

  TXPageObject* fPage = nullptr;
};

// A page preview with a page of its own.
class TXPagePreview : public TXCustomPagePreview {
  RTL_CLASS(TXPagePreview, TXCustomPagePreview)
public:
  using TXCustomPagePreview::TXCustomPagePreview;
  void Construct() override;
  void Destroy() override;
  void Render() override;
};

// Turns the hot areas of a page into windows: plain hot windows whose click posts the area's
// command, and hot windows that pop a strip of the area's pictures up.
class TXLivePagePreview : public XEngine::TXEngine {
  RTL_CLASS(TXLivePagePreview, XEngine::TXEngine)
public:
  using TXEngine::TXEngine;
  void Destroy() override;

  // Replaces the windows by those of Page's visible items; a nil ParentWindow is the desktop.
  // A window freed with the window it lies on is forgotten.
  void BuildHotWindows(TXPageObject* Page, Rtl::TWinControl* ParentWindow);
  // Re-parents every window; on the desktop they lie at their areas moved by the offset, on
  // a parent window at their areas moved by the page's origin there.
  void SetParentWindow(Rtl::TWinControl* Window);
  void ClearHotWindows();

  const std::vector<XExtCtrls::TXCustomHitDesktopPanel*>& HotWindows() const { return fWindows; }
  // The origin of the monitor whose page the windows belong to.
  Rtl::TPoint DesktopOffset() const { return fDesktopOffset; }
  void SetDesktopOffset(const Rtl::TPoint& Value) { fDesktopOffset = Value; }
  // Where the page's corner lies in a parent window, in its device pixels.
  Rtl::TPoint PageOrigin() const { return fPageOrigin; }
  void SetPageOrigin(const Rtl::TPoint& Value) { fPageOrigin = Value; }
  // The skin style of the pop-ups.
  const QString& SkinName() const { return fSkinName; }
  void SetSkinName(const QString& Value) { fSkinName = Value; }

protected:
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

private:
  void AddHotWindows(Rtl::TCollection* Areas, Rtl::TWinControl* ParentWindow);
  void HotWindowCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                        const QString& Command, const QString& Args);
  Rtl::TRect PlacedRect(const Rtl::TRect& Area, Rtl::TWinControl* ParentWindow) const;
  // Gives Window its place on ParentWindow (nil: the desktop), its hit rectangle placed.
  void PlaceOn(XExtCtrls::TXCustomHitDesktopPanel* Window, Rtl::TWinControl* ParentWindow) const;

  std::vector<XExtCtrls::TXCustomHitDesktopPanel*> fWindows;
  Rtl::TPoint fDesktopOffset;
  Rtl::TPoint fPageOrigin;
  QString fSkinName;
};

// The preview classes known by name to form definitions.
void InitializeDesignCtrls();
void FinalizeDesignCtrls();

}  // namespace XDesignCtrls
