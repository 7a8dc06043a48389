// Dialog components: a non-visual component owns one run of a dialog. It creates the form
// on demand, hands it options and data, shows it modal or modeless, turns the form's action
// notifications into a modal result, reads the data back when the form hides (not after a
// cancel) and, with DynamicDlg, frees the form after every run. The form meets the
// component only through the interfaces and notifications of the forms.
//
// TXDialog<> runs any form class with IXForm and applies its own form options;
// TXDialog<TOptions,TData> adds typed options and data, TXFrameDialog<TOptions,TData>
// builds the window from a plain form, a content frame and an action frame. The generic
// TXDialog<TOptions,TData,TForm> runs a typed form class.
#pragma once

#include "XCore.Engine.h"
#include "XMorel.Interfaces.h"
#include "XMorel.VCL.Forms.h"

#include <type_traits>

namespace XMorel::Dlgs {

using Interfaces::IXControl;
using Interfaces::IXData;
using Interfaces::IXDialog;
using Interfaces::IXForm;
using Interfaces::IXFormOptions;
using Interfaces::IXOptions;
using XCore::Engine::Interfaces::IXNotification;
using XCore::Engine::Interfaces::IXObservable;
using XMorel::Forms::TXFormOptions;

// The base of the option and data classes that dialogs hand to their forms.
class TXDialogData : public XCore::Classes::TXComponent {
  RTL_CLASS(TXDialogData, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
};

// What both families share: the observable, DynamicDlg, the modal result and the run.
class TXDialogComponent : public XCore::Classes::TXComponent {
  RTL_CLASS(TXDialogComponent, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
  void Construct() override;
  void Destroy() override;
  Rtl::HRESULT QueryInterface(const Rtl::TGUID& IID, void** Obj) override;

  IXObservable* Observable() const { return fObservable; }
  bool DynamicDlg() const { return fDynamicDlg; }
  int32_t ModalResult() const { return fModalResult; }

  // The modal result of a modal run; 0 while a run of this dialog is modal already, 2 when
  // making or showing the form failed.
  virtual int32_t ExecuteModal();
  // Whether a modal run ended with 1.
  virtual bool Execute() { return ExecuteModal() == 1; }
  // Runs the dialog modeless; False without a form.
  virtual bool Show() = 0;
  // Ends a run with Result; False without a form.
  virtual bool Close(int32_t Result);
  virtual bool HasForm() { return FormIntf() != nullptr; }
  virtual bool IsVisible() { return HasForm() && FormIntf()->IsVisible(); }
  virtual bool IsModal() { return HasForm() && FormIntf()->IsModal(); }

protected:
  // The engine that owns the dialog's observable: the owner's, else the application's.
  virtual Rtl::TIntf<XCore::Engine::Interfaces::IXEngine> ObservableEngine();
  // Descendants create their options, data and classes here (or turn DynamicDlg off).
  virtual void CreateObjects() {}
  // Runs at creation and on every change of language.
  virtual void UpdateLanguage() {}
  virtual int32_t ShowModalForm() = 0;
  // Reads the form's data back into the dialog's.
  virtual void GetFormData() {}
  virtual void CreateForm() = 0;
  virtual void FreeForm() = 0;
  virtual IXForm* FormIntf() = 0;

  // The form hid: its data is read back (unless the run was cancelled) and, with DynamicDlg,
  // the form goes. A modal run closed by the form itself (its close box) ends with the
  // form's own result, so that a cancel reads nothing back.
  void FormHidden(IXNotification<>* Notification);
  // Subscribes FormHidden to the form's observable.
  void SubscribeHidden(IXObservable* FormObservable);
  // The form's deferred free, unless it is being destroyed already.
  static void ReleaseFormObject(IXForm* Form);

  bool fDynamicDlg = true;
  int32_t fModalResult = 0;

private:
  XCore::Types::TXAnyProcedure LanguageListener();
  XCore::Engine::TXContainedObservable<Rtl::TComponent>* fObservable = nullptr;
};

template <class... T>
class TXDialog;

// ---- TXDialog<> ----------------------------------------------------------------------

template <>
class TXDialog<> : public TXDialogComponent {
  RTL_CLASS(TXDialog, TXDialogComponent)
public:
  // The form options exist before the descendant's CreateObjects runs.
  explicit TXDialog(Rtl::TComponent* AOwner);
  void Destroy() override;

  TXFormOptions* FormOptions() const { return fFormOptions; }
  Rtl::TClass FormClass() const { return fFormClass; }
  IXForm* Form() const { return fForm; }

