#include "XImageCtrls.h"

#include "Rtl.Icons.h"
#include "Rtl.ImgList.h"
#include "Rtl.Streams.h"
#include "XGraphics.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.VCL.Graphics.h"
#include "XWinUtils.h"

#include <QCursor>

namespace XImageCtrls {

using XMedia::Graphics::Containers::TXImageCollection;
using XMorel::VCL::Images::ImageKernel;
using namespace XMedia::VCL::Graphics;

namespace {

// The index of the image named Name (case-insensitive) in Box; -1 without a box or match.
int32_t IndexInBox(XControls::TXSkinImagesBox* Box, const QString& Name) {
  if (!Box) return -1;
  TXImageCollection* images = Box->Images();
  for (int i = 0; i < images->Count(); ++i)
    if (images->GetItem(i)->DisplayName().compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The image at Index of Box; nil when there is none.
XMedia::Graphics::Containers::TXImageObject* ImageInBox(XControls::TXSkinImagesBox* Box, int32_t Index) {
  if (!Box || Index < 0 || Index >= Box->Images()->Count()) return nullptr;
  return Box->Images()->GetItem(Index)->Data();
}

}  // namespace

// ---- TXHitImage ----------------------------------------------------------------------

void TXHitImage::Construct() {
  inherited::Construct();
  fItems = Rtl::New<XControls::TXImageAreaCollection>(this);
  fItem = fItems->GetItem(fItems->Add()->Index());
}

void TXHitImage::Destroy() {
  AssignImage(nullptr);
  fItem = nullptr;
  Rtl::FreeAndNil(fItems);
  inherited::Destroy();
}

void TXHitImage::SetArea(XControls::TXHitAreaItem* Area) {
  SetCursor(Area->Cursor());
  SetHint(Area->Hint());
  fItem->Assign(Area);
  SetImage(fItem->Image());
}

void TXHitImage::Click() {
  inherited::Click();
  if (fItem->Execute() || !OnCommand) return;
  const int32_t monitor = XWinUtils::MonitorIndexOfPoint(QCursor::pos());
  XEngine::StartCommandTimer(50, monitor, fItem->Hit(), fItem->DisplayName(), fItem->Command(), fItem->Args(),
                             OnCommand);
}

// ---- Skin data -----------------------------------------------------------------------

TXGlyphGroupSkinData::TXGlyphGroupSkinData(Rtl::TComponent* AOwner)
    : TXCustomGlyphGroupSkinData(AOwner), fImageData(Rtl::New<XSkinData::TXGlyphImageData>(this)) {}

void TXGlyphGroupSkinData::DrawGlyph(Rtl::TControl*, Rtl::TCanvas* Canvas, TXPaintState PaintState,
                                     int32_t ImageIndex, const Rtl::TRect& Rect) {
  if (ImageIndex < 0) return;
  if (auto* image = ImageInBox(fImageData->StateBox(int(PaintState)), ImageIndex))
    StretchImageObject(Canvas, Rect, image, ImageKernel());
}

int32_t TXGlyphGroupSkinData::IndexOfImage(const QString& Name) const {
  return IndexInBox(fImageData->StateBox(int(XMorel::Skin::Data::cstOff)), Name);
}

TXLayerGlyphGroupSkinData::TXLayerGlyphGroupSkinData(Rtl::TComponent* AOwner)
    : TXCustomGlyphGroupSkinData(AOwner), fImageData(Rtl::New<XSkinData::TXLayerGlyphImageData>(this)) {}

void TXLayerGlyphGroupSkinData::DrawGlyph(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState,
                                          int32_t ImageIndex, const Rtl::TRect& Rect) {
  try {
    if (auto* background = ImageInBox(fImageData->Images(), fImageData->StateIndex(PaintState)))
      StretchImageObject(Canvas, Rect, background, ImageKernel());
    auto* glyph = ImageIndex < 0 ? nullptr : ImageInBox(fImageData->GlyphImages(), ImageIndex);
    if (!glyph) return;
    if (Control->Enabled())
      StretchImageObject(Canvas, Rect, glyph, ImageKernel());
    else
      DrawImageObjectOpacity(Canvas, Rect, 50, glyph, ImageKernel());
  } catch (const Rtl::Exception&) {
    // A broken skin image leaves the glyph unpainted.
  }
}

int32_t TXLayerGlyphGroupSkinData::IndexOfImage(const QString& Name) const {
  return IndexInBox(fImageData->GlyphImages(), Name);
}

TXLayerGlyphButtonGroupSkinData::TXLayerGlyphButtonGroupSkinData(Rtl::TComponent* AOwner)
    : TXLayerGlyphGroupSkinData(AOwner), fTextColor(Rtl::New<XSkinData::TXColorData>()) {}

void TXLayerGlyphButtonGroupSkinData::Destroy() {
  Rtl::FreeAndNil(fTextColor);
  inherited::Destroy();
}

void TXLayerGlyphButtonGroupSkinData::DrawGlyphText(Rtl::TControl* Control, Rtl::TCanvas* Canvas,
                                                    TXPaintState PaintState, const QString& Text,
                                                    const Rtl::TRect& Rect) {
  static constexpr Rtl::TColor (XSkinData::TXColorData::*colors[])() const = {
      &XSkinData::TXColorData::Color<1>, &XSkinData::TXColorData::Color<2>,  &XSkinData::TXColorData::Color<3>,
      &XSkinData::TXColorData::Color<4>, &XSkinData::TXColorData::Color<5>,  &XSkinData::TXColorData::Color<6>,
      &XSkinData::TXColorData::Color<7>, &XSkinData::TXColorData::Color<8>,  &XSkinData::TXColorData::Color<9>,
      &XSkinData::TXColorData::Color<10>, &XSkinData::TXColorData::Color<11>, &XSkinData::TXColorData::Color<12>};
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  const int state = int(PaintState);
  if (state >= 1 && state <= 12) Canvas->Font()->SetColor((fTextColor->*colors[state - 1])());
  Rtl::TRect out = Rect;
  DrawTextQuality(Canvas, Rect, Text, 2, Rtl::taCenter, Control->UseRightToLeftReading(), XMedia::Types::xepNone,
                  Rtl::fqDefault, false, out);
}

// ---- TXGlyphGroup --------------------------------------------------------------------

TXGlyphGroup::TXGlyphGroup(Rtl::TComponent* AOwner) : TXSkinComponent(AOwner) {
  SetSkinDataName(QStringLiteral("GlyphGroup"));
}

void TXGlyphGroup::Destroy() {
  for (TXGlyph* glyph : fGlyphs) glyph->RemoveFreeNotification(this);
  fGlyphs.clear();
  inherited::Destroy();
}

TXCustomGlyphGroupSkinData* TXGlyphGroup::GlyphSkinData() const {
  return dynamic_cast<TXCustomGlyphGroupSkinData*>(SkinData());
}

void TXGlyphGroup::SetGlyphSkinData(TXCustomGlyphGroupSkinData* Data) {
  SetSkinData(Data);
  for (TXGlyph* glyph : fGlyphs) glyph->ForgetImageIndex();
  SkinChanged();
}

// The skin data of that name in the skin of the group's skinned form.
void TXGlyphGroup::SkinChanged() {
  if (SkinDataName().isEmpty()) return;
  if (auto* data = XSkin::FindGlyphGroupSkinData(this, SkinDataName(), TXCustomGlyphGroupSkinData::StaticClass()))
    if (data != SkinData()) SetGlyphSkinData(static_cast<TXCustomGlyphGroupSkinData*>(data));
}

void TXGlyphGroup::SkinDataChanged() {
  for (TXGlyph* glyph : fGlyphs) glyph->Invalidate();
}

void TXGlyphGroup::UncheckOthers(TXGlyph* Glyph) {
  for (TXGlyph* glyph : fGlyphs)
    if (glyph != Glyph) glyph->SetCheckState(XMorel::Skin::Data::cstOff);
}

int32_t TXGlyphGroup::IndexOfImage(const QString& Name) const {
  auto* data = GlyphSkinData();
  return data ? data->IndexOfImage(Name) : -1;
}

void TXGlyphGroup::Join(TXGlyph* Glyph) {
  if (std::find(fGlyphs.begin(), fGlyphs.end(), Glyph) == fGlyphs.end()) fGlyphs.push_back(Glyph);
}

void TXGlyphGroup::Leave(TXGlyph* Glyph) { std::erase(fGlyphs, Glyph); }

// ---- TXGlyph -------------------------------------------------------------------------

TXGlyph::TXGlyph(Rtl::TComponent* AOwner) : TXSkinGraphicControl(AOwner) { SetBounds(0, 0, 24, 24); }

void TXGlyph::Destroy() {
  if (fGroup) {
    fGroup->Leave(this);
    fGroup->RemoveFreeNotification(this);
    fGroup = nullptr;
  }
  inherited::Destroy();
}

void TXGlyph::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fGroup) fGroup = nullptr;
}

void TXGlyph::SetGroup(TXGlyphGroup* Value) {
  if (fGroup && fGroup != Value) {
    fGroup->Leave(this);
    fGroup->RemoveFreeNotification(this);
  }
  fGroup = Value;
  if (fGroup) {
    fGroup->FreeNotification(this);
    fGroup->Join(this);
  }
  fImageIndex = -1;
  Invalidate();
}

void TXGlyph::SetImageName(const QString& Value) {
  fImageName = Value;
  fImageIndex = -1;
  Invalidate();
}

void TXGlyph::SetCheckState(TXButtonState Value) {
  if (fCheckState == Value) return;
  if (fGroup && fGroup->Exclusive() && Value == XMorel::Skin::Data::cstOn) fGroup->UncheckOthers(this);
  fCheckState = Value;
  Invalidate();
}

void TXGlyph::Click() {
  using namespace XMorel::Skin::Data;
  if (fGroup && fGroup->Exclusive())
    SetCheckState(cstOn);
  else if (fGroup && fGroup->Toggle())
    SetCheckState(fCheckState == cstOn ? cstOff : cstOn);
  inherited::Click();
}

void TXGlyph::Paint() {
  inherited::Paint();
  TXCustomGlyphGroupSkinData* data = fGroup ? fGroup->GlyphSkinData() : nullptr;
  if (!data) return;
  try {
    if (fImageIndex < 0) fImageIndex = fGroup->IndexOfImage(fImageName);
    const TXPaintState state = XMorel::Skin::Data::GetCheckPaintState(Enabled(), MouseInControl(), fCheckState);
    data->DrawGlyph(this, Canvas(), state, fImageIndex, ClientRect());
  } catch (const Rtl::Exception&) {
    // A glyph that cannot be drawn stays blank.
  }
}

void TXGlyph::MouseEnter() {
  Invalidate();
  inherited::MouseEnter();
}

void TXGlyph::MouseLeave() {
  Invalidate();
  inherited::MouseLeave();
}

// ---- Registration --------------------------------------------------------------------

// ---- TXCustomImageListView -------------------------------------------------------------

void TXCustomImageListView::Construct() {
  inherited::Construct();
  fImageList = Rtl::New<Rtl::TImageList>(this, fImageSize.CX, fImageSize.CY);
  fImageList->SetColorDepth(Rtl::cd32Bit);
  fImageBorder = Rtl::New<XControls::TXBorders>();
  SetLargeImages(fImageList);
}

void TXCustomImageListView::Destroy() {
  Rtl::FreeAndNil(fImageBorder);
  inherited::Destroy();
}

void TXCustomImageListView::SetImageBorder(XControls::TXBorders* Value) { fImageBorder->Assign(Value); }

void TXCustomImageListView::SetImages(XMedia::Graphics::Containers::TXImageCollection* Collection) {
  fImages = Collection;
  Rebuild();
}

void TXCustomImageListView::Rebuild() {
  ClearItems();
  fImageList->Clear();
  fImageList->SetWidth(fImageSize.CX);
  fImageList->SetHeight(fImageSize.CY);
  fIconSpacing = XMedia::Types::MakeSize(fImageSize.CX + fImageBorder->Left() + fImageBorder->Right(),
                                         fImageSize.CY + fImageBorder->Top() + fImageBorder->Bottom());
  SetIconSpacing(fIconSpacing.CX, fIconSpacing.CY);
  if (fImages)
    for (int i = 0; i < fImages->Count(); ++i) {
      Rtl::TListItem* item = AddItem();
      item->SetData(fImages->GetItem(i));
      item->SetImageIndex(i);
      AddImage(fImages->GetItem(i)->Data());
    }
  UpdateWidget();
}

// An icon as an icon; any other image centred, shrunk only, into a 32 x 32 bitmap; the
// crossed placeholder box for an image that does not decode.
void TXCustomImageListView::AddImage(XMedia::Graphics::Containers::TXImageObject* Image) {
  if (Image->IsIcon() && Image->DataStream()) {
    Rtl::TOwned<Rtl::TIcon> icon = Rtl::MakeOwned<Rtl::TIcon>();
    try {
      Image->DataStream()->SetPosition(0);
      icon->LoadFromStream(Image->DataStream());
    } catch (...) {
    }
    if (!icon->Empty()) {
      fImageList->AddIcon(icon.get());
      return;
    }
  }
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf32bit);
  bitmap->SetSize(32, 32);
  bitmap->Image().fill(Qt::transparent);
  bool decoded = false;
  if (XMedia::Graphics::Converters::CanDecode(Image)) {
    try {
      Rtl::TOwned<Rtl::TPicture> picture = Rtl::MakeOwned<Rtl::TPicture>();
      Image->DataStream()->SetPosition(0);
      XMedia::Graphics::Converters::LoadPictureFromStream(
          picture.get(), XMedia::Graphics::Converters::GraphicClassByName(Image->DataClass()), Image->DataStream());
      decoded = picture->Graphic() && !picture->Graphic()->Empty();
      if (decoded) XMedia::VCL::Graphics::MakeCenteredBitmap(bitmap.get(), 32, 32, picture->Graphic(), nullptr);
    } catch (...) {
      decoded = false;
    }
  }
  if (!decoded) XGraphics::DrawCrossedBox(bitmap->Canvas(), Rtl::Rect(0, 0, 32, 32));
  fImageList->Add(bitmap.get(), nullptr);
}

