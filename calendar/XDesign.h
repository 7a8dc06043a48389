// The design engine: a page of design items laid out at a resolution and drawn onto one
// bitmap. Each item measures itself in pixels, paints its background and content into two
// cached 32-bit bitmaps prefilled with its key colour, and blends them onto the target with
// its opacities. Items are anchored to the page edges or to each other through two chains.
// An item's bitmaps cover only the part of the item that lies on the target, so any
// measure draws in time and memory bounded by the target's size.
#pragma once

#include "Rtl.Graphics.h"
#include "XClasses.h"
#include "XCore.Types.h"
#include "XDesign.Pictures.h"
#include "XMedia.Types.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace Rtl {
class TCollection;
class TPicture;
}
namespace XMedia::Classes {
class TXFilterKernel;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XGraphics::Gradients {
class TXGradientObject;
}
namespace XControls {
class TXHitItem;
}
namespace XDesignDef {
class TXDDefaultItem;
class TXDDefaultList;
}

namespace XDesign {

using Rtl::TBitmap;
using Rtl::TColor;
using Rtl::TRect;
using XDesignDef::TXDDefaultItem;
using XDesignDef::TXDDefaultList;
using XGraphics::Gradients::TXGradientObject;
using XMedia::Graphics::Containers::TXImageObject;
using XMedia::Types::TXImagePosition;
using TXDocumentUnits = XCore::Types::TXUnits;

// Drawing flags.
inline constexpr uint8_t dfCrossedBox = 4;  // a placeholder box instead of pictures
inline constexpr uint8_t dfPreview = 16;    // an on-screen preview draws
inline constexpr uint8_t dfTarget24 = 64;   // the target is a 24-bit bitmap

// The key colour an item's bitmaps start from when it names none.
inline constexpr TColor DefaultKeyColor = 0xFF00FF;

// $FF00FF painted by an item becomes $FE00FF, so it never reads as the default key.
TColor ClampKeyColor(TColor Color);
// To the nearest integer, halves to even.
int32_t RoundEven(double Value);
// Fills the part of Rect on the bitmap with a solid colour (alpha 0, as drawing leaves it).
void FillBitmapRect(TBitmap* Bitmap, TColor Color, const TRect& Rect);

class TXPageObject;
class TXDGroupItem;

class TXDesignItem : public XClasses::TXChangeableObject {
  RTL_CLASS(TXDesignItem, XClasses::TXChangeableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Assign(Rtl::TPersistent* Source) override;

  virtual void SetIntProp(int Index, int32_t Value);
  virtual void SetByteProp(int Index, uint8_t Value);
  virtual void SetBoolProp(int Index, bool Value);
  virtual void SetColorProp(int Index, TColor Value);
  virtual void SetTextProp(int Index, const QString& Value);
  virtual void SetPageScale(int Flag, float Scale);
  virtual void SetAutoSize(bool Value) { fAutoSize = Value; }
  virtual void SetWidth(int32_t Value) { SetIntProp(0, Value); }
  virtual int32_t GetWidth() const { return fWidth; }
  virtual void SetHeight(int32_t Value) { SetIntProp(1, Value); }
  virtual int32_t GetHeight() const { return fHeight; }
  virtual void ResetSize();
  virtual void CalcBounds(uint16_t DPI, uint16_t SourceDPI);
  // Bitmap is the item's own (or the target for items that paint in place); R is the
  // item's rectangle in its coordinates, which may reach past the bitmap.
  virtual void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {}
  virtual void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {}
  virtual void SetPage(TXPageObject* Page);
  virtual void UpdateData();
  virtual void GetHitAreas(Rtl::TCollection* Areas);
  virtual void Draw(TBitmap* Target, const TRect& Rect, uint8_t Flags);
  virtual void Scale(float XFactor, float YFactor);
  virtual bool PaintsInPlace() const { return false; }
  virtual TRect GetBoundsRect() const;

  void ApplyDefault(TXDDefaultItem* Default);
  void ApplyDefaults(TXDDefaultList* List);
  void ApplyNamedDefault(TXDDefaultItem* Default);
  // Moves the item to its anchors on the pixel measures of the page's last layout.
  void ResolveAnchors();
  void InvalidateLayout();
  void InvalidateBounds();
  void UpdateBounds();
  // Leaves the page's lists and the group without being freed (the page is going away).
  void DetachFromPage();

  // Published values.
  QString DefaultName() const { return fDefaultNames.join('\n'); }
  void SetDefaultName(const QString& Value) { fDefaultNames = SplitLines(Value); }
  QString DataName() const { return fDataNames.join('\n'); }
  void SetDataName(const QString& Value) { fDataNames = SplitLines(Value); }
  const QStringList& DefaultNames() const { return fDefaultNames; }
  const QStringList& DataNames() const { return fDataNames; }
  bool Visible() const { return fBools[0]; }
  void SetVisible(bool Value) { SetBoolProp(0, Value); }
  bool Locked() const { return fBools[1]; }
  void SetLocked(bool Value) { SetBoolProp(1, Value); }
  bool UseBgAlpha() const { return fBools[2]; }
  void SetUseBgAlpha(bool Value) { SetBoolProp(2, Value); }
  bool FullPage() const { return fBools[3]; }
  void SetFullPage(bool Value) { SetBoolProp(3, Value); }
  bool Scaled() const { return fScaled; }
  void SetScaled(bool Value) { fScaled = Value; }
  bool ProportionalScale() const { return fProportionalScale; }
  void SetProportionalScale(bool Value) { fProportionalScale = Value; }
  bool AutoSize() const { return fAutoSize; }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  int32_t IntProp(int Index) const { return fInts[Index]; }
  template <int Index> int32_t IntPropOf() const { return fInts[Index]; }
  template <int Index> void SetIntPropOf(int32_t Value) { SetIntProp(Index, Value); }
  int32_t Left() const { return fInts[2]; }
  void SetLeft(int32_t Value) { SetIntProp(2, Value); }
  int32_t Top() const { return fInts[3]; }
  void SetTop(int32_t Value) { SetIntProp(3, Value); }
  int32_t GroupID() const { return fInts[4]; }
  int32_t AXIdx() const { return fInts[5]; }
  int32_t AYIdx() const { return fInts[6]; }
  TColor TransparentColor() const { return fTransparentColor; }
  void SetTransparentColor(TColor Value) { SetColorProp(0, Value); }
  uint8_t Alpha() const { return fAlpha; }
  void SetAlpha(uint8_t Value) { SetByteProp(0, Value); }
  uint8_t BgAlpha() const { return fBgAlpha; }
  void SetBgAlpha(uint8_t Value) { SetByteProp(1, Value); }

  // Run-time state.
  TXPageObject* Page() const { return fPage; }
  TXDGroupItem* Group() const { return fGroup; }
  void SetGroup(TXDGroupItem* Value) { fGroup = Value; }
  float PageScale() const { return fPageScale; }
  bool Dirty() const { return fDirty; }
  void SetDirty(bool Value) { fDirty = Value; }
  bool SeeThrough() const { return fSeeThrough; }
  uint8_t TextQuality() const { return fTextQuality; }
  int32_t NaturalWidth() const { return fNatW; }
  int32_t NaturalHeight() const { return fNatH; }
  int32_t CurrentWidth() const { return fCurW; }
  int32_t CurrentHeight() const { return fCurH; }
  int32_t X() const { return fX; }
  int32_t Y() const { return fY; }
  TBitmap* ContentBitmap() const { return fContent; }
  TBitmap* BackgroundBitmap() const { return fBackground; }
  TColor KeyColor() const;

protected:
  static QStringList SplitLines(const QString& Text);
  uint16_t PageDPI() const;
  int32_t Px(int32_t Value) const { return XCore::Types::HiMetricToPixels(fMeasureDPI, Value); }
  uint16_t MeasureDPI() const { return fMeasureDPI; }
  void SetSeeThrough(bool Value) { fSeeThrough = Value; }
  void SetTextQuality(uint8_t Value) { fTextQuality = Value; }
  void SetCurrentSize(int32_t W, int32_t H) { fCurW = W; fCurH = H; }
  void SetNaturalSize(int32_t W, int32_t H) { fNatW = W; fNatH = H; }
  // Stores Value when it differs; true when it did.
  template <typename T> bool Store(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
  }
  // The caches must be released after each draw.
  bool KeepsCaches() const;
  void ReleaseCaches();
  // Released with the item's other caches.
  virtual void ReleasePictureCache() {}

private:
  friend class TXPageObject;
  friend class TXDGroupItem;
  void MoveInChain(bool Horizontal);
  void ResolveAxis(bool Horizontal);
  int32_t AnchorOf(bool Horizontal, bool Far) const;
  void EnterLayoutLists(bool Horizontal);
  void LinkGroup();
  void LeaveGroup();
  void PaintBitmaps(TBitmap* Target, const TRect& Part, uint8_t Flags, TColor Key, bool Over);
  void BlendContent(TBitmap* Target, const TRect& Part, uint8_t Flags, TColor Key, bool Over);
  int32_t LeftReference(bool Horizontal) const;
  int32_t RightReference(bool Horizontal) const;

  QStringList fDefaultNames, fDataNames;
  bool fBools[4] = {true, false, false, false};
  bool fScaled = true;
  bool fProportionalScale = false;
  bool fAutoSize = false;
  int32_t fWidth = 0, fHeight = 0;
  // 2 Left, 3 Top, 4 GroupID, 5-6 chain numbers, 7-10 gaps, 11-14 anchors, 15-18 limits.
  int32_t fInts[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0};
  TColor fTransparentColor = Rtl::clNone;
  uint8_t fAlpha = 255, fBgAlpha = 255;

  TBitmap* fContent = nullptr;
  TBitmap* fBackground = nullptr;
  TRect fCachedPart;  // the part of the item the bitmaps hold, in item coordinates
  TXPageObject* fPage = nullptr;
  TXDGroupItem* fGroup = nullptr;
  float fPageScale = 0;
  uint16_t fMeasureDPI = 0;
  int32_t fNatW = 0, fNatH = 0, fCurW = 0, fCurH = 0, fX = 0, fY = 0;
  int32_t fGaps[4] = {};
  bool fDirty = true;
  bool fSeeThrough = false;
  uint8_t fTextQuality = 3;
};

// The item list of a page; the chains reorder themselves on every addition.
class TXDesignList : public XClasses::TXObjectList {
  RTL_CLASS(TXDesignList, XClasses::TXObjectList)
public:
  using TXObjectList::TXObjectList;
  TXDesignItem* Item(int Index) const { return static_cast<TXDesignItem*>(GetItem(Index)); }
  std::function<void()> OnReorder;

protected:
  void Notify(Rtl::TObject* Item, Rtl::TListNotification Action) override;
};

class TXDBgItem;

class TXPageObject : public XClasses::TXChangeableObject {
  RTL_CLASS(TXPageObject, XClasses::TXChangeableObject)
public:
  void CreateMembers() override;
  void SetDefaults() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  void SetStoreData(bool Value) override;

