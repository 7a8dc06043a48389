#include "XSkinPaint.h"

#include "Rtl.Forms.h"
#include "XCommandFr.h"
#include "XControls.h"
#include "XMedia.Classes.h"
#include "XSkin.h"

namespace XSkinPaint {

using XControls::TXAreaCollection;
using XControls::TXHitAreaItem;

XMedia::Classes::TXLanczosKernel* PaintKernel = nullptr;

namespace {

// ---- Regions -------------------------------------------------------------------------

// A property value that reads as True: a true Boolean, a non-zero number, or the text
// "True" (any case) or of a non-zero number.
bool PropertyReadsTrue(Rtl::TObject* Instance, const char* Name) {
  const Rtl::TPropInfo* info = Rtl::GetPropInfo(Instance->ClassType(), QString::fromLatin1(Name));
  if (!info) return false;
  const Rtl::TPropValue value = info->Get(Instance);
  if (const auto* number = std::get_if<int64_t>(&value)) return *number != 0;
  const auto* text = std::get_if<QString>(&value);
  if (!text) return false;
  bool isNumber = false;
  const int64_t parsed = text->trimmed().toLongLong(&isNumber);
  return isNumber ? parsed != 0 : text->trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

XSkin::TXSkinData* PublishedSkinData(Rtl::TControl* Control) {
  const Rtl::TPropInfo* info = Rtl::GetPropInfo(Control->ClassType(), QStringLiteral("SkinData"));
  if (!info) return nullptr;
  const Rtl::TPropValue value = info->Get(Control);
  const auto* object = std::get_if<Rtl::TObject*>(&value);
  return object ? dynamic_cast<XSkin::TXSkinData*>(*object) : nullptr;
}

QRegion ChildRegion(Rtl::TControl* Child, bool Full) {
  if (!Child->Visible() || dynamic_cast<XControls::TXSpacer*>(Child)) return {};
  if (auto* commands = dynamic_cast<XCommandFr::TXCommandFrame*>(Child)) {
    const Rtl::TRect r = commands->BoundsRect();
    return commands->FullRegion() ? QRegion(r.Left, r.Top, r.Width(), r.Height()) : ControlsRegion(commands, Full, true);
  }
  if (auto* frame = dynamic_cast<Rtl::TCustomFrame*>(Child))
    return PropertyReadsTrue(frame, "FullRgn") ? XSkin::RoundedBoundsRegion(frame) : ControlsRegion(frame, Full, true);
  if (XSkin::TXSkinData* skinData = PublishedSkinData(Child))
    if (std::optional<QRegion> region = skinData->GetControlRegion(Child, Full)) return *region;
  return XSkin::RoundedBoundsRegion(Child);
}

// ---- Image maps ----------------------------------------------------------------------

constexpr int BitHot = 2;
constexpr int BitSelected = XControls::StateBitSelected;
constexpr int BitPressed = 6;

bool Contains(const Rtl::TRect& Rect, int32_t X, int32_t Y) {
  return X >= Rect.Left && X < Rect.Right && Y >= Rect.Top && Y < Rect.Bottom;
}

bool Disabled(const TXHitAreaItem* Area) { return Area->State() & XMorel::Skin::Data::StateDisabled; }

// The first (First) or last area from index 1 whose rectangle holds the point; nil when none.
TXHitAreaItem* AreaAt(TXAreaCollection* Areas, int32_t X, int32_t Y, bool First) {
  TXHitAreaItem* found = nullptr;
  for (int i = 1; i < Areas->Count(); ++i)
    if (TXHitAreaItem* area = Areas->GetItem(i); Contains(area->Area(), X, Y)) {
      found = area;
      if (First) break;
    }
  return found;
}

void RepaintArea(Rtl::TControl* Map, TXHitAreaItem* Area) { Map->InvalidateRect(Area->Area()); }

// Clears Bit of every area; without Whole each changed area is repainted and the window
// updated, with Whole the caller repaints the map.
void ExcludeFromAreas(Rtl::TControl* Map, TXAreaCollection* Areas, int Bit, bool Whole) {
  for (int i = 1; i < Areas->Count(); ++i)
    if (Areas->GetItem(i)->ExcludeState(Bit) && !Whole) RepaintArea(Map, Areas->GetItem(i));
  if (Whole) Map->Invalidate();
  else Map->Update();
}

bool LeftOnEnabledMap(Rtl::TControl* Map, Rtl::TMouseButton Button, TXAreaCollection* Areas) {
  return Button == Rtl::mbLeft && Map->Enabled() && Areas->Count() > 0;
}

}  // namespace

QRegion ControlsRegion(Rtl::TWinControl* Container, bool Full, bool Offset) {
  QRegion region;
  for (int i = 0; i < Container->ControlCount(); ++i) region |= ChildRegion(Container->Controls(i), Full);
  return Offset ? region.translated(Container->Left(), Container->Top()) : region;
}

QRegion BordersRegion(const XControls::TXBorders* Borders, int32_t Width, int32_t Height) {
  const QRect strips[] = {QRect(0, 0, Borders->Left(), Height), QRect(0, 0, Width, Borders->Top()),
                          QRect(Width - Borders->Right(), 0, Borders->Right(), Height),
                          QRect(0, Height - Borders->Bottom(), Width, Borders->Bottom())};
  QRegion region;
  for (const QRect& strip : strips)
    if (!strip.isEmpty()) region |= strip;
  return region;
}

void SkinMapMouseEnter(XSkin::TXSkinData*, Rtl::TControl*, TXAreaCollection*) {}

void SkinMapMouseLeave(XSkin::TXSkinData*, Rtl::TControl* Map, TXAreaCollection* Areas) {
  if (Areas->Count() == 0) return;
  ExcludeFromAreas(Map, Areas, BitHot, Areas->GetItem(0)->ExcludeState(BitHot));
}

void SkinMapMouseDown(XSkin::TXSkinData*, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState,
                      Rtl::TMouseButton Button, TXAreaCollection* Areas) {
  if (!LeftOnEnabledMap(Map, Button, Areas)) return;
  if (TXHitAreaItem* area = AreaAt(Areas, X, Y, true)) {
    if (!Disabled(area) && area->IncludeState(BitPressed)) {
      RepaintArea(Map, area);
      Map->Update();
    }
    return;
  }
  TXHitAreaItem* base = Areas->GetItem(0);
  if (base->Hit() != XEngine::xhtNone && base->IncludeState(BitPressed)) Map->Invalidate();
}

void SkinMapMouseUp(XSkin::TXSkinData*, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState,
                    Rtl::TMouseButton Button, TXAreaCollection* Areas) {
  if (!LeftOnEnabledMap(Map, Button, Areas)) return;
  TXHitAreaItem* base = Areas->GetItem(0);
  bool changed = false;
  if (TXHitAreaItem* area = AreaAt(Areas, X, Y, true)) {
    // A disabled area changes nothing, yet counts as a change.
    changed = Disabled(area) || (area->ExcludeState(BitPressed) | area->IncludeState(BitSelected));
    if (changed && !Disabled(area)) RepaintArea(Map, area);
  } else {
    changed = base->IncludeState(BitSelected);
  }
  changed = base->ExcludeState(BitPressed) || changed;
  ExcludeFromAreas(Map, Areas, BitPressed, changed);
}

void SkinMapMouseMove(XSkin::TXSkinData*, Rtl::TControl* Map, int32_t X, int32_t Y, Rtl::TShiftState,
                      TXAreaCollection* Areas) {
  if (Areas->Count() == 0) return;
  TXHitAreaItem* base = Areas->GetItem(0);
  TXHitAreaItem* hot = AreaAt(Areas, X, Y, false);
  for (int i = 1; i < Areas->Count(); ++i)
    if (TXHitAreaItem* area = Areas->GetItem(i); area != hot && area->ExcludeState(BitHot)) {
      RepaintArea(Map, area);
      Map->Update();
    }
  if (!hot) {
    if (base->IncludeState(BitHot)) Map->Invalidate();
    Map->SetCursor(base->Cursor());
    Map->SetHint(base->Hint());
    Rtl::Application()->CancelHint();
    return;
  }
  if (base->ExcludeState(BitHot)) {
    hot->IncludeState(BitHot);
    Map->Invalidate();
  } else if (hot->IncludeState(BitHot)) {
    RepaintArea(Map, hot);
  }
  Map->SetCursor(hot->Cursor());
  if (Map->Hint() == hot->Hint()) return;
  Map->SetHint(hot->Hint());
  Rtl::Application()->CancelHint();
}

void InitializeSkinPaint() {
  PaintKernel = Rtl::New<XMedia::Classes::TXLanczosKernel>();
  PaintKernel->SetRadius(3.0f);
}

void FinalizeSkinPaint() { Rtl::FreeAndNil(PaintKernel); }

}  // namespace XSkinPaint
