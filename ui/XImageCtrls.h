// Image controls of the older skin generation: an image that carries a hit action, and
// glyph buttons grouped like a tool bar, painted by their group's skin data.
#pragma once

#include "XControls.h"
#include "XEngine.h"
#include "XMorel.Skin.Data.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Lists.h"
#include "XSkin.h"
#include "XSkinData.h"

namespace XImageCtrls {

using XMorel::Skin::Data::TXButtonState;
using XMorel::Skin::Data::TXPaintState;

// An image with a hit: a click performs the hit's action and, when that did not handle it,
// calls OnCommand 50 ms later with the monitor under the mouse cursor.
class TXHitImage : public XMorel::VCL::Images::TXImage {
  RTL_CLASS(TXHitImage, XMorel::VCL::Images::TXImage)
public:
  using TXImage::TXImage;
  void Construct() override;
  void Destroy() override;

  XControls::TXHitImageAreaItem* Item() const { return fItem; }
  // Takes the area's cursor, hint, hit fields, rectangle and image, and shows the image.
  void SetArea(XControls::TXHitAreaItem* Area);

  XEngine::TXCommandEvent OnCommand;

  void Click() override;

private:
  XControls::TXImageAreaCollection* fItems = nullptr;
  XControls::TXHitImageAreaItem* fItem = nullptr;
};

class TXGlyph;

class TXCustomGlyphGroupSkinData : public XSkin::TXSkinData {
  RTL_CLASS(TXCustomGlyphGroupSkinData, XSkin::TXSkinData)
public:
  using TXSkinData::TXSkinData;
  virtual void DrawGlyph(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState, int32_t ImageIndex,
                         const Rtl::TRect& Rect) {}
  virtual void DrawGlyphText(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState,
                             const QString& Text, const Rtl::TRect& Rect) {}
  // The index of the glyph image named Name (case-insensitive); -1 when there is none.
  virtual int32_t IndexOfImage(const QString& Name) const { return -1; }
};

// One images box per paint state; the glyph is the box's image stretched and resampled.
class TXGlyphGroupSkinData : public TXCustomGlyphGroupSkinData {
  RTL_CLASS(TXGlyphGroupSkinData, TXCustomGlyphGroupSkinData)
public:
  explicit TXGlyphGroupSkinData(Rtl::TComponent* AOwner);
  XSkinData::TXGlyphImageData* ImageData() const { return fImageData; }
  void DrawGlyph(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState, int32_t ImageIndex,
                 const Rtl::TRect& Rect) override;
  int32_t IndexOfImage(const QString& Name) const override;

private:
  XSkinData::TXGlyphImageData* fImageData;
};

// A background image per paint state under a glyph image; a disabled glyph is drawn faded.
class TXLayerGlyphGroupSkinData : public TXCustomGlyphGroupSkinData {
  RTL_CLASS(TXLayerGlyphGroupSkinData, TXCustomGlyphGroupSkinData)
public:
  explicit TXLayerGlyphGroupSkinData(Rtl::TComponent* AOwner);
  XSkinData::TXLayerGlyphImageData* ImageData() const { return fImageData; }
  void DrawGlyph(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState, int32_t ImageIndex,
                 const Rtl::TRect& Rect) override;
  int32_t IndexOfImage(const QString& Name) const override;

private:
  XSkinData::TXLayerGlyphImageData* fImageData;
};

// Layer glyphs with a text colour per paint state.
class TXLayerGlyphButtonGroupSkinData : public TXLayerGlyphGroupSkinData {
  RTL_CLASS(TXLayerGlyphButtonGroupSkinData, TXLayerGlyphGroupSkinData)
public:
  explicit TXLayerGlyphButtonGroupSkinData(Rtl::TComponent* AOwner);
  void Destroy() override;
  XSkinData::TXColorData* TextColor() const { return fTextColor; }
  void DrawGlyphText(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState PaintState, const QString& Text,
                     const Rtl::TRect& Rect) override;

private:
  XSkinData::TXColorData* fTextColor;
};

// Glyphs that share a skin data and behave as toggles or as an exclusive group.
class TXGlyphGroup : public XSkin::TXSkinComponent {
  RTL_CLASS(TXGlyphGroup, XSkin::TXSkinComponent)
public:
  explicit TXGlyphGroup(Rtl::TComponent* AOwner);
  void Destroy() override;

