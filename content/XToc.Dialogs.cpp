#include "XToc.Dialogs.h"

#include "Rtl.StringList.h"
#include "Rtl.Timers.h"
#include "XCommandFr.h"
#include "XFoto.Pack.NetFiler.h"
#include "XForms.h"
#include "XINetTocPanels.h"
#include "XImageCtrls.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Labels.h"
#include "XNet.Dialogs.h"
#include "XNet.Engine.h"
#include "XToc.Classes.h"

namespace XToc::Dialogs {

using namespace XToc::Classes;
using XITocPanels::TXITocPanel;
using XITocPanels::TXITocPanels;
using XMorel::VCL::Buttons::TXButton;
using XMorel::VCL::Labels::TXLabel;

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextTocCaption = 0x4120, TextTocEmpty = 0x4121, TextHiddenEntries = 0x4122,
                   TextMarkAll = 0x4123, TextUnMarkAll = 0x4124, TextShowHidden = 0x4125;
// The programs' words for a request that reached no server.
constexpr uint32_t TextNoConnection = 0x50A01;

const QString DownloadAction = QStringLiteral("download");

template <class T>
T* Named(const Rtl::TComponent* Owner, const char* Name) {
  return dynamic_cast<T*>(Owner->FindComponent(QString::fromLatin1(Name)));
}

// Every entry panel of the list.
template <class F>
void ForEachPanel(TXITocPanels* Panels, F&& Apply) {
  XIPanels::TXIPanelGroupList* groups = Panels->GroupList();
  for (int g = 0; g < groups->Count(); ++g)
    for (int i = 0; i < groups->GetItem(g)->Count(); ++i)
      if (auto* panel = dynamic_cast<TXITocPanel*>(groups->GetItem(g)->GetItem(i))) Apply(panel);
}

// Whether some group holds an entry (the single group of an ungrouped list is there even
// when empty).
bool ShowsAnEntry(TXITocPanels* Panels) {
  XIPanels::TXIPanelGroupList* groups = Panels->GroupList();
  for (int g = 0; g < groups->Count(); ++g)
    if (groups->GetItem(g)->Count() > 0) return true;
  return false;
}

// The table frame of a content frame: the frame itself, or one of its components.
TXTocFre* TableFrameOf(Rtl::TComponent* Frame) {
  if (auto* table = dynamic_cast<TXTocFre*>(Frame)) return table;
  for (int i = 0; Frame && i < Frame->ComponentCount(); ++i)
    if (auto* table = dynamic_cast<TXTocFre*>(Frame->Components(i))) return table;
  return nullptr;
}

}  // namespace

uint8_t DownloadListFlags(bool AnyRename, bool AnyOpen) {
  return uint8_t(XNet::Dialogs::dfDialog | (AnyRename ? XNet::Dialogs::dfAskTarget : 0) |
                 (AnyOpen ? XNet::Dialogs::dfOfferOpen : XNet::Dialogs::dfCloseWhenDone));
}

// ---- Frames ----------------------------------------------------------------------------

XITocPanels::TXITocPanelsBox* TXTocFre::TocBox() const { return Named<XITocPanels::TXITocPanelsBox>(this, "TocBox"); }

TXButton* TXMultipleNetTocFre::MarkAllBtn() const { return Named<TXButton>(this, "MarkAllBtn"); }
TXButton* TXMultipleNetTocFre::UnMarkAllBtn() const { return Named<TXButton>(this, "UnMarkAllBtn"); }
TXButton* TXMultipleNetTocFre::ShowHiddenBtn() const { return Named<TXButton>(this, "ShowHiddenBtn"); }
TXLabel* TXMultipleNetTocFre::HiddenLabel() const { return Named<TXLabel>(this, "HiddenLabel"); }

void TXMultipleNetTocFre::UpdateLanguage() {
  MarkAllBtn()->SetCaption(LgText(TextMarkAll));
  UnMarkAllBtn()->SetCaption(LgText(TextUnMarkAll));
  ShowHiddenBtn()->SetCaption(LgText(TextShowHidden));
}

void TXMultipleNetTocFre::MarkAll(bool Checked) {
  if (!TocBox()) return;
  ForEachPanel(TocBox()->Groups(), [&](TXITocPanel* Panel) {
    Panel->Entry()->Actions()->SetChecked(DownloadAction, Checked);
    XITocPanels::UpdateTocActionChecks(Panel);
  });
}