  bool Show() override;

protected:
  // Makes an instance of FormClass (when it has IXForm) and applies the form options.
  virtual void CreateFormInstance();
  // The action and hidden handlers on the form's observable.
  virtual void Subscribe();
  virtual void Unsubscribe();
  virtual void ReleaseForm();
  // Left and top again for a designed position.
  virtual void ApplyPosition();
  virtual void SetFormOptions() {}
  virtual void SetFormData() {}
  int32_t ShowModalForm() override;
  void CreateForm() override;
  void FreeForm() override;
  IXForm* FormIntf() override { return fForm; }
  // The object behind Form.
  Rtl::TComponent* FormObject() const { return dynamic_cast<Rtl::TComponent*>(fForm); }

  Rtl::TClass fFormClass = nullptr;

private:
  void FormAction(IXNotification<>* Notification);
  TXFormOptions* fFormOptions = nullptr;
  IXForm* fForm = nullptr;
};

// ---- TXDialog<TOptions,TData> --------------------------------------------------------

// Copies a dialog's data: objects by Assign, records by value.
template <class T>
void CopyData(T* Target, T* Source) {
  if constexpr (std::is_base_of_v<Rtl::TPersistent, T>) Target->Assign(Source);
  else *Target = *Source;
}

template <class TOptions, class TData>
class TXDialog<TOptions, TData> : public TXDialog<> {
  RTL_TEMPLATE_CLASS(TXDialog, TXDialog<>)
public:
  using TXDialog<>::TXDialog;

  TOptions* Options() const { return fOptions; }
  TData* Data() const { return fData; }
  // Copies Data into Value.
  void GetData(TData* Value) { CopyData(Value, fData); }

protected:
  void SetFormOptions() override {
    if (auto* options = dynamic_cast<IXOptions<TOptions>*>(FormObject())) options->SetOptions(fOptions);
  }
  void SetFormData() override {
    if (auto* data = dynamic_cast<IXData<TData>*>(FormObject())) data->SetData(fData);
  }
  void GetFormData() override {
    if (fModalResult == 2) return;
    if (auto* data = dynamic_cast<IXData<TData>*>(FormObject())) data->GetData(fData);
  }

  TOptions* fOptions = nullptr;  // made by descendants in CreateObjects
  TData* fData = nullptr;
};

// ---- TXFrameDialog -------------------------------------------------------------------

// The frame-building steps, shared by every TXFrameDialog.
class TXFrameDialogParts {
public:
  // Makes the action frame (bottom row) and the content frame in Form and sizes the form
  // to them.
  void CreateFrames(Rtl::TComponent* Form, Rtl::TClass FrameClass, Rtl::TClass ActionFrameClass);
  // The content frame observes the action frame's actions, the form the content frame's.
  void Subscribe(Rtl::TComponent* Form);
  void Unsubscribe(Rtl::TComponent* Form);
  void Clear() { fFrame = fActionFrame = nullptr; }
  // The form's client area: the frame's size plus the action frame's height.
  void SizeForm(IXForm* Form);

  IXControl* fFrame = nullptr;
  IXControl* fActionFrame = nullptr;
};

template <class TOptions, class TData>
class TXFrameDialog : public TXDialog<TOptions, TData> {
  using TXTypedDialog = TXDialog<TOptions, TData>;
  RTL_TEMPLATE_CLASS(TXFrameDialog, TXTypedDialog)
public:
  using TXDialog<TOptions, TData>::TXDialog;

  Rtl::TClass FrameClass() const { return fFrameClass; }
  Rtl::TClass ActionFrameClass() const { return fActionFrameClass; }
  IXControl* Frame() const { return fParts.fFrame; }
  IXControl* ActionFrame() const { return fParts.fActionFrame; }

protected:
  void CreateFormInstance() override {
    inherited::CreateFormInstance();
    if (this->Form()) fParts.CreateFrames(this->FormObject(), fFrameClass, fActionFrameClass);
  }
  void Subscribe() override {
    inherited::Subscribe();
    if (this->Form()) fParts.Subscribe(this->FormObject());
  }
  void Unsubscribe() override {
    inherited::Unsubscribe();
    if (this->Form()) fParts.Unsubscribe(this->FormObject());
  }
  void ReleaseForm() override {
    fParts.Clear();  // the form owns the frames
    inherited::ReleaseForm();
  }
  void ApplyPosition() override {
    if (this->Form() && fParts.fFrame) fParts.SizeForm(this->Form());
    inherited::ApplyPosition();
  }
  void SetFormOptions() override {
    inherited::SetFormOptions();
    if (auto* options = dynamic_cast<IXOptions<TOptions>*>(fParts.fFrame)) options->SetOptions(this->fOptions);
  }
  void SetFormData() override {
    inherited::SetFormData();
    if (auto* data = dynamic_cast<IXData<TData>*>(fParts.fFrame)) data->SetData(this->fData);
  }
  // After the form's, so that the frame's value wins.
  void GetFormData() override {
    inherited::GetFormData();
    if (this->fModalResult == 2) return;
    if (auto* data = dynamic_cast<IXData<TData>*>(fParts.fFrame)) data->GetData(this->fData);
  }

