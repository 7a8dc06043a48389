#include "XDesign.h"
#include "XDesign.Pictures.h"

#include "Rtl.Math.h"
#include "Rtl.Streams.h"
#include "XControls.h"
#include "XDesignDef.h"
#include "XGraphics.Gradients.h"
#include "XGraphics.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.VCL.Graphics.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace XDesign {

using Rtl::TCanvas;
using XMedia::Types::ipBestFit;
using XMedia::Types::ipCenter;
using XMedia::Types::ipColorOnly;
using XMedia::Types::ipCustom;
using XMedia::Types::ipDefault;
using XMedia::Types::ipFitHeight;
using XMedia::Types::ipFitWidth;
using XMedia::Types::ipStretch;
using XMedia::Types::ipTile;
namespace vg = XMedia::VCL::Graphics;

namespace {

XMedia::Classes::TXLanczosKernel* SharedKernel = nullptr;

// Placed pictures and embossing work bitmaps larger than this are left out.
constexpr int32_t MaxPictureSide = 16384;
constexpr int64_t MaxPicturePixels = int64_t(48) << 20;

int32_t Clamp32(int64_t Value) {
  return int32_t(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
  return r;
}

bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TRect BitmapRect(TBitmap* Bitmap) { return Rtl::Rect(0, 0, Bitmap->Width(), Bitmap->Height()); }

// A rectangle of 64-bit edges clamped into 32 bits.
TRect RectOf(int64_t L, int64_t T, int64_t R, int64_t B) { return {Clamp32(L), Clamp32(T), Clamp32(R), Clamp32(B)}; }

TRect Offset(const TRect& R, int32_t DX, int32_t DY) {
  return RectOf(int64_t(R.Left) + DX, int64_t(R.Top) + DY, int64_t(R.Right) + DX, int64_t(R.Bottom) + DY);
}

// Fills the part of Rect on the bitmap with a solid colour, row by row (alpha 0, as drawing
// leaves it).
void FillSolid(TBitmap* Bitmap, TColor Color, const TRect& Rect) {
  const TRect area = Intersect(Rect, BitmapRect(Bitmap));
  if (IsEmptyRect(area)) return;
  const uint32_t value = XGraphics::ColorToPixelValue(Color) & 0x00FFFFFFu;
  const int32_t w = area.Width();
  if (Bitmap->PixelFormat() != Rtl::pf24bit) {
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(Bitmap->ScanLine(y)) + area.Left, w, value);
    return;
  }
  const uint8_t bgr[3] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    uint8_t* p = Bitmap->ScanLine(y) + size_t(area.Left) * 3;
    for (int32_t x = 0; x < w; ++x, p += 3) std::memcpy(p, bgr, 3);
  }
}

// Copies Source's SourceRect to (X, Y) of Dest, byte for byte, converting the row format.
void CopyPixels(TBitmap* Dest, int32_t X, int32_t Y, TBitmap* Source, const TRect& SourceRect) {
  const QRect dest(X, Y, SourceRect.Width(), SourceRect.Height());
  const QRect source(SourceRect.Left, SourceRect.Top, SourceRect.Width(), SourceRect.Height());
  Rtl::StretchCopyPixels(Dest->Image(), dest, Source->Image(), source);
}

void SizeBitmap(TBitmap* Bitmap, Rtl::TPixelFormat Format, int32_t W, int32_t H) {
  Bitmap->SetPixelFormat(Format);
  Bitmap->SetSize(W, H);
}

}  // namespace

TColor ClampKeyColor(TColor Color) { return Color == DefaultKeyColor ? 0xFE00FF : Color; }

int32_t RoundEven(double Value) { return Clamp32(int64_t(std::nearbyint(Value))); }

void FillBitmapRect(TBitmap* Bitmap, TColor Color, const TRect& Rect) { FillSolid(Bitmap, Color, Rect); }

// ---- TXDesignItem --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignItem,
  .Property("Name", &TXDesignItem::GetName, &TXDesignItem::SetName)
  .Property("DefaultName", &TXDesignItem::DefaultName, &TXDesignItem::SetDefaultName)
  .Property("DataName", &TXDesignItem::DataName, &TXDesignItem::SetDataName)
  .Property("Visible", &TXDesignItem::Visible, &TXDesignItem::SetVisible)
  .Property("Locked", &TXDesignItem::Locked, &TXDesignItem::SetLocked)
  .Property("UseBgAlpha", &TXDesignItem::UseBgAlpha, &TXDesignItem::SetUseBgAlpha)
  .Property("FullPage", &TXDesignItem::FullPage, &TXDesignItem::SetFullPage)
  .Property("Scaled", &TXDesignItem::Scaled, &TXDesignItem::SetScaled)
  .Property("ProportionalScale", &TXDesignItem::ProportionalScale, &TXDesignItem::SetProportionalScale)
  .Property("Width", &TXDesignItem::GetWidth, &TXDesignItem::SetWidth)
  .Property("Height", &TXDesignItem::GetHeight, &TXDesignItem::SetHeight)
  .Property("Left", &TXDesignItem::Left, &TXDesignItem::SetLeft)
  .Property("Top", &TXDesignItem::Top, &TXDesignItem::SetTop)
  .Property("GroupID", &TXDesignItem::IntPropOf<4>, &TXDesignItem::SetIntPropOf<4>)
  .Property("AXIdx", &TXDesignItem::IntPropOf<5>, &TXDesignItem::SetIntPropOf<5>)
  .Property("AYIdx", &TXDesignItem::IntPropOf<6>, &TXDesignItem::SetIntPropOf<6>)
  .Property("AlL", &TXDesignItem::IntPropOf<7>, &TXDesignItem::SetIntPropOf<7>)
  .Property("AlT", &TXDesignItem::IntPropOf<8>, &TXDesignItem::SetIntPropOf<8>)
  .Property("AlR", &TXDesignItem::IntPropOf<9>, &TXDesignItem::SetIntPropOf<9>)
  .Property("AlB", &TXDesignItem::IntPropOf<10>, &TXDesignItem::SetIntPropOf<10>)
  .Property("AlLTo", &TXDesignItem::IntPropOf<11>, &TXDesignItem::SetIntPropOf<11>)
  .Property("AlTTo", &TXDesignItem::IntPropOf<12>, &TXDesignItem::SetIntPropOf<12>)
  .Property("AlRTo", &TXDesignItem::IntPropOf<13>, &TXDesignItem::SetIntPropOf<13>)
  .Property("AlBTo", &TXDesignItem::IntPropOf<14>, &TXDesignItem::SetIntPropOf<14>)
  .Property("MinW", &TXDesignItem::IntPropOf<15>, &TXDesignItem::SetIntPropOf<15>)
  .Property("MinH", &TXDesignItem::IntPropOf<16>, &TXDesignItem::SetIntPropOf<16>)
  .Property("MaxW", &TXDesignItem::IntPropOf<17>, &TXDesignItem::SetIntPropOf<17>)
  .Property("MaxH", &TXDesignItem::IntPropOf<18>, &TXDesignItem::SetIntPropOf<18>)
  .Property("TransparentColor", &TXDesignItem::TransparentColor, &TXDesignItem::SetTransparentColor)
  .Property("Alpha", &TXDesignItem::Alpha, &TXDesignItem::SetAlpha)
  .Property("BgAlpha", &TXDesignItem::BgAlpha, &TXDesignItem::SetBgAlpha))

void TXDesignItem::CreateMembers() {
  inherited::CreateMembers();
  fContent = Rtl::New<TBitmap>();
  fContent->SetPixelFormat(Rtl::pf32bit);
  fBackground = Rtl::New<TBitmap>();
  fBackground->SetPixelFormat(Rtl::pf32bit);
}

void TXDesignItem::Destroy() {
  if (fPage) {
    TXDesignList* items = fPage->ItemList();
    DetachFromPage();
    if (items) items->Extract(this);
  }
  Rtl::FreeAndNil(fContent);
  Rtl::FreeAndNil(fBackground);
  inherited::Destroy();
}

void TXDesignItem::DetachFromPage() {
  LeaveGroup();
  if (!fPage) return;
  for (TXDesignList* list : {fPage->XChain(), fPage->YChain(), fPage->FreeList()})
    if (list) list->Extract(this);
  fPage = nullptr;
}

