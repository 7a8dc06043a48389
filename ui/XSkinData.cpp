#include "XSkinData.h"

#include "Rtl.Graphics.h"
#include "XSkin.h"

namespace XSkinData {

using namespace XMorel::Skin::Data;

Rtl::TBrush* SharedBrush = nullptr;

namespace {

const char* const Prefixes[12] = {"Dis_", "Hot_",    "Off_",     "On_",     "Mix_",    "Press_",
                                  "Focus_", "DisOn_", "HotOn_", "FocusOn_", "DisMix_", "HotMix_"};

// The box that the default skin knows by ImagesName; nil when none.
TXSkinImagesBox* SkinBox(const QString& ImagesName) {
  return XSkin::AppSkin ? XSkin::AppSkin->ImagesBoxes()->FindByImagesName(ImagesName) : nullptr;
}

void WatchBox(Rtl::TComponent* Holder, TXSkinImagesBox*& Field, TXSkinImagesBox* Value) {
  Field = Value;
  if (Value) Value->FreeNotification(Holder);
}

bool Freed(TXSkinImagesBox* Field, Rtl::TComponent* Component, Rtl::TOperation Operation) {
  return Operation == Rtl::opRemove && Field && Component == Field;
}

}  // namespace

QString StateImagePrefix(int State) { return QString::fromLatin1(Prefixes[State - 1]); }

// ---- Colours -------------------------------------------------------------------------

#define COLOR_PROPERTY(Name, State) .Property(Name, &TXColorData::Color<State>, &TXColorData::SetColor<State>)

RTL_CLASS_IMPL(TXColorData,
  COLOR_PROPERTY("colDis", 1) COLOR_PROPERTY("colHot", 2) COLOR_PROPERTY("colOff", 3) COLOR_PROPERTY("colOn", 4)
  COLOR_PROPERTY("colMix", 5) COLOR_PROPERTY("colPress", 6) COLOR_PROPERTY("colFocus", 7)
  COLOR_PROPERTY("colDisOn", 8) COLOR_PROPERTY("colHotOn", 9) COLOR_PROPERTY("colFocusOn", 10)
  COLOR_PROPERTY("colDisMix", 11) COLOR_PROPERTY("colHotMix", 12))

void TXColorData::Clear() {
  inherited::Clear();
  fColors.fill(Rtl::clBtnFace);
}

bool TXColorData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXColorData*>(Source)) fColors = data->fColors;
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXActiveColorData,
  .Property("colOff", &TXActiveColorData::colOff, &TXActiveColorData::SetcolOff)
  .Property("colOn", &TXActiveColorData::colOn, &TXActiveColorData::SetcolOn))

void TXActiveColorData::Clear() {
  inherited::Clear();
  fOff = fOn = Rtl::clBtnFace;
}

bool TXActiveColorData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXActiveColorData*>(Source)) {
    fOff = data->fOff;
    fOn = data->fOn;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXFormColorData,
  .Property("Alpha", &TXFormColorData::Alpha, &TXFormColorData::SetAlpha))

void TXFormColorData::Clear() {
  inherited::Clear();
  fAlpha = 255;
}

bool TXFormColorData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXFormColorData*>(Source)) fAlpha = data->fAlpha;
  return inherited::AssignFrom(Source);
}

// ---- TXImageData ---------------------------------------------------------------------

#define INDEX_PROPERTY(Name, State) .Property(Name, &TXImageData::Index<State>, &TXImageData::SetIndex<State>)

RTL_CLASS_IMPL(TXImageData,
  .Property("Images", &TXImageData::Images, &TXImageData::SetImages)
  .Property("ImagesName", &TXImageData::ImagesName, &TXImageData::SetImagesName)
  INDEX_PROPERTY("imgDis", 1) INDEX_PROPERTY("imgHot", 2) INDEX_PROPERTY("imgOff", 3) INDEX_PROPERTY("imgOn", 4)
  INDEX_PROPERTY("imgMix", 5) INDEX_PROPERTY("imgPress", 6) INDEX_PROPERTY("imgFocus", 7)
  INDEX_PROPERTY("imgDisOn", 8) INDEX_PROPERTY("imgHotOn", 9) INDEX_PROPERTY("imgFocusOn", 10)
  INDEX_PROPERTY("imgDisMix", 11) INDEX_PROPERTY("imgHotMix", 12)
  .Property("imgRgn", &TXImageData::imgRgn, &TXImageData::SetimgRgn).Default(-1))

bool TXImageData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXImageData*>(Source)) {
    fIndexes = data->fIndexes;
    fRgn = data->fRgn;
    fImagesName = data->fImagesName;
    SetImages(data->fImages);
  }
  return inherited::AssignFrom(Source);
}

void TXImageData::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Freed(fImages, AComponent, Operation)) fImages = nullptr;
}