  TXDBgItem* GetBgItem();
  void SetGeometry(int32_t W, int32_t H, int32_t LM, int32_t TM, int32_t RM, int32_t BM);
  void ScaleTo(int32_t W, int32_t H, int32_t LM, int32_t TM, int32_t RM, int32_t BM);
  void Layout(uint16_t DPI, uint16_t SourceDPI);
  void ApplyDefaults(TXDDefaultList* List);
  void ApplyDefault(TXDDefaultItem* Default);
  void ApplyDataDefaults();
  void SetPageScale(float Scale);
  void SetCacheBitmaps(bool Value);
  void MarkAllDirty();
  void RebuildGroups();
  const XMedia::Classes::TXFilterKernel* GetResampleKernel() const;
  // Every visible item in list order (the page is white-filled with BgColor first).
  void Render(TBitmap* Target, uint8_t Flags);

  TXDocumentUnits Units() const { return fUnits; }
  void SetUnits(TXDocumentUnits Value) { fUnits = Value; }
  int32_t DPI() const { return fInts[0]; }
  void SetDPI(int32_t Value) { SetIntProp(0, Value); }
  int32_t PrintDPI() const { return fInts[1]; }
  void SetPrintDPI(int32_t Value) { SetIntProp(1, Value); }
  int32_t Width() const { return fInts[2]; }
  void SetWidth(int32_t Value) { SetIntProp(2, Value); }
  int32_t Height() const { return fInts[3]; }
  void SetHeight(int32_t Value) { SetIntProp(3, Value); }
  int32_t LeftMargin() const { return fInts[4]; }
  void SetLeftMargin(int32_t Value) { SetIntProp(4, Value); }
  int32_t TopMargin() const { return fInts[5]; }
  void SetTopMargin(int32_t Value) { SetIntProp(5, Value); }
  int32_t RightMargin() const { return fInts[6]; }
  void SetRightMargin(int32_t Value) { SetIntProp(6, Value); }
  int32_t BottomMargin() const { return fInts[7]; }
  void SetBottomMargin(int32_t Value) { SetIntProp(7, Value); }
  void SetIntProp(int Index, int32_t Value);
  TColor BgColor() const { return fBgColor; }
  void SetBgColor(TColor Value) { fBgColor = Value; }
  TXImageObject* Thn() const { return fThn; }

