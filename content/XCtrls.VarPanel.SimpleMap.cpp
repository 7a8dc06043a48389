#include "XCtrls.VarPanel.SimpleMap.h"

#include "XMaps.h"
#include "XMorel.VCL.Images.h"

namespace XCtrls::VarPanel::SimpleMap {

using XMedia::Graphics::Containers::TXImageObject;

namespace {

class TFrameClass : public TXVarFrameClass {
public:
  bool Accepts(Rtl::TObject* Content) const override {
    auto* picture = dynamic_cast<TXImageObject*>(Content);
    return picture && !picture->IsEmpty();
  }
  TXVarFrame* CreateFor(Rtl::TObject* Content, TXCustomVarPanel* Panel, bool AutoSize, int32_t& Height,
                        int32_t& Width) const override {
    auto* frame = Rtl::New<TXVarSimpleMapFrame>(Panel);
    frame->ShowContent(Content);
    if (AutoSize) {
      Width = frame->Map()->Width();
      Height = frame->Map()->Height();
    }
    frame->SetBounds(0, 0, Width, Height);
    frame->Image()->SetShowHint(Panel && Panel->ShowHint());
    return frame;
  }
};

}  // namespace

RTL_CLASS_IMPL(TXVarSimpleMapFrame)

const TXVarFrameClass* TXVarSimpleMapFrame::FrameClass() {
  static const TFrameClass frameClass;
  return &frameClass;
}

void TXVarSimpleMapFrame::Destroy() {
  if (fImage) fImage->SetImage(nullptr);
  Rtl::FreeAndNil(fMap);
  inherited::Destroy();
}

void TXVarSimpleMapFrame::BuildContent() {
  fMap = Rtl::New<XMaps::TXSimpleMapObject>();
  fImage = Rtl::New<XMorel::VCL::Images::TXImage>(this);
  fImage->SetParent(this);
  fImage->SetAlign(Rtl::alClient);
  fImage->SetPosition(XMedia::Types::ipStretch);
  fImage->SetResample(true);
  fImage->SetCursor(Rtl::crHandPoint);
  fImage->OnClick = Rtl::TNotifyEvent(this, &TXVarSimpleMapFrame::ImageClick);
}

void TXVarSimpleMapFrame::ShowContent(Rtl::TObject* Content) {
  fMap->Clear();
  fMap->Assign(static_cast<Rtl::TPersistent*>(Content));
  fImage->SetImage(fMap);
  fImage->SetHint(fMap->Hit()->Hint());
  fImage->SetCursor(fMap->Hit()->Cursor());
}

void TXVarSimpleMapFrame::ImageClick(Rtl::TObject*) {
  XMorel::Actions::Hit::TXHitItem* hit = fMap->Hit();
  if (hit->IsEmpty() || !Panel()) return;
  Panel()->DoCommand(hit->Hit(), hit->GetDisplayName(), hit->Command(), hit->Args());
}

void InitializeSimpleMapFrame() { RegisterVarFrame(1, TXVarSimpleMapFrame::FrameClass()); }
void FinalizeSimpleMapFrame() {}

}  // namespace XCtrls::VarPanel::SimpleMap
