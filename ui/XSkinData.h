// The colour and image sets that skin data components publish, one entry per paint state,
// and the shared solid brush.
#pragma once

#include "XControls.h"
#include "XCore.Classes.h"
#include "XMorel.Skin.Data.h"

#include <array>

namespace Rtl {
class TBrush;
}

namespace XSkinData {

using XControls::TXSkinImagesBox;

// The name prefix of the image of paint state State (1 to 12).
QString StateImagePrefix(int State);

// One colour per paint state 1..12; Clear sets them all to clBtnFace.
class TXColorData : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXColorData, XCore::Classes::TXPersistent)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  template <int State>
  Rtl::TColor Color() const { return fColors[State - 1]; }
  template <int State>
  void SetColor(Rtl::TColor Value) { fColors[State - 1] = Value; }

private:
  std::array<Rtl::TColor, 12> fColors{};
};

// The colours of an inactive and an active element.
class TXActiveColorData : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXActiveColorData, XCore::Classes::TXPersistent)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TColor colOff() const { return fOff; }
  void SetcolOff(Rtl::TColor Value) { fOff = Value; }
  Rtl::TColor colOn() const { return fOn; }
  void SetcolOn(Rtl::TColor Value) { fOn = Value; }

private:
  Rtl::TColor fOff = 0, fOn = 0;
};

// A form's colours with its opacity (255 after Clear).
class TXFormColorData : public TXActiveColorData {
  RTL_CLASS(TXFormColorData, TXActiveColorData)
public:
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  uint8_t Alpha() const { return fAlpha; }
  void SetAlpha(uint8_t Value) { fAlpha = Value; }

private:
  uint8_t fAlpha = 255;
};

// The image index of each paint state in one images box, and the image a region is taken
// from (-1 none). A freed box is cleared from every property that holds it.
class TXImageData : public XCore::Classes::TXComponent {
  RTL_CLASS(TXImageData, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXSkinImagesBox* Images() const { return fImages; }
  void SetImages(TXSkinImagesBox* Value);
  const QString& ImagesName() const { return fImagesName; }
  // A name that is not empty also takes the box of that name from the default skin.
  void SetImagesName(const QString& Value);
  template <int State>
  int32_t Index() const { return fIndexes[State - 1]; }
  template <int State>
  void SetIndex(int32_t Value) { fIndexes[State - 1] = Value; }
  int32_t StateIndex(XMorel::Skin::Data::TXPaintState State) const;
  int32_t imgRgn() const { return fRgn; }
  void SetimgRgn(int32_t Value) { fRgn = Value; }

  // The index of each state's image of base name Name ("Off_" + Name, "Hot_" + Name ...),
  // falling back to the "Off_" image (0 without one), and for the combined states to
  // their simple state.
  void LookupStateImages(const QString& Name);

private:
  TXSkinImagesBox* fImages = nullptr;
  QString fImagesName;
  std::array<int32_t, 12> fIndexes{};
  int32_t fRgn = -1;
};

// Image data with a second box for the glyphs.
class TXLayerGlyphImageData : public TXImageData {
  RTL_CLASS(TXLayerGlyphImageData, TXImageData)
public:
  using TXImageData::TXImageData;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXSkinImagesBox* GlyphImages() const { return fGlyphImages; }
  void SetGlyphImages(TXSkinImagesBox* Value);
  const QString& GlyphImagesName() const { return fGlyphImagesName; }
  void SetGlyphImagesName(const QString& Value);

private:
  TXSkinImagesBox* fGlyphImages = nullptr;
  QString fGlyphImagesName;
};

// One images box per paint state.
class TXGlyphImageData : public XCore::Classes::TXComponent {
  RTL_CLASS(TXGlyphImageData, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  const QString& ImagesName() const { return fImagesName; }
  // A name that is not empty takes each state's box prefix + Name from the default skin.
  void SetImagesName(const QString& Value);
  template <int State>
  TXSkinImagesBox* Box() const { return fBoxes[State - 1]; }
  template <int State>
  void SetBox(TXSkinImagesBox* Value) { SetStateBox(State, Value); }
  TXSkinImagesBox* StateBox(int State) const { return fBoxes[size_t(State - 1)]; }
  void SetStateBox(int State, TXSkinImagesBox* Value);

private:
  QString fImagesName;
  std::array<TXSkinImagesBox*, 12> fBoxes{};
};

// A solid white brush that controls copy before they fill.
extern Rtl::TBrush* SharedBrush;

void InitializeSkinData();
void FinalizeSkinData();

}  // namespace XSkinData