  TXCustomGlyphGroupSkinData* GlyphSkinData() const;
  // Stores Data, forgets every glyph's image index and repaints them.
  void SetGlyphSkinData(TXCustomGlyphGroupSkinData* Data);
  int32_t Width() const { return fWidth; }
  void SetWidth(int32_t Value) { fWidth = Value; }
  int32_t Height() const { return fHeight; }
  void SetHeight(int32_t Value) { fHeight = Value; }
  bool Toggle() const { return fToggle; }
  void SetToggle(bool Value) { fToggle = Value; }
  bool Exclusive() const { return fExclusive; }
  void SetExclusive(bool Value) { fExclusive = Value; }

  int GlyphCount() const { return int(fGlyphs.size()); }
  TXGlyph* Glyphs(int Index) const { return fGlyphs[size_t(Index)]; }
  void UncheckOthers(TXGlyph* Glyph);
  int32_t IndexOfImage(const QString& Name) const;

  void SkinChanged() override;
  void SkinDataChanged() override;

private:
  friend class TXGlyph;
  void Join(TXGlyph* Glyph);
  void Leave(TXGlyph* Glyph);

  std::vector<TXGlyph*> fGlyphs;
  int32_t fWidth = 24, fHeight = 24;
  bool fToggle = false, fExclusive = false;
};

class TXGlyph : public XSkin::TXSkinGraphicControl {
  RTL_CLASS(TXGlyph, XSkin::TXSkinGraphicControl)
public:
  explicit TXGlyph(Rtl::TComponent* AOwner);
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXButtonState CheckState() const { return fCheckState; }
  void SetCheckState(TXButtonState Value);
  TXGlyphGroup* Group() const { return fGroup; }
  void SetGroup(TXGlyphGroup* Value);
  const QString& ImageName() const { return fImageName; }
  void SetImageName(const QString& Value);
  // The cached index of the glyph image (-1: not looked up yet).
  int32_t ImageIndex() const { return fImageIndex; }
  void ForgetImageIndex() { fImageIndex = -1; }

  void Click() override;

protected:
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  TXGlyphGroup* fGroup = nullptr;
  TXButtonState fCheckState = XMorel::Skin::Data::cstOff;
  QString fImageName;
  int32_t fImageIndex = -1;
};

// A list view of an image collection (not owned): one icon per image, 32 x 32, spaced by
// the image size and a border around each image.
class TXCustomImageListView : public XMorel::VCL::Lists::TXCustomListView {
  RTL_CLASS(TXCustomImageListView, XMorel::VCL::Lists::TXCustomListView)
public:
  using TXCustomListView::TXCustomListView;
  void Construct() override;
  void Destroy() override;

  XMedia::Graphics::Containers::TXImageCollection* Images() const { return fImages; }
  // Shows Collection (nil: nothing).
  void SetImages(XMedia::Graphics::Containers::TXImageCollection* Collection);
  XControls::TXBorders* ImageBorder() const { return fImageBorder; }
  void SetImageBorder(XControls::TXBorders* Value);
  XMedia::Types::TXSize ImageSize() const { return fImageSize; }
  // The distance between the icons: the image size and the border around it.
  XMedia::Types::TXSize IconSpacing() const { return fIconSpacing; }
  Rtl::TCustomImageList* ImageList() const { return fImageList; }

private:
  void Rebuild();
  void AddImage(XMedia::Graphics::Containers::TXImageObject* Image);

  Rtl::TCustomImageList* fImageList = nullptr;
  XMedia::Types::TXSize fImageSize = XMedia::Types::MakeSize(32, 32);
  XMedia::Types::TXSize fIconSpacing{};
  XControls::TXBorders* fImageBorder = nullptr;
  XMedia::Graphics::Containers::TXImageCollection* fImages = nullptr;
};

class TXImageListView : public TXCustomImageListView {
  RTL_CLASS(TXImageListView, TXCustomImageListView)
public:
  using TXCustomImageListView::TXCustomImageListView;
};

void InitializeImageCtrls();
void FinalizeImageCtrls();

}  // namespace XImageCtrls
