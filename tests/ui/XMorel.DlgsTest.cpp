// Dialog components against a scripted form: nested runs, actions as modal results, what
// is read back after OK, Cancel, the close box and a modeless run, DynamicDlg, the form
// options' position, and form classes that are no forms.
#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.Dlgs.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::Dlgs;
namespace Aspects = XCore::Engine::Aspects;
using XCore::Engine::Notifications::TXNotification;

namespace {

class TTestData : public TXDialogData {
  RTL_CLASS(TTestData, TXDialogData)
public:
  using TXDialogData::TXDialogData;
  int Value = 0;
};

// A form that runs a script instead of a message loop and records what the dialog does.
class TScriptedForm : public TComponent,
                      public virtual IXForm,
                      public virtual IXFormOptions,
                      public virtual IXOptions<TTestData>,
                      public virtual IXData<TTestData> {
  RTL_CLASS(TScriptedForm, TComponent)
public:
  explicit TScriptedForm(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override {
    inherited::Construct();
    fObservable = New<XCore::Engine::TXContainedObservable<TComponent>>(
        TIntf<XCore::Engine::IXEngine>(XCore::App::BVCoreApp()->Engine()), this);
    ++Created;
  }
  void Destroy() override {
    FreeAndNil(fObservable);
    inherited::Destroy();
  }

  // What a modal run does while it runs: the form (this) and its dialog act on each other.
  static inline std::function<void(TScriptedForm*)> Script;
  static inline int Created = 0;
  static inline std::vector<TScriptedForm*> Released;

  // Sends an action notification as a button would.
  void SendAction(int32_t Action) {
    fObservable->Notify(New<TXNotification<Aspects::TXActionAspect>>(XCore::Classes::cmPlain, this,
                                                                       New<Aspects::TXActionAspect>(Action)));
  }

  // IXForm
  XCore::Engine::IXObservable* GetObservable() override { return fObservable; }
  IXFormOptions* GetOptions() override { return this; }
  void Show() override { fVisible = true; }
  void Hide() override {
    if (!std::exchange(fVisible, false)) return;
    fObservable->Notify(New<TXNotification<Aspects::TXHiddenAspect>>(XCore::Classes::cmPlain, this,
                                                                      New<Aspects::TXHiddenAspect>()));
  }
  // The loop ends when a result is set; the form is no longer modal when it hides.
  int32_t ShowModal() override {
    fModalResult = 0;
    fVisible = fModal = true;
    if (Script) Script(this);
    if (fModalResult == 0) fModalResult = 1;
    fModal = false;
    Hide();
    return fModalResult;
  }
  void SetModalResult(int32_t Value) override { fModalResult = Value; }
  int32_t GetModalResult() override { return fModalResult; }
  void Release() override { Released.push_back(this); }
  bool IsModal() override { return fModal; }
  bool IsVisible() override { return fVisible; }
  // IXOptions, IXData
  void SetOptions(TTestData* Value) override { OptionsSeen = Value->Value; }
  void SetData(TTestData* Value) override { Edited = Value->Value; }
  void GetData(TTestData* Value) override {
    Value->Value = Edited;
    ++Reads;
  }
  // IXFormOptions: only the position is recorded.
  QString GetCaption() override { return {}; }
  void SetCaption(const QString&) override {}
  TFormBorderStyle GetBorderStyle() override { return bsDialog; }
  void SetBorderStyle(TFormBorderStyle) override {}
  TRect GetBoundsRect() override { return {}; }
  void SetBoundsRect(const TRect&) override {}
  int32_t GetClientWidth() override { return 0; }
  void SetClientWidth(int32_t) override {}
  int32_t GetClientHeight() override { return 0; }
  void SetClientHeight(int32_t) override {}
  int32_t GetLeft() override { return 0; }
  void SetLeft(int32_t Value) override { Placed.push_back(Value); }
  int32_t GetTop() override { return 0; }
  void SetTop(int32_t Value) override { Placed.push_back(Value); }
  TPosition GetPosition() override { return poDesigned; }
  void SetPosition(TPosition) override {}
  TWindowState GetWindowState() override { return wsNormal; }
  void SetWindowState(TWindowState) override {}

  int OptionsSeen = -1;
  int Edited = 0;  // the value the user typed
  int Reads = 0;
  std::vector<int32_t> Placed;

private:
  XCore::Engine::TXContainedObservable<TComponent>* fObservable = nullptr;
  int32_t fModalResult = 0;
  bool fModal = false, fVisible = false;
};

// The options and data family over the scripted form; the data object starts at 5.
using TTypedDialog = TXDialog<TTestData, TTestData>;

class TTestDialog : public TTypedDialog {
  RTL_CLASS(TTestDialog, TTypedDialog)
public:
  using TTypedDialog::TTypedDialog;
  static inline TClass NextFormClass = nullptr;
  static inline bool NextDynamic = true;
  TScriptedForm* ScriptedForm() const { return dynamic_cast<TScriptedForm*>(Form()); }

protected:
  void CreateObjects() override {
    fFormClass = NextFormClass ? NextFormClass : TScriptedForm::StaticClass();
    fOptions = New<TTestData>(this);
    fOptions->Value = 3;
    fData = New<TTestData>(this);
    fData->Value = 5;
    fDynamicDlg = NextDynamic;
  }
};

// The generic family over the same form.
using TGenericBase = TXDialog<TTestData, TTestData, TScriptedForm>;

class TGenericDialog : public TGenericBase {
  RTL_CLASS(TGenericDialog, TGenericBase)
public:
  using TGenericBase::TGenericBase;

protected:
  void CreateObjects() override {
    fOptions = New<TTestData>(this);
    fData = New<TTestData>(this);
    fData->Value = 5;
  }
  void CreateFormInstance() override { fForm = New<TScriptedForm>(nullptr); }
};

}  // namespace

RTL_CLASS_IMPL(TTestData)
RTL_CLASS_IMPL(TScriptedForm, .Implements<IXForm>().Implements<IXFormOptions>())
RTL_CLASS_IMPL(TTestDialog)
RTL_CLASS_IMPL(TGenericDialog)

namespace {

struct DialogFixture : testing::Test {
  void TearDown() override {
    dialog.reset();
    generic.reset();
    for (TScriptedForm* form : TScriptedForm::Released) form->Free();
    TScriptedForm::Released.clear();
    TScriptedForm::Script = nullptr;
    TTestDialog::NextFormClass = nullptr;
    TTestDialog::NextDynamic = true;
  }
  TOwned<TTestDialog> dialog;
  TOwned<TGenericDialog> generic;
};

}  // namespace

TEST_F(DialogFixture, ARunEndsAsTheFormsActionsAndCloseSayAndReadsBackOnlyWhatWasNotCancelled) {
  using TClose = std::function<bool(int32_t)>;  // the component's Close
  struct TCase {
    const char* Name;
    std::function<void(TScriptedForm*, const TClose&)> Script;
    int32_t Result;
    int32_t GenericResult;  // the generic family has no action handler: the form ends its runs
    int Data;  // the dialog's data after the run (5 when nothing was read back)
  };
  const TCase cases[] = {
      {"OK", [](TScriptedForm* f, const TClose&) { f->SetModalResult(1); }, 1, 1, 7},
      {"action 6 from a button", [](TScriptedForm* f, const TClose&) { f->SendAction(6); }, 6, 1, 7},
      {"window action -7 is no result", [](TScriptedForm* f, const TClose&) { f->SendAction(-7); }, 1, 1, 7},
      {"Close(6) of the component", [](TScriptedForm*, const TClose& Close) { Close(6); }, 6, 6, 7},
      {"Close(2) of the component", [](TScriptedForm*, const TClose& Close) { Close(2); }, 2, 2, 5},
      {"the close box (the form's own 2)", [](TScriptedForm* f, const TClose&) { f->SetModalResult(2); }, 2, 2, 5},
  };
  for (const TCase& c : cases) {
    for (bool typed : {true, false}) {
      dialog = MakeOwned<TTestDialog>(nullptr);
      generic = MakeOwned<TGenericDialog>(nullptr);
      TClose close = [&](int32_t Result) { return typed ? dialog->Close(Result) : generic->Close(Result); };
      TScriptedForm::Script = [&](TScriptedForm* f) {
        f->Edited = 7;
        c.Script(f, close);
      };
      const int32_t result = typed ? dialog->ExecuteModal() : generic->ExecuteModal();
      const int data = typed ? dialog->Data()->Value : generic->GetData()->Value;
      const char* family = typed ? "typed" : "generic";
      EXPECT_EQ(result, typed ? c.Result : c.GenericResult) << c.Name << ", " << family;
      EXPECT_EQ(data, c.Data) << c.Name << ", " << family;
      EXPECT_EQ(TScriptedForm::Released.size(), 1u) << c.Name << ", " << family;  // a dynamic dialog
      TearDown();
    }
  }
}

TEST_F(DialogFixture, ExecuteWhileTheSameDialogRunsModalAnswersZero) {
  dialog = MakeOwned<TTestDialog>(nullptr);
  int32_t nested = -1;
  TScriptedForm::Script = [&](TScriptedForm* f) {
    nested = dialog->ExecuteModal();
    f->SetModalResult(6);
  };
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(dialog->ModalResult(), 6);
  EXPECT_EQ(TScriptedForm::Released.size(), 1u);
}

TEST_F(DialogFixture, AModelessRunReadsBackWhenTheFormHides) {
  dialog = MakeOwned<TTestDialog>(nullptr);
  ASSERT_TRUE(dialog->Show());
  TScriptedForm* form = dialog->ScriptedForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->OptionsSeen, 3);
  EXPECT_EQ(form->Edited, 5);
  EXPECT_TRUE(dialog->IsVisible());
  form->Edited = 9;
  form->Hide();
  EXPECT_EQ(dialog->Data()->Value, 9);
  EXPECT_FALSE(dialog->HasForm());
  EXPECT_FALSE(dialog->Close(1));  // no form any more
}