void TXMultipleNetTocFre::MarkAllBtnClick(Rtl::TObject*) { MarkAll(true); }
void TXMultipleNetTocFre::UnMarkAllBtnClick(Rtl::TObject*) { MarkAll(false); }

void TXMultipleNetTocFre::ShowHiddenBtnClick(Rtl::TObject*) {
  if (auto* dialog = dynamic_cast<TXMultipleNetTocDialog*>(Owner())) dialog->ShowHidden();
}

// ---- TXCustomTocDialog -----------------------------------------------------------------

void TXCustomTocDialog::InitDialog() {
  inherited::InitDialog();
  CreateCollections();
}

void TXCustomTocDialog::CreateCollections() {
  fItems = Rtl::New<TXTocCollection>();
  fGroups = Rtl::New<TXTocGroupCollection>();
}

void TXCustomTocDialog::Destroy() {
  // The form and its panels went before (BeforeDestruction); nothing shows the entries now.
  Rtl::FreeAndNil(fGroups);
  Rtl::FreeAndNil(fItems);
  inherited::Destroy();
}

void TXCustomTocDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fPanels) fPanels = nullptr;
  if (AComponent == fGlyphs) fGlyphs = nullptr;
}

void TXCustomTocDialog::SetGlyphs(XImageCtrls::TXCustomGlyphGroupSkinData* Value) {
  if (fGlyphs) fGlyphs->RemoveFreeNotification(this);
  fGlyphs = Value;
  if (fGlyphs) fGlyphs->FreeNotification(this);
}

void TXCustomTocDialog::SetPanels(TXITocPanels* Value) {
  if (fPanels == Value) return;
  if (fPanels) fPanels->RemoveFreeNotification(this);
  fPanels = Value;
  if (!fPanels) return;
  fPanels->FreeNotification(this);
  PanelsBound();
}

void TXCustomTocDialog::CreateForm() {
  inherited::CreateForm();
  TXTocFre* table = TableFrameOf(ContentFrame());
  SetPanels(table && table->TocBox() ? table->TocBox()->Groups() : nullptr);
}

void TXCustomTocDialog::FreeForm() {
  SetPanels(nullptr);
  inherited::FreeForm();
}

void TXCustomTocDialog::UpdateForm() {
  inherited::UpdateForm();
  fItems->SetLogActions(optSaveLog);
  fItems->DefaultLog()->Clear();
  fItems->ActionLog()->Clear();
  if (!fPanels) return;
  if (fGlyphs)
    fPanels->GlyphGroup()->SetGlyphSkinData(fGlyphs);
  else
    fPanels->GlyphGroup()->SkinChanged();
  XITocPanels::FillTocPanels(fPanels, fItems, fGroups, TXTocActionEvent(this, &TXCustomTocDialog::DoTocAction),
                             Rtl::TNotifyEvent(this, &TXCustomTocDialog::DoTocHide), optShowGroups);
}

int32_t TXCustomTocDialog::ShowModalForm() {
  if (!optShowEmpty) {
    Changed();
    UpdateIfChanged();
    if (fPanels && !ShowsAnEntry(fPanels)) {
      if (!EmptyMessage.isEmpty() && XForms::MessageDlgProc)
        XForms::MessageDlgProc(EmptyMessage, QString(), XForms::TXMessageIcon(), 1,
                               XCommandFr::TXCmdOK::StaticClass());
      fModalResult = Rtl::mrCancel;
      return fModalResult;
    }
  }
  return inherited::ShowModalForm();
}

void TXCustomTocDialog::DoTocHide(Rtl::TObject* Sender) {
  if (OnTocHide) OnTocHide(Sender);
}

void TXCustomTocDialog::DoTocAction(Rtl::TObject* Sender, TXITocPanel* Panel, XITocPanels::TXTocItem* Entry,
                                    XITocPanels::TXTocActionItem* Action) {
  if (OnTocAction) OnTocAction(Sender, Panel, Entry, Action);
}

// ---- TXCustomNetTocDialog --------------------------------------------------------------