  Rtl::TClass fFrameClass = nullptr;
  Rtl::TClass fActionFrameClass = nullptr;

private:
  TXFrameDialogParts fParts;
};

// ---- TXDialog<TOptions,TData,TForm> --------------------------------------------------

// The typed form class must implement IXForm, IXOptions<TOptions> and IXData<TData>.
template <class TOptions, class TData, class TForm>
class TXDialog<TOptions, TData, TForm> : public TXDialogComponent, public virtual IXDialog<TData> {
  RTL_TEMPLATE_CLASS(TXDialog, TXDialogComponent)
public:
  using TXDialogComponent::TXDialogComponent;

  TForm* Form() const { return fForm; }
  TOptions* Options() const { return fOptions; }

  // IXDialog<TData>
  bool GetDynamicDlg() override { return fDynamicDlg; }
  // On frees a form that is not shown; off makes the form at once.
  void SetDynamicDlg(bool Value) override {
    if (fDynamicDlg == Value) return;
    fDynamicDlg = Value;
    if (Value && fForm && !fForm->IsVisible()) FreeForm();
    else if (!Value && !fForm) CreateForm();
  }
  IXObservable* GetObservable() override { return Observable(); }
  bool Execute() override { return TXDialogComponent::Execute(); }
  int32_t ExecuteModal() override { return TXDialogComponent::ExecuteModal(); }
  bool Close(int32_t Result) override { return TXDialogComponent::Close(Result); }
  bool Show() override {
    fModalResult = 0;
    if (!fForm) CreateForm();
    if (!fForm) return false;
    SetFormData();
    fForm->Show();
    return true;
  }
  TData* GetData() override { return fData; }
  void DialogHook() override {}

protected:
  // Descendants make the typed form, with no owner, into fForm.
  virtual void CreateFormInstance() {}
  // Options, then data, to the form.
  virtual void SetFormData() {
    if (!fForm) return;
    static_cast<IXOptions<TOptions>*>(fForm)->SetOptions(fOptions);
    static_cast<IXData<TData>*>(fForm)->SetData(fData);
  }
  void GetFormData() override {
    if (fForm && fModalResult != 2) static_cast<IXData<TData>*>(fForm)->GetData(fData);
  }
  int32_t ShowModalForm() override {
    fModalResult = 0;
    if (!fForm) return 0;
    SetFormData();
    fModalResult = static_cast<IXForm*>(fForm)->ShowModal();
    return fModalResult;
  }
  void CreateForm() override {
    CreateFormInstance();
    if (fForm) SubscribeHidden(static_cast<IXForm*>(fForm)->GetObservable());
  }
  void FreeForm() override {
    TForm* form = std::exchange(fForm, nullptr);
    if (!form) return;
    try {
      static_cast<IXForm*>(form)->GetObservable()->UnsubscribeObject(this);
      Observable()->UnsubscribeObject(form);
      ReleaseFormObject(form);
    } catch (...) {
    }
  }
  IXForm* FormIntf() override { return fForm; }

  TForm* fForm = nullptr;
  TOptions* fOptions = nullptr;  // made by descendants in CreateObjects
  TData* fData = nullptr;
};

// ---- TXDialogForm --------------------------------------------------------------------

// A form that takes dialog options and data and does nothing with them.
class TXDialogForm : public VCL::Forms::TXCustomForm,
                     public virtual IXOptions<TXDialogData>,
                     public virtual IXData<TXDialogData> {
  RTL_CLASS(TXDialogForm, VCL::Forms::TXCustomForm)
public:
  using TXCustomForm::TXCustomForm;
  void SetOptions(TXDialogData* Value) override {}
  void SetData(TXDialogData* Value) override {}
  void GetData(TXDialogData* Value) override {}
};

void InitializeDlgs();
void FinalizeDlgs();

}  // namespace XMorel::Dlgs