TEST_F(DialogFixture, DynamicDlgMakesAFormPerRunOtherwiseOneFormServesEveryRun) {
  const int before = TScriptedForm::Created;
  dialog = MakeOwned<TTestDialog>(nullptr);
  dialog->Execute();
  dialog->Execute();
  EXPECT_EQ(TScriptedForm::Created - before, 2);

  const size_t released = TScriptedForm::Released.size();
  TTestDialog::NextDynamic = false;
  TOwned<TTestDialog> kept = MakeOwned<TTestDialog>(nullptr);
  EXPECT_EQ(TScriptedForm::Created - before, 3);  // made at once
  TScriptedForm* form = kept->ScriptedForm();
  TScriptedForm::Script = [](TScriptedForm* f) { f->Edited += 1; };
  kept->Execute();
  kept->Execute();
  EXPECT_EQ(kept->ScriptedForm(), form);
  EXPECT_EQ(kept->Data()->Value, 7);  // 5 handed in, 6 back, 6 handed in, 7 back
  EXPECT_EQ(TScriptedForm::Created - before, 3);
  EXPECT_EQ(TScriptedForm::Released.size(), released);
  kept.reset();
  EXPECT_EQ(TScriptedForm::Released.size(), released + 1);

  generic = MakeOwned<TGenericDialog>(nullptr);
  generic->SetDynamicDlg(false);
  ASSERT_NE(generic->Form(), nullptr);
  generic->SetDynamicDlg(true);  // a hidden form goes
  EXPECT_EQ(generic->Form(), nullptr);
}