  TXDesignList* ItemList() const { return fItemList; }
  TXDDefaultList* DefaultList() const { return fDefaultList; }
  TXDesignList* XChain() const { return fXChain; }
  TXDesignList* YChain() const { return fYChain; }
  TXDesignList* FreeList() const { return fFreeList; }
  // Pixel measures of the last layout: 0 width, 1 height, 2-5 the margins.
  int32_t PixelMeasure(int Index) const { return fPixels[Index]; }
  float PageScale() const { return fPageScale; }
  bool CacheBitmaps() const { return fCacheBitmaps; }
  uint8_t ResampleQuality() const { return fResampleQuality; }
  void SetResampleQuality(uint8_t Value) { fResampleQuality = Value; }
  bool LiveImages() const { return fLiveImages; }
  void SetLiveImages(bool Value) { fLiveImages = Value; }
  bool PaintOverBackground() const { return fPaintOverBackground; }
  void SetPaintOverBackground(bool Value) { fPaintOverBackground = Value; }
  bool LayoutDirty() const { return fLayoutDirty; }
  void SetLayoutDirty(bool Value) { fLayoutDirty = Value; }
  // The item of a chain with that number, or nil.
  TXDesignItem* ChainItem(bool Horizontal, int32_t Number) const;
  // Bound as every item's OnChange.
  void ItemChanged(Rtl::TObject* Sender) { Changed(); }

