// The bases of the photo dialogs: each knows the pack engine it belongs to (its owner)
// and hands the user's actions to it as engine commands, posted so that they run after
// the handler that asked for them.
#pragma once

#include "XDlg.h"
#include "XStdImageD.h"

namespace XFotoPackE {
class TXCustomFotoPackEngine;
}

namespace XFotoDlgs {

class TXCustomFotoDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCustomFotoDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;

  // The engine that carries out the dialog's commands; nil when the owner is none.
  XFotoPackE::TXCustomFotoPackEngine* Engine() const { return fEngine; }
  void SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value);
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  // Posts Command (hit xhtCustom) with Monitor and Args to the engine.
  void PostEngineCommand(int32_t Monitor, const QString& Command, const QString& Args = {});
  void PostEngineIntCommand(int32_t Monitor, int32_t Command, const QString& Args = {});
  // Runs the integer command at once.
  void RunEngineIntCommand(int32_t Monitor, int32_t Command, const QString& Args = {});

protected:
  // The owner becomes the engine when it is one; the form has no task-bar button.
  void InitDialog() override;

private:
  XFotoPackE::TXCustomFotoPackEngine* fEngine = nullptr;
};

// The bases of the images, design and options pages.
class TXCustomFotoImagesDialog : public TXCustomFotoDialog {
  RTL_CLASS(TXCustomFotoImagesDialog, TXCustomFotoDialog)
public:
  using TXCustomFotoDialog::TXCustomFotoDialog;
};

class TXCustomFotoDesignDialog : public TXCustomFotoDialog {
  RTL_CLASS(TXCustomFotoDesignDialog, TXCustomFotoDialog)
public:
  using TXCustomFotoDialog::TXCustomFotoDialog;
};

class TXCustomFotoOptionsDialog : public TXCustomFotoDialog {
  RTL_CLASS(TXCustomFotoOptionsDialog, TXCustomFotoDialog)
public:
  using TXCustomFotoDialog::TXCustomFotoDialog;
};

// The base of the dialogs that choose one picture of an image group.
class TXCustomImageGroupDialog : public XStdImageD::TXCustomImageDialog {
  RTL_CLASS(TXCustomImageGroupDialog, XStdImageD::TXCustomImageDialog)
public:
  using TXCustomImageDialog::TXCustomImageDialog;
};

// The monitor whose screen holds most of Control's window; 0 without one.
int32_t MonitorOfControl(Rtl::TControl* Control);

}  // namespace XFotoDlgs