QStringList TXDesignItem::SplitLines(const QString& Text) {
  QStringList lines = Text.split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TColor TXDesignItem::KeyColor() const {
  return fTransparentColor == Rtl::clNone ? DefaultKeyColor : fTransparentColor;
}

uint16_t TXDesignItem::PageDPI() const { return fPage ? uint16_t(fPage->DPI()) : 0; }

bool TXDesignItem::KeepsCaches() const { return !fPage || fPage->CacheBitmaps(); }

void TXDesignItem::ReleaseCaches() {
  fContent->SetSize(0, 0);
  fBackground->SetSize(0, 0);
  fCachedPart = {};
  ReleasePictureCache();
}

void TXDesignItem::SetIntProp(int Index, int32_t Value) {
  if (Index < 0 || Index > 18) return;
  if (Index <= 1) {
    int32_t& field = Index == 0 ? fWidth : fHeight;
    if (!Store(field, std::max(Value, 0))) return;
    fDirty = true;
    return InvalidateBounds();
  }
  if (Index >= 7 && Index <= 10) {
    fInts[Index] = Value;
    return InvalidateBounds();
  }
  if (!Store(fInts[Index], Value)) return;
  if (Index == 4) {
    LeaveGroup();
    LinkGroup();
    return Changed();
  }
  if (Index == 5 || Index == 6) {
    MoveInChain(Index == 5);
    return Changed();
  }
  if (Index >= 11 && Index <= 14) {
    const bool horizontal = Index == 11 || Index == 13;
    if ((horizontal ? AXIdx() : AYIdx()) > 0 && fPage) MoveInChain(horizontal);
  }
  InvalidateBounds();
}

void TXDesignItem::SetByteProp(int Index, uint8_t Value) {
  if (Index != 0 && Index != 1) return;
  if (!Store(Index == 0 ? fAlpha : fBgAlpha, Value)) return;
  fDirty = true;
  Changed();
}

void TXDesignItem::SetBoolProp(int Index, bool Value) {
  if (Index < 0 || Index > 3 || !Store(fBools[Index], Value)) return;
  switch (Index) {
    case 1: UpdateBounds(); break;
    case 2: fDirty = true; break;
    case 3: fDirty = true; return InvalidateBounds();
  }
  Changed();
}

void TXDesignItem::SetColorProp(int Index, TColor Value) {
  if (Index != 0 || !Store(fTransparentColor, Value)) return;
  fDirty = true;
  Changed();
}

void TXDesignItem::SetTextProp(int, const QString&) {}

void TXDesignItem::SetPageScale(int Flag, float Scale) {
  if (Flag != 0 || Scale == fPageScale) return;
  fPageScale = Scale;
  UpdateBounds();
}

void TXDesignItem::ResetSize() {
  fCurW = fNatW;
  fCurH = fNatH;
}

void TXDesignItem::CalcBounds(uint16_t DPI, uint16_t) {
  fMeasureDPI = DPI;
  fNatW = Px(fWidth);
  fNatH = Px(fHeight);
  fX = Px(Left());
  fY = Px(Top());
  for (int i = 0; i < 4; ++i) fGaps[i] = Px(fInts[7 + i]);
  ResetSize();
}

void TXDesignItem::InvalidateBounds() {
  UpdateBounds();
  if (fPage) fPage->SetLayoutDirty(true);
  Changed();
}

void TXDesignItem::UpdateBounds() {
  if (fPage && fPageScale != 0) CalcBounds(uint16_t(fPage->DPI()), uint16_t(fPage->PrintDPI()));
}

void TXDesignItem::InvalidateLayout() {
  fDirty = true;
  Changed();
}

void TXDesignItem::EnterLayoutLists(bool Horizontal) {
  if (!fPage) return;
  TXDesignList* chain = Horizontal ? fPage->XChain() : fPage->YChain();
  TXDesignList* free = fPage->FreeList();
  if ((Horizontal ? AXIdx() : AYIdx()) > 0) {
    free->Extract(this);
    if (chain->IndexOf(this) < 0) chain->Insert(0, this);
  } else {
    chain->Extract(this);
    if (free->IndexOf(this) < 0) free->Add(this);
  }
}

void TXDesignItem::MoveInChain(bool Horizontal) {
  if (!fPage) return;
  (Horizontal ? fPage->XChain() : fPage->YChain())->Extract(this);
  EnterLayoutLists(Horizontal);
}

void TXDesignItem::LinkGroup() {
  if (!fPage || GroupID() == 0) return;
  for (int i = 0; i < fPage->ItemList()->Count(); ++i) {
    auto* group = dynamic_cast<TXDGroupItem*>(fPage->ItemList()->Item(i));
    if (group && group->GID() == GroupID()) {
      fGroup = group;
      group->RebuildMembers();
      return;
    }
  }
}

void TXDesignItem::LeaveGroup() {
  if (fGroup) fGroup->RemoveMember(this);
  fGroup = nullptr;
}

void TXDesignItem::SetPage(TXPageObject* Page) {
  fPage = Page;
  if (!Page) return;
  if (Page->ItemList()->IndexOf(this) < 0) Page->ItemList()->Add(this);
  if (Page->FreeList()->IndexOf(this) < 0) Page->FreeList()->Add(this);
  OnChange = Rtl::TNotifyEvent(Page, &TXPageObject::ItemChanged);
  EnterLayoutLists(true);
  EnterLayoutLists(false);
  SetPageScale(0, Page->PageScale());
  InvalidateLayout();
}

bool TXDesignItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* item = dynamic_cast<TXDesignItem*>(Source);
  if (!item) return inherited::AssignFrom(Source);
  fDefaultNames = item->fDefaultNames;
  fDataNames = item->fDataNames;
  LeaveGroup();
  fInts[4] = item->fInts[4];
  for (int index : {5, 6, 11, 12, 13, 14}) SetIntProp(index, item->fInts[index]);
  for (int index : {2, 3, 7, 8, 9, 10, 15, 16, 17, 18}) fInts[index] = item->fInts[index];
  fWidth = item->fWidth;
  fHeight = item->fHeight;
  fScaled = item->fScaled;
  fProportionalScale = item->fProportionalScale;
  fAutoSize = item->fAutoSize;
  fBools[0] = item->fBools[0];
  fBools[2] = item->fBools[2];
  fBools[3] = item->fBools[3];
  fTransparentColor = item->fTransparentColor;
  fAlpha = item->fAlpha;
  fBgAlpha = item->fBgAlpha;
  fSeeThrough = item->fSeeThrough;
  fDirty = true;
  if (fPage) {
    SetPageScale(0, fPage->PageScale());
    OnChange = Rtl::TNotifyEvent(fPage, &TXPageObject::ItemChanged);
    fPage->SetLayoutDirty(true);
  }
  return inherited::AssignFrom(Source);
}

void TXDesignItem::Assign(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultItem*>(Source)) return ApplyDefault(def);
  inherited::Assign(Source);
}

void TXDesignItem::ApplyDefault(TXDDefaultItem* Default) {
  if (!Default) return;
  BeginUpdate();
  try {
    Default->AssignTo(this);
  } catch (...) {
    fDirty = true;
    EndUpdate();
    throw;
  }
  fDirty = true;
  EndUpdate();
}

void TXDesignItem::ApplyDefaults(TXDDefaultList* List) {
  if (!List) return;
  for (const QString& name : fDefaultNames)
    for (int i = 0; i < List->Count(); ++i)
      if (List->Item(i)->GetName() == name) ApplyDefault(List->Item(i));
}

void TXDesignItem::ApplyNamedDefault(TXDDefaultItem* Default) {
  if (Default && fDefaultNames.contains(Default->GetName(), Qt::CaseInsensitive)) ApplyDefault(Default);
}

void TXDesignItem::UpdateData() {
  if (!fPage) return;
  for (const QString& name : fDataNames) ApplyDefault(fPage->DefaultList()->FindByName(name));
}

void TXDesignItem::GetHitAreas(Rtl::TCollection* Areas) { Areas->Clear(); }

void TXDesignItem::Scale(float XFactor, float YFactor) {
  if (!fScaled || XFactor == 0 || YFactor == 0) return;
  fWidth = std::max(RoundEven(fWidth * double(XFactor)), 0);
  fHeight = std::max(RoundEven(fHeight * double(YFactor)), 0);
  for (int index : {2, 7, 9}) fInts[index] = RoundEven(fInts[index] * double(XFactor));
  for (int index : {3, 8, 10}) fInts[index] = RoundEven(fInts[index] * double(YFactor));
  fDirty = true;
  InvalidateBounds();
}

TRect TXDesignItem::GetBoundsRect() const {
  return RectOf(fX, fY, int64_t(fX) + fCurW, int64_t(fY) + fCurH);
}

// ---- Anchors -------------------------------------------------------------------------

// The anchor of the near side (left or top) or the far side (right or bottom).
int32_t TXDesignItem::AnchorOf(bool Horizontal, bool Far) const {
  return fInts[11 + (Horizontal ? 0 : 1) + (Far ? 2 : 0)];
}

// The search follows invisible items through their own anchors; it ends at the page edge
// when a number names no item of the chain or the walk has visited every item once.
int32_t TXDesignItem::LeftReference(bool Horizontal) const {
  int32_t n = AnchorOf(Horizontal, false);
  if (n < 0) return 0;
  int steps = (Horizontal ? fPage->XChain() : fPage->YChain())->Count();
  while (n > 0) {
    TXDesignItem* item = fPage->ChainItem(Horizontal, n);
    if (!item || steps-- <= 0) break;
    if (item->Visible()) return Clamp32(Horizontal ? int64_t(item->fX) + item->fCurW : int64_t(item->fY) + item->fCurH);
    n = std::max(item->AnchorOf(Horizontal, false), 0);
  }
  return FullPage() ? 0 : fPage->PixelMeasure(Horizontal ? 2 : 3);
}

