// The older dialog components: a gear that keeps a dialog's settings and data, makes the
// dialog's form when needed, runs it modally or shows it without blocking and frees it
// again. TXCustomDialog builds the dialog from a content frame and a command frame on a
// skinned form and places it; the cancel, folder and tab-page dialogs build on them.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XEngine.h"
#include "XForms.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"

namespace Rtl {
class TFrame;
class TPageControl;
}  // namespace Rtl
namespace XCommandFr {
class TXCommandFrame;
}

namespace XDlg {

// A frame's command-click query: the dialog may answer it through the message result.
using TXMessageEvent = Rtl::TEvent<void(Rtl::TMessage& Msg)>;
using TXCustomResizeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t& NewWidth, int32_t& NewHeight)>;
using TXCustomRealignEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t& NewLeft, int32_t& NewTop)>;

// The command by which a form or a command frame asks its dialog to close with a result.
inline constexpr int32_t CloseDialogCommand = 104;

class TXCustomWinDialog : public XEngine::TXGear, public XForms::IXFormStyleHolder {
  RTL_CLASS(TXCustomWinDialog, XEngine::TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  void BeforeDestruction() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  // Command 104 closes with the number in Args (2 when there is none).
  void DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                    int32_t Command, const QString& Args) override;

  // True only for the modal result 1.
  bool Execute() { return ExecuteModal() == 1; }
  // The modal result; 0 while the form runs modally already; 2 (and a warning unless
  // optSilentError) when making or showing the form failed.
  int32_t ExecuteModal();
  // Shows the form without blocking; False without a form.
  virtual bool Show();
  // Ends a modal run or hides the form, reads the data back, runs the hide hook; False
  // without a form.
  virtual bool Close(int32_t ModalResult);
  virtual bool HasForm() { return fForm != nullptr; }
  virtual bool IsVisible() { return fForm && fForm->Visible(); }
  // A form in its modal loop is also brought to the front.
  virtual bool IsModal();
  // Captions from the language; runs at creation and on every change of language.
  virtual void UpdateLanguage();

  // The form must be filled from the data before it is next shown.
  void Changed() { fPendingUpdate = true; }
  void UpdateIfChanged();

  XForms::TXFormStyle* XStyle() const { return fXStyle; }
  void SetXStyle(XForms::TXFormStyle* Value) { fXStyle->Assign(Value); }
  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& Value);
  const QString& DefaultCaption() const { return fDefaultCaption; }
  void SetDefaultCaption(const QString& Value) { fDefaultCaption = Value; }
  bool DynamicDlg() const { return fDynamicDlg; }
  // On frees a hidden form; off makes the form now.
  void SetDynamicDlg(bool Value);
  Rtl::TCustomForm* Form() const { return fForm; }
  Rtl::TClass FormClass() const { return fFormClass; }
  int32_t ModalResult() const { return fModalResult; }
  XForms::TXForm* StyledForm() const override;

  bool optSilentError = false;
  bool optAlwaysRearrange = false;
  int32_t CustomTag = 0;
  Rtl::TNotifyEvent OnExecute;
  Rtl::TNotifyEvent OnExecuted;
  Rtl::TNotifyEvent OnMove;

protected:
  virtual void UpdateCaption();
  virtual void InitDialog() {}
  virtual void CreateForm();
  virtual void FreeForm();
  virtual void Rearrange() {}
  virtual void DoHide() {}
  virtual void DoExecute();
  virtual void DoExecuted();
  virtual void UpdateForm() {}
  virtual int32_t ShowModalForm();
  virtual void UpdateData() {}
  void FormMoved(Rtl::TObject* Sender);
  // Brings the form to the front; errors are ignored.
  static void BringToFrontQuietly(Rtl::TCustomForm* Form);

  Rtl::TCustomForm* fForm = nullptr;
  Rtl::TClass fFormClass = nullptr;
  int32_t fModalResult = 0;
  bool fDynamicDlg = true;
  bool fPendingUpdate = false;

private:
  XCore::Types::TXAnyProcedure LanguageListener();

  XForms::TXFormStyle* fXStyle = nullptr;
  QString fCaption;
  QString fDefaultCaption;
};

