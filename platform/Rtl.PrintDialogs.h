// The page setup and print dialogs: the page size and margins, and the number of copies,
// asked for the program's printer.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.TypInfo.h"

namespace Rtl {

// pmMillimeters counts hundredths of a millimetre, pmInches thousandths of an inch;
// pmDefault is the user's measurement system.
RTL_ENUM(TPageMeasureUnits, pmDefault, pmMillimeters, pmInches)

class TPageSetupDialog : public TComponent {
  RTL_CLASS(TPageSetupDialog, TComponent)
public:
  explicit TPageSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the page and the margins in the dialog; when confirmed they take its values.
  virtual bool Execute();
  // The units in use: pmDefault resolved.
  TPageMeasureUnits ActualUnits() const;

  int32_t PageWidth = 0;
  int32_t PageHeight = 0;
  int32_t MarginLeft = 0;
  int32_t MarginTop = 0;
  int32_t MarginRight = 0;
  int32_t MarginBottom = 0;
  int32_t MinMarginLeft = 0;
  int32_t MinMarginTop = 0;
  int32_t MinMarginRight = 0;
  int32_t MinMarginBottom = 0;
  TPageMeasureUnits Units = pmDefault;
};

class TPrintDialog : public TComponent {
  RTL_CLASS(TPrintDialog, TComponent)
public:
  explicit TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Asks for the printer and the copies; when confirmed the program's printer takes them.
  virtual bool Execute();

  int32_t Copies = 1;
};

void InitializePrintDialogs();
void FinalizePrintDialogs();

}  // namespace Rtl
