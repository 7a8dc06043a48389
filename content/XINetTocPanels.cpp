#include "XINetTocPanels.h"

#include "Rtl.Themes.h"
#include "XFoto.Pack.NetFiler.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XNet.Engine.h"
#include "XToc.Classes.h"

namespace XINetTocPanels {

using namespace XToc::Classes;
using namespace XFoto::Pack::NetFiler;
using XITocPanels::TXITocPanel;

namespace {

uint32_t Language() { return XMorel::Lg::CurrentLgID(); }

// The argument of the action for the current language, resolved into the action.
TXTocDownloadArgument ResolveArgument(TXTocActionItem* Action) {
  Action->SetArgs(Action->Argument()->GetText(Language(), true));
  TXTocDownloadArgument argument = ReadDownloadArgument(Action->Args());
  // A target the server names outside our folders is not written without asking.
  if (!argument.File.isEmpty() && !IsSafeDownloadTarget(argument.File)) argument.Rename = true;
  return argument;
}

}  // namespace

uint8_t DownloadFlags(bool Rename, bool Open) { return uint8_t((Rename ? 25 : 9) + (Open ? 32 : 4)); }

// ---- TXINetTocPanels -----------------------------------------------------------------

RTL_CLASS_IMPL(TXINetTocPanels)

void TXINetTocPanels::SetEngine(XNet::Engine::TXNetEngine* Value) {
  if (fEngine) fEngine->RemoveFreeNotification(this);
  fEngine = Value;
  if (fEngine) fEngine->FreeNotification(this);
}

void TXINetTocPanels::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fEngine) fEngine = nullptr;
}

void TXINetTocPanels::DoTocAction(TXITocPanel* Panel, TXTocItem* Entry, bool& Handled, TXTocActionItem* Action) {
  inherited::DoTocAction(Panel, Entry, Handled, Action);
  if (!fEngine || Handled || Action->ControlType() != 0) return;
  const XEngine::TXHitType hit = Action->Hit();
  if (hit != XEngine::xhtDownload && hit != XEngine::xhtCgiDownload) return;
  const TXTocDownloadArgument argument = ResolveArgument(Action);
  const QString params = argument.Param.isEmpty() ? QString() : CompleteParams(argument.Param);
  const uint8_t flags = DownloadFlags(argument.Rename, argument.Open);
  const uint8_t kind = argument.File.isEmpty() ? XNet::Engine::rfMemory : 0;
  const QString name = Entry ? Entry->GetDisplayName() : QString();
  const QString data = Entry ? Entry->TocData() : QString();
  if (hit == XEngine::xhtDownload)
    fEngine->Download(name, data, flags, kind, params, argument.File, argument.URL, fEngine->OnDownloadComplete);
  else
    fEngine->CgiDownload(name, data, flags, kind, params, argument.File, argument.URL, fEngine->OnDownloadComplete);
  Handled = true;
}

// ---- TXINetTocPanelsBox --------------------------------------------------------------

RTL_CLASS_IMPL(TXINetTocPanelsBox)

XITocPanels::TXITocPanels* TXINetTocPanelsBox::NewGroups() { return Rtl::New<TXINetTocPanels>(this); }

TXINetTocPanels* TXINetTocPanelsBox::NetGroups() const { return static_cast<TXINetTocPanels*>(Groups()); }

void TXINetTocPanelsBox::TakeStyleColors() {
  const Rtl::TCustomStyleServices* style = Rtl::TStyleManager::ActiveStyle();
  const auto color = [&](Rtl::TColor Color) { return style ? style->GetSystemColor(Color) : Rtl::ColorToRGB(Color); };
  Groups()->SetColors(XIPanels::xpcItemColor, Rtl::clWhite);
  Groups()->SetColors(XIPanels::xpcSelectedItemColor, Rtl::clWhite);
  Groups()->SetColors(XIPanels::xpcColor, color(Rtl::clBtnFace));
  Groups()->SetColors(XIPanels::xpcSelectedColor, color(XMorel::VCL::Buttons::clHotLight));
  Groups()->SetColors(XIPanels::xpcCaptionColor, color(Rtl::clBtnText));
  Groups()->SetColors(XIPanels::xpcSelectedCaptionColor, color(Rtl::clBtnText));
}

void TXINetTocPanelsBox::UpdateLayout() {
  if (!Groups()) return;
  XIPanels::TXIPanelGroupList* lists = Groups()->GroupList();
  for (int g = 0; g < lists->Count(); ++g)
    for (int i = 0; i < lists->GetItem(g)->Count(); ++i)
      if (auto* panel = dynamic_cast<TXITocPanel*>(lists->GetItem(g)->GetItem(i))) panel->DataAssigned();
  inherited::UpdateLayout();
}

// ---- Download lists ------------------------------------------------------------------

void CollectTocDownload(TXTocItem* Entry, XNet::Engine::TXNetFileCollection* Files) {
  TXTocActionItem* action = Entry->Actions()->FindItem(QStringLiteral("download"));
  if (!action || !action->Checked() || action->Hit() != XEngine::xhtDownload) return;
  const TXTocDownloadArgument argument = ResolveArgument(action);
  XNet::Engine::TXNetFileItem* file =
      Files->AddFile(argument.URL, argument.File, argument.Param.isEmpty() ? QString() : CompleteParams(argument.Param));
  file->Rename = argument.Rename;
  file->Open = argument.Open;
}

void InitializeNetTocPanels() { Rtl::RegisterClasses({TXINetTocPanels::StaticClass(), TXINetTocPanelsBox::StaticClass()}); }
void FinalizeNetTocPanels() {
  Rtl::UnRegisterClasses({TXINetTocPanels::StaticClass(), TXINetTocPanelsBox::StaticClass()});
}

}  // namespace XINetTocPanels
