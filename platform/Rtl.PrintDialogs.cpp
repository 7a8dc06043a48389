#include "Rtl.PrintDialogs.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Printers.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace Rtl {

namespace {

// The toolkit's unit of the dialog's units, and how many dialog units make one of it.
QPageLayout::Unit LayoutUnit(TPageMeasureUnits Units) {
  return Units == pmInches ? QPageLayout::Inch : QPageLayout::Millimeter;
}
double PerLayoutUnit(TPageMeasureUnits Units) { return Units == pmInches ? 1000 : 100; }

// The paper sizes offered besides the page's own.
constexpr QPageSize::PageSizeId PaperSizes[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                                QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                                QPageSize::Executive, QPageSize::Tabloid};

// The page setup window: the paper, its orientation and the margins, in the dialog's units.
// It asks the program's own printer, whatever its kind, so it is ours rather than the
// toolkit's, which serves only the system's printers.
class TPageSetupWindow : public QDialog {
public:
  TPageSetupWindow(const TPageSetupDialog& Setup, QPageLayout::Unit Unit, double Per) : fUnit(Unit), fPer(Per) {
    setObjectName(QStringLiteral("PageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* paper = new QGroupBox(QStringLiteral("Paper"));
    auto* paperLayout = new QFormLayout(paper);
    fSize = Named(new QComboBox, "SizeBox");
    paperLayout->addRow(QStringLiteral("&Size:"), fSize);
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    auto* orientationLayout = new QVBoxLayout(orientation);
    fPortrait = Named(new QRadioButton(QStringLiteral("P&ortrait")), "PortraitBtn");
    fLandscape = Named(new QRadioButton(QStringLiteral("L&andscape")), "LandscapeBtn");
    orientationLayout->addWidget(fPortrait);
    orientationLayout->addWidget(fLandscape);
    auto* margins = new QGroupBox(Unit == QPageLayout::Inch ? QStringLiteral("Margins (inches)")
                                                             : QStringLiteral("Margins (millimetres)"));
    auto* marginsLayout = new QFormLayout(margins);
    const char* names[] = {"LeftEdit", "TopEdit", "RightEdit", "BottomEdit"};
    const char* captions[] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
    const int32_t minimums[] = {Setup.MinMarginLeft, Setup.MinMarginTop, Setup.MinMarginRight, Setup.MinMarginBottom};
    const int32_t values[] = {Setup.MarginLeft, Setup.MarginTop, Setup.MarginRight, Setup.MarginBottom};
    for (int i = 0; i < 4; ++i) {
      fMargins[i] = Named(new QDoubleSpinBox, names[i]);
      fMargins[i]->setDecimals(Unit == QPageLayout::Inch ? 2 : 1);
      fMargins[i]->setRange(minimums[i] / Per, 1000);
      fMargins[i]->setValue(values[i] / Per);
      marginsLayout->addRow(QString::fromLatin1(captions[i]), fMargins[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* sides = new QHBoxLayout;
    sides->addWidget(orientation);
    sides->addWidget(margins);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paper);
    layout->addLayout(sides);
    layout->addWidget(buttons);
    FillSizes(QSizeF(Setup.PageWidth / Per, Setup.PageHeight / Per));
  }

  // The chosen paper in the chosen orientation, in the dialog's units.
  QSizeF Page() const {
    const QSizeF size = fSize->currentData().value<QPageSize>().size(QPageSize::Unit(fUnit));
    const bool wide = fLandscape->isChecked();
    return {wide ? std::max(size.width(), size.height()) : std::min(size.width(), size.height()),
            wide ? std::min(size.width(), size.height()) : std::max(size.width(), size.height())};
  }
  bool Landscape() const { return fLandscape->isChecked(); }
  QPageSize PaperSize() const { return fSize->currentData().value<QPageSize>(); }
  int32_t Margin(int Side) const { return int32_t(qRound(fMargins[Side]->value() * fPer)); }

private:
  template <class T>
  static T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
  }

  // The standard sizes, with the page's own first when it is none of them (a missing page
  // is A4); the page's size chosen and its orientation checked.
  void FillSizes(const QSizeF& Page) {
    const bool given = Page.width() > 0 && Page.height() > 0;
    const QSizeF upright = given ? QSizeF(std::min(Page.width(), Page.height()), std::max(Page.width(), Page.height()))
                                 : QPageSize(QPageSize::A4).size(QPageSize::Unit(fUnit));
    const QPageSize own(upright, QPageSize::Unit(fUnit), QString(), QPageSize::FuzzyMatch);
    if (std::find(std::begin(PaperSizes), std::end(PaperSizes), own.id()) == std::end(PaperSizes))
      fSize->addItem(own.name(), QVariant::fromValue(own));
    for (QPageSize::PageSizeId id : PaperSizes) fSize->addItem(QPageSize::name(id), QVariant::fromValue(QPageSize(id)));
    const int chosen = fSize->findText(own.name());
    fSize->setCurrentIndex(chosen < 0 ? 0 : chosen);
    (given && Page.width() > Page.height() ? fLandscape : fPortrait)->setChecked(true);
  }

  QPageLayout::Unit fUnit;
  double fPer;
  QComboBox* fSize = nullptr;
  QRadioButton* fPortrait = nullptr;
  QRadioButton* fLandscape = nullptr;
  QDoubleSpinBox* fMargins[4] = {};
};

}  // namespace

TPageMeasureUnits TPageSetupDialog::ActualUnits() const {
  if (Units != pmDefault) return Units;
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? pmInches : pmMillimeters;
}

// The confirmed choice is the page's, and the program's printer takes its paper.
bool TPageSetupDialog::Execute() {
  const QPageLayout::Unit unit = LayoutUnit(ActualUnits());
  const double per = PerLayoutUnit(ActualUnits());
  TPageSetupWindow dialog(*this, unit, per);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const QSizeF page = dialog.Page();
  PageWidth = int32_t(qRound(page.width() * per));
  PageHeight = int32_t(qRound(page.height() * per));
  MarginLeft = std::max(dialog.Margin(0), MinMarginLeft);
  MarginTop = std::max(dialog.Margin(1), MinMarginTop);
  MarginRight = std::max(dialog.Margin(2), MinMarginRight);
  MarginBottom = std::max(dialog.Margin(3), MinMarginBottom);
  QPrinter* printer = Printer()->Device();
  printer->setPageSize(dialog.PaperSize());
  printer->setPageOrientation(dialog.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(MarginLeft / per, MarginTop / per, MarginRight / per, MarginBottom / per), unit);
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