void TXCustomNetTocDialog::Construct() {
  inherited::Construct();
  fShowTimer = Rtl::New<Rtl::TTimer>(this);
  fShowTimer->SetEnabled(false);
  fShowTimer->SetInterval(1);
  fShowTimer->OnTimer = Rtl::TNotifyEvent(this, &TXCustomNetTocDialog::ShowReceived);
}

void TXCustomNetTocDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove || AComponent != fEngine) return;
  fEngine = nullptr;
  PanelsBound();
}

void TXCustomNetTocDialog::SetEngine(XNet::Engine::TXNetEngine* Value) {
  if (fEngine && fEngine != Value) fEngine->RemoveFreeNotification(this);
  fEngine = Value;
  if (fEngine) fEngine->FreeNotification(this);
  PanelsBound();
}

void TXCustomNetTocDialog::PanelsBound() {
  if (auto* panels = dynamic_cast<XINetTocPanels::TXINetTocPanels*>(Panels())) panels->SetEngine(fEngine);
}

QString TXCustomNetTocDialog::LanguageEmptyMessage() { return LgText(TextTocEmpty); }

void TXCustomNetTocDialog::RequestToc(XNet::Servers::TXServerCollection* Servers, const QString& IDs,
                                      const QString& IDW) {
  if (!fEngine || IsVisible()) return;
  XFoto::Pack::NetFiler::RequestToc(fEngine, Servers, QStringLiteral("toc"), 5, IDs, IDW,
                                    XNet::Engine::TXNetWrapperEvent(this, &TXCustomNetTocDialog::TocReceived));
}

void TXCustomNetTocDialog::TocReceived(Rtl::TObject*, XNet::Engine::TXNetWrapper* Wrapper) {
  if (Wrapper->Result == XNet::Engine::nrCancelled || Wrapper->Result == XNet::Engine::nrNothingNew) return;
  // A failure the request's own dialog did not tell is told once the request has ended, as
  // a table is shown.
  fFailed = Wrapper->Result != XNet::Engine::nrSuccess;
  if (fFailed) {
    if (!Wrapper->FailureTold) fShowTimer->SetEnabled(true);
    return;
  }
  if (!Wrapper->Pending) return;
  auto* received = dynamic_cast<TXTocCollection*>(Wrapper->Pending->Target);
  if (!received) return;
  Groups()->Clear();
  Items()->Assign(received);
  XToc::Filer::RemoveInapplicableUpdates(Items(), UpdateFilter);
  optShowEmpty = false;
  if (EmptyMessageOnReply) EmptyMessage = LanguageEmptyMessage();
  Changed();
  // The reply arrives inside the request's last step on the main thread; the dialog runs
  // once that step has returned, so the request can end meanwhile.
  fShowTimer->SetEnabled(true);
}

void TXCustomNetTocDialog::ShowReceived(Rtl::TObject*) {
  fShowTimer->SetEnabled(false);
  if (fFailed) {
    if (XForms::MessageDlgProc)
      XForms::MessageDlgProc(LgText(TextNoConnection), QString(), XForms::IconWarning, 1, XCommandFr::TXCmdOK::StaticClass());
  } else if (!IsVisible()) {
    ExecuteModal();
  }
}

// ---- TXNetTocDialog --------------------------------------------------------------------

void TXNetTocDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXNetTocFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdClose::StaticClass();
}

void TXNetTocDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextTocCaption));
  if (!EmptyMessageOnReply) EmptyMessage = LanguageEmptyMessage();
  inherited::UpdateLanguage();
}

// ---- TXMultipleNetTocDialog ------------------------------------------------------------

void TXMultipleNetTocDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXMultipleNetTocFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdDownloadCancel::StaticClass();
}

TXMultipleNetTocFre* TXMultipleNetTocDialog::TocFrame() const {
  return dynamic_cast<TXMultipleNetTocFre*>(ContentFrame());
}

void TXMultipleNetTocDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  if (!TocFrame()) return;
  TocFrame()->UpdateLanguage();
  UpdateHiddenLabel();
}

void TXMultipleNetTocDialog::UpdateHiddenLabel() {
  if (!TocFrame()) return;
  const QString count = QString::number(Items()->HiddenNames()->Count());
  TocFrame()->HiddenLabel()->SetCaption(LgText(TextHiddenEntries) + QStringLiteral(": ") + count);
}

