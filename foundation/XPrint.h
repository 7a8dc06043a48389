// Print settings: page size and margins kept with a program's settings, the user's choice
// of inches or millimetres, conversions between the library's length units, and the
// printable rectangle of a page in twips.
#pragma once

#include "Rtl.Printers.h"
#include "Rtl.RichEdit.h"
#include "XCore.Classes.h"
#include "XCore.Types.h"

namespace XPrint {

using XCore::Types::TXUnits;
// The units a user sees on a page: muHiMetric or muHiEnglish.
using TXPrintUnits = TXUnits;
using TXPrinterMetrics = Rtl::TPrinterMetrics;

// True when the user measures in inches (the U.S. system); set when the unit starts.
extern bool UseInches;

// Page margins in 0.01 mm.
class TXPageMargins : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXPageMargins, XCore::Classes::TXPersistent)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// The page a program prints on: sizes and margins always in 0.01 mm, whatever Units says.
class TXPrintIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXPrintIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXPageMargins* Margins() const { return fMargins.get(); }
  TXPrintUnits Units = TXUnits::muHiMetric;
  int32_t PageWidth = 0;
  int32_t PageHeight = 0;

private:
  Rtl::TOwned<TXPageMargins> fMargins;
};

// Value in unit From expressed in unit To; defined for muPixels .. muTwips (pixels only
// scale by the other unit's number). Other units raise EArgumentOutOfRangeException.
float ConvertUnits(TXUnits From, TXUnits To, float Value);
// The same in integers: the product in 64 bits, the quotient truncated towards zero.
int32_t ConvertUnitsInt(int32_t Value, TXUnits From, TXUnits To);

// A stored length (0.01 mm) in the units the user sees, and back.
int32_t ToDisplayPrintUnits(int32_t Value);
int32_t FromDisplayPrintUnits(int32_t Value);

void GetPrinterMetrics(const QPrinter* Printer, TXPrinterMetrics& Metrics);

struct TXPrintRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TXPrintRect&) const = default;
};

// The page's text rectangle in twips relative to the printable area: the margins (in
// 0.001 inch when MarginsInInches, else in 0.01 mm) taken off the physical page.
TXPrintRect PrintRectTwips(const TXPrinterMetrics& Metrics, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                     bool MarginsInInches);

// What a print job hands to the rich edit that lays text out on its pages: the printer's
// painter and device, the text rectangle and the page rectangle in twips, and the range of
// characters still to print.
using TXFormatRange = Rtl::TFormatRange;

// Gives the program's printer the title and the number of copies, begins the document and
// answers its text rectangle: the margins (in 0.001 inch when MarginsInInches, else in
// 0.01 mm) taken off the physical page. Raises EPrinter when the document cannot begin.
void BeginPrintJob(const QString& Title, int32_t Copies, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                   bool MarginsInInches, TXFormatRange& Range);

void InitializePrint();

}  // namespace XPrint
