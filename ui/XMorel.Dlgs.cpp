#include "XMorel.Dlgs.h"

#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.App.h"
#include "XMorel.Ini.h"
#include "XMorel.Lg.h"

namespace XMorel::Dlgs {

using XCore::Engine::TXNotificationMethod;
using XCore::Engine::Interfaces::IXEngine;
using XCore::Engine::Interfaces::IXObserver;
namespace Aspects = XCore::Engine::Aspects;

// ---- TXDialogComponent ---------------------------------------------------------------

XCore::Types::TXAnyProcedure TXDialogComponent::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TXDialogComponent::UpdateLanguage>(this);
}

void TXDialogComponent::Construct() {
  inherited::Construct();
  fObservable = Rtl::New<XCore::Engine::TXContainedObservable<Rtl::TComponent>>(ObservableEngine(), this);
  fDynamicDlg = true;
  CreateObjects();
  Lg::AddLanguageListener(LanguageListener());
  if (!fDynamicDlg) CreateForm();
}

Rtl::TIntf<IXEngine> TXDialogComponent::ObservableEngine() {
  Rtl::TIntf<IXEngine> engine;
  if (!XCore::Classes::xSupports(Owner(), engine)) engine = Rtl::TIntf<IXEngine>(XCore::App::BVCoreApp()->Engine());
  return engine;
}

void TXDialogComponent::Destroy() {
  Lg::RemoveLanguageListener(LanguageListener());
  fObservable->Notify(Rtl::New<XCore::Engine::Notifications::TXNotification<Aspects::TXDestroyingAspect>>(
      XCore::Classes::cmPlain, this, Rtl::New<Aspects::TXDestroyingAspect>()));
  Close(2);
  FreeForm();
  Rtl::FreeAndNil(fObservable);
  inherited::Destroy();
}

Rtl::HRESULT TXDialogComponent::QueryInterface(const Rtl::TGUID& IID, void** Obj) {
  if (IID == IXObservable::IID && fObservable) {
    IXObservable* observable = fObservable;
    observable->_AddRef();
    *Obj = observable;
    return Rtl::S_OK;
  }
  return inherited::QueryInterface(IID, Obj);
}

int32_t TXDialogComponent::ExecuteModal() {
  fModalResult = 0;
  if (!IsModal()) {
    try {
      if (!HasForm()) CreateForm();
      fModalResult = ShowModalForm();
    } catch (...) {
      fModalResult = 2;
    }
  }
  App::BVApp()->Changed();
  return fModalResult;
}

bool TXDialogComponent::Close(int32_t Result) {
  IXForm* form = FormIntf();
  if (!form) return false;
  fModalResult = Result;
  if (form->IsModal()) form->SetModalResult(Result);
  else form->Hide();
  return true;
}

void TXDialogComponent::FormHidden(IXNotification<>* Notification) {
  if (fModalResult == 0 && FormIntf()) fModalResult = FormIntf()->GetModalResult();
  try {
    GetFormData();
  } catch (...) {
  }
  if (fDynamicDlg) FreeForm();
}

void TXDialogComponent::SubscribeHidden(IXObservable* FormObservable) {
  FormObservable->Subscribe(Aspects::TXHiddenAspect::StaticClass(),
                            TXNotificationMethod::Create<&TXDialogComponent::FormHidden>(this));
}

void TXDialogComponent::ReleaseFormObject(IXForm* Form) {
  auto* object = dynamic_cast<Rtl::TComponent*>(Form);
  if (object && !object->ComponentState().Contains(Rtl::csDestroying)) Form->Release();
}

// ---- TXDialog<> ----------------------------------------------------------------------

TXDialog<>::TXDialog(Rtl::TComponent* AOwner) : TXDialogComponent(AOwner), fFormOptions(Rtl::New<TXFormOptions>()) {}

void TXDialog<>::Destroy() {
  inherited::Destroy();
  Rtl::FreeAndNil(fFormOptions);
}

void TXDialog<>::CreateForm() {
  CreateFormInstance();
  if (!fForm) return;
  UpdateLanguage();
  Subscribe();
}

void TXDialog<>::CreateFormInstance() {
  if (!fFormClass || !Interfaces::ClassImplements(fFormClass, IXForm::IID) || !fFormClass->NewComponent) return;
  fForm = Interfaces::QueryIntf<IXForm>(fFormClass->NewComponent(nullptr));
  IXFormOptions* options = fForm->GetOptions();
  options->SetCaption(fFormOptions->Caption);
  options->SetBorderStyle(fFormOptions->BorderStyle);
  options->SetPosition(fFormOptions->Position);
  if (fFormOptions->Position == Rtl::poDesigned || fFormOptions->Position == Rtl::poDefaultSizeOnly) {
    options->SetLeft(fFormOptions->Left);
    options->SetTop(fFormOptions->Top);
  }
  if (fFormOptions->ClientWidth > 0) options->SetClientWidth(fFormOptions->ClientWidth);
  if (fFormOptions->ClientHeight > 0) options->SetClientHeight(fFormOptions->ClientHeight);
  const Rtl::TRect& bounds = fFormOptions->BoundsRect;
  if (bounds.Right > bounds.Left && bounds.Bottom > bounds.Top) options->SetBoundsRect(bounds);
  options->SetWindowState(fFormOptions->WindowState);
}

