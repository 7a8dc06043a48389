#include "Rtl.PrintDialogs.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Printers.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace Rtl {

namespace {

// The toolkit's unit of the dialog's units, and how many dialog units make one of it.
QPageLayout::Unit LayoutUnit(TPageMeasureUnits Units) {
  return Units == pmInches ? QPageLayout::Inch : QPageLayout::Millimeter;
}
double PerLayoutUnit(TPageMeasureUnits Units) { return Units == pmInches ? 1000 : 100; }

}  // namespace

TPageMeasureUnits TPageSetupDialog::ActualUnits() const {
  if (Units != pmDefault) return Units;
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? pmInches : pmMillimeters;
}

bool TPageSetupDialog::Execute() {
  QPrinter* printer = Printer()->Device();
  const QPageLayout::Unit unit = LayoutUnit(ActualUnits());
  const double per = PerLayoutUnit(ActualUnits());
  if (PageWidth > 0 && PageHeight > 0)
    printer->setPageSize(QPageSize(QSizeF(PageWidth / per, PageHeight / per), QPageSize::Unit(unit)));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(MarginLeft / per, MarginTop / per, MarginRight / per, MarginBottom / per), unit);
  QPageSetupDialog dialog(printer);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const QPageLayout layout = printer->pageLayout();
  const QSizeF page = layout.fullRect(unit).size();
  const QMarginsF margins = layout.margins(unit);
  auto units = [per](double Value) { return int32_t(qRound(Value * per)); };
  PageWidth = units(page.width());
  PageHeight = units(page.height());
  MarginLeft = std::max(units(margins.left()), MinMarginLeft);
  MarginTop = std::max(units(margins.top()), MinMarginTop);
  MarginRight = std::max(units(margins.right()), MinMarginRight);
  MarginBottom = std::max(units(margins.bottom()), MinMarginBottom);
  return true;
}

bool TPrintDialog::Execute() {
  QPrinter* printer = Printer()->Device();
  printer->setCopyCount(std::max(1, Copies));
  QPrintDialog dialog(printer);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  Copies = std::max(1, printer->copyCount());
  return true;
}

void InitializePrintDialogs() { RegisterClasses({TPageSetupDialog::StaticClass(), TPrintDialog::StaticClass()}); }
void FinalizePrintDialogs() { UnRegisterClasses({TPageSetupDialog::StaticClass(), TPrintDialog::StaticClass()}); }

RTL_CLASS_IMPL(TPageSetupDialog,
  .Property("PageWidth", &TPageSetupDialog::PageWidth).Default(0)
  .Property("PageHeight", &TPageSetupDialog::PageHeight).Default(0)
  .Property("MarginLeft", &TPageSetupDialog::MarginLeft).Default(0)
  .Property("MarginTop", &TPageSetupDialog::MarginTop).Default(0)
  .Property("MarginRight", &TPageSetupDialog::MarginRight).Default(0)
  .Property("MarginBottom", &TPageSetupDialog::MarginBottom).Default(0)
  .Property("MinMarginLeft", &TPageSetupDialog::MinMarginLeft).Default(0)
  .Property("MinMarginTop", &TPageSetupDialog::MinMarginTop).Default(0)
  .Property("MinMarginRight", &TPageSetupDialog::MinMarginRight).Default(0)
  .Property("MinMarginBottom", &TPageSetupDialog::MinMarginBottom).Default(0)
  .Property("Units", &TPageSetupDialog::Units).Default(pmDefault))
RTL_CLASS_IMPL(TPrintDialog, .Property("Copies", &TPrintDialog::Copies).Default(1))

}  // namespace Rtl
