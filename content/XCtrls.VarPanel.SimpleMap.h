// The content frame of pictures and simple maps (content kind 1): the picture stretched
// over the frame; a click sends the map's action unless it is empty.
#pragma once

#include "XCtrls.VarPanel.h"

namespace XMaps {
class TXSimpleMapObject;
}
namespace XMorel::VCL::Images {
class TXImage;
}

namespace XCtrls::VarPanel::SimpleMap {

class TXVarSimpleMapFrame : public TXVarFrame {
  RTL_CLASS(TXVarSimpleMapFrame, TXVarFrame)
public:
  using TComponentKind = void;
  using TXVarFrame::TXVarFrame;
  void Destroy() override;
  void BuildContent() override;

  // The frame class: a simple map or picture that is not empty.
  static const TXVarFrameClass* FrameClass();

  XMaps::TXSimpleMapObject* Map() const { return fMap; }
  XMorel::VCL::Images::TXImage* Image() const { return fImage; }
  // Shows Content as a simple map (a plain picture without action).
  void ShowContent(Rtl::TObject* Content);

private:
  void ImageClick(Rtl::TObject* Sender);

  XMaps::TXSimpleMapObject* fMap = nullptr;
  XMorel::VCL::Images::TXImage* fImage = nullptr;
};

void InitializeSimpleMapFrame();
void FinalizeSimpleMapFrame();

}  // namespace XCtrls::VarPanel::SimpleMap
