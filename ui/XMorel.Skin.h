// The framework's stock images: the global skin holds the images boxes of the message-box
// icons and of the application icons, and further images boxes found by component name.
// A lookup never answers nil: a missing box is the global empty images box.
#pragma once

#include "XCore.Collections.h"
#include "XMedia.Graphics.Containers.h"

namespace XMorel::Skin {

using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXImagesBox;

using TXImagesBoxes = XCore::Collections::TXComponentList<TXImagesBox>;

class TXBVSkin : public XCore::Classes::TXComponent {
  RTL_CLASS(TXBVSkin, XCore::Classes::TXComponent)
public:
  using TXComponent::TXComponent;
  void Construct() override;
  void Destroy() override;

  TXImagesBox* AppImages() const { return fAppImages; }
  TXImagesBox* ErrorImages() const { return fErrorImages; }
  TXImagesBox* InfoImages() const { return fInfoImages; }
  TXImagesBox* QuestionImages() const { return fQuestionImages; }
  TXImagesBox* WarningImages() const { return fWarningImages; }
  // A box is kept until it is freed; nil (or the box being freed) gives the empty box.
  void SetAppImages(TXImagesBox* Value) { SetBox(fAppImages, Value); }
  void SetErrorImages(TXImagesBox* Value) { SetBox(fErrorImages, Value); }
  void SetInfoImages(TXImagesBox* Value) { SetBox(fInfoImages, Value); }
  void SetQuestionImages(TXImagesBox* Value) { SetBox(fQuestionImages, Value); }
  void SetWarningImages(TXImagesBox* Value) { SetBox(fWarningImages, Value); }

  // Further boxes, not owned; a freed box leaves the list.
  TXImagesBoxes* ImagesBoxes() const { return fImagesBoxes; }
  // All five boxes back to the empty box.
  virtual void ResetImages();
  // The box of ImagesBoxes with that component name (case-sensitive), else the empty box.
  TXImagesBox* FindImagesBox(const QString& Name) const;

  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

private:
  void SetBox(TXImagesBox*& Box, TXImagesBox* Value);

  TXImagesBoxes* fImagesBoxes = nullptr;
  TXImagesBox* fAppImages = nullptr;
  TXImagesBox* fErrorImages = nullptr;
  TXImagesBox* fInfoImages = nullptr;
  TXImagesBox* fQuestionImages = nullptr;
  TXImagesBox* fWarningImages = nullptr;
};

// The global images box without images, and the global skin.
TXImagesBox* EmptyImagesBox();
TXBVSkin* BVSkin();

// The image collections of the global skin's boxes.
TXImageCollection* SkinAppImages();
TXImageCollection* SkinErrorImages();
TXImageCollection* SkinInfoImages();
TXImageCollection* SkinQuestionImages();
TXImageCollection* SkinWarningImages();
TXImagesBox* SkinImagesBox(const QString& Name);

// Unit start and end: the empty images box, then the global skin; freed in reverse.
void InitializeSkin();
void FinalizeSkin();

}  // namespace XMorel::Skin
