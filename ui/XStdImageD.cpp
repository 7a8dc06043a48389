#include "XStdImageD.h"

#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.Lg.h"
#include "XSkinPaint.h"

#include "Rtl.Clipbrd.h"
#include "Rtl.Dialogs.h"

namespace XStdImageD {

using namespace XMedia::Colors;

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextImageDialog = 0x8100E324, TextColorDialog = 0x810008E1;

TXColorValue OpaqueBlack() {
  TXColorValue value;
  value.Space = csRGB;
  value.Alpha = 255;
  return value;
}

}  // namespace

// ---- TXCustomImageDialog -------------------------------------------------------------

void TXCustomImageDialog::Construct() {
  fImage = Rtl::New<XMedia::Graphics::Containers::TXImageObject>();
  inherited::Construct();
}

void TXCustomImageDialog::Destroy() {
  inherited::Destroy();
  Rtl::FreeAndNil(fImage);
}

void TXCustomImageDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  SetDefaultCaption(LgText(TextImageDialog));
}

void TXCustomImageDialog::CopyImageToClipboard(int32_t Width, int32_t Height, Rtl::TColor BackgroundColor) {
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->Canvas()->Brush()->SetColor(BackgroundColor);
  if (Width < 1 || Height < 1) {
    XMedia::Graphics::Converters::ConvertToBitmap(fImage, bitmap.get());
  } else {
    bitmap->SetSize(Width, Height);
    bitmap->Canvas()->FillRect(Rtl::Rect(0, 0, Width, Height));
    XMedia::VCL::Graphics::StretchImageObject(bitmap->Canvas(), Rtl::Rect(0, 0, Width, Height), fImage,
                                              XSkinPaint::PaintKernel);
  }
  Rtl::Clipboard()->Assign(bitmap.get());
}

// ---- TXCustomColorDialog -------------------------------------------------------------

void TXCustomColorDialog::Construct() {
  fColor.Set(OpaqueBlack());
  inherited::Construct();
}

TXColorValue TXCustomColorDialog::ToColorValue(Rtl::TColor Color) {
  if (Color == Rtl::clNone) return TXColorValue{csRGB, 0, {}};
  TXColorValue value = ColorToColorValue(Color);
  value.Alpha = 255;
  return value;
}

Rtl::TColor TXCustomColorDialog::FromColorValue(const TXColorValue& Value) {
  return Value.Alpha == 0 ? Rtl::clNone : ColorValueToColor(Value);
}

Rtl::TColor TXCustomColorDialog::GetColor() const { return FromColorValue(fColor.Get()); }

void TXCustomColorDialog::SetColor(Rtl::TColor Value) { fColor.Set(ToColorValue(Value)); }

void TXCustomDoubleColorDialog::Construct() {
  fColor2.Set(OpaqueBlack());
  inherited::Construct();
}

// ---- TXStdColorDialog ----------------------------------------------------------------

void TXStdColorDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextColorDialog));
  inherited::UpdateLanguage();
}

void TXStdColorDialog::InitDialog() {
  inherited::InitDialog();
  fFormClass = nullptr;
  fDynamicDlg = false;
}

int32_t TXStdColorDialog::ShowModalForm() {
  Rtl::TOwned<Rtl::TColorDialog> chooser = Rtl::MakeOwned<Rtl::TColorDialog>(this);
  chooser->Color = GetColor();
  chooser->Title = Caption().isEmpty() ? DefaultCaption() : Caption();
  if (chooser->Execute()) {
    fModalResult = 1;
    SetColor(chooser->Color);
  } else {
    fModalResult = 2;
  }
  return fModalResult;
}

void InitializeStdImageD() { Rtl::RegisterClasses({TXStdColorDialog::StaticClass()}); }

void FinalizeStdImageD() { Rtl::UnRegisterClasses({TXStdColorDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomImageDialog)
RTL_CLASS_IMPL(TXCustomColorDialog)
RTL_CLASS_IMPL(TXCustomDoubleColorDialog)
RTL_CLASS_IMPL(TXStdColorDialog)

}  // namespace XStdImageD
