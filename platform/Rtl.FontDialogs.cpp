#include "Rtl.FontDialogs.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Graphics.h"

#include <QFontDialog>

namespace Rtl {

RTL_CLASS_IMPL(TFontDialog, .Property("Font", &TFontDialog::Font, &TFontDialog::SetFont))

void TFontDialog::Construct() {
  fFont = New<TFont>();
  inherited::Construct();
}

void TFontDialog::Destroy() {
  inherited::Destroy();
  FreeAndNil(fFont);
}

void TFontDialog::SetFont(TFont* Value) { fFont->Assign(Value); }

bool TFontDialog::Execute() {
  QFontDialog dialog;
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  QFont shown = fFont->ToQFont();
  shown.setPointSize(std::max(1, fFont->Size()));
  dialog.setCurrentFont(shown);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  fFont->SetName(chosen.family());
  if (chosen.pointSize() > 0) fFont->SetSize(chosen.pointSize());
  TFontStyles styles;
  if (chosen.bold()) styles.Include(fsBold);
  if (chosen.italic()) styles.Include(fsItalic);
  if (chosen.underline()) styles.Include(fsUnderline);
  if (chosen.strikeOut()) styles.Include(fsStrikeOut);
  fFont->SetStyle(styles);
  return true;
}

void InitializeFontDialogs() { RegisterClass(TFontDialog::StaticClass()); }
void FinalizeFontDialogs() { UnRegisterClass(TFontDialog::StaticClass()); }

}  // namespace Rtl
