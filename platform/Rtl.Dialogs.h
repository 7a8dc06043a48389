// Common dialog components: non-visual components that keep a dialog's settings and show
// the platform's dialog when executed.
#pragma once

#include "Rtl.Classes.h"

namespace Rtl {

// The choice of a folder.
class TFolderDialog : public TComponent {
  RTL_CLASS(TFolderDialog, TComponent)
public:
  explicit TFolderDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog starting at Folder; on a choice Folder becomes the chosen folder with
  // a trailing path delimiter and the answer is true.
  virtual bool Execute();

  QString Caption;
  QString Folder;
};

// Unit start-up and shut-down: the classes registered by name.
void InitializeDialogs();
void FinalizeDialogs();

}  // namespace Rtl
