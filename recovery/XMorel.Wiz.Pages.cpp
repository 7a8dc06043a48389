#include "XMorel.Wiz.Pages.h"

#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"

namespace XMorel::Wiz::Pages {

using XKest::Gears::Work::I::LgText;

QString BackText() { return LgText(XKest::Texts::TextBack); }
QString NextText() { return LgText(XKest::Texts::TextNext); }
QString CancelText() { return LgText(XKest::Texts::TextCancel); }

RTL_CLASS_IMPL(TXWizardPageChangedAspect)
RTL_CLASS_IMPL(TXWizardHeaderShowAspect)
RTL_CLASS_IMPL(TXWizardHeaderHideAspect)
RTL_CLASS_IMPL(TXWizardHeaderChangedAspect)
RTL_CLASS_IMPL(TXWizardButtonChangedAspect)
RTL_CLASS_IMPL(TXWizardPreviousButtonChangedAspect)
RTL_CLASS_IMPL(TXWizardNextButtonChangedAspect)
RTL_CLASS_IMPL(TXWizardCancelButtonChangedAspect)

}  // namespace XMorel::Wiz::Pages
