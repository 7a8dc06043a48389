#include "XKest.Dlgs.Welcome.h"

#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.Recovery.h"
#include "XPlatform.System.h"

namespace XKest::Dlgs::Welcome {

using Gears::Work::I::LgText;
using XMorel::VCL::Images::TXImage;
using XMorel::VCL::Panels::TXGroupBox;

namespace {

constexpr int32_t StartImageTop = 127;

}  // namespace

void TXKestWelcomeFrm::Loaded() {
  inherited::Loaded();
  XMorel::VCL::SetChildrenBooleanProperty(Part<TXGroupBox>("AboutGroupBox"), QStringLiteral("ParentFont"), false);
  Rtl::TFont* font = Part<TXGroupBox>("AboutGroupBox")->Font();
  font->SetStyle(Rtl::TFontStyles{Rtl::fsBold});
}

void TXKestWelcomeFrm::EngineLinked() {
  Part<TXImage>("StartImage")->SetImage(SkinPicture(QStringLiteral("start")));
  Part<TXImage>("AboutImage")->SetImage(SkinPicture(QStringLiteral("smiley")));
}

void TXKestWelcomeFrm::ShowFrame() {
  inherited::ShowFrame();
  Part<TXImage>("StartImage")->SetTop(XPlatform::System::ScaleByDPI(StartImageTop));
}

void TXKestWelcomeFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  Part<TXGroupBox>("AboutGroupBox")->SetCaption(LgText(Texts::TextWelcomeCaption));
  Part<XMorel::VCL::Labels::TXLabel>("AboutLabel")->SetCaption(LgText(Texts::TextWelcomeText));
}

RTL_CLASS_IMPL(TXKestWelcomeFrm)

}  // namespace XKest::Dlgs::Welcome
