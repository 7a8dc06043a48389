#include "Rtl.Dialogs.h"

#include <QFileDialog>

namespace Rtl {

bool TFolderDialog::Execute() {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, Caption, Folder);
  if (chosen.isEmpty()) return false;
  Folder = chosen.endsWith(u'/') ? chosen : chosen + u'/';
  return true;
}

void InitializeDialogs() { RegisterClass(TFolderDialog::StaticClass()); }

void FinalizeDialogs() { UnRegisterClass(TFolderDialog::StaticClass()); }

RTL_CLASS_IMPL(TFolderDialog,
  .Property("Caption", &TFolderDialog::Caption)
  .Property("Folder", &TFolderDialog::Folder))

}  // namespace Rtl
