#include "StyleFixtures.h"


#include <QPixmap>
#include <QWidget>

using namespace Rtl;

namespace StyleFixtures {

namespace {
const QString TestStyleName = QStringLiteral("Test Style");
}

QColor ToQColor(TColor Color) { return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

QImage Grab(TWinControl* Control) { return Control->Widget()->grab().toImage(); }

TCustomStyleServices* NewTestStyle() {
  auto* style = New<TCustomStyleServices>(TestStyleName, false);
  style->SetSystemColor(clBtnFace, StyleFace);
  for (TStyleColor c : {scButtonNormal, scButtonFocused, scButtonHot}) style->SetStyleColor(c, StyleButton);
  style->SetStyleColor(scEdit, StyleEdit);
  style->SetStyleColor(scBorder, StyleBorder);
  style->SetStyleColor(scPanel, StylePanel);
  for (TStyleFont f : {sfWindowTextNormal, sfGroupBoxTextNormal, sfPanelTextNormal}) style->SetStyleFontColor(f, StyleText);
  style->SetElementColor(twWindow, StyleWindow);
  style->SetElementColor(tbGroupBoxNormal, StyleGroupFrame);
  style->SetElementColor(tpBar, StyleBar);
  style->SetElementColor(tpChunk, StyleChunk);
  for (TThemedElement e : {tbRadioButtonNormal, tbRadioButtonHot, tbRadioButtonPressed}) style->SetElementColor(e, StyleRadio);
  style->SetElementColor(twCaptionActive, StyleCaption);
  style->SetElementColor(twCaptionInactive, StyleCaptionInactive);
  for (TThemedWindow e : {twFrameLeftActive, twFrameRightActive, twFrameBottomActive}) style->SetElementColor(e, StyleFrame);
  style->SetElementColor(twCloseButtonHot, StyleCloseHot);
  style->SetElementColor(twCloseButtonPushed, StyleClosePushed);
  style->SetElementSize(twCaptionActive, 0, CaptionHeight);
  style->SetElementSize(twFrameLeftActive, FrameWidth, 0);
  style->SetElementSize(twFrameRightActive, FrameWidth, 0);
  style->SetElementSize(twFrameBottomActive, 0, FrameWidth);
  style->SetElementSize(twCloseButtonNormal, 18, 18);
  return style;
}

void TestStyleSkin::SetUp() {
  TStyleManager::RegisterStyle(NewTestStyle());
  fSkin = New<XMorel::VCL::Skins::TXStyleSkin>(nullptr);
  fSkin->SetStyleName(TestStyleName);
  fSkin->SetSkinName(QStringLiteral("Test"));
  XMorel::VCL::Skins::SkinEngine()->Skins()->Add(fSkin);
}

void TestStyleSkin::TearDown() {
  XMorel::VCL::Skins::SkinEngine()->Skins()->Remove(fSkin);
  fSkin->Free();
  TStyleManager::UnRegisterStyle(TestStyleName);
}

}  // namespace StyleFixtures
