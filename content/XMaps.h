// Pictures with actions: a simple map (one picture, one action) and an image map (a size,
// clickable areas and one picture per paint state), the skin data that paints an image
// map, and the image-map control.
#pragma once

#include "XControls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Actions.Hit.h"
#include "XSkin.h"
#include "XSkinData.h"

namespace XMaps {

using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXImageObject;

// A picture with one action.
class TXSimpleMapObject : public TXImageObject {
  RTL_CLASS(TXSimpleMapObject, TXImageObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Also resets the blending and empties the action.
  void Clear() override;

  uint8_t Alpha() const { return fAlpha; }
  void SetAlpha(uint8_t Value) { fAlpha = Value; }
  uint8_t BlendContrast() const { return fBlendContrast; }
  void SetBlendContrast(uint8_t Value) { fBlendContrast = Value; }
  bool Blend() const { return fBlend; }
  void SetBlend(bool Value) { fBlend = Value; }
  XMorel::Actions::Hit::TXHitItem* Hit() const { return fHit; }

private:
  uint8_t fAlpha = 255;
  uint8_t fBlendContrast = 50;
  bool fBlend = true;
  XMorel::Actions::Hit::TXHitItem* fHit = nullptr;
};

// An image map: its areas (the first the base, the clickable ones after it) and its
// pictures, chosen per paint state by ImagesSuffix.
class TXCustomMapObject : public XCore::Streams::Containers::TXCustomSizeStreamObject {
  RTL_CLASS(TXCustomMapObject, XCore::Streams::Containers::TXCustomSizeStreamObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  const QString& ImagesSuffix() const { return fImagesSuffix; }
  void SetImagesSuffix(const QString& Value) { fImagesSuffix = Value; }
  XControls::TXAreaCollection* Areas() const { return fAreas; }
  TXImageCollection* Images() const { return fImages; }

private:
  QString fImagesSuffix;
  XControls::TXAreaCollection* fAreas = nullptr;
  TXImageCollection* fImages = nullptr;
};

class TXMapObject : public TXCustomMapObject {
  RTL_CLASS(TXMapObject, TXCustomMapObject)
};

// Paints an image map from the pictures of its image data: the control's state picture
// over the control, an area's state picture within the area.
class TXMapSkinData : public XSkin::TXSkinData {
  RTL_CLASS(TXMapSkinData, XSkin::TXSkinData)
public:
  using TComponentKind = void;
  explicit TXMapSkinData(Rtl::TComponent* AOwner);
  void PaintControl(Rtl::TControl* Control, Rtl::TCanvas* Canvas, XSkin::TXPaintState State) override;
  void PaintArea(Rtl::TControl* Control, Rtl::TCanvas* Canvas, XControls::TXHitAreaItem* Area) override;

  XSkinData::TXImageData* ImageData() const { return fImageData; }

private:
  // The picture of the state, drawn into Rect of the canvas from the same place of the
  // picture; false when there is none.
  bool DrawState(Rtl::TCanvas* Canvas, XSkin::TXPaintState State, const Rtl::TRect& Rect);
  XSkinData::TXImageData* fImageData;
};

// The image-map control: the skin paints the picture and the areas; the mouse hot-tracks
// and selects areas unless the map shows a plain picture.
class TXMap : public XSkin::TXSkinCustomControl {
  RTL_CLASS(TXMap, XSkin::TXSkinCustomControl)
public:
  using TComponentKind = void;
  explicit TXMap(Rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  // Areas and pictures of the map object; area tracking on.
  void LoadMap(TXCustomMapObject* Map);
  // One picture for every state and one area over the whole control; no area tracking.
  void LoadImage(TXImageObject* Picture);

  XControls::TXAreaCollection* Areas() const { return fAreas; }
  bool PlainMode() const { return fPlainMode; }

  XControls::TXAreaEvent OnAreaSelected;
  XControls::TXAreaEvent OnAreaDeselected;
  XEngine::TXCommandEvent OnAreaCommand;

protected:
  void Paint() override;
  void MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  XSkinData::TXImageData* BoundImageData() const;
  void AreaSelected(Rtl::TObject* Sender, XControls::TXHitAreaItem* Area);
  void AreaDeselected(Rtl::TObject* Sender, XControls::TXHitAreaItem* Area);
  void AreaHit(Rtl::TObject* Sender, XControls::TXHitItem* Area);

  XControls::TXAreaCollection* fAreas = nullptr;
  bool fPlainMode = false;
};

void InitializeMaps();
void FinalizeMaps();

}  // namespace XMaps