void InitializeImageCtrls() {
  Rtl::RegisterClasses({TXHitImage::StaticClass(), TXGlyphGroup::StaticClass(), TXGlyph::StaticClass(),
                        TXGlyphGroupSkinData::StaticClass(), TXLayerGlyphGroupSkinData::StaticClass(),
                        TXLayerGlyphButtonGroupSkinData::StaticClass(), TXImageListView::StaticClass()});
}

void FinalizeImageCtrls() {
  Rtl::UnRegisterClasses({TXHitImage::StaticClass(), TXGlyphGroup::StaticClass(), TXGlyph::StaticClass(),
                          TXGlyphGroupSkinData::StaticClass(), TXLayerGlyphGroupSkinData::StaticClass(),
                          TXLayerGlyphButtonGroupSkinData::StaticClass(), TXImageListView::StaticClass()});
}

RTL_CLASS_IMPL(TXHitImage,
  .Property("OnCommand", &TXHitImage::OnCommand))
RTL_CLASS_IMPL(TXCustomGlyphGroupSkinData)
RTL_CLASS_IMPL(TXGlyphGroupSkinData,
  .Property("ImageData", &TXGlyphGroupSkinData::ImageData, nullptr))
RTL_CLASS_IMPL(TXLayerGlyphGroupSkinData,
  .Property("ImageData", &TXLayerGlyphGroupSkinData::ImageData, nullptr))
