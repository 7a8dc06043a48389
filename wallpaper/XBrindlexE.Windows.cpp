// The desktop engine's own windows behind what the engine asks of the program's shell.
#include "XBrindlexE.h"

#include "Rtl.Forms.h"
#include "Rtl.StringList.h"
#include "XBrindlexData.h"
#include "XFotoEditionsFrD.h"
#include "XFotoThnFrD.h"
#include "XMedia.Graphics.Containers.h"
#include "XToc.Classes.h"
#include "XToc.Dialogs.h"

using namespace Rtl;

namespace XBrindlexE {

bool TXEngineWindows::UpdatesShowing() { return fEngine->UpdatesDialog()->IsVisible(); }

void TXEngineWindows::RunUpdates(XToc::Classes::TXTocCollection* Entries, TStringList* Hidden, const QString& Note) {
  XToc::Dialogs::TXMultipleNetTocDialog* dialog = fEngine->UpdatesDialog();
  dialog->SetEngine(fEngine->NetEngine);
  dialog->Groups()->Clear();
  dialog->Items()->Assign(Entries);
  dialog->Items()->HiddenNames()->Assign(Hidden);
  dialog->SetCaption(Note.isEmpty() ? QString() : dialog->DefaultCaption() + QStringLiteral(" - ") + Note);
  dialog->ExecuteModal();
  Hidden->Assign(dialog->Items()->HiddenNames());
}

void TXEngineWindows::ShowNewPacks(XMedia::Graphics::Containers::TXThnImageCollection* Items, const QStringList& Titles,
                                   const QString& Caption, const TPoint& Anchor, int32_t Placement) {
  XFotoThnFrD::TXFotoThnDialog* popup = fEngine->ThumbnailsPopup();
  CloseNewPacks();
  for (int i = 0; i < Items->Count(); ++i) popup->AddThumbnail(Items->GetItem(i), Titles.value(i));
  popup->SetEngine(fEngine);
  popup->ShowAt(Anchor, uint8_t(Placement), Caption);
}

// Closing the popup reports it closed to the engine, which comes back here: only a shown
// popup is closed.
void TXEngineWindows::CloseNewPacks() {
  XFotoThnFrD::TXFotoThnDialog* popup = fEngine->ThumbnailsPopup();
  if (popup->IsVisible()) popup->Close(2);
  popup->Images()->Clear();
}

bool TXEngineWindows::NewPacksBounds(TRect& Bounds) {
  TCustomForm* form = fEngine->ThumbnailsPopup()->Form();
  if (!form || !form->Visible()) return false;
  Bounds = form->BoundsRect();
  return true;
}

// Through the engine's command, so that it comes after the composition that asked for it.
void TXEngineWindows::ShowPhotoInformation(int Monitor) {
  if (!fEngine->Settings || Monitor >= fEngine->Settings->Desktop()->Monitors()->Count()) return;
  const QString address = fEngine->Settings->Desktop()->Monitors()->GetItem(Monitor)->FotoPack()->ActiveImage;
  fEngine->PostCommand(nullptr, Monitor, XEngine::xhtCustom, QStringLiteral("copyright"), QStringLiteral("copyright"),
                       address);
}

void TXEngineWindows::OpenEditionsPage(XToc::Classes::TXTocCollection*) { fEngine->OpenSettings(0); }

void TXEngineWindows::RefreshEditionsPage(XToc::Classes::TXTocCollection* Entries) {
  XFotoEditionsFrD::TXFotoEditionsDialog* page = fEngine->EditionsPage();
  if (Entries != page->Items()) page->Items()->Assign(Entries);
  page->Changed();
  page->UpdateIfChanged();
}

}  // namespace XBrindlexE