  Rtl::TNotifyEvent OnSizeChanged;

private:
  void ReorderChain(TXDesignList* Chain, bool Horizontal);
  void ClearLists();

  TXDocumentUnits fUnits = XCore::Types::muPixels;
  int32_t fInts[8] = {};
  int32_t fPixels[6] = {};
  TColor fBgColor = Rtl::clWhite;
  TXImageObject* fThn = nullptr;
  TXDesignList* fItemList = nullptr;
  TXDDefaultList* fDefaultList = nullptr;
  TXDesignList* fXChain = nullptr;
  TXDesignList* fYChain = nullptr;
  TXDesignList* fFreeList = nullptr;
  float fPageScale = 0;
  bool fCacheBitmaps = true;
  uint8_t fResampleQuality = 0;
  bool fLiveImages = true;
  bool fPaintOverBackground = false;
  bool fLayoutDirty = true;
};

// ---- Basic items ---------------------------------------------------------------------

RTL_ENUM(TXDShadowStyle, ssFlat, ssBlur)
RTL_ENUM(TXDBorderStyle, bsFlat, bsLowered, bsRaised, bsGradientLowered, bsGradientFlat, bsGradientRaised,
         bsBlendLowered, bsBlendRaised)
RTL_ENUM(TXDImageStyle, isFlat, isBlendLowered, isBlendRaised)
RTL_ENUM(TXDShapeType, stRectangle, stRoundRect, stEllipse)

class TXDGroupItem : public TXDesignItem {
  RTL_CLASS(TXDGroupItem, TXDesignItem)
public:
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void RebuildMembers();
  void RemoveMember(TXDesignItem* Item);
  int32_t GID() const { return fGID; }
  void SetGID(int32_t Value) { fGID = Value; }
  const std::vector<TXDesignItem*>& Members() const { return fMembers; }

private:
  int32_t fGID = 0;
  std::vector<TXDesignItem*> fMembers;
};

class TXDSpaceItem : public TXDesignItem {
  RTL_CLASS(TXDSpaceItem, TXDesignItem)
public:
  void CreateMembers() override;
};

class TXDShadowItem : public TXDesignItem {
  RTL_CLASS(TXDShadowItem, TXDesignItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void SetColorProp(int Index, TColor Value) override;
  void SetWidth(int32_t Value) override;
  int32_t GetWidth() const override;
  void SetHeight(int32_t Value) override;
  int32_t GetHeight() const override;
  void ResetSize() override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void Scale(float XFactor, float YFactor) override;

  TXDShadowStyle ShadowStyle() const { return fShadowStyle; }
  void SetShadowStyle(TXDShadowStyle Value);
  TColor ShadowColor() const { return fShadowColor; }
  void SetShadowColor(TColor Value) { SetColorProp(50, Value); }
  TXGradientObject* ShadowGradient() const { return fShadowGradient; }
  int32_t ShadowDX() const { return fShadowDX; }
  void SetShadowDX(int32_t Value) { SetIntProp(50, Value); }
  int32_t ShadowDY() const { return fShadowDY; }
  void SetShadowDY(int32_t Value) { SetIntProp(51, Value); }
  int32_t PixelDX() const { return fDX; }
  int32_t PixelDY() const { return fDY; }

protected:
  // Size the subclasses add to both current measures.
  virtual int32_t ExtraSize() const { return 0; }

private:
  TXDShadowStyle fShadowStyle = ssFlat;
  TColor fShadowColor = Rtl::clBlack;
  TXGradientObject* fShadowGradient = nullptr;
  int32_t fShadowDX = 0, fShadowDY = 0;
  int32_t fShadowPxDX = 0, fShadowPxDY = 0;  // measured
  int32_t fDX = 0, fDY = 0;                  // with the blur's move
};

// A placed picture kept between draws: decoded and resampled once for its image bytes,
// rectangle, position mode and kernel.
class TXDPlacedPicture {
public:
  ~TXDPlacedPicture();
  // Draws the picture into R of Bitmap (clipped to it); false when it can't be decoded.
  bool Draw(TBitmap* Bitmap, const TRect& R, TXImageObject* Image, TXImagePosition Position,
            const XMedia::Classes::TXFilterKernel* Kernel, int32_t TileW, int32_t TileH);
  // Makes the kept picture for R's size unless it is current; false when there is none.
  bool Prepare(TXImageObject* Image, const TRect& R, TXImagePosition Position,
               const XMedia::Classes::TXFilterKernel* Kernel, int32_t TileW, int32_t TileH);
  // The kept picture copied into R of Bitmap, clipped to it.
  void CopyTo(TBitmap* Bitmap, const TRect& R) const;
  void Release();
  // Decodes done since creation, and pictures made (for tests and measurements).
  int DecodeCount() const { return fDecodes; }
  int Generation() const { return fGeneration; }
  // Every pixel of the rectangle comes from the picture.
  bool Covers() const { return fValid && fFull; }

private:

