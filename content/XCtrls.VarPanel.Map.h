// The content frame of image maps (content kind 2): a map control over its own pictures
// whose area commands go to the panel.
#pragma once

#include "XCtrls.VarPanel.h"

namespace XControls {
class TXSkinImagesBox;
}
namespace XMaps {
class TXMap;
class TXMapSkinData;
}  // namespace XMaps

namespace XCtrls::VarPanel::Map {

class TXVarMapFrame : public TXVarFrame {
  RTL_CLASS(TXVarMapFrame, TXVarFrame)
public:
  using TComponentKind = void;
  using TXVarFrame::TXVarFrame;
  void BuildContent() override;

  // The frame class: an image map with at least one area, or a picture that is not empty.
  static const TXVarFrameClass* FrameClass();

  XMaps::TXMap* Map() const { return fMap; }

private:
  void AreaCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                   const QString& Command, const QString& Args);

  XControls::TXSkinImagesBox* fImages = nullptr;
  XMaps::TXMapSkinData* fSkin = nullptr;
  XMaps::TXMap* fMap = nullptr;
};

void InitializeMapFrame();
void FinalizeMapFrame();

}  // namespace XCtrls::VarPanel::Map
