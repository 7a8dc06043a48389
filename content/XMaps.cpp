#include "XMaps.h"

#include "Rtl.Graphics.h"
#include "XMedia.Graphics.Converters.h"
#include "XSkinPaint.h"
#include "XWinUtils.h"

namespace XMaps {

using XControls::TXAreaCollection;
using XControls::TXHitAreaItem;
using XMorel::Skin::Data::TXPaintState;

// ---- TXSimpleMapObject ---------------------------------------------------------------

RTL_CLASS_IMPL(TXSimpleMapObject,
  .Property("Alpha", &TXSimpleMapObject::Alpha, &TXSimpleMapObject::SetAlpha).Default(255)
  .Property("BlendContrast", &TXSimpleMapObject::BlendContrast, &TXSimpleMapObject::SetBlendContrast).Default(50)
  .Property("Blend", &TXSimpleMapObject::Blend, &TXSimpleMapObject::SetBlend).Default(true)
  .Property("Hit", &TXSimpleMapObject::Hit, nullptr))

void TXSimpleMapObject::CreateMembers() {
  inherited::CreateMembers();
  fHit = Rtl::New<XMorel::Actions::Hit::TXHitItem>(nullptr);
}

void TXSimpleMapObject::Destroy() {
  Rtl::FreeAndNil(fHit);
  inherited::Destroy();
}

bool TXSimpleMapObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* map = dynamic_cast<TXSimpleMapObject*>(Source)) {
    fAlpha = map->fAlpha;
    fBlendContrast = map->fBlendContrast;
    fBlend = map->fBlend;
    fHit->Assign(map->fHit);
  }
  return inherited::AssignFrom(Source);
}

void TXSimpleMapObject::Clear() {
  inherited::Clear();
  fAlpha = 255;
  fBlendContrast = 50;
  fBlend = true;
  if (fHit) fHit->Clear();
}

// ---- TXCustomMapObject ---------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomMapObject,
  .Property("ImagesSuffix", &TXCustomMapObject::ImagesSuffix, &TXCustomMapObject::SetImagesSuffix))

void TXCustomMapObject::CreateMembers() {
  inherited::CreateMembers();
  fAreas = Rtl::New<TXAreaCollection>(nullptr);
  fImages = Rtl::New<TXImageCollection>(nullptr);
}

void TXCustomMapObject::Destroy() {
  Rtl::FreeAndNil(fAreas);
  Rtl::FreeAndNil(fImages);
  inherited::Destroy();
}

bool TXCustomMapObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* map = dynamic_cast<TXCustomMapObject*>(Source)) {
    fImagesSuffix = map->fImagesSuffix;
    fAreas->Assign(map->fAreas);
    fImages->Assign(map->fImages);
  }
  return inherited::AssignFrom(Source);
}

void TXCustomMapObject::Clear() {
  inherited::Clear();
  fImagesSuffix.clear();
  if (fAreas) fAreas->Clear();
  if (fImages) fImages->Clear();
}

RTL_CLASS_IMPL(TXMapObject,
  .Property("Areas", &TXMapObject::Areas, nullptr)
  .Property("Images", &TXMapObject::Images, nullptr))

// ---- TXMapSkinData -------------------------------------------------------------------

RTL_CLASS_IMPL(TXMapSkinData)

TXMapSkinData::TXMapSkinData(Rtl::TComponent* AOwner)
    : TXSkinData(AOwner), fImageData(Rtl::New<XSkinData::TXImageData>(this)) {
  fImageData->SetName(QStringLiteral("ImageData"));
}

bool TXMapSkinData::DrawState(Rtl::TCanvas* Canvas, TXPaintState State, const Rtl::TRect& Rect) {
  XControls::TXSkinImagesBox* box = fImageData->Images();
  if (!box) return false;
  const int32_t index = fImageData->StateIndex(State);
  if (index < 0 || index >= box->Images()->Count()) return false;
  Rtl::TOwned<Rtl::TBitmap> picture = Rtl::MakeOwned<Rtl::TBitmap>();
  XMedia::Graphics::Converters::ConvertToBitmap(box->Images()->GetItem(index)->Data(), picture.get());
  const Rtl::TRect clipped = Rtl::Rect(Rect.Left, Rect.Top, std::min(Rect.Right, picture->Width()),
                                       std::min(Rect.Bottom, picture->Height()));
  if (clipped.Right <= clipped.Left || clipped.Bottom <= clipped.Top) return false;
  Canvas->CopyRect(clipped, picture->Canvas(), clipped);
  return true;
}

void TXMapSkinData::PaintControl(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState State) {
  DrawState(Canvas, State, Control->ClientRect());
}

void TXMapSkinData::PaintArea(Rtl::TControl*, Rtl::TCanvas* Canvas, TXHitAreaItem* Area) {
  DrawState(Canvas, Area->PaintState(), Area->Area());
}

