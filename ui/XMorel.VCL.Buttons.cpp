#include "XMorel.VCL.Buttons.h"

#include "Rtl.Forms.h"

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

void TXCustomButton::DoExit() {
  inherited::DoExit();
  Skin()->Notify(NewFocusChangedNotification(this));
}

// The hooks are registered for these classes only, so the control always has a skin.
TXButtonStyleHook::TXButtonStyleHook(Rtl::TWinControl* Control)
    : TButtonStyleHook(Control), fSkin(dynamic_cast<TXCustomButton*>(Control)->Skin()) {}

TXCheckBoxStyleHook::TXCheckBoxStyleHook(Rtl::TWinControl* Control)
    : TCheckBoxStyleHook(Control), fSkin(dynamic_cast<TXCheckBox*>(Control)->Skin()) {}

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
  Rtl::RegisterClasses(ButtonClasses());
}

void FinalizeButtons() {
  Rtl::UnRegisterClasses(ButtonClasses());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCheckBox::StaticClass(), TXCheckBoxStyleHook::StaticClass());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCustomButton::StaticClass(), TXButtonStyleHook::StaticClass());
  for (Rtl::TFont** font : StockFonts) Rtl::FreeAndNil(*font);
  Rtl::FreeAndNil(EmptyBitmap32);
}

RTL_CLASS_IMPL(TXCustomButton)
RTL_CLASS_IMPL(TXButton)
RTL_CLASS_IMPL(TXCheckBox)
RTL_CLASS_IMPL(TXRadioButton)
RTL_CLASS_IMPL(TXButtonStyleHook)
RTL_CLASS_IMPL(TXCheckBoxStyleHook)

}  // namespace XMorel::VCL::Buttons
