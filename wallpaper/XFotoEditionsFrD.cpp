#include "XFotoEditionsFrD.h"

#include "XBrindlexData.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFotoPackE.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XToc.Classes.h"

using namespace Rtl;

namespace XFotoEditionsFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00511001;
constexpr uint32_t TextNoEditions = 0x00511002;

// Watches Value in place of the one in Slot.
template <class T>
void Watch(TComponent* Watcher, T*& Slot, T* Value) {
  if (Slot == Value) return;
  if (Slot) Slot->RemoveFreeNotification(Watcher);
  Slot = Value;
  if (Slot) Slot->FreeNotification(Watcher);
}

}  // namespace

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoEditionsFre, .Method("UpdateBtnClick", &TXFotoEditionsFre::UpdateBtnClick))

XMorel::VCL::Buttons::TXButton* TXFotoEditionsFre::UpdateBtn() const {
  return dynamic_cast<XMorel::VCL::Buttons::TXButton*>(FindComponent(QStringLiteral("UpdateBtn")));
}

XToc::Dialogs::TXTocFre* TXFotoEditionsFre::TocFrame() const {
  return dynamic_cast<XToc::Dialogs::TXTocFre*>(FindComponent(QStringLiteral("TocFrame")));
}

void TXFotoEditionsFre::SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value) { Watch(this, fEngine, Value); }

void TXFotoEditionsFre::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fEngine) fEngine = nullptr;
}

void TXFotoEditionsFre::ShowTable(bool HasEditions) {
  TocFrame()->SetVisible(HasEditions);
  if (auto* note = dynamic_cast<TControl*>(FindComponent(QStringLiteral("NoEditionsLabel")))) {
    note->SetCaption(LgText(TextNoEditions));
    note->SetVisible(!HasEditions);
  }
}

void TXFotoEditionsFre::UpdateBtnClick(TObject*) {
  if (fEngine) fEngine->PostCommand(nullptr, 0, XEngine::xhtCustom, QString(), QStringLiteral("editions"), QString());
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoEditionsDialog,
  .Property("DynamicDlg", &TXFotoEditionsDialog::DynamicDlg, &TXFotoEditionsDialog::SetDynamicDlg).Default(true)
  .Property("OnCommand", &TXFotoEditionsDialog::OnCommand)
  .Property("OnIntCommand", &TXFotoEditionsDialog::OnIntCommand))

void TXFotoEditionsDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFotoEditionsFre::StaticClass();
  SetEngine(dynamic_cast<XFotoPackE::TXCustomFotoPackEngine*>(Owner()));
  XStyle()->SetoptShowTaskBar(false);
}

void TXFotoEditionsDialog::SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value) { Watch(this, fEngine, Value); }

void TXFotoEditionsDialog::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fEngine) fEngine = nullptr;
}

void TXFotoEditionsDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  inherited::UpdateLanguage();
}

void TXFotoEditionsDialog::UpdateForm() {
  if (Editions) {
    fCheckedEditionIDs = XFoto::Pack::NetFiler::CheckedEditionIDs(Editions->Editions());
    fShown = true;
  }
  if (TXFotoEditionsFre* frame = Frame()) frame->SetEngine(fEngine);
  inherited::UpdateForm();
  if (TXFotoEditionsFre* frame = Frame()) frame->ShowTable(Items()->Count() > 0);
}

void TXFotoEditionsDialog::UpdateData() {
  inherited::UpdateData();
  // Only a table that was shown is stored: an unfilled one would drop every subscription.
  if (!Editions || !std::exchange(fShown, false)) return;
  XToc::Classes::SaveTocGroups(Editions->Editions(), Items());
  if (XFoto::Pack::NetFiler::CheckedEditionIDs(Editions->Editions()) != fCheckedEditionIDs)
    Editions->LastEditionsDate = TDateTime();
}

void InitializeFotoEditionsFrD() {
  RegisterClasses({TXFotoEditionsFre::StaticClass(), TXFotoEditionsDialog::StaticClass()});
}

void FinalizeFotoEditionsFrD() {
  UnRegisterClasses({TXFotoEditionsFre::StaticClass(), TXFotoEditionsDialog::StaticClass()});
}

}  // namespace XFotoEditionsFrD