int32_t TXDesignItem::RightReference(bool Horizontal) const {
  int32_t n = AnchorOf(Horizontal, true);
  if (n < 0) return Horizontal ? fPage->PixelMeasure(0) : fPage->PixelMeasure(1);
  int steps = (Horizontal ? fPage->XChain() : fPage->YChain())->Count();
  while (n > 0) {
    TXDesignItem* item = fPage->ChainItem(Horizontal, n);
    if (!item || steps-- <= 0) break;
    if (item->Visible()) return Horizontal ? item->fX : item->fY;
    n = std::max(item->AnchorOf(Horizontal, true), 0);
  }
  const int32_t size = fPage->PixelMeasure(Horizontal ? 0 : 1);
  return FullPage() ? size : Clamp32(int64_t(size) - fPage->PixelMeasure(Horizontal ? 4 : 5));
}

void TXDesignItem::ResolveAxis(bool Horizontal) {
  const bool nearSet = AnchorOf(Horizontal, false) >= 0, farSet = AnchorOf(Horizontal, true) >= 0;
  if (!nearSet && !farSet) return;
  int32_t& pos = Horizontal ? fX : fY;
  int32_t& cur = Horizontal ? fCurW : fCurH;
  int32_t& nat = Horizontal ? fNatW : fNatH;
  const int32_t nearGap = fGaps[Horizontal ? 0 : 1], farGap = fGaps[Horizontal ? 2 : 3];
  if (nearSet) pos = Clamp32(int64_t(LeftReference(Horizontal)) + nearGap);
  if (nearSet && farSet) {
    const int32_t width = Clamp32(int64_t(RightReference(Horizontal)) - farGap - pos);
    nat = Clamp32(int64_t(nat) + width - cur);
    cur = width;
  } else if (farSet) {
    pos = Clamp32(int64_t(RightReference(Horizontal)) - farGap - cur);
  }
}

void TXDesignItem::ResolveAnchors() {
  if (!fPage) return;
  ResolveAxis(true);
  ResolveAxis(false);
}

// ---- Drawing -------------------------------------------------------------------------

void TXDesignItem::Draw(TBitmap* Target, const TRect&, uint8_t Flags) {
  if (!Visible()) return;
  fBackground->SetPixelFormat(Flags & dfTarget24 ? Rtl::pf24bit : Rtl::pf32bit);
  fContent->SetPixelFormat(Rtl::pf32bit);
  const TColor key = KeyColor();
  const bool over = PaintsInPlace();
  // Only the part of the item on the target is painted and kept.
  const TRect part = Intersect(GetBoundsRect(), BitmapRect(Target));
  if (IsEmptyRect(part)) return;
  const TRect local = Offset(part, -fX, -fY);
  if (fDirty || fSeeThrough || over || local != fCachedPart) PaintBitmaps(Target, part, Flags, key, over);
  if (UseBgAlpha()) XGraphics::DrawBitmapAt(Target, fBackground, part.Left, part.Top, fBgAlpha, key);
  BlendContent(Target, part, Flags, key, over);
  if (KeepsCaches()) return;
  ReleaseCaches();
  fDirty = true;
}

void TXDesignItem::PaintBitmaps(TBitmap* Target, const TRect& Part, uint8_t Flags, TColor Key, bool Over) {
  const int32_t w = Part.Width(), h = Part.Height();
  const TRect r = RectOf(int64_t(fX) - Part.Left, int64_t(fY) - Part.Top, int64_t(fX) - Part.Left + fCurW,
                         int64_t(fY) - Part.Top + fCurH);
  fDirty = false;
  fCachedPart = Offset(Part, -fX, -fY);
  SizeBitmap(fContent, Rtl::pf32bit, w, h);
  // The target's part covers the whole content where the item shows what lies beneath.
  if (Over || fSeeThrough) CopyPixels(fContent, 0, 0, Target, Part);
  else FillSolid(fContent, Key, BitmapRect(fContent));
  if (UseBgAlpha()) {
    fBackground->SetSize(w, h);
    FillSolid(fBackground, Key, BitmapRect(fBackground));
    if (fSeeThrough) CopyPixels(fBackground, 0, 0, fContent, BitmapRect(fContent));
    PaintBackground(fBackground, r, Flags, Key);
  } else {
    fBackground->SetSize(0, 0);
    PaintBackground(fContent, r, Flags, Key);
  }
  if (!Over) PaintContent(fContent, r, Flags, Key);
}

void TXDesignItem::BlendContent(TBitmap* Target, const TRect& Part, uint8_t Flags, TColor Key, bool Over) {
  if (Over) {
    const TRect r = RectOf(int64_t(fX) - Part.Left, int64_t(fY) - Part.Top, int64_t(fX) - Part.Left + fCurW,
                           int64_t(fY) - Part.Top + fCurH);
    if (UseBgAlpha()) CopyPixels(fContent, 0, 0, Target, Part);
    PaintContent(fContent, r, Flags, Key);
    return CopyPixels(Target, Part.Left, Part.Top, fContent, BitmapRect(fContent));
  }
  if (!(Flags & dfTarget24)) return XGraphics::DrawBitmapAt2(Target, fContent, Part.Left, Part.Top, fAlpha, Key);
  Rtl::TOwned<TBitmap> work = Rtl::MakeOwned<TBitmap>();
  SizeBitmap(work.get(), Rtl::pf32bit, Part.Width(), Part.Height());
  CopyPixels(work.get(), 0, 0, Target, Part);
  XGraphics::DrawBitmapAt2(work.get(), fContent, 0, 0, fAlpha, Key);
  CopyPixels(Target, Part.Left, Part.Top, work.get(), BitmapRect(work.get()));
}

// ---- TXDesignList --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignList)

void TXDesignList::Notify(Rtl::TObject* Item, Rtl::TListNotification Action) {
  inherited::Notify(Item, Action);
  if (OnReorder) OnReorder();
}

// ---- TXPageObject --------------------------------------------------------------------

RTL_CLASS_IMPL(TXPageObject,
  .Property("Units", &TXPageObject::Units, &TXPageObject::SetUnits)
  .Property("DPI", &TXPageObject::DPI, &TXPageObject::SetDPI)
  .Property("PrintDPI", &TXPageObject::PrintDPI, &TXPageObject::SetPrintDPI)
  .Property("Width", &TXPageObject::Width, &TXPageObject::SetWidth)
  .Property("Height", &TXPageObject::Height, &TXPageObject::SetHeight)
  .Property("LeftMargin", &TXPageObject::LeftMargin, &TXPageObject::SetLeftMargin)
  .Property("TopMargin", &TXPageObject::TopMargin, &TXPageObject::SetTopMargin)
  .Property("RightMargin", &TXPageObject::RightMargin, &TXPageObject::SetRightMargin)
  .Property("BottomMargin", &TXPageObject::BottomMargin, &TXPageObject::SetBottomMargin)
  .Property("BgColor", &TXPageObject::BgColor, &TXPageObject::SetBgColor)
  .Property("Thn", &TXPageObject::Thn, nullptr))

void TXPageObject::CreateMembers() {
  inherited::CreateMembers();
  fItemList = Rtl::New<TXDesignList>(true);
  fXChain = Rtl::New<TXDesignList>(false);
  fYChain = Rtl::New<TXDesignList>(false);
  fFreeList = Rtl::New<TXDesignList>(false);
  fXChain->OnReorder = [this] { ReorderChain(fXChain, true); };
  fYChain->OnReorder = [this] { ReorderChain(fYChain, false); };
  fThn = Rtl::New<TXImageObject>();
  fDefaultList = XDesignDef::NewPageDefaults();
}

// A new page starts with its background item, bound to it without joining a layout list.
void TXPageObject::SetDefaults() {
  inherited::SetDefaults();
  auto* bg = Rtl::New<TXDBgItem>();
  bg->fPage = this;
  fItemList->Add(bg);
}

void TXPageObject::Destroy() {
  fXChain->OnReorder = nullptr;
  fYChain->OnReorder = nullptr;
  ClearLists();
  Rtl::FreeAndNil(fItemList);
  Rtl::FreeAndNil(fXChain);
  Rtl::FreeAndNil(fYChain);
  Rtl::FreeAndNil(fFreeList);
  Rtl::FreeAndNil(fThn);
  Rtl::FreeAndNil(fDefaultList);
  inherited::Destroy();
}

void TXPageObject::ClearLists() {
  fXChain->Clear();
  fYChain->Clear();
  fFreeList->Clear();
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->DetachFromPage();
  fItemList->Clear();
}