TEST_F(DialogFixture, ADesignedPositionIsAppliedAtCreationAndBeforeEachShowAScreenCentredOneNever) {
  // A dynamic dialog makes its form per run, after the options are set.
  for (TPosition position : {poScreenCenter, poDesigned}) {
    dialog = MakeOwned<TTestDialog>(nullptr);
    dialog->FormOptions()->Position = position;
    dialog->FormOptions()->Left = 10;
    dialog->FormOptions()->Top = 20;
    std::vector<int32_t> placed;
    TScriptedForm::Script = [&](TScriptedForm* f) { placed = f->Placed; };
    dialog->Execute();
    const std::vector<int32_t> expected =
        position == poDesigned ? std::vector<int32_t>{10, 20, 10, 20} : std::vector<int32_t>{};
    EXPECT_EQ(placed, expected) << position;
  }
}

TEST_F(DialogFixture, AFormClassWithoutIXFormGivesZeroOrFalse) {
  TTestDialog::NextFormClass = TComponent::StaticClass();
  dialog = MakeOwned<TTestDialog>(nullptr);
  EXPECT_EQ(dialog->ExecuteModal(), 0);
  EXPECT_FALSE(dialog->Show());
  EXPECT_FALSE(dialog->HasForm());
  EXPECT_FALSE(dialog->Close(1));
}
