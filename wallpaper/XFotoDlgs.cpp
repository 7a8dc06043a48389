#include "XFotoDlgs.h"

#include "Rtl.Screen.h"
#include "XFotoPackE.h"

namespace XFotoDlgs {

RTL_CLASS_IMPL(TXCustomFotoDialog,
  .Property("OnCommand", &TXCustomFotoDialog::OnCommand)
  .Property("OnIntCommand", &TXCustomFotoDialog::OnIntCommand))
RTL_CLASS_IMPL(TXCustomFotoImagesDialog)
RTL_CLASS_IMPL(TXCustomFotoDesignDialog)
RTL_CLASS_IMPL(TXCustomFotoOptionsDialog)
RTL_CLASS_IMPL(TXCustomImageGroupDialog)

void TXCustomFotoDialog::InitDialog() {
  inherited::InitDialog();
  SetEngine(dynamic_cast<XFotoPackE::TXCustomFotoPackEngine*>(Owner()));
  XStyle()->SetoptShowTaskBar(false);
}

void TXCustomFotoDialog::SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value) {
  if (fEngine == Value) return;
  if (fEngine) fEngine->RemoveFreeNotification(this);
  fEngine = Value;
  if (fEngine) fEngine->FreeNotification(this);
}

void TXCustomFotoDialog::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fEngine) fEngine = nullptr;
}

void TXCustomFotoDialog::PostEngineCommand(int32_t Monitor, const QString& Command, const QString& Args) {
  if (fEngine) fEngine->PostCommand(nullptr, Monitor, XEngine::xhtCustom, QString(), Command, Args);
}

void TXCustomFotoDialog::PostEngineIntCommand(int32_t Monitor, int32_t Command, const QString& Args) {
  if (fEngine) fEngine->PostIntCommand(nullptr, Monitor, XEngine::xhtCustom, QString(), Command, Args);
}

void TXCustomFotoDialog::RunEngineIntCommand(int32_t Monitor, int32_t Command, const QString& Args) {
  if (fEngine) fEngine->IntCommand(nullptr, Monitor, XEngine::xhtCustom, QString(), Command, Args);
}

int32_t MonitorOfControl(Rtl::TControl* Control) {
  if (!Control) return 0;
  const Rtl::TPoint origin = Control->ClientOrigin();
  const int index = Rtl::MonitorIndexOfPoint(QPoint(origin.X + Control->Width() / 2, origin.Y + Control->Height() / 2));
  return index < 0 ? 0 : index;
}

}  // namespace XFotoDlgs