void TXPageObject::Clear() {
  ClearLists();
  for (int index = 4; index < 8; ++index) fInts[index] = 0;
}

void TXPageObject::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  fThn->SetStoreData(Value);
}

TXDesignItem* TXPageObject::ChainItem(bool Horizontal, int32_t Number) const {
  TXDesignList* chain = Horizontal ? fXChain : fYChain;
  for (int i = 0; i < chain->Count(); ++i)
    if ((Horizontal ? chain->Item(i)->AXIdx() : chain->Item(i)->AYIdx()) == Number) return chain->Item(i);
  return nullptr;
}

void TXPageObject::ReorderChain(TXDesignList* Chain, bool Horizontal) {
  if (Chain->Count() < 2) return;
  TXDesignItem* head = Chain->Item(0);
  const int32_t a = head->AnchorOf(Horizontal, false), b = head->AnchorOf(Horizontal, true);
  if (a < 1 && b < 1) return;
  int c = -1, d = -1;
  for (int i = 1; i < Chain->Count() && (c < 0 || d < 0); ++i) {
    const int32_t number = Horizontal ? Chain->Item(i)->AXIdx() : Chain->Item(i)->AYIdx();
    if (number == a) d = i;
    if (number == b) c = i;
  }
  if (c >= 0 || d >= 0) Chain->Move(0, std::max(c, d));
}

TXDBgItem* TXPageObject::GetBgItem() {
  if (fItemList->Count() > 0)
    if (auto* bg = dynamic_cast<TXDBgItem*>(fItemList->Item(0))) return bg;
  auto* bg = Rtl::New<TXDBgItem>();
  fItemList->Insert(0, bg);
  bg->SetPage(this);
  bg->SetBgColor(Rtl::clWhite);
  return bg;
}

void TXPageObject::SetIntProp(int Index, int32_t Value) {
  if (Index < 0 || Index > 7 || fInts[Index] == Value) return;
  if (Index < 2) {
    fInts[Index] = Value;
    fLayoutDirty = true;
    return MarkAllDirty();
  }
  int32_t v[8];
  std::copy(std::begin(fInts), std::end(fInts), v);
  v[Index] = Value;
  SetGeometry(v[2], v[3], v[4], v[5], v[6], v[7]);
}

void TXPageObject::SetGeometry(int32_t W, int32_t H, int32_t LM, int32_t TM, int32_t RM, int32_t BM) {
  const int32_t values[6] = {W, H, LM, TM, RM, BM};
  std::copy(std::begin(values), std::end(values), fInts + 2);
  if (fItemList->Count() > 0)
    if (auto* bg = dynamic_cast<TXDBgItem*>(fItemList->Item(0))) {
      bg->TXDesignItem::SetIntProp(0, W);
      bg->TXDesignItem::SetIntProp(1, H);
    }
  fLayoutDirty = true;
  MarkAllDirty();
  if (OnSizeChanged) OnSizeChanged(this);
}

void TXPageObject::ScaleTo(int32_t W, int32_t H, int32_t LM, int32_t TM, int32_t RM, int32_t BM) {
  float xf = 1, yf = 1;
  if (Width() != 0 && Height() != 0) {
    xf = float(W) / float(Width());
    yf = float(H) / float(Height());
  }
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->Scale(xf, yf);
  SetGeometry(W, H, LM, TM, RM, BM);
}

void TXPageObject::Layout(uint16_t DPI, uint16_t SourceDPI) {
  if (fDefaultList->Changed()) ApplyDataDefaults();
  for (int i = 0; i < 6; ++i) fPixels[i] = XCore::Types::HiMetricToPixels(DPI, fInts[2 + i]);
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->CalcBounds(DPI, SourceDPI);
  // Anchored positions are resolved on every layout, since measuring puts items back at
  // their own places; the lists are re-measured only when the layout changed.
  for (TXDesignList* list : {fXChain, fYChain, fFreeList})
    for (int i = 0; i < list->Count(); ++i) {
      if (fLayoutDirty) list->Item(i)->CalcBounds(DPI, SourceDPI);
      list->Item(i)->ResolveAnchors();
    }
  fLayoutDirty = false;
}

void TXPageObject::ApplyDefaults(TXDDefaultList* List) {
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->ApplyDefaults(List);
}

void TXPageObject::ApplyDefault(TXDDefaultItem* Default) {
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->ApplyNamedDefault(Default);
}

void TXPageObject::ApplyDataDefaults() {
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->UpdateData();
  fDefaultList->SetChanged(false);
}

void TXPageObject::SetPageScale(float Scale) {
  fPageScale = Scale;
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->SetPageScale(0, Scale);
}

void TXPageObject::SetCacheBitmaps(bool Value) {
  if (fCacheBitmaps == Value) return;
  fCacheBitmaps = Value;
  if (Value) MarkAllDirty();
}

void TXPageObject::MarkAllDirty() {
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->SetDirty(true);
}

void TXPageObject::RebuildGroups() {
  for (int i = 0; i < fItemList->Count(); ++i)
    if (auto* group = dynamic_cast<TXDGroupItem*>(fItemList->Item(i))) group->RebuildMembers();
}

const XMedia::Classes::TXFilterKernel* TXPageObject::GetResampleKernel() const {
  return fResampleQuality == 1 ? SharedKernel : nullptr;
}

void TXPageObject::Render(TBitmap* Target, uint8_t Flags) {
  auto* bg = fItemList->Count() > 0 ? dynamic_cast<TXDBgItem*>(fItemList->Item(0)) : nullptr;
  if (!bg || !bg->CoversPage()) FillSolid(Target, fBgColor, BitmapRect(Target));
  const TRect page = BitmapRect(Target);
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->Draw(Target, page, Flags);
}

bool TXPageObject::AssignFrom(Rtl::TPersistent* Source) {
  auto* page = dynamic_cast<TXPageObject*>(Source);
  if (!page) return inherited::AssignFrom(Source);
  fUnits = page->fUnits;
  std::copy(std::begin(page->fInts), std::end(page->fInts), fInts);
  fCacheBitmaps = page->fCacheBitmaps;
  fPageScale = page->fPageScale;
  OnSizeChanged = page->OnSizeChanged;
  fBgColor = page->fBgColor;
  fThn->Assign(page->fThn);
  fPaintOverBackground = page->fPaintOverBackground;
  ClearLists();
  for (int i = 0; i < page->fItemList->Count(); ++i) {
    TXDesignItem* source = page->fItemList->Item(i);
    auto* clone = static_cast<TXDesignItem*>(source->ClassType()->NewObject());
    fItemList->Add(clone);
    clone->Assign(source);
  }
  for (int i = 0; i < fItemList->Count(); ++i) fItemList->Item(i)->SetPage(this);
  const bool result = inherited::AssignFrom(Source);
  RebuildGroups();
  fLayoutDirty = true;
  MarkAllDirty();
  if (OnSizeChanged) OnSizeChanged(this);
  return result;
}

// ---- TXDGroupItem, TXDSpaceItem ------------------------------------------------------

RTL_CLASS_IMPL(TXDGroupItem,
  .Property("GID", &TXDGroupItem::GID, &TXDGroupItem::SetGID))

void TXDGroupItem::Destroy() {
  for (TXDesignItem* member : fMembers) {
    member->fInts[4] = 0;
    member->SetGroup(nullptr);
  }
  fMembers.clear();
  inherited::Destroy();
}

bool TXDGroupItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* group = dynamic_cast<TXDGroupItem*>(Source)) fGID = group->fGID;
  return inherited::AssignFrom(Source);
}

void TXDGroupItem::RebuildMembers() {
  fMembers.clear();
  if (!Page()) return;
  for (int i = 0; i < Page()->ItemList()->Count(); ++i) {
    TXDesignItem* item = Page()->ItemList()->Item(i);
    if (item != this && item->GroupID() == fGID && fGID != 0) {
      fMembers.push_back(item);
      item->SetGroup(this);
    }
  }
}

void TXDGroupItem::RemoveMember(TXDesignItem* Item) { std::erase(fMembers, Item); }

RTL_CLASS_IMPL(TXDSpaceItem)

void TXDSpaceItem::CreateMembers() {
  inherited::CreateMembers();
  TXDesignItem::SetBoolProp(0, false);
}

// ---- TXDShadowItem -------------------------------------------------------------------

RTL_CLASS_IMPL(TXDShadowItem,
  .Property("ShadowStyle", &TXDShadowItem::ShadowStyle, &TXDShadowItem::SetShadowStyle)
  .Property("ShadowColor", &TXDShadowItem::ShadowColor, &TXDShadowItem::SetShadowColor)
  .Property("ShadowGradient", &TXDShadowItem::ShadowGradient, nullptr)
  .Property("ShadowDX", &TXDShadowItem::ShadowDX, &TXDShadowItem::SetShadowDX)
  .Property("ShadowDY", &TXDShadowItem::ShadowDY, &TXDShadowItem::SetShadowDY))