// Where a dialog form goes (see TXCustomDialog::Realign): Monitors and Desktop are the
// screen's. AskRealign tells whether OnRealign may still change the place.
struct TXDialogPlacement {
  int32_t Left = 0, Top = 0;
  bool AskRealign = true;
};
TXDialogPlacement PlaceDialogForm(uint8_t Flags, const Rtl::TPoint& Point, const Rtl::TRect& FormBounds,
                                  Rtl::TDefaultMonitor DefaultMonitor, const QList<Rtl::TMonitor>& Monitors,
                                  const Rtl::TRect& Desktop);

// Placement bits.
inline constexpr uint8_t plPark = 0x01, plTop = 0x02, plBottom = 0x04, plLeft = 0x08, plRight = 0x10,
                         plCenter = 0x20;

class TXCustomDialog : public TXCustomWinDialog {
  RTL_CLASS(TXCustomDialog, TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  void Construct() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  bool Show() override;
  bool Close(int32_t ModalResult) override;
  bool HasForm() override;
  bool IsVisible() override;
  bool IsModal() override;

  Rtl::TFrame* ContentFrame() const { return fContentFrame; }
  XCommandFr::TXCommandFrame* CommandFrame() const { return fCommandFrame; }
  Rtl::TWinControl* Container() const { return fContainer; }
  virtual void SetContainer(Rtl::TWinControl* Control) { fContainer = Control; }
  int32_t DlgWidth() const { return fDlgWidth; }
  int32_t DlgHeight() const { return fDlgHeight; }
  // Index 0 the width, 1 the height; the form is sized again.
  void SetDlgSize(int Index, int32_t Value);
  void SetDlgWidth(int32_t Value) { SetDlgSize(0, Value); }
  void SetDlgHeight(int32_t Value) { SetDlgSize(1, Value); }
  Rtl::TPoint PlacementPoint() const { return fPlacementPoint; }
  uint8_t PlacementFlags() const { return fPlacementFlags; }
  void SetPlacement(const Rtl::TPoint& Point, uint8_t Flags);
  Rtl::TClass FrameClass() const { return fFrameClass; }
  Rtl::TClass CommandFrameClass() const { return fCommandFrameClass; }
  void SetCommandFrameClass(Rtl::TClass Value) { fCommandFrameClass = Value; }

  // The content frame's command-click queries, passed to OnCmdClick.
  virtual void CmdClick(Rtl::TMessage& Msg);
  // The client size from the sizes, the frame and the command and caption frames.
  void Resize();
  // The place by PlacementFlags and PlacementPoint.
  void Realign();

  TXMessageEvent OnCmdClick;
  TXCustomResizeEvent OnResize;
  TXCustomRealignEvent OnRealign;
  Rtl::TNotifyEvent OnShow;
  Rtl::TNotifyEvent OnHide;

protected:
  void CreateForm() override;
  void FreeForm() override;
  void Rearrange() override;
  void DoHide() override;
  int32_t ShowModalForm() override;

  Rtl::TClass fFrameClass = nullptr;
  Rtl::TClass fCommandFrameClass = nullptr;
  int32_t fDlgWidth = 0, fDlgHeight = 0;

private:
  // Gives the frames their parent and fills the frame; the steps before a show.
  void PlaceFrames(Rtl::TWinControl* Parent);

  Rtl::TFrame* fContentFrame = nullptr;
  XCommandFr::TXCommandFrame* fCommandFrame = nullptr;
  Rtl::TWinControl* fContainer = nullptr;
  Rtl::TPoint fPlacementPoint{0, 0};
  uint8_t fPlacementFlags = plCenter;
};

class TXDialogList : public XCore::Collections::TXComponentList<TXCustomDialog> {
public:
  using TXComponentList::TXComponentList;
};

class TXCustomCancelDialog : public TXCustomWinDialog {
  RTL_CLASS(TXCustomCancelDialog, TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;

  bool Canceled() const { return fCanceled; }
  // True cancels (once) and fires OnCanceled; False resets silently.
  virtual void SetCanceled(bool Value);
  bool CanCancel() const { return fCanCancel; }
  virtual void SetCanCancel(bool Value) { fCanCancel = Value; }
  // Lets long work on the main thread keep the form alive.
  virtual void ProcessMessages();

  Rtl::TNotifyEvent OnCanceled;

protected:
  virtual void Cancel() { Close(2); }
  virtual void DoCanceled();

private:
  bool fCanceled = false;
  bool fCanCancel = false;
};

class TXCustomFolderDialog : public TXCustomWinDialog {
  RTL_CLASS(TXCustomFolderDialog, TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  QString Folder;
};

// The framework's file dialog: the settings and chosen files of a file dialog whose
// descendants run one; every setter is virtual so that they can pass the value on.
class TXCustomFileDialog : public TXCustomWinDialog {
  RTL_CLASS(TXCustomFileDialog, TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  void Construct() override;
  void Destroy() override;

  virtual QString FileName() { return fFileName; }
  virtual void SetFileName(const QString& Value) { fFileName = Value; }
  virtual int32_t FilterIndex() { return fFilterIndex; }
  virtual void SetFilterIndex(int32_t Value) { fFilterIndex = Value; }
  const QString& DefaultExt() const { return fDefaultExt; }
  virtual void SetDefaultExt(const QString& Value) { fDefaultExt = Value; }
  const QString& Filter() const { return fFilter; }
  virtual void SetFilter(const QString& Value) { fFilter = Value; }
  const QString& InitialDir() const { return fInitialDir; }
  virtual void SetInitialDir(const QString& Value) { fInitialDir = Value; }
  Rtl::TOpenOptions Options() const { return fOptions; }
  virtual void SetOptions(Rtl::TOpenOptions Value) { fOptions = Value; }
  Rtl::TOpenOptionsEx OptionsEx() const { return fOptionsEx; }
  virtual void SetOptionsEx(Rtl::TOpenOptionsEx Value) { fOptionsEx = Value; }
  // The chosen files of the last run.
  Rtl::TStrings* Files() const { return fFiles; }

  Rtl::TCloseQueryEvent OnCanClose;
  Rtl::TNotifyEvent OnFolderChange;
  Rtl::TNotifyEvent OnSelectionChange;
  Rtl::TNotifyEvent OnTypeChange;
  Rtl::TIncludeItemEvent OnIncludeItem;

private:
  QString fFileName, fDefaultExt, fFilter, fInitialDir;
  int32_t fFilterIndex = 1;
  Rtl::TOpenOptions fOptions{Rtl::ofHideReadOnly, Rtl::ofEnableSizing};
  Rtl::TOpenOptionsEx fOptionsEx;
  Rtl::TStrings* fFiles = nullptr;
};

// The framework's progress dialog: a position and the cancel state of a long piece of work.
class TXCustomProgressDialog : public TXCustomCancelDialog {
  RTL_CLASS(TXCustomProgressDialog, TXCustomCancelDialog)
public:
  using TXCustomCancelDialog::TXCustomCancelDialog;

