#include "XCapDialogAFr.h"

#include "XImageCtrls.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"

namespace XCapDialogAFr {

using XPlatform::System::ScaleByDPI;

namespace {

// The library's move cursor.
constexpr Rtl::TCursor MoveCursor = 4;

void UseMoveCursor(XCaptionFr::TXCaptionFrame* Frame) {
  Frame->SetCursor(MoveCursor);
  Frame->CaptionLabel()->SetCursor(MoveCursor);
}

XImageCtrls::TXGlyphGroup* NewGlyphGroup(Rtl::TComponent* Owner, const char* Name, const char* SkinDataName,
                                         int32_t Width, int32_t Height) {
  auto* group = Rtl::New<XImageCtrls::TXGlyphGroup>(Owner);
  group->SetName(QString::fromUtf8(Name));
  group->SetSkinDataName(QString::fromUtf8(SkinDataName));
  group->SetWidth(Width);
  group->SetHeight(Height);
  return group;
}

}  // namespace

void TXCapDialogA::Construct() {
  inherited::Construct();
  SetHeight(22);
  CaptionLabel()->SetLeft(24);
  CaptionLabel()->SetTop(4);
  fSysBtnGroup = NewGlyphGroup(this, "SysBtnGroup", "CapSysGroup", 20, 20);
  fSysBtn = AddGlyph("SysBtn", 0, 21, 24, "app", false);
  fHelpBtn = AddGlyph("HelpBtn", 343, 20, 20, "help", false);
  fMiniBtn = AddGlyph("MiniBtn", 367, 20, 20, "mini", false);
  fMaxiBtn = AddGlyph("MaxiBtn", 391, 20, 20, "maxi", false);
  fCloseBtn = AddGlyph("CloseBtn", 415, 20, 20, "close", true);
  for (TXGlyph* glyph : {fHelpBtn, fMiniBtn, fMaxiBtn, fCloseBtn})
    glyph->SetAnchors(Rtl::TAnchors{Rtl::akTop, Rtl::akRight});
}

TXGlyph* TXCapDialogA::AddGlyph(const char* Name, int32_t Left, int32_t Width, int32_t Height, const char* Image,
                                bool Visible) {
  auto* glyph = Rtl::New<TXGlyph>(this);
  glyph->SetName(QString::fromUtf8(Name));
  glyph->SetParent(this);
  glyph->SetBounds(Left, 1, Width, Height);
  glyph->SetImageName(QString::fromUtf8(Image));
  glyph->SetCursor(Rtl::crHandPoint);
  glyph->SetGroup(fSysBtnGroup);
  glyph->SetVisible(Visible);
  return glyph;
}

void TXCapDialogA::CreateButtons() {
  inherited::CreateButtons();
  const std::pair<TXGlyph*, intptr_t> tags[] = {
      {fSysBtn, XCaptionFr::SysButtonTag}, {fHelpBtn, -6}, {fMiniBtn, -5}, {fMaxiBtn, -4}, {fCloseBtn, CloseTag()}};
  for (auto [glyph, tag] : tags) {
    glyph->SetTag(tag);
    glyph->OnClick = Rtl::TNotifyEvent(this, &TXCapDialogA::ButtonClick);
  }
}

void TXCapDialogA::FrameCreated() {
  ArrangeCaptionButtons();
  AfterArrange();
}

void TXCapDialogA::ArrangeCaptionButtons() {
  CaptionLabel()->SetLeft(fSysBtn->Visible() ? fSysBtn->Width() + ScaleByDPI(4) : ScaleByDPI(4));
  int32_t right = ClientWidth();
  for (TXGlyph* glyph : {fCloseBtn, fMaxiBtn, fMiniBtn, fHelpBtn}) {
    if (!glyph->Visible()) continue;
    glyph->SetLeft(right - glyph->Width());
    right -= glyph->Width() + ScaleByDPI(2);
  }
}

void TXCapDialogAM::Construct() {
  inherited::Construct();
  UseMoveCursor(this);
}

void TXCapCloseAM::Construct() {
  inherited::Construct();
  UseMoveCursor(this);
}

void TXCapToolA::Construct() {
  inherited::Construct();
  fBtnGroup = NewGlyphGroup(this, "BtnGroup", "CapButtonGroup", 70, 20);
  fToolBtnGroup = NewGlyphGroup(this, "ToolBtnGroup", "CapToolGroup", 20, 20);
}

void InitializeCapDialogAFr() {
  Rtl::RegisterClasses({TXCapDialogA::StaticClass(), TXCapCloseA::StaticClass(), TXCapDialogAM::StaticClass(),
                        TXCapCloseAM::StaticClass(), TXCapToolA::StaticClass()});
}

void FinalizeCapDialogAFr() {
  Rtl::UnRegisterClasses({TXCapDialogA::StaticClass(), TXCapCloseA::StaticClass(), TXCapDialogAM::StaticClass(),
                          TXCapCloseAM::StaticClass(), TXCapToolA::StaticClass()});
}

RTL_CLASS_IMPL(TXCapDialogA)
RTL_CLASS_IMPL(TXCapCloseA)
RTL_CLASS_IMPL(TXCapDialogAM)
RTL_CLASS_IMPL(TXCapCloseAM)
RTL_CLASS_IMPL(TXCapToolA)

}  // namespace XCapDialogAFr
