// The picture-open dialog: the open-file dialog with a preview of the current file and a
// filter of every registered graphic format.
#pragma once

#include "Rtl.Dialogs.h"

class QLabel;

namespace Rtl {

// "All (*.bmp;*.png;...)|*.bmp;*.png;...|" then one "Description (*.ext)|*.ext" per format,
// of the graphic classes a picture reads by extension.
QString GraphicFilter(TClass GraphicClass);

class TOpenPictureDialog : public TOpenDialog {
  RTL_CLASS(TOpenPictureDialog, TOpenDialog)
public:
  using TOpenDialog::TOpenDialog;
  void Construct() override;

protected:
  void Customize(QFileDialog& Dialog) override;

private:
  static void ShowPreview(QLabel* Preview, const QString& FileName);
};

void InitializeExtDlgs();
void FinalizeExtDlgs();

}  // namespace Rtl
