// The font dialog: the face, size and style of a font, asked of the user.
#pragma once

#include "Rtl.Classes.h"

namespace Rtl {

class TFont;

class TFontDialog : public TComponent {
  RTL_CLASS(TFontDialog, TComponent)
public:
  explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // Shows the dialog with Font; when confirmed Font takes the chosen face, size and style
  // (its colour and character set stay).
  virtual bool Execute();

  TFont* Font() const { return fFont; }
  void SetFont(TFont* Value);

private:
  TFont* fFont = nullptr;
};

void InitializeFontDialogs();
void FinalizeFontDialogs();

}  // namespace Rtl