void TXDShadowItem::CreateMembers() {
  inherited::CreateMembers();
  fShadowGradient = Rtl::New<TXGradientObject>();
}

void TXDShadowItem::Destroy() {
  Rtl::FreeAndNil(fShadowGradient);
  inherited::Destroy();
}

bool TXDShadowItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDShadowItem*>(Source)) {
    fShadowStyle = item->fShadowStyle;
    fShadowColor = item->fShadowColor;
    fShadowGradient->Assign(item->fShadowGradient);
    fShadowDX = item->fShadowDX;
    fShadowDY = item->fShadowDY;
  }
  return inherited::AssignFrom(Source);
}

void TXDShadowItem::SetShadowStyle(TXDShadowStyle Value) {
  if (!Store(fShadowStyle, Value)) return;
  InvalidateLayout();
  InvalidateBounds();
}

void TXDShadowItem::SetIntProp(int Index, int32_t Value) {
  if (Index != 50 && Index != 51) return inherited::SetIntProp(Index, Value);
  if (!Store(Index == 50 ? fShadowDX : fShadowDY, Value)) return;
  InvalidateLayout();
  InvalidateBounds();
}

void TXDShadowItem::SetColorProp(int Index, TColor Value) {
  if (Index != 50) return inherited::SetColorProp(Index, Value);
  if (!Store(fShadowColor, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDShadowItem::SetWidth(int32_t Value) { inherited::SetWidth(std::max(0, Value - std::abs(fShadowDX))); }
int32_t TXDShadowItem::GetWidth() const { return Width() + std::abs(fShadowDX); }
void TXDShadowItem::SetHeight(int32_t Value) { inherited::SetHeight(std::max(0, Value - std::abs(fShadowDY))); }
int32_t TXDShadowItem::GetHeight() const { return Height() + std::abs(fShadowDY); }

void TXDShadowItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  auto px = [DPI](int32_t v) {
    const int32_t p = XCore::Types::HiMetricToPixels(DPI, v);
    return p == 0 && v != 0 ? 1 : p;
  };
  fShadowPxDX = px(fShadowDX);
  fShadowPxDY = px(fShadowDY);
  inherited::CalcBounds(DPI, SourceDPI);
}

// The blurred style moves the shadow 4 pixels further; computed from the measured offsets
// each time, so measuring again never adds it twice.
void TXDShadowItem::ResetSize() {
  const int32_t extra = fShadowStyle == ssBlur && fShadowPxDX != 0 && fShadowPxDY != 0 ? 4 : 0;
  fDX = fShadowPxDX <= 0 ? fShadowPxDX - extra : fShadowPxDX + extra;
  fDY = fShadowPxDY > 0 ? fShadowPxDY + extra : fShadowPxDY - extra;
  SetCurrentSize(Clamp32(int64_t(std::abs(fDX)) + NaturalWidth() + ExtraSize()),
                 Clamp32(int64_t(std::abs(fDY)) + NaturalHeight() + ExtraSize()));
}

void TXDShadowItem::Scale(float XFactor, float YFactor) {
  if (Scaled() && XFactor != 0 && YFactor != 0) {
    fShadowDX = RoundEven(fShadowDX * double(XFactor));
    fShadowDY = RoundEven(fShadowDY * double(XFactor));
  }
  inherited::Scale(XFactor, YFactor);
}

// ---- TXDPlacedPicture ----------------------------------------------------------------

TXDPlacedPicture::~TXDPlacedPicture() { Release(); }

void TXDPlacedPicture::Release() {
  Rtl::FreeAndNil(fPlaced);
  fKey.Bytes.clear();
  fValid = false;
}

namespace {

QByteArray BytesOf(TXImageObject* Image) {
  Rtl::TMemoryStream* stream = Image->DataStream();
  if (!stream) return {};
  return QByteArray::fromRawData(static_cast<const char*>(stream->Memory()), qsizetype(stream->Size()));
}

void PlaceGraphic(TCanvas* Canvas, const TRect& R, Rtl::TGraphic* Graphic, TXImageObject* Image,
                  TXImagePosition Position, const XMedia::Classes::TXFilterKernel* Kernel, int32_t TileW,
                  int32_t TileH) {
  switch (Position) {
    case ipCustom:
    case ipCenter: return vg::DrawGraphicFill(Canvas, R, Graphic, Kernel);
    case ipBestFit: return vg::DrawGraphicBestFit(Canvas, R, Graphic, Kernel);
    case ipStretch:
      if (Image->IsIcon()) return vg::StretchImageObject(Canvas, R, Image, Kernel);
      return vg::DrawGraphicResampled(Canvas, R, Graphic, Kernel);
    case ipFitWidth: return vg::DrawGraphicFitWidth(Canvas, R, Graphic, Kernel);
    case ipFitHeight: return vg::DrawGraphicFitHeight(Canvas, R, Graphic, Kernel);
    case ipTile:
      if (TileW == Image->Width() && TileH == Image->Height()) return vg::DrawGraphicTiled(Canvas, R, Graphic);
      return vg::DrawGraphicTiledSized(Canvas, R, Graphic, TileW, TileH);
    default: return;
  }
}

}  // namespace

bool TXDPlacedPicture::Prepare(TXImageObject* Image, const TRect& R, TXImagePosition Position,
                               const XMedia::Classes::TXFilterKernel* Kernel, int32_t TileW, int32_t TileH) {
  Pictures::TXDPlacement key{BytesOf(Image), Image->DataClass(), Rtl::Rect(0, 0, R.Width(), R.Height()), Position,
                             Kernel, TileW, TileH};
  if (fPlaced && key == fKey) return fValid;
  Release();
  key.Bytes = QByteArray(key.Bytes.constData(), key.Bytes.size());
  fKey = key;
  const TRect size = key.Size;
  fPlaced = Rtl::New<TBitmap>();
  ++fGeneration;
  if (size.Width() > MaxPictureSide || size.Height() > MaxPictureSide ||
      int64_t(size.Width()) * size.Height() > MaxPicturePixels || IsEmptyRect(size))
    return false;
  if (!XMedia::Graphics::Converters::CanDecode(Image)) return false;
  Pictures::TXDPictureStore* store = Pictures::ActivePictureStore();
  QImage kept;
  if (store && store->Find(fKey, kept, fFull)) {
    fPlaced->SetImage(kept);
    return fValid = true;
  }
  Rtl::TOwned<Rtl::TPicture> picture = Rtl::MakeOwned<Rtl::TPicture>();
  ++fDecodes;
  // A picture refused when loaded or when decoded (damaged, or past what a decode takes) is
  // left out.
  try {
    XMedia::Graphics::Converters::ConvertToPicture(Image, picture.get());
    if (!picture->Graphic() || picture->Graphic()->Empty()) return false;
    // Pixels the placement leaves alone keep alpha 255 and are skipped when copying out.
    SizeBitmap(fPlaced, Rtl::pf32bit, size.Width(), size.Height());
    fPlaced->Image().fill(0xFF000000u);
    TCanvas* canvas = fPlaced->Canvas();
    canvas->Brush()->SetStyle(Rtl::bsClear);
    PlaceGraphic(canvas, size, picture->Graphic(), Image, Position, Kernel, TileW, TileH);
  } catch (const std::exception&) {
    return false;
  }
  fValid = true;
  fFull = true;
  for (int32_t y = 0; y < size.Height() && fFull; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(fPlaced->ScanLine(y));
    fFull = std::none_of(row, row + size.Width(), [](uint32_t p) { return (p >> 24) == 0xFF; });
  }
  if (store) store->Keep(fKey, fPlaced->Image(), fFull);
  return true;
}

bool TXDPlacedPicture::Draw(TBitmap* Bitmap, const TRect& R, TXImageObject* Image, TXImagePosition Position,
                            const XMedia::Classes::TXFilterKernel* Kernel, int32_t TileW, int32_t TileH) {
  if (!Prepare(Image, R, Position, Kernel, TileW, TileH)) return false;
  CopyTo(Bitmap, R);
  return true;
}

void TXDPlacedPicture::CopyTo(TBitmap* Bitmap, const TRect& R) const {
  if (!fValid) return;
  const TRect area = Intersect(Intersect(R, BitmapRect(Bitmap)), Offset(BitmapRect(fPlaced), R.Left, R.Top));
  const TBitmap* placed = fPlaced;  // read only: its pixels may be shared with a kept picture
  const int bytes = Bitmap->PixelFormat() == Rtl::pf24bit ? 3 : 4;
  if (fFull && bytes == 4) {
    // Placed pixels carry alpha 0 already: whole rows copy as they are.
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      std::memcpy(Bitmap->ScanLine(y) + size_t(area.Left) * 4,
                  placed->ScanLine(y - R.Top) + size_t(area.Left - R.Left) * 4, size_t(area.Width()) * 4);
    return;
  }
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const auto* source = reinterpret_cast<const uint32_t*>(placed->ScanLine(y - R.Top)) + (area.Left - R.Left);
    uint8_t* target = Bitmap->ScanLine(y) + size_t(area.Left) * bytes;
    for (int32_t x = area.Left; x < area.Right; ++x, ++source, target += bytes) {
      if ((*source >> 24) == 0xFF) continue;
      if (bytes == 4) *reinterpret_cast<uint32_t*>(target) = *source & 0x00FFFFFFu;
      else std::memcpy(target, source, 3);
    }
  }
}

// ---- TXDBorderItem -------------------------------------------------------------------

RTL_CLASS_IMPL(TXDBorderItem,
  .Property("BorderStyle", &TXDBorderItem::BorderStyle, &TXDBorderItem::SetBorderStyle)
  .Property("BgColor", &TXDBorderItem::BgColor, &TXDBorderItem::SetBgColor)
  .Property("BgGradient", &TXDBorderItem::BgGradient, nullptr)
  .Property("ImagePosition", &TXDBorderItem::ImagePosition, &TXDBorderItem::SetImagePosition)
  .Property("Image", &TXDBorderItem::Image, nullptr)
  .Property("BorderColor", &TXDBorderItem::BorderColor, &TXDBorderItem::SetBorderColor)
  .Property("BorderGradient", &TXDBorderItem::BorderGradient, nullptr)
  .Property("BorderWidth", &TXDBorderItem::BorderWidth, &TXDBorderItem::SetBorderWidth))

void TXDBorderItem::CreateMembers() {
  inherited::CreateMembers();
  fBgGradient = Rtl::New<TXGradientObject>();
  fBorderGradient = Rtl::New<TXGradientObject>();
  fImage = Rtl::New<TXImageObject>();
}

void TXDBorderItem::Destroy() {
  Rtl::FreeAndNil(fBgGradient);
  Rtl::FreeAndNil(fBorderGradient);
  Rtl::FreeAndNil(fImage);
  inherited::Destroy();
}

bool TXDBorderItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDBorderItem*>(Source)) {
    fBorderStyle = item->fBorderStyle;
    fBgColor = item->fBgColor;
    fBgGradient->Assign(item->fBgGradient);
    fImagePosition = item->fImagePosition;
    fImage->Assign(item->fImage);
    fBorderColor = item->fBorderColor;
    fBorderGradient->Assign(item->fBorderGradient);
    fBorderWidth = item->fBorderWidth;
  }
  return inherited::AssignFrom(Source);
}