  Pictures::TXDPlacement fKey;
  TBitmap* fPlaced = nullptr;  // 32-bit, alpha 0 where the picture left the rectangle alone
  bool fValid = false;
  bool fFull = false;
  int fDecodes = 0;
  int fGeneration = 0;
};

class TXDBorderItem : public TXDShadowItem {
  RTL_CLASS(TXDBorderItem, TXDShadowItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void SetColorProp(int Index, TColor Value) override;
  void SetWidth(int32_t Value) override;
  int32_t GetWidth() const override;
  void SetHeight(int32_t Value) override;
  int32_t GetHeight() const override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void Scale(float XFactor, float YFactor) override;
  bool PaintsInPlace() const override { return fBgColor == Rtl::clNone; }
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;

  void PaintFrame(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key);
  void PaintFill(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key);

  TXDBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TXDBorderStyle Value);
  TColor BgColor() const { return fBgColor; }
  void SetBgColor(TColor Value) { SetColorProp(100, Value); }
  TXGradientObject* BgGradient() const { return fBgGradient; }
  TXImagePosition ImagePosition() const { return fImagePosition; }
  void SetImagePosition(TXImagePosition Value);
  TXImageObject* Image() const { return fImage; }
  TColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(TColor Value) { SetColorProp(101, Value); }
  TXGradientObject* BorderGradient() const { return fBorderGradient; }
  int32_t BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int32_t Value) { SetIntProp(100, Value); }
  int32_t BorderPixels() const { return fBorderPixels; }
  const TXDPlacedPicture& Picture() const { return fPicture; }

protected:
  int32_t ExtraSize() const override { return 2 * fBorderPixels; }
  void ReleasePictureCache() override { fPicture.Release(); }
  // Inset of the fill: none for blended frames, else the border.
  int32_t FillInset() const;
  bool HasBlendedFrame() const { return fBorderStyle == bsBlendLowered || fBorderStyle == bsBlendRaised; }
  int32_t TileW() const { return fTileW; }
  int32_t TileH() const { return fTileH; }
  void PaintPicture(TBitmap* Bitmap, const TRect& R, uint8_t Flags);

private:
  void PaintBlendedStrip(TBitmap* Bitmap, const TRect& Strip, bool Horizontal, TColor From, TColor To,
                         bool StartSide, uint8_t Flags, TColor Key);

