#include "XMorel.VCL.Dlgs.ActionFrm.h"

#include "Rtl.ExtCtrls.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"

namespace XMorel::VCL::Dlgs::ActionFrm {

using Buttons::TXButton;
namespace Aspects = XCore::Engine::Aspects;

namespace {

QString LgText(uint32_t ID) { return Lg::CurrentLg ? Lg::CurrentLg->GetText(ID) : QString(); }

void SetButton(TXButton* Button, const QString& Caption, intptr_t Tag, bool Cancel) {
  Button->SetCaption(Caption);
  Button->SetTag(Tag);
  Button->SetCancel(Cancel);
}

}  // namespace

// ---- TXActFrm ------------------------------------------------------------------------

void TXActFrm::InitFrame() {
  inherited::InitFrame();
  fLeftPanel = dynamic_cast<Rtl::TFlowPanel*>(FindComponent(QStringLiteral("LeftPanel")));
  fRightPanel = dynamic_cast<Rtl::TFlowPanel*>(FindComponent(QStringLiteral("RightPanel")));
}

TXButton* TXActFrm::ButtonAt(Rtl::TFlowPanel* Panel, int Index) { return dynamic_cast<TXButton*>(Panel->Controls(Index)); }

TXButton* TXActFrm::AddButton(Rtl::TFlowPanel* Panel, intptr_t Tag, int32_t LeftMargin, int32_t RightMargin) {
  auto* button = Rtl::New<TXButton>(this);
  button->SetBounds(0, 0, 75, 23);
  button->Margins()->SetBounds(LeftMargin, 0, RightMargin, 0);
  button->SetTag(Tag);
  button->OnClick = Rtl::TNotifyEvent(this, &TXActFrm::ButtonClick);
  button->SetParent(Panel);
  return button;
}

void TXActFrm::ButtonClick(Rtl::TObject* Sender) {
  auto* component = dynamic_cast<Rtl::TComponent*>(Sender);
  if (!component) return;
  Observable()->PostNotification(Rtl::New<XCore::Engine::Notifications::TXNotification<Aspects::TXActionAspect>>(
      XCore::Classes::cmInterlocked, this, Rtl::New<Aspects::TXActionAspect>(int32_t(component->Tag()), 0)));
}

// ---- Button sets ---------------------------------------------------------------------

void TXAct2ButtonFrm::InitFrame() {
  inherited::InitFrame();
  AddButton(RightPanel(), 1, 6, 0);
  AddButton(RightPanel(), 2, 6, 0)->SetCancel(true);
}

void TXActDeleteCancelFrm::InitFrame() {
  inherited::InitFrame();
  ButtonAt(RightPanel(), 1)->SetDefault(true);
}

// In its window the frame gives the focus to Cancel, which the window's first activation keeps.
void TXActDeleteCancelFrm::ShowFrame() {
  inherited::ShowFrame();
  ButtonAt(RightPanel(), 1)->SetFocus();
}

void TXActDeleteCancelFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  SetButton(ButtonAt(RightPanel(), 0), LgText(0x8100589C), 6, false);
  SetButton(ButtonAt(RightPanel(), 1), LgText(0x8100BEF5), 7, true);
}

// OK is the default button: Return in the content answers it.
void TXAct1_2ButtonFrm::InitFrame() {
  inherited::InitFrame();
  AddButton(LeftPanel(), -1, 0, 6);
  AddButton(RightPanel(), 1, 6, 0)->SetDefault(true);
  AddButton(RightPanel(), 2, 6, 0)->SetCancel(true);
}

void TXActRestoreDefaultsOKCancelFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  TXButton* restore = ButtonAt(LeftPanel(), 0);
  restore->SetWidth(160);
  restore->SetCaption(LgText(0x81001413));
  ButtonAt(RightPanel(), 0)->SetCaption(LgText(0x81004792));
  ButtonAt(RightPanel(), 1)->SetCaption(LgText(0x8100BEF5));
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& ActionFrameClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXActFrm::StaticClass(), TXAct2ButtonFrm::StaticClass(), TXActDeleteCancelFrm::StaticClass(),
      TXAct1_2ButtonFrm::StaticClass(), TXActRestoreDefaultsOKCancelFrm::StaticClass()};
  return classes;
}

}  // namespace

void InitializeActionFrm() { Rtl::RegisterClasses(ActionFrameClasses()); }

void FinalizeActionFrm() { Rtl::UnRegisterClasses(ActionFrameClasses()); }

RTL_CLASS_IMPL(TXActFrm, .Method("ButtonClick", &TXActFrm::ButtonClick))
RTL_CLASS_IMPL(TXAct2ButtonFrm)
RTL_CLASS_IMPL(TXActDeleteCancelFrm)
RTL_CLASS_IMPL(TXAct1_2ButtonFrm)
RTL_CLASS_IMPL(TXActRestoreDefaultsOKCancelFrm)

}  // namespace XMorel::VCL::Dlgs::ActionFrm