void TXDBorderItem::SetIntProp(int Index, int32_t Value) {
  if (Index != 100) return inherited::SetIntProp(Index, Value);
  if (!Store(fBorderWidth, Value)) return;
  InvalidateLayout();
  InvalidateBounds();
}

void TXDBorderItem::SetColorProp(int Index, TColor Value) {
  if (Index != 100 && Index != 101) return inherited::SetColorProp(Index, Value);
  if (!Store(Index == 100 ? fBgColor : fBorderColor, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDBorderItem::SetBorderStyle(TXDBorderStyle Value) {
  if (!Store(fBorderStyle, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDBorderItem::SetImagePosition(TXImagePosition Value) {
  if (!Store(fImagePosition, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDBorderItem::SetWidth(int32_t Value) { inherited::SetWidth(Value - 2 * fBorderWidth); }
int32_t TXDBorderItem::GetWidth() const { return inherited::GetWidth() + 2 * fBorderWidth; }
void TXDBorderItem::SetHeight(int32_t Value) { inherited::SetHeight(Value - 2 * fBorderWidth); }
int32_t TXDBorderItem::GetHeight() const { return inherited::GetHeight() + 2 * fBorderWidth; }

void TXDBorderItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  SetSeeThrough(fBgColor == Rtl::clNone || (!fImage->IsEmpty() && fImage->IsTransparent()));
  fBorderPixels = XCore::Types::HiMetricToPixels(DPI, fBorderWidth);
  if (fBorderWidth > 0 && fBorderPixels == 0) fBorderPixels = 1;
  if (SourceDPI != 0) {
    fTileW = RoundEven(double(fImage->Width()) * DPI / SourceDPI);
    fTileH = RoundEven(double(fImage->Height()) * DPI / SourceDPI);
  } else {
    fTileW = fImage->Width();
    fTileH = fImage->Height();
  }
  inherited::CalcBounds(DPI, SourceDPI);
}

void TXDBorderItem::Scale(float XFactor, float YFactor) {
  if (Scaled() && XFactor != 0 && YFactor != 0) fBorderWidth = RoundEven(fBorderWidth * double(XFactor));
  inherited::Scale(XFactor, YFactor);
}

int32_t TXDBorderItem::FillInset() const { return HasBlendedFrame() ? 0 : fBorderPixels; }

void TXDBorderItem::PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  if (Flags & dfCrossedBox) XGraphics::DrawCrossedBox(Bitmap->Canvas(), Intersect(R, BitmapRect(Bitmap)));
  else PaintFill(Bitmap, R, Flags, Key);
  PaintFrame(Bitmap, R, Flags, Key);
}

void TXDBorderItem::PaintFrame(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  const int64_t w = R.Width(), h = R.Height();
  const int32_t dx = std::max(PixelDX(), 0), dy = std::max(PixelDY(), 0), b = fBorderPixels;
  const int64_t l = R.Left, t = R.Top, r = R.Right, bottom = R.Bottom;
  if ((dx > 0 || dy > 0) && !ShadowGradient()->HasStops()) {
    const TColor shadow = ClampKeyColor(ShadowColor());
    if (dx < w && dy < h) {
      FillSolid(Bitmap, shadow, RectOf(l + dx, bottom - dy, r, bottom));
      FillSolid(Bitmap, shadow, RectOf(r - dx, t + dy, r, bottom));
    } else {
      FillSolid(Bitmap, shadow, RectOf(l + dx, t + dy, r, bottom));
    }
  }
  if (b <= 0) return;
  if (fBorderStyle == bsFlat) {
    const TColor color = ClampKeyColor(fBorderColor);
    FillSolid(Bitmap, color, RectOf(l, t, r - dx, t + b));
    FillSolid(Bitmap, color, RectOf(l, t, l + b, bottom - dy));
    FillSolid(Bitmap, color, RectOf(l, bottom - b - dy, r - dx, bottom - dy));
    FillSolid(Bitmap, color, RectOf(r - b - dx, t, r - dx, bottom - dy));
    return;
  }
  if (!HasBlendedFrame()) return;
  const bool lowered = fBorderStyle == bsBlendLowered;
  const TColor e = lowered ? Rtl::clBlack : Rtl::clWhite, f = lowered ? Rtl::clWhite : Rtl::clBlack;
  PaintBlendedStrip(Bitmap, RectOf(l, t, r - dx, t + b), true, e, fBorderColor, true, Flags, Key);
  PaintBlendedStrip(Bitmap, RectOf(l, t, l + b, bottom - dy), false, e, fBorderColor, true, Flags, Key);
  PaintBlendedStrip(Bitmap, RectOf(l, bottom - b - dy, r - dx, bottom - dy), true, fBorderColor, f, false, Flags, Key);
  PaintBlendedStrip(Bitmap, RectOf(r - b - dx, t, r - dx, bottom - dy), false, fBorderColor, f, false, Flags, Key);
}

// One strip of a blended frame, built only over the part near the bitmap: along the strip
// the work bitmap reaches at most the border width past the bitmap, so a cut end lies
// beyond any mitre that shows, and the mitres are cut only at the strip's real ends.
void TXDBorderItem::PaintBlendedStrip(TBitmap* Bitmap, const TRect& Strip, bool Horizontal, TColor From, TColor To,
                                      bool StartSide, uint8_t Flags, TColor Key) {
  const TRect bounds = BitmapRect(Bitmap);
  if (IsEmptyRect(Intersect(Strip, bounds))) return;
  const int32_t b = fBorderPixels;
  TRect work = Strip;
  bool startCut = false, endCut = false;
  auto cut = [&](int32_t& lo, int32_t& hi, int32_t min, int32_t max) {
    const int64_t newLo = std::max<int64_t>(lo, int64_t(min) - b), newHi = std::min<int64_t>(hi, int64_t(max) + b);
    startCut = newLo != lo;
    endCut = newHi != hi;
    lo = int32_t(newLo);
    hi = int32_t(newHi);
  };
  if (Horizontal) {
    cut(work.Left, work.Right, bounds.Left, bounds.Right);
    work.Top = std::max(work.Top, bounds.Top);
    work.Bottom = std::min(work.Bottom, bounds.Bottom);
  } else {
    cut(work.Top, work.Bottom, bounds.Top, bounds.Bottom);
    work.Left = std::max(work.Left, bounds.Left);
    work.Right = std::min(work.Right, bounds.Right);
  }
  Rtl::TOwned<TBitmap> strip = Rtl::MakeOwned<TBitmap>();
  SizeBitmap(strip.get(), Flags & dfTarget24 ? Rtl::pf24bit : Rtl::pf32bit, work.Width(), work.Height());
  XGraphics::GradientFillBitmap(strip.get(), From, To, Horizontal ? Rtl::gdVertical : Rtl::gdHorizontal);
  using Mitre = void (*)(TBitmap*, TColor);
  const Mitre first = Horizontal ? (StartSide ? vg::MitreTopLeft : vg::MitreBottomLeft)
                                 : (StartSide ? vg::MitreLeftTop : vg::MitreRightTop);
  const Mitre last = Horizontal ? (StartSide ? vg::MitreTopRight : vg::MitreBottomRight)
                                : (StartSide ? vg::MitreLeftBottom : vg::MitreRightBottom);
  if (!startCut) first(strip.get(), Key);
  if (!endCut) last(strip.get(), Key);
  XGraphics::DrawBitmapAt(Bitmap, strip.get(), work.Left, work.Top, 127, Key);
}

void TXDBorderItem::PaintFill(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  const int32_t i = FillInset(), dx = std::max(PixelDX(), 0), dy = std::max(PixelDY(), 0);
  const TRect target = RectOf(int64_t(R.Left) + i, int64_t(R.Top) + i, int64_t(R.Right) - i - dx,
                              int64_t(R.Bottom) - i - dy);
  const bool picture = fImagePosition != ipDefault && fImagePosition != ipColorOnly;
  // A picture that covers the whole rectangle hides the fill.
  const bool covered = picture && fPicture.Prepare(fImage, target, fImagePosition, Page() ? Page()->GetResampleKernel() : nullptr,
                                                    fTileW, fTileH) && fPicture.Covers();
  if (fBgColor != Rtl::clNone && !covered)
    FillSolid(Bitmap, TransparentColor() == Rtl::clNone ? ClampKeyColor(fBgColor) : Key, target);
  if (picture) PaintPicture(Bitmap, target, Flags);
}

void TXDBorderItem::PaintPicture(TBitmap* Bitmap, const TRect& R, uint8_t) {
  const XMedia::Classes::TXFilterKernel* kernel = Page() ? Page()->GetResampleKernel() : nullptr;
  fPicture.Draw(Bitmap, R, fImage, fImagePosition, kernel, fTileW, fTileH);
}

// ---- TXDImageItem --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDImageItem,
  .Property("AutoSize", &TXDImageItem::AutoSize, &TXDImageItem::SetAutoSize)
  .Property("ImageStyle", &TXDImageItem::ImageStyle, &TXDImageItem::SetImageStyle)
  .Property("BlendContrast", &TXDImageItem::BlendContrast, &TXDImageItem::SetBlendContrast)
  .Property("Copyright", &TXDImageItem::Copyright, &TXDImageItem::SetCopyright))

void TXDImageItem::CreateMembers() {
  inherited::CreateMembers();
  SetImagePosition(ipStretch);
}

bool TXDImageItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDImageItem*>(Source)) {
    fImageStyle = item->fImageStyle;
    fBlendContrast = item->fBlendContrast;
    fCopyright = item->fCopyright;
  }
  const bool result = inherited::AssignFrom(Source);
  RefreshAutoSize();
  return result;
}

void TXDImageItem::SetByteProp(int Index, uint8_t Value) {
  if (Index != 150) return inherited::SetByteProp(Index, Value);
  if (!Store(fBlendContrast, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDImageItem::SetTextProp(int Index, const QString& Value) {
  if (Index != 150) return inherited::SetTextProp(Index, Value);
  if (!Store(fCopyright, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDImageItem::SetImageStyle(TXDImageStyle Value) {
  if (!Store(fImageStyle, Value)) return;
  InvalidateLayout();
  InvalidateBounds();
}

void TXDImageItem::SetAutoSize(bool Value) {
  const bool switchedOn = Value && !AutoSize();
  inherited::SetAutoSize(Value);
  if (switchedOn) RefreshAutoSize();
}

void TXDImageItem::RefreshAutoSize() {
  if (!AutoSize()) return Changed();
  BeginUpdate();
  TXDesignItem::SetIntProp(0, Image()->Width());
  TXDesignItem::SetIntProp(1, Image()->Height());
  EndUpdate();
  SetDirty(true);
  InvalidateBounds();
}

void TXDImageItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  const bool blended = fImageStyle != isFlat;
  fBevel = 0;
  inherited::CalcBounds(DPI, SourceDPI);
  if (AutoSize() && DPI != 0)
    SetNaturalSize(RoundEven(double(Image()->Width()) * DPI / 140), RoundEven(double(Image()->Height()) * DPI / 140));
  if (blended) {
    SetSeeThrough(true);
    fBevel = DPI == 0 ? 1 : std::max(XCore::Types::HiMetricToPixels(DPI, 7), 1);
  } else if (BgColor() == Rtl::clNone) {
    SetSeeThrough(true);
  }
  fBandHeight = DPI == 0 ? 12 : XCore::Types::HiMetricToPixels(DPI, 25);
  ResetSize();
}

void TXDImageItem::PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  if (Flags & dfCrossedBox) XGraphics::DrawCrossedBox(Bitmap->Canvas(), Intersect(R, BitmapRect(Bitmap)));
  PaintFrame(Bitmap, R, Flags, Key);
}

void TXDImageItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  if (Flags & dfCrossedBox) return XGraphics::DrawCrossedBox(Bitmap->Canvas(), Intersect(R, BitmapRect(Bitmap)));
  if (fImageStyle == isFlat) PaintFill(Bitmap, R, Flags, Key);
  else PaintEmbossed(Bitmap, R);
  if (HasBlendedFrame()) PaintFrame(Bitmap, R, Flags, Key);
  if (!fCopyright.isEmpty()) PaintCopyright(Bitmap, R);
}

void TXDImageItem::Destroy() {
  Rtl::FreeAndNil(fRelief);
  inherited::Destroy();
}

void TXDImageItem::ReleasePictureCache() {
  inherited::ReleasePictureCache();
  fEmbossPicture.Release();
  Rtl::FreeAndNil(fRelief);
}

// The relief is made in the 32-bit format of the content bitmap it is added to and
// subtracted from, so that drawing it converts nothing.
TBitmap* TXDImageItem::EmbossRelief(int32_t W, int32_t H) {
  // The picture at its own size when the widths agree, else stretched to the work size.
  const TRect placed = W == Image()->Width() ? Rtl::Rect(0, 0, W, Image()->Height()) : Rtl::Rect(0, 0, W, H);
  const XMedia::Classes::TXFilterKernel* kernel = Page() ? Page()->GetResampleKernel() : nullptr;
  fEmbossPicture.Prepare(Image(), placed, ipStretch, kernel, 0, 0);
  if (fRelief && fReliefGeneration == fEmbossPicture.Generation() && fRelief->Width() == W &&
      fRelief->Height() == H && fRelief->PixelFormat() == Rtl::pf32bit && fReliefContrast == fBlendContrast)
    return fRelief;
  if (!fRelief) fRelief = Rtl::New<TBitmap>();
  SizeBitmap(fRelief, Rtl::pf32bit, W, H);
  FillSolid(fRelief, Rtl::clBlack, BitmapRect(fRelief));
  fEmbossPicture.CopyTo(fRelief, placed);
  XGraphics::DarkenToGray(fRelief, uint8_t(255 - XGraphics::AddByteClamped(50, fBlendContrast)));
  fReliefGeneration = fEmbossPicture.Generation();
  fReliefContrast = fBlendContrast;
  return fRelief;
}

void TXDImageItem::PaintEmbossed(TBitmap* Bitmap, const TRect& R) {
  const int32_t w = Clamp32(int64_t(CurrentWidth()) - fBevel), h = Clamp32(int64_t(CurrentHeight()) - fBevel);
  if (w <= 0 || h <= 0 || w > MaxPictureSide || h > MaxPictureSide || int64_t(w) * h > MaxPicturePixels) return;
  TBitmap* relief = EmbossRelief(w, h);
  const bool lowered = fImageStyle == isBlendLowered;
  XGraphics::SubtractBitmap(Bitmap, relief, R.Left + (lowered ? 0 : fBevel), R.Top + (lowered ? 0 : fBevel));
  XGraphics::AddBitmap(Bitmap, relief, R.Left + (lowered ? fBevel : 0), R.Top + (lowered ? fBevel : 0));
}

void TXDImageItem::PaintCopyright(TBitmap* Bitmap, const TRect& R) {
  const int32_t b = BorderPixels(), h = fBandHeight;
  const int64_t left = int64_t(R.Left) + b, c = int64_t(R.Top) + b + NaturalHeight() - 2 * h;
  FillSolid(Bitmap, Rtl::clBlack, RectOf(left, c, left + NaturalWidth(), c + 2 * h));
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Font()->SetName("Sans Serif");
  canvas->Font()->SetHeight(-h);
  canvas->Font()->SetColor(Rtl::clWhite);
  TRect out;
  vg::DrawTextQuality(canvas, RectOf(left, c + h / 2, left + NaturalWidth(), c + 2 * h), fCopyright, 0,
                      Rtl::taCenter, false, XMedia::Types::xepNone, Rtl::fqAntialiased, false, out);
}

// ---- TXDBgItem -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDBgItem)

void TXDBgItem::CreateMembers() {
  inherited::CreateMembers();
  TXDesignItem::SetBoolProp(3, true);
  SetImagePosition(ipColorOnly);
}

void TXDBgItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  inherited::CalcBounds(DPI, SourceDPI);
  if (Page()) SetCurrentSize(Page()->PixelMeasure(0), Page()->PixelMeasure(1));
}

TRect TXDBgItem::GetBoundsRect() const {
  if (FullPage() || !Page()) return Rtl::Rect(0, 0, CurrentWidth(), CurrentHeight());
  return Rtl::Rect(Page()->PixelMeasure(2), Page()->PixelMeasure(3), CurrentWidth() - Page()->PixelMeasure(4),
                   CurrentHeight() - Page()->PixelMeasure(5));
}

bool TXDBgItem::CoversPage() const {
  return Visible() && FullPage() && BgColor() != Rtl::clNone && TransparentColor() == Rtl::clNone &&
         BorderPixels() == 0 && PixelDX() == 0 && PixelDY() == 0 && Page() &&
         CurrentWidth() >= Page()->PixelMeasure(0) && CurrentHeight() >= Page()->PixelMeasure(1);
}

void TXDBgItem::Draw(TBitmap* Target, const TRect&, uint8_t Flags) {
  if (!Visible()) return;
  PaintContent(Target, GetBoundsRect(), Flags, KeyColor());
  if (!KeepsCaches()) ReleaseCaches();
}

void TXDBgItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  const uint8_t wash = uint8_t(255 - Alpha());
  const bool colorOnly = ImagePosition() == ipColorOnly;
  PaintFrame(Bitmap, R, Flags, Key);
  if (!colorOnly && Alpha() != 255 && BgColor() != Rtl::clWhite) XGraphics::FillBitmapColor(Bitmap, Rtl::clWhite, wash);
  if (!(Flags & dfCrossedBox)) PaintFill(Bitmap, R, Flags, Key);
  if (Alpha() == 255) return;
  if (colorOnly) return XGraphics::FillBitmapColor(Bitmap, Rtl::clWhite, wash);
  if (Flags & dfCrossedBox) return;
  const int32_t b = BorderPixels();
  const TRect area = Intersect(RectOf(int64_t(R.Left) + b, int64_t(R.Top) + b, int64_t(R.Left) + b + NaturalWidth(),
                                      int64_t(R.Top) + b + NaturalHeight()),
                               BitmapRect(Bitmap));
  if (BgColor() != Rtl::clNone) XGraphics::FillRectColor(Bitmap, BgColor(), area, wash);
  if (BgColor() != Rtl::clWhite) XGraphics::FillRectColor(Bitmap, Rtl::clWhite, area, wash);
}

// ---- TXDLiveImageItem ----------------------------------------------------------------

RTL_CLASS_IMPL(TXDLiveImageItem,
  .Property("Hit", &TXDLiveImageItem::Hit, nullptr))

void TXDLiveImageItem::CreateMembers() {
  inherited::CreateMembers();
  fHit = Rtl::New<XControls::TXHitItem>(nullptr);
}

void TXDLiveImageItem::Destroy() {
  Rtl::FreeAndNil(fHit);
  inherited::Destroy();
}

bool TXDLiveImageItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDLiveImageItem*>(Source)) fHit->Assign(item->fHit);
  return inherited::AssignFrom(Source);
}

void TXDLiveImageItem::GetHitAreas(Rtl::TCollection* Areas) {
  Areas->Clear();
  if (fHit->Hit() == XEngine::xhtNone) return;
  auto* area = dynamic_cast<XControls::TXHitAreaItem*>(Areas->Add());
  if (!area) return;
  area->Assign(fHit);
  area->SetArea(GetBoundsRect());
}

// ---- TXDShapeItem --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDShapeItem,
  .Property("ShapeType", &TXDShapeItem::ShapeType, &TXDShapeItem::SetShapeType))

bool TXDShapeItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDShapeItem*>(Source)) fShapeType = item->fShapeType;
  return inherited::AssignFrom(Source);
}