// The check boxes are made from the actions' state, so they are brought in line with the
// unticked downloads.
void TXMultipleNetTocDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TocFrame()) TocFrame()->UpdateLanguage();
  UpdateHiddenLabel();
  for (int i = 0; i < Items()->Count(); ++i) Items()->GetItem(i)->Actions()->SetChecked(DownloadAction, false);
  if (Panels()) ForEachPanel(Panels(), [](TXITocPanel* Panel) { XITocPanels::UpdateTocActionChecks(Panel); });
}

void TXMultipleNetTocDialog::DoTocHide(Rtl::TObject* Sender) {
  UpdateHiddenLabel();
  inherited::DoTocHide(Sender);
}

void TXMultipleNetTocDialog::ShowHidden() {
  Items()->HiddenNames()->Clear();
  Changed();
  UpdateIfChanged();
}

int32_t TXMultipleNetTocDialog::ShowModalForm() {
  fDownloadsDue = true;
  return inherited::ShowModalForm();
}

void TXMultipleNetTocDialog::UpdateData() {
  inherited::UpdateData();
  const bool due = std::exchange(fDownloadsDue, false);
  if (due && ModalResult() == Rtl::mrOk) StartDownloads();
}

void TXMultipleNetTocDialog::StartDownloads() {
  if (!Engine()) return;
  Rtl::TOwned<XNet::Engine::TXNetFileCollection> files = Rtl::MakeOwned<XNet::Engine::TXNetFileCollection>();
  for (int i = 0; i < Items()->Count(); ++i) {
    XITocPanels::TXTocItem* entry = Items()->GetItem(i);
    if (Items()->HiddenNames()->IndexOf(entry->GetDisplayName()) < 0)
      XINetTocPanels::CollectTocDownload(entry, files.get());
  }
  if (files->Count() == 0) return;
  Engine()->DownloadFiles(QStringLiteral("files"), QString(), DownloadListFlags(files->HasRename(), files->HasOpen()), 0,
                          files.get(), Engine()->OnDownloadComplete);
}

// ---- Unit ------------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& TocDialogClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXTocFre::StaticClass(),          TXNetTocFre::StaticClass(),    TXMultipleNetTocFre::StaticClass(),
      TXCustomTocDialog::StaticClass(), TXNetTocDialog::StaticClass(), TXMultipleNetTocDialog::StaticClass()};
  return classes;
}

}  // namespace

void InitializeTocDialogs() { Rtl::RegisterClasses(TocDialogClasses()); }
void FinalizeTocDialogs() { Rtl::UnRegisterClasses(TocDialogClasses()); }

RTL_CLASS_IMPL(TXTocFre)
RTL_CLASS_IMPL(TXNetTocFre)
RTL_CLASS_IMPL(TXMultipleNetTocFre,
  .Method("MarkAllBtnClick", &TXMultipleNetTocFre::MarkAllBtnClick)
  .Method("UnMarkAllBtnClick", &TXMultipleNetTocFre::UnMarkAllBtnClick)
  .Method("ShowHiddenBtnClick", &TXMultipleNetTocFre::ShowHiddenBtnClick))

RTL_CLASS_IMPL(TXCustomTocDialog,
  .Property("DlgWidth", &TXCustomTocDialog::DlgWidth, &TXCustomTocDialog::SetDlgWidth).Default(0)
  .Property("DlgHeight", &TXCustomTocDialog::DlgHeight, &TXCustomTocDialog::SetDlgHeight).Default(0)
  .Property("optShowGroups", &TXCustomTocDialog::optShowGroups).Default(false)
  .Property("optSaveLog", &TXCustomTocDialog::optSaveLog).Default(false)
  .Property("optShowEmpty", &TXCustomTocDialog::optShowEmpty).Default(false)
  .Property("OnTocHide", &TXCustomTocDialog::OnTocHide)
  .Property("OnTocAction", &TXCustomTocDialog::OnTocAction)
  .Property("FreeDlg", &TXCustomTocDialog::FreeDlg).Default(false))
RTL_CLASS_IMPL(TXCustomNetTocDialog)
RTL_CLASS_IMPL(TXNetTocDialog)
RTL_CLASS_IMPL(TXMultipleNetTocDialog)

}  // namespace XToc::Dialogs
