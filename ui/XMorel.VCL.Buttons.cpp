#include "XMorel.VCL.Buttons.h"

#include "Rtl.Forms.h"

#include <QAbstractButton>

namespace XMorel::VCL::Buttons {

Rtl::TFont* DefaultFont = nullptr;
Rtl::TFont* SmallFont = nullptr;
Rtl::TFont* Font10 = nullptr;
Rtl::TFont* BoldFont = nullptr;
Rtl::TFont* BoldFont10 = nullptr;
Rtl::TFont* TitleFont = nullptr;
Rtl::TFont* LinkFont = nullptr;
Rtl::TFont* HotLinkFont = nullptr;
Rtl::TFont* CaptionFont = nullptr;
Rtl::TFont* CaptionFont2 = nullptr;
Rtl::TBitmap* EmptyBitmap32 = nullptr;

namespace {

Rtl::TFont** const StockFonts[] = {&DefaultFont, &SmallFont,   &Font10,      &BoldFont,    &BoldFont10,
                                   &TitleFont,   &LinkFont,    &HotLinkFont, &CaptionFont, &CaptionFont2};

void AddStyle(Rtl::TFont* Font, Rtl::TFontStyle Style) { Font->SetStyle(Font->Style().Include(Style)); }

}  // namespace

void TXCustomButton::Destroy() {
  Rtl::FreeAndNil(fImageMargins);
  inherited::Destroy();
}

void TXCustomButton::DoExit() {
  inherited::DoExit();
  Skin()->Notify(NewFocusChangedNotification(this));
  UpdateImage();
}

void TXCustomButton::DoEnter() {
  inherited::DoEnter();
  UpdateImage();
}

void TXCustomButton::SetImages(Rtl::TCustomImageList* Value) {
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = Value;
  if (fImages) fImages->FreeNotification(this);
  UpdateImage();
}

void TXCustomButton::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fImages) {
    fImages = nullptr;
    UpdateImage();
  }
}

void TXCustomButton::SetImageIndexOf(int Which, int32_t Value) {
  fImageIndexes[Which] = Value;
  UpdateImage();
}

void TXCustomButton::SetImageAlignment(TImageAlignment Value) {
  fImageAlignment = Value;
  Invalidate();
}

void TXCustomButton::SetImageMargins(TImageMargins* Value) {
  fImageMargins->Assign(Value);
  Invalidate();
}

int32_t TXCustomButton::CurrentImageIndex() const {
  if (!fImages) return -1;
  auto orDefault = [this](int32_t Index) { return Index >= 0 ? Index : ImageIndex(); };
  if (!Enabled()) return orDefault(DisabledImageIndex());
  if (fPressed) return orDefault(PressedImageIndex());
  if (fHot) return orDefault(HotImageIndex());
  if (Focused()) return orDefault(SelectedImageIndex());
  return ImageIndex();
}

void TXCustomButton::UpdateImage() {
  if (auto* button = qobject_cast<QAbstractButton*>(WidgetIfAllocated())) {
    button->setIcon(Rtl::ImageListIcon(fImages, CurrentImageIndex()));
    if (fImages) button->setIconSize(QSize(fImages->Width(), fImages->Height()));
  }
  Invalidate();
}

void TXCustomButton::CreateWnd() {
  inherited::CreateWnd();
  UpdateImage();
}

void TXCustomButton::EnabledChanged() {
  inherited::EnabledChanged();
  UpdateImage();
}

void TXCustomButton::MouseEnter() {
  fHot = true;
  UpdateImage();
  inherited::MouseEnter();
}

void TXCustomButton::MouseLeave() {
  fHot = false;
  UpdateImage();
  inherited::MouseLeave();
}