void TXDShapeItem::SetShapeType(TXDShapeType Value) {
  if (!Store(fShapeType, Value)) return;
  SetDirty(true);
  Changed();
}

namespace {

// The columns [Left, Right) a shape covers on row Y (pixel centres), or an empty span.
std::pair<int64_t, int64_t> ShapeSpan(TXDShapeType Type, const TRect& S, int64_t Y) {
  const double cy = Y + 0.5;
  if (cy < S.Top || cy >= S.Bottom) return {0, 0};
  double radius = 0;
  if (Type == stEllipse) radius = std::min(S.Width(), S.Height()) / 2.0;
  if (Type == stRoundRect) radius = std::min(S.Width(), S.Height()) / 8.0;
  if (Type == stRectangle || radius <= 0) return {S.Left, S.Right};
  const double rx = Type == stEllipse ? S.Width() / 2.0 : radius, ry = Type == stEllipse ? S.Height() / 2.0 : radius;
  const double top = S.Top + ry, bottom = S.Bottom - ry;
  const double d = cy < top ? (top - cy) / ry : (cy > bottom ? (cy - bottom) / ry : 0);
  if (d >= 1) return {0, 0};
  const double inset = rx * (1 - std::sqrt(1 - d * d));
  return {int64_t(std::lround(S.Left + inset)), int64_t(std::lround(S.Right - inset))};
}

// Fills a shape on scan lines: Brush inside, Pen (PenWidth wide) along the edge; clNone
// leaves that part alone. Only rows and columns on the bitmap are visited.
void FillShape(TBitmap* Bitmap, TXDShapeType Type, const TRect& S, int32_t PenWidth, TColor Pen, TColor Brush) {
  const TRect rows = Intersect(S, BitmapRect(Bitmap));
  const TRect inner = RectOf(int64_t(S.Left) + PenWidth, int64_t(S.Top) + PenWidth, int64_t(S.Right) - PenWidth,
                             int64_t(S.Bottom) - PenWidth);
  const bool pen = Pen != Rtl::clNone && PenWidth > 0;
  for (int32_t y = rows.Top; y < rows.Bottom; ++y) {
    const auto [l, r] = ShapeSpan(Type, S, y);
    if (l >= r) continue;
    auto [il, ir] = pen ? ShapeSpan(Type, inner, y) : std::pair<int64_t, int64_t>{l, r};
    if (Brush != Rtl::clNone && il < ir) FillSolid(Bitmap, Brush, RectOf(il, y, ir, y + 1));
    if (!pen) continue;
    if (il >= ir) {
      FillSolid(Bitmap, Pen, RectOf(l, y, r, y + 1));
    } else {
      FillSolid(Bitmap, Pen, RectOf(l, y, il, y + 1));
      FillSolid(Bitmap, Pen, RectOf(ir, y, r, y + 1));
    }
  }
}

}  // namespace