void TXDialog<>::Subscribe() {
  IXObservable* observable = fForm->GetObservable();
  Ini::SubscribeActionAspect(observable, TXNotificationMethod::Create<&TXDialog<>::FormAction>(this));
  SubscribeHidden(observable);
}

void TXDialog<>::Unsubscribe() {
  fForm->GetObservable()->UnsubscribeObject(this);
  Observable()->UnsubscribeObject(FormObject());
}

void TXDialog<>::FormAction(IXNotification<>* Notification) {
  auto* action = dynamic_cast<Aspects::TXActionAspect*>(Notification->GetAspect());
  const int32_t result = action ? Aspects::ActionModalResult(action->Action) : 0;
  if (result != 0) Close(result);
}

void TXDialog<>::FreeForm() {
  if (!fForm) return;
  try {
    Unsubscribe();
    ReleaseForm();
  } catch (...) {
  }
  fForm = nullptr;
}

void TXDialog<>::ReleaseForm() { ReleaseFormObject(std::exchange(fForm, nullptr)); }

void TXDialog<>::ApplyPosition() {
  if (fFormOptions->Position != Rtl::poDesigned && fFormOptions->Position != Rtl::poDefaultSizeOnly) return;
  fForm->GetOptions()->SetLeft(fFormOptions->Left);
  fForm->GetOptions()->SetTop(fFormOptions->Top);
}

int32_t TXDialog<>::ShowModalForm() {
  fModalResult = 0;
  if (!fForm) return 0;
  SetFormOptions();
  SetFormData();
  ApplyPosition();
  fModalResult = fForm->ShowModal();
  return fModalResult;
}

bool TXDialog<>::Show() {
  fModalResult = 0;
  if (!fForm) CreateForm();
  if (!fForm) return false;
  SetFormOptions();
  SetFormData();
  ApplyPosition();
  fForm->Show();
  return true;
}

// ---- TXFrameDialogParts --------------------------------------------------------------

namespace {

// A new frame of Class in Form when the class has IXControl, else nil.
IXControl* NewFrame(Rtl::TClass Class, Rtl::TComponent* Form) {
  if (!Class || !Interfaces::ClassImplements(Class, IXControl::IID) || !Class->NewComponent) return nullptr;
  IXControl* frame = Interfaces::QueryIntf<IXControl>(Class->NewComponent(Form));
  frame->ScaleToScreen();
  return frame;
}

}  // namespace

void TXFrameDialogParts::CreateFrames(Rtl::TComponent* Form, Rtl::TClass FrameClass, Rtl::TClass ActionFrameClass) {
  auto* parent = dynamic_cast<Rtl::TWinControl*>(Form);
  if ((fActionFrame = NewFrame(ActionFrameClass, Form))) {
    fActionFrame->SetParent(parent);  // its own alignment places it
    fActionFrame->Show();
  }
  if ((fFrame = NewFrame(FrameClass, Form))) {
    SizeForm(Interfaces::QueryIntf<IXForm>(Form));
    fFrame->AttachTo(parent, Rtl::alClient);
  }
}

void TXFrameDialogParts::SizeForm(IXForm* Form) {
  const Rtl::TRect frame = fFrame->GetBoundsRect();
  Form->GetOptions()->SetClientWidth(frame.Width());
  Form->GetOptions()->SetClientHeight(frame.Height() + (fActionFrame ? fActionFrame->GetBoundsRect().Height() : 0));
}

void TXFrameDialogParts::Subscribe(Rtl::TComponent* Form) {
  if (!fFrame) return;
  auto* frameObserver = dynamic_cast<IXObserver*>(fFrame);
  if (fActionFrame && frameObserver)
    frameObserver->Observe(fActionFrame->GetObservable(), Aspects::TXActionAspect::StaticClass());
  if (auto* formObserver = Interfaces::QueryIntf<IXObserver>(Form))
    formObserver->Observe(fFrame->GetObservable(), Aspects::TXActionAspect::StaticClass());
}

void TXFrameDialogParts::Unsubscribe(Rtl::TComponent* Form) {
  if (!fFrame) return;
  fFrame->GetObservable()->UnsubscribeObject(Form);
  if (fActionFrame) fActionFrame->GetObservable()->UnsubscribeObject(dynamic_cast<Rtl::TObject*>(fFrame));
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeDlgs() { Rtl::RegisterClasses({TXDialogData::StaticClass(), TXDialogForm::StaticClass()}); }

void FinalizeDlgs() { Rtl::UnRegisterClasses({TXDialogData::StaticClass(), TXDialogForm::StaticClass()}); }

RTL_CLASS_IMPL(TXDialogData)
RTL_CLASS_IMPL(TXDialogComponent)
RTL_CLASS_IMPL(TXDialog<>)
RTL_CLASS_IMPL(TXDialogForm)

}  // namespace XMorel::Dlgs
