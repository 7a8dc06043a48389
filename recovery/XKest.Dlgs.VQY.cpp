#include "XKest.Dlgs.VQY.h"

#include "Rtl.ComponentParts.h"
#include "Rtl.Forms.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.Recovery.h"
#include "XKest.Engine.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XKest.View.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.Wiz.h"
#include "XMorel.Wiz.Pages.h"

namespace XKest::Dlgs::VQY {

using XKest::Gears::Work::I::LgText;
using XMorel::Wiz::Pages::NewNotification;
using namespace XCore::Engine::Aspects;
using namespace XMorel::Wiz::Pages;

namespace {

// Where the composed content starts in its panel.
constexpr Rtl::TPoint ComposerOrigin{0, 4};

void NotifyApplication(TXNotificationRef Notification) {
  if (XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp()) app->Engine()->Notify(Notification);
}

}  // namespace

template <class T>
T* TXVQYFrm::Part(const char* Name) const {
  return Rtl::RequiredComponent<T>(this, QString::fromLatin1(Name));
}

XMorel::VCL::Wiz::TXWizTopPanel* TXVQYFrm::TopPanel() const { return Part<XMorel::VCL::Wiz::TXWizTopPanel>("TopPanel"); }

XMorel::VCL::Panels::TXPanel* TXVQYFrm::ComposerPanel() const { return Part<XMorel::VCL::Panels::TXPanel>("ComposerPanel"); }

XMorel::VCL::Buttons::TXButton* TXVQYFrm::Button(const char* Name) const {
  return Part<XMorel::VCL::Buttons::TXButton>(Name);
}

void TXVQYFrm::AfterConstruction() {
  inherited::AfterConstruction();
  Font()->SetHeight(DesignedFontHeight);
}

void TXVQYFrm::Loaded() {
  inherited::Loaded();
  if (fComposer) return;
  fComposer = Rtl::New<XMorel::VCL::Composer::TXComposer>(this);
  fComposer->Start(ComposerPanel(), ComposerOrigin, true);
}

void TXVQYFrm::LinkEngine(Engine::TXKestEngine* Engine) {
  fEngine = Engine;
  if (auto* observable = dynamic_cast<XCore::Engine::TXObservable*>(GetObservable()))
    observable->SetOwner(Rtl::TIntf<XCore::Engine::IXEngine>(Engine));
  if (!Engine) return;
  View::Skin::ComposeFromSkin(Engine->ViewGear()->Skin.get(), QStringLiteral("Main"), fComposer);
}

void TXVQYFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  if (Rtl::TApplication* application = Rtl::Application()) SetCaption(application->Title());
  if (!FindComponent(QStringLiteral("AboutBtn"))) return;
  Button("AboutBtn")->SetCaption(LgText(Texts::TextAbout));
  Button("HelpBtn")->SetCaption(LgText(Texts::TextHelp));
}

void TXVQYFrm::AboutBtnClick(Rtl::TObject*) { NotifyApplication(NewNotification<TXActionAboutAspect>(this)); }

void TXVQYFrm::HelpBtnClick(Rtl::TObject*) { NotifyApplication(NewNotification<TXActionHelpAspect>(this)); }

void TXVQYFrm::BackBtnClick(Rtl::TObject*) { GetObservable()->Notify(NewNotification<TXActionPreviousAspect>(this)); }

void TXVQYFrm::NextBtnClick(Rtl::TObject*) { GetObservable()->Notify(NewNotification<TXActionNextAspect>(this)); }

void TXVQYFrm::CancelBtnClick(Rtl::TObject*) {
  TXNotificationRef request = NewNotification<TXRequestActionCancelAspect>(this, 0);
  GetObservable()->Notify(request);
  if (static_cast<TXRequestActionAspect*>(request->GetAspect())->Denied) return;
  GetObservable()->Notify(NewNotification<TXActionCancelAspect>(this));
}

void TXVQYFrm::ForwardNotification(IXNotification<>* Notification) {
  Rtl::TObject* aspect = Notification->GetAspect();
  if (dynamic_cast<TXWizardHeaderShowAspect*>(aspect)) TopPanel()->SetVisible(true);
  else if (dynamic_cast<TXWizardHeaderHideAspect*>(aspect)) TopPanel()->SetVisible(false);
  else if (dynamic_cast<TXWizardHeaderChangedAspect*>(aspect)) ShowHeader(aspect);
  else if (dynamic_cast<TXWizardButtonChangedAspect*>(aspect)) ShowButton(aspect);
  else if (auto* progress = dynamic_cast<TXProgressChangedAspect*>(aspect)) TopPanel()->SetProgress(progress->Position);
  else if (dynamic_cast<TXWizardPageChangedAspect*>(aspect)) FocusPage();
  inherited::ForwardNotification(Notification);
}