void TXImageData::SetImages(TXSkinImagesBox* Value) { WatchBox(this, fImages, Value); }

void TXImageData::SetImagesName(const QString& Value) {
  fImagesName = Value;
  if (!Value.isEmpty()) SetImages(SkinBox(Value));
}

int32_t TXImageData::StateIndex(TXPaintState State) const {
  return State >= cstDis && State <= cstHotMix ? fIndexes[State - 1] : 0;
}

void TXImageData::LookupStateImages(const QString& Name) {
  fIndexes.fill(0);
  if (!fImages) return;
  const auto indexOf = [&](int State) { return fImages->Images()->IndexOfName(StateImagePrefix(State) + Name); };
  const int32_t base = std::max(indexOf(cstOff), 0);
  for (int state = cstDis; state <= cstFocus; ++state) {
    const int32_t index = indexOf(state);
    fIndexes[size_t(state - 1)] = index >= 0 ? index : base;
  }
  const std::pair<TXPaintState, TXPaintState> combined[] = {
      {cstDisOn, cstDis}, {cstHotOn, cstHot}, {cstFocusOn, cstOn}, {cstDisMix, cstDis}, {cstHotMix, cstHot}};
  for (const auto& [state, simple] : combined) {
    const int32_t index = indexOf(state);
    fIndexes[size_t(state - 1)] = index >= 0 ? index : fIndexes[size_t(simple - 1)];
  }
}

// ---- TXLayerGlyphImageData -----------------------------------------------------------

RTL_CLASS_IMPL(TXLayerGlyphImageData,
  .Property("GlyphImages", &TXLayerGlyphImageData::GlyphImages, &TXLayerGlyphImageData::SetGlyphImages)
  .Property("GlyphImagesName", &TXLayerGlyphImageData::GlyphImagesName, &TXLayerGlyphImageData::SetGlyphImagesName))

bool TXLayerGlyphImageData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXLayerGlyphImageData*>(Source)) {
    fGlyphImagesName = data->fGlyphImagesName;
    SetGlyphImages(data->fGlyphImages);
  }
  return inherited::AssignFrom(Source);
}

void TXLayerGlyphImageData::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Freed(fGlyphImages, AComponent, Operation)) fGlyphImages = nullptr;
}

void TXLayerGlyphImageData::SetGlyphImages(TXSkinImagesBox* Value) { WatchBox(this, fGlyphImages, Value); }

void TXLayerGlyphImageData::SetGlyphImagesName(const QString& Value) {
  fGlyphImagesName = Value;
  if (!Value.isEmpty()) SetGlyphImages(SkinBox(Value));
}

// ---- TXGlyphImageData ----------------------------------------------------------------

#define BOX_PROPERTY(Name, State) .Property(Name, &TXGlyphImageData::Box<State>, &TXGlyphImageData::SetBox<State>)

RTL_CLASS_IMPL(TXGlyphImageData,
  .Property("ImagesName", &TXGlyphImageData::ImagesName, &TXGlyphImageData::SetImagesName)
  BOX_PROPERTY("imgDis", 1) BOX_PROPERTY("imgHot", 2) BOX_PROPERTY("imgOff", 3) BOX_PROPERTY("imgOn", 4)
  BOX_PROPERTY("imgMix", 5) BOX_PROPERTY("imgPress", 6) BOX_PROPERTY("imgFocus", 7)
  BOX_PROPERTY("imgDisOn", 8) BOX_PROPERTY("imgHotOn", 9) BOX_PROPERTY("imgFocusOn", 10)
  BOX_PROPERTY("imgDisMix", 11) BOX_PROPERTY("imgHotMix", 12))

bool TXGlyphImageData::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXGlyphImageData*>(Source)) {
    fImagesName = data->fImagesName;
    for (int state = 1; state <= 12; ++state) SetStateBox(state, data->StateBox(state));
  }
  return inherited::AssignFrom(Source);
}

void TXGlyphImageData::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  for (TXSkinImagesBox*& box : fBoxes)
    if (Freed(box, AComponent, Operation)) box = nullptr;
}

void TXGlyphImageData::SetStateBox(int State, TXSkinImagesBox* Value) { WatchBox(this, fBoxes[size_t(State - 1)], Value); }

void TXGlyphImageData::SetImagesName(const QString& Value) {
  fImagesName = Value;
  if (Value.isEmpty()) return;
  for (int state = 1; state <= 12; ++state) SetStateBox(state, SkinBox(StateImagePrefix(state) + Value));
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeSkinData() {
  SharedBrush = Rtl::New<Rtl::TBrush>();
  SharedBrush->SetStyle(Rtl::bsSolid);
  SharedBrush->SetColor(0xFFFFFF);
}

void FinalizeSkinData() { Rtl::FreeAndNil(SharedBrush); }

}  // namespace XSkinData
