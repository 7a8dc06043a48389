#include "XCtrls.VarPanel.Map.h"

#include "XMaps.h"

namespace XCtrls::VarPanel::Map {

using XMaps::TXMapObject;
using XMedia::Graphics::Containers::TXImageObject;

namespace {

class TFrameClass : public TXVarFrameClass {
public:
  bool Accepts(Rtl::TObject* Content) const override {
    if (auto* map = dynamic_cast<TXMapObject*>(Content)) return map->Areas()->Count() > 0;
    auto* picture = dynamic_cast<TXImageObject*>(Content);
    return picture && !picture->IsEmpty();
  }
  TXVarFrame* CreateFor(Rtl::TObject* Content, TXCustomVarPanel* Panel, bool AutoSize, int32_t& Height,
                        int32_t& Width) const override {
    auto* frame = Rtl::New<TXVarMapFrame>(Panel);
    if (auto* map = dynamic_cast<TXMapObject*>(Content)) frame->Map()->LoadMap(map);
    else frame->Map()->LoadImage(static_cast<TXImageObject*>(Content));
    if (AutoSize) {
      Width = frame->Map()->Width();
      Height = frame->Map()->Height();
    }
    frame->SetBounds(0, 0, Width, Height);
    frame->Map()->SetShowHint(Panel && Panel->ShowHint());
    return frame;
  }
};

}  // namespace

RTL_CLASS_IMPL(TXVarMapFrame)

const TXVarFrameClass* TXVarMapFrame::FrameClass() {
  static const TFrameClass frameClass;
  return &frameClass;
}

void TXVarMapFrame::BuildContent() {
  fImages = Rtl::New<XControls::TXSkinImagesBox>(this);
  fSkin = Rtl::New<XMaps::TXMapSkinData>(this);
  fSkin->ImageData()->SetImages(fImages);
  fMap = Rtl::New<XMaps::TXMap>(this);
  fMap->SetParent(this);
  fMap->SetBounds(0, 0, fMap->Width(), fMap->Height());
  fMap->SetSkinData(fSkin);
  fMap->OnAreaCommand = XEngine::TXCommandEvent(this, &TXVarMapFrame::AreaCommand);
}

void TXVarMapFrame::AreaCommand(Rtl::TObject*, int32_t, XEngine::TXHitType Hit, const QString& HitName,
                                const QString& Command, const QString& Args) {
  if (Panel()) Panel()->DoCommand(Hit, HitName, Command, Args);
}

void InitializeMapFrame() { RegisterVarFrame(2, TXVarMapFrame::FrameClass()); }
void FinalizeMapFrame() {}

}  // namespace XCtrls::VarPanel::Map
