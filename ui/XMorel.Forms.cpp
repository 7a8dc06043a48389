#include "XMorel.Forms.h"

namespace XMorel::Forms {

void TXFormOptions::SetDefaults() {
  inherited::SetDefaults();
  Caption.clear();
  BorderStyle = Rtl::bsDialog;
  BoundsRect = {};
  ClientWidth = 0;
  ClientHeight = 0;
  Left = 0;
  Top = 0;
  Position = Rtl::poScreenCenter;
  WindowState = Rtl::wsNormal;
}

RTL_CLASS_IMPL(TXFormOptions)

}  // namespace XMorel::Forms