  int32_t Position() const { return fPosition; }
  // Stores the position and fires OnPositionChanged when it changed.
  virtual void SetPosition(int32_t Value);

  Rtl::TNotifyEvent OnStart;
  Rtl::TNotifyEvent OnFinish;
  Rtl::TNotifyEvent OnPositionChanged;
  Rtl::TNotifyEvent OnCaptionChange;

protected:
  // The caption reaches the form, then OnCaptionChange.
  void UpdateCaption() override;

private:
  int32_t fPosition = 0;
};

using TXDialogChangeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXCustomDialog* Dialog, bool& AllowChange)>;
using TXDialogChangedEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXCustomDialog* Dialog)>;

// Several frame dialogs as the pages of one form. The pages store their data when the
// form goes after OK, and only then.
class TXTabPageDialog : public TXCustomDialog {
  RTL_CLASS(TXTabPageDialog, TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void Construct() override;
  void Destroy() override;
  void UpdateLanguage() override;

  TXDialogList* Pages() const { return fPages; }
  Rtl::TPageControl* PageControl() const { return fPageControl; }
  int32_t PageIndex = 0;
  int32_t DefaultTag = 0;

  TXDialogChangeEvent OnPageChange;
  TXDialogChangedEvent OnPageChanged;

protected:
  void CreateForm() override;
  void FreeForm() override;
  void UpdateForm() override;

private:
  // Every page closes with Result and leaves its sheet; the page control goes.
  void ClosePages(int32_t Result);
  TXCustomDialog* ActivePageDialog() const;
  static QString TabCaption(TXCustomDialog* Page);
  void PageChanging(Rtl::TObject* Sender, bool& AllowChange);
  void PageChanged(Rtl::TObject* Sender);

  TXDialogList* fPages = nullptr;
  Rtl::TPageControl* fPageControl = nullptr;
};

void InitializeDlg();
void FinalizeDlg();

}  // namespace XDlg