void TXCustomButton::MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == Rtl::mbLeft) {
    fPressed = true;
    UpdateImage();
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TXCustomButton::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == Rtl::mbLeft) {
    fPressed = false;
    UpdateImage();
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

// The hooks are registered for these classes only, so the control always has a skin.
TXButtonStyleHook::TXButtonStyleHook(Rtl::TWinControl* Control)
    : TButtonStyleHook(Control), fSkin(dynamic_cast<TXCustomButton*>(Control)->Skin()) {}

int32_t TXButtonStyleHook::DrawImage(Rtl::TCanvas* Canvas, const Rtl::TRect& Client) {
  auto* button = static_cast<TXCustomButton*>(Control());
  const int32_t index = button->CurrentImageIndex();
  if (index < 0) return 0;
  Rtl::TCustomImageList* images = button->Images();
  const int32_t left = Client.Left + 3;
  images->Draw(Canvas, left, Client.Top + (Client.Height() - images->Height()) / 2, index, button->Enabled());
  return left + images->Width();
}

TXCheckBoxStyleHook::TXCheckBoxStyleHook(Rtl::TWinControl* Control)
    : TCheckBoxStyleHook(Control), fSkin(dynamic_cast<TXCheckBox*>(Control)->Skin()) {}

TXRadioButtonStyleHook::TXRadioButtonStyleHook(Rtl::TWinControl* Control)
    : TXCheckBoxStyleHook(Control, dynamic_cast<TXRadioButton*>(Control)->Skin()) {}

void TXRadioButtonStyleHook::DrawCheck(Rtl::TCanvas* Canvas, const Rtl::TRect& Box, Rtl::TColor TextColor) {
  Rtl::TCustomStyleServices* services = StyleServices();
  Rtl::TThemedElement element = Rtl::tbRadioButtonNormal;
  const Rtl::TButtonElementState state = ElementState();
  if (state == Rtl::besDisabled) element = Rtl::tbRadioButtonDisabled;
  else if (state == Rtl::besPressed) element = Rtl::tbRadioButtonPressed;
  else if (state == Rtl::besHot) element = Rtl::tbRadioButtonHot;
  const Rtl::TColor fill = services->GetElementColor(element);
  const Rtl::TColor border = services->GetStyleColor(Rtl::scBorder);
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(fill != Rtl::clNone ? fill : services->GetSystemColor(Rtl::clWindow));
  Canvas->Pen()->SetStyle(Rtl::psSolid);
  Canvas->Pen()->SetColor(border != Rtl::clNone ? border : services->GetSystemColor(Rtl::clBtnShadow));
  Canvas->Ellipse(Box);
  if (CheckState() != Qt::Checked) return;
  const Rtl::TColor dot = TextColor != Rtl::clNone ? TextColor : Control()->Font()->Color();
  Canvas->Brush()->SetColor(dot);
  Canvas->Pen()->SetColor(dot);
  Canvas->Ellipse(Rtl::Rect(Box.Left + 4, Box.Top + 4, Box.Right - 4, Box.Bottom - 4));
}

void InitSharedFonts() {
  for (int i = 0; i < 8; ++i) Rtl::Screen()->GetMessageFont(*StockFonts[i]);
  Rtl::Screen()->GetCaptionFont(CaptionFont);
  Rtl::Screen()->GetCaptionFont(CaptionFont2);
  SmallFont->SetSize(SmallFont->Size() - 1);
  Font10->SetSize(10);
  AddStyle(BoldFont, Rtl::fsBold);
  BoldFont10->SetSize(10);
  AddStyle(BoldFont10, Rtl::fsBold);
  LinkFont->SetColor(LinkColor);
  HotLinkFont->SetColor(HotLinkColor);
  AddStyle(HotLinkFont, Rtl::fsUnderline);
  TitleFont->SetSize(DefaultFont->Size() + 3);
  TitleFont->SetColor(clHotLight);
  if (DefaultFont->Name().contains(QStringLiteral("Segoe")) && Rtl::Screen()->Fonts().contains(QStringLiteral("Calibri")))
    CaptionFont2->SetName(QStringLiteral("Calibri"));
}

namespace {

const std::initializer_list<Rtl::TClass>& ButtonClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {TXButton::StaticClass(), TXCheckBox::StaticClass(),
                                                                 TXRadioButton::StaticClass()};
  return classes;
}

}  // namespace

void InitializeButtons() {
  EmptyBitmap32 = Rtl::New<Rtl::TBitmap>();
  EmptyBitmap32->SetPixelFormat(Rtl::pf32bit);
  for (Rtl::TFont** font : StockFonts) *font = Rtl::New<Rtl::TFont>();
  InitSharedFonts();
  Rtl::TStyleEngine::RegisterStyleHook<TXButtonStyleHook>(TXCustomButton::StaticClass());
  Rtl::TStyleEngine::RegisterStyleHook<TXCheckBoxStyleHook>(TXCheckBox::StaticClass());
  Rtl::TStyleEngine::RegisterStyleHook<TXRadioButtonStyleHook>(TXRadioButton::StaticClass());
  Rtl::RegisterClasses(ButtonClasses());
}

void FinalizeButtons() {
  Rtl::UnRegisterClasses(ButtonClasses());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXRadioButton::StaticClass(), TXRadioButtonStyleHook::StaticClass());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCheckBox::StaticClass(), TXCheckBoxStyleHook::StaticClass());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCustomButton::StaticClass(), TXButtonStyleHook::StaticClass());
  for (Rtl::TFont** font : StockFonts) Rtl::FreeAndNil(*font);
  Rtl::FreeAndNil(EmptyBitmap32);
}

RTL_CLASS_IMPL(TImageMargins)
RTL_CLASS_IMPL(TXCustomButton)
RTL_CLASS_IMPL(TXButton,
  .Property("DisabledImageIndex", &TXCustomButton::DisabledImageIndex, &TXCustomButton::SetDisabledImageIndex).Default(-1)
  .Property("HotImageIndex", &TXCustomButton::HotImageIndex, &TXCustomButton::SetHotImageIndex).Default(-1)
  .Property("ImageAlignment", &TXCustomButton::ImageAlignment, &TXCustomButton::SetImageAlignment).Default(iaLeft)
  .Property("ImageIndex", &TXCustomButton::ImageIndex, &TXCustomButton::SetImageIndex).Default(-1)
  .Property("ImageMargins", &TXCustomButton::ImageMargins, &TXCustomButton::SetImageMargins)
      .Stored(&TXCustomButton::IsImageMarginsStored)
  .Property("Images", &TXCustomButton::Images, &TXCustomButton::SetImages)
  .Property("PressedImageIndex", &TXCustomButton::PressedImageIndex, &TXCustomButton::SetPressedImageIndex).Default(-1)
  .Property("SelectedImageIndex", &TXCustomButton::SelectedImageIndex, &TXCustomButton::SetSelectedImageIndex)
      .Default(-1)
  .Property("StylusHotImageIndex", &TXCustomButton::StylusHotImageIndex, &TXCustomButton::SetStylusHotImageIndex)
      .Default(-1))
RTL_CLASS_IMPL(TXCheckBox)
RTL_CLASS_IMPL(TXRadioButton)
RTL_CLASS_IMPL(TXButtonStyleHook)
RTL_CLASS_IMPL(TXCheckBoxStyleHook)
RTL_CLASS_IMPL(TXRadioButtonStyleHook)

}  // namespace XMorel::VCL::Buttons