  TXDBorderStyle fBorderStyle = bsFlat;
  TColor fBgColor = Rtl::clBlack;
  TXGradientObject* fBgGradient = nullptr;
  TXImagePosition fImagePosition = XMedia::Types::ipColorOnly;
  TXImageObject* fImage = nullptr;
  TColor fBorderColor = Rtl::clBlack;
  TXGradientObject* fBorderGradient = nullptr;
  int32_t fBorderWidth = 0;
  int32_t fBorderPixels = 0;
  int32_t fTileW = 0, fTileH = 0;
  TXDPlacedPicture fPicture;
};

class TXDImageItem : public TXDBorderItem {
  RTL_CLASS(TXDImageItem, TXDBorderItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetByteProp(int Index, uint8_t Value) override;
  void SetTextProp(int Index, const QString& Value) override;
  void SetAutoSize(bool Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  // Width and Height take the picture's size when AutoSize is on.
  void RefreshAutoSize();

  TXDImageStyle ImageStyle() const { return fImageStyle; }
  void SetImageStyle(TXDImageStyle Value);
  uint8_t BlendContrast() const { return fBlendContrast; }
  void SetBlendContrast(uint8_t Value) { SetByteProp(150, Value); }
  const QString& Copyright() const { return fCopyright; }
  void SetCopyright(const QString& Value) { SetTextProp(150, Value); }
  int32_t Bevel() const { return fBevel; }

protected:
  int32_t ExtraSize() const override { return TXDBorderItem::ExtraSize() + fBevel; }

private:
  void ReleasePictureCache() override;
  void PaintEmbossed(TBitmap* Bitmap, const TRect& R);
  // The grey relief of the picture, kept until the picture, size, contrast or format change.
  TBitmap* EmbossRelief(int32_t W, int32_t H);
  void PaintCopyright(TBitmap* Bitmap, const TRect& R);

  TXDImageStyle fImageStyle = isFlat;
  uint8_t fBlendContrast = 0;
  QString fCopyright;
  int32_t fBevel = 0;
  int32_t fBandHeight = 12;
  TXDPlacedPicture fEmbossPicture;
  TBitmap* fRelief = nullptr;
  int fReliefGeneration = -1;
  uint8_t fReliefContrast = 0;
};

class TXDBgItem : public TXDImageItem {
  RTL_CLASS(TXDBgItem, TXDImageItem)
public:
  void CreateMembers() override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  TRect GetBoundsRect() const override;
  void Draw(TBitmap* Target, const TRect& Rect, uint8_t Flags) override;
  // Drawing it paints every pixel of the page opaquely.
  bool CoversPage() const;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
};

class TXDLiveImageItem : public TXDImageItem {
  RTL_CLASS(TXDLiveImageItem, TXDImageItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void GetHitAreas(Rtl::TCollection* Areas) override;
  XControls::TXHitItem* Hit() const { return fHit; }

private:
  XControls::TXHitItem* fHit = nullptr;
};

class TXDShapeItem : public TXDBorderItem {
  RTL_CLASS(TXDShapeItem, TXDBorderItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override {}
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  TXDShapeType ShapeType() const { return fShapeType; }
  void SetShapeType(TXDShapeType Value);

private:
  TXDShapeType fShapeType = stRectangle;
};

// Unit start and end: the shared resampling kernel of the pages.
void InitializeDesign();
void FinalizeDesign();

}  // namespace XDesign