RTL_CLASS_IMPL(TXLayerGlyphButtonGroupSkinData,
  .Property("TextColor", &TXLayerGlyphButtonGroupSkinData::TextColor, nullptr))
RTL_CLASS_IMPL(TXGlyphGroup,
  .Property("Width", &TXGlyphGroup::Width, &TXGlyphGroup::SetWidth).Default(24)
  .Property("Height", &TXGlyphGroup::Height, &TXGlyphGroup::SetHeight).Default(24)
  .Property("Toggle", &TXGlyphGroup::Toggle, &TXGlyphGroup::SetToggle).Default(false)
  .Property("Exclusive", &TXGlyphGroup::Exclusive, &TXGlyphGroup::SetExclusive).Default(false))
RTL_CLASS_IMPL(TXCustomImageListView)
RTL_CLASS_IMPL(TXImageListView,
  .Property("ImageBorder", &TXCustomImageListView::ImageBorder, &TXCustomImageListView::SetImageBorder))
RTL_CLASS_IMPL(TXGlyph,
  .Property("CheckState", &TXGlyph::CheckState, &TXGlyph::SetCheckState).Default(XMorel::Skin::Data::cstOff)
  .Property("Group", &TXGlyph::Group, &TXGlyph::SetGroup)
  .Property("ImageName", &TXGlyph::ImageName, &TXGlyph::SetImageName))

}  // namespace XImageCtrls