// The shadow shape is drawn whenever either offset is positive, as the frames do.
void TXDShapeItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t, TColor) {
  const int32_t b = BorderPixels(), half = b / 2;
  const int32_t dx = std::max(PixelDX(), 0), dy = std::max(PixelDY(), 0);
  int64_t w = int64_t(CurrentWidth()) - b + 1 - dx, h = int64_t(CurrentHeight()) - b + 1 - dy;
  if (b == 0) {
    --w;
    --h;
  }
  const TColor brush = BgColor() == Rtl::clNone ? Rtl::clNone : ClampKeyColor(BgColor());
  const int64_t left = int64_t(R.Left) + half, top = int64_t(R.Top) + half;
  if (dx > 0 || dy > 0) {
    const TColor shadow = ClampKeyColor(ShadowColor());
    FillShape(Bitmap, fShapeType, RectOf(left + dx, top + dy, left + w + dx, top + h + dy), b, shadow,
              brush == Rtl::clNone ? Rtl::clNone : shadow);
  }
  FillShape(Bitmap, fShapeType, RectOf(left, top, left + w, top + h), b, ClampKeyColor(BorderColor()), brush);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeDesign() {
  if (!SharedKernel) SharedKernel = Rtl::New<XMedia::Classes::TXLanczosKernel>();
  SharedKernel->SetRadius(2.0f);
}

void FinalizeDesign() { Rtl::FreeAndNil(SharedKernel); }

}  // namespace XDesign