// ---- TXMap ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXMap,
  .Property("SkinDataName", &TXMap::SkinDataName, &TXMap::SetSkinDataName)
  .Property("Areas", &TXMap::Areas, nullptr)
  .Property("OnAreaSelected", &TXMap::OnAreaSelected)
  .Property("OnAreaDeselected", &TXMap::OnAreaDeselected)
  .Property("OnAreaCommand", &TXMap::OnAreaCommand))

TXMap::TXMap(Rtl::TComponent* AOwner) : TXSkinCustomControl(AOwner) {}

void TXMap::Construct() {
  inherited::Construct();
  Rtl::TControlStyle style = ControlStyle();
  SetControlStyle(style.Include(Rtl::csAcceptsControls));
  fAreas = Rtl::New<TXAreaCollection>(this);
  fAreas->OnAreaSelected = XControls::TXAreaEvent(this, &TXMap::AreaSelected);
  fAreas->OnAreaDeselected = XControls::TXAreaEvent(this, &TXMap::AreaDeselected);
  fAreas->OnHit = XControls::TXHitEvent(this, &TXMap::AreaHit);
}

void TXMap::Destroy() {
  Rtl::FreeAndNil(fAreas);
  inherited::Destroy();
}

XSkinData::TXImageData* TXMap::BoundImageData() const {
  auto* skin = dynamic_cast<TXMapSkinData*>(SkinData());
  return skin && skin->ImageData()->Images() ? skin->ImageData() : nullptr;
}

void TXMap::LoadMap(TXCustomMapObject* Map) {
  fPlainMode = false;
  fAreas->Clear();
  if (XSkinData::TXImageData* images = BoundImageData()) {
    images->Images()->Images()->Assign(Map->Images());
    images->LookupStateImages(Map->ImagesSuffix());
  }
  fAreas->Assign(Map->Areas());
  if (Map->Width() > 0 && Map->Height() > 0) SetBounds(Left(), Top(), Map->Width(), Map->Height());
  Invalidate();
}

void TXMap::LoadImage(TXImageObject* Picture) {
  fPlainMode = true;
  fAreas->Clear();
  if (XSkinData::TXImageData* images = BoundImageData()) {
    images->Images()->Images()->Clear();
    images->Images()->Images()->Add()->Data()->Assign(Picture);
    images->LookupStateImages(QString());
  }
  if (Picture->Width() > 0 && Picture->Height() > 0) SetBounds(Left(), Top(), Picture->Width(), Picture->Height());
  fAreas->GetItem(fAreas->Add()->Index())->SetArea(Rtl::Rect(0, 0, Width(), Height()));
  Invalidate();
}

void TXMap::Paint() {
  XSkin::TXSkinData* skin = SkinData();
  if (!skin) return;
  skin->PaintControl(this, Canvas(), Enabled() ? XMorel::Skin::Data::cstOff : XMorel::Skin::Data::cstDis);
  for (int i = 1; i < fAreas->Count(); ++i) skin->PaintArea(this, Canvas(), fAreas->GetItem(i));
}

void TXMap::MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (!fPlainMode) XSkinPaint::SkinMapMouseDown(SkinData(), this, X, Y, Shift, Button, fAreas);
}

void TXMap::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!fPlainMode) XSkinPaint::SkinMapMouseUp(SkinData(), this, X, Y, Shift, Button, fAreas);
}

void TXMap::MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!fPlainMode) XSkinPaint::SkinMapMouseMove(SkinData(), this, X, Y, Shift, fAreas);
}

void TXMap::MouseEnter() {
  inherited::MouseEnter();
  if (!fPlainMode) XSkinPaint::SkinMapMouseEnter(SkinData(), this, fAreas);
}

void TXMap::MouseLeave() {
  inherited::MouseLeave();
  if (!fPlainMode) XSkinPaint::SkinMapMouseLeave(SkinData(), this, fAreas);
}

void TXMap::AreaSelected(Rtl::TObject*, TXHitAreaItem* Area) {
  if (OnAreaSelected) OnAreaSelected(this, Area);
}

void TXMap::AreaDeselected(Rtl::TObject*, TXHitAreaItem* Area) {
  if (OnAreaDeselected) OnAreaDeselected(this, Area);
}

void TXMap::AreaHit(Rtl::TObject*, XControls::TXHitItem* Area) {
  if (OnAreaCommand)
    OnAreaCommand(this, XWinUtils::MonitorIndexOfWindow(this), Area->Hit(), Area->GetDisplayName(), Area->Command(),
                  Area->Args());
}

namespace {

const std::initializer_list<Rtl::TClass>& MapClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {TXSimpleMapObject::StaticClass(),
                                                             TXMapObject::StaticClass(), TXMap::StaticClass(),
                                                             TXMapSkinData::StaticClass()};
  return classes;
}

}  // namespace

void InitializeMaps() { Rtl::RegisterClasses(MapClasses()); }
void FinalizeMaps() { Rtl::UnRegisterClasses(MapClasses()); }

}  // namespace XMaps