// A bar that shows progress starts the new header at 0.
void TXVQYFrm::ShowHeader(Rtl::TObject* Aspect) {
  auto* header = static_cast<TXWizardHeaderChangedAspect*>(Aspect);
  XMorel::VCL::Wiz::TXWizTopPanel* panel = TopPanel();
  if (panel->ShowProgress()) panel->SetProgress(0);
  panel->SetPageCaption(header->Text);
  panel->SetShowProgress(header->ShowProgress);
}

void TXVQYFrm::ShowButton(Rtl::TObject* Aspect) {
  auto* change = static_cast<TXWizardButtonChangedAspect*>(Aspect);
  const char* name = dynamic_cast<TXWizardPreviousButtonChangedAspect*>(Aspect) ? "BackBtn"
                     : dynamic_cast<TXWizardNextButtonChangedAspect*>(Aspect)   ? "NextBtn"
                     : dynamic_cast<TXWizardCancelButtonChangedAspect*>(Aspect) ? "CancelBtn"
                                                                                 : nullptr;
  if (!name) return;
  XMorel::VCL::Buttons::TXButton* button = Button(name);
  button->SetCaption(change->Text);
  button->SetEnabled(change->Enabled);
  button->SetVisible(change->Visible);
}

void TXVQYFrm::FocusPage() {
  if (Rtl::TWinControl* first = Rtl::FindFirstTabStop(PageParent())) return first->SetFocus();
  XMorel::VCL::Buttons::TXButton* next = Button("NextBtn");
  if (next->Visible() && next->Enabled() && next->CanFocus()) next->SetFocus();
}

Rtl::TWinControl* TXVQYFrm::PageParent() { return Part<XMorel::VCL::Panels::TXPanel>("MainPanel"); }

void TXVQYFrm::RestoreDesignedSize() {
  SetWindowState(Rtl::wsNormal);
  SetClientWidth(DesignedWidth);
  SetClientHeight(DesignedHeight);
}

void TXVQYFrm::Maximize() { SetWindowState(Rtl::wsMaximized); }

void TXVQYFrm::CloseWizard() { Close(); }

TXVQYDialog::TXVQYDialog(Rtl::TComponent* AOwner, Engine::TXKestEngine* Engine) : TBase(AOwner), fEngine(Engine) {}

Rtl::TIntf<XCore::Engine::Interfaces::IXEngine> TXVQYDialog::ObservableEngine() {
  return fEngine ? Rtl::TIntf<XCore::Engine::Interfaces::IXEngine>(fEngine) : inherited::ObservableEngine();
}

void TXVQYDialog::CreateObjects() {
  inherited::CreateObjects();
  fOptions = Rtl::New<XMorel::Dlgs::TXDialogData>(this);
  fData = Rtl::New<XMorel::Dlgs::TXDialogData>(this);
  fDynamicDlg = false;
}

void TXVQYDialog::CreateFormInstance() {
  fForm = static_cast<TXVQYFrm*>(Rtl::Application()->CreateForm(TXVQYFrm::StaticClass()));
  fForm->FreeNotification(this);
  fForm->LinkEngine(fEngine);
}

void TXVQYDialog::LinkEngine(Engine::TXKestEngine* Engine) {
  fEngine = Engine;
  if (auto* observable = dynamic_cast<XCore::Engine::TXObservable*>(Observable()))
    observable->SetOwner(ObservableEngine());
  if (fForm) fForm->LinkEngine(Engine);
}

void TXVQYDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fForm) fForm = nullptr;
}

void InitializeVQYDialogs() { Rtl::RegisterClasses({TXVQYFrm::StaticClass(), TXVQYDialog::StaticClass()}); }

void FinalizeVQYDialogs() { Rtl::UnRegisterClasses({TXVQYFrm::StaticClass(), TXVQYDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXVQYFrm,
  .Method("AboutBtnClick", &TXVQYFrm::AboutBtnClick)
  .Method("HelpBtnClick", &TXVQYFrm::HelpBtnClick)
  .Method("BackBtnClick", &TXVQYFrm::BackBtnClick)
  .Method("NextBtnClick", &TXVQYFrm::NextBtnClick)
  .Method("CancelBtnClick", &TXVQYFrm::CancelBtnClick))
RTL_CLASS_IMPL(TXVQYDialog)

}  // namespace XKest::Dlgs::VQY
