#include "XMorel.VCL.Dlgs.About.h"

#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.About.Product.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XPlatform.System.h"

namespace XMorel::VCL::Dlgs::About {

using Composer::TXComposableRef;
using XPlatform::System::ScaleByDPI;
namespace Aspects = XCore::Engine::Aspects;

namespace {

QString LgText(uint32_t ID) { return Lg::CurrentLg ? Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextAbout = 0x81008CFE, TextCheckForUpdates = 0x8100F955, TextClose = 0x8100CAD2,
                   TextVersion = 0x8100117B;
// Room between the widest line of the text and the group box's right edge.
constexpr int32_t TextMarginRight = 12;

}  // namespace

Panels::TXPanel* TXAboutFrm::ActionPanel() const { return dynamic_cast<Panels::TXPanel*>(FindComponent(QStringLiteral("ActionPanel"))); }

Buttons::TXButton* TXAboutFrm::UpdatesBtn() const { return dynamic_cast<Buttons::TXButton*>(FindComponent(QStringLiteral("UpdatesBtn"))); }

Buttons::TXButton* TXAboutFrm::CloseBtn() const { return dynamic_cast<Buttons::TXButton*>(FindComponent(QStringLiteral("CloseBtn"))); }

void TXAboutFrm::InitForm() {
  inherited::InitForm();
  SetPosition(Rtl::poScreenCenter);
  ActionPanel()->SetBevelOuter(Rtl::bvNone);
  fProductFrame = Rtl::New<Product::TXAboutProductFrm>(this);
  fProductFrame->SetParent(this);
  const int32_t dpi = XPlatform::System::ScreenDPIX;
  if (dpi != 96) fProductFrame->ScaleBy(dpi, 96);
  if (dpi > 96) {
    Images::TXContainedImage* icon = fProductFrame->ProgramIcon();
    icon->SetBounds(icon->Left(), icon->Top(), 48, 48);
  }
}

void TXAboutFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  if (!UpdatesBtn()) return;  // not read yet
  SetCaption(LgText(TextAbout));
  UpdatesBtn()->SetCaption(LgText(TextCheckForUpdates));
  CloseBtn()->SetCaption(LgText(TextClose));
}

void TXAboutFrm::ComposeDefault(Composer::IXComposer* Composer) {
  Composer->Add(TXComposableRef(Rtl::New<Labels::TXComposableLabel>(Rtl::Application()->Title(), Buttons::BoldFont10)))
      ->NewLineScaled()
      ->NewLine1()
      ->Add(TXComposableRef(Rtl::New<Labels::TXComposableLabel>(
          LgText(TextVersion) + QStringLiteral(": ") + XMorel::App::BVApp()->VersionText(), Buttons::SmallFont)));
}

// The text starts afresh at every show; whoever composes it, the product frame then fits it
// with a margin below the last line, and the form widens for a line that is wider than it.
void TXAboutFrm::ComposeProductText(TXAboutDialogOptions* Value) {
  Composer::IXComposer* composer = static_cast<Composer::IXComposable*>(fProductFrame)->GetComposer();
  composer->Reset();
  if (Value->Compose) Value->Compose(composer);
  else ComposeDefault(composer);
  composer->NewLine20()->NewLine20()->AdjustHeight();
  const int32_t widthForText = fProductFrame->GroupBox()->Left() + composer->GetMaxRight() +
                               ScaleByDPI(TextMarginRight) + fProductFrame->Padding()->Right();
  if (widthForText > ClientWidth()) SetClientWidth(widthForText);
}

void TXAboutFrm::SetOptions(TXAboutDialogOptions* Value) {
  if (!Value) return;
  SetClientWidth(ScaleByDPI(360));
  fProductFrame->SetOptions(Value->ProductOptions());
  ComposeProductText(Value);
  fProductFrame->SetAlign(Rtl::alTop);
  const int32_t height = fProductFrame->Height() + ActionPanel()->Height();
  SetClientHeight(height);
  if (ClientHeight() != height) SetHeight(Height() + height - ClientHeight());
  UpdatesBtn()->SetVisible(Value->ShowUpdates);
}

void TXAboutFrm::UpdatesBtnClick(Rtl::TObject*) {
  XMorel::App::AppEngine()->PostNotification(Rtl::New<XCore::Engine::Notifications::TXNotification<Aspects::TXActionAspect>>(
      XCore::Classes::cmInterlocked, this, Rtl::New<Aspects::TXActionAspect>(CheckForUpdatesAction, 0)));
}

void TXAboutDialog::CreateObjects() {
  inherited::CreateObjects();
  fOptions = Rtl::New<TXAboutDialogOptions>(this);
  fData = Rtl::New<TXDialogData>(this);
}

void TXAboutDialog::CreateFormInstance() { fForm = Rtl::New<TXAboutFrm>(nullptr); }

void InitializeAbout() { Rtl::RegisterClasses({TXAboutFrm::StaticClass(), TXAboutDialog::StaticClass()}); }

void FinalizeAbout() { Rtl::UnRegisterClasses({TXAboutFrm::StaticClass(), TXAboutDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXAboutFrm, .Method("UpdatesBtnClick", &TXAboutFrm::UpdatesBtnClick))
RTL_CLASS_IMPL(TXAboutDialog)

}  // namespace XMorel::VCL::Dlgs::About
