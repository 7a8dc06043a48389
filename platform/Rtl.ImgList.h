// Image lists: images of one size kept under a list handle and drawn by index. The
// desktop's file icons form one list of the whole program, the system image list; an
// image list that shares its images draws from a list it never frees nor changes.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Graphics.h"

#include <functional>

class QIcon;

namespace Rtl {

class TIcon;

using HIMAGELIST = uintptr_t;  // 0: none

RTL_ENUM(TColorDepth, cdDefault, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit)
RTL_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)

class TCustomImageList : public TComponent {
  RTL_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
  TCustomImageList(TComponent* AOwner, int32_t AWidth, int32_t AHeight)
      : TComponent(AOwner), fWidth(AWidth), fHeight(AHeight) {}
  void Destroy() override;

  // A new size empties a list of its own; a shared list keeps its images.
  int32_t Width() const { return fWidth; }
  void SetWidth(int32_t Value) { SetSize(Value, fHeight); }
  int32_t Height() const { return fHeight; }
  void SetHeight(int32_t Value) { SetSize(fWidth, Value); }
  TColorDepth ColorDepth() const { return fColorDepth; }
  void SetColorDepth(TColorDepth Value) { fColorDepth = Value; }
  TDrawingStyle DrawingStyle() const { return fDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value) { fDrawingStyle = Value; }
  // The list draws from images it does not own: freeing it leaves them.
  bool ShareImages() const { return fShareImages; }
  void SetShareImages(bool Value) { fShareImages = Value; }

  // The list of images, made when first needed; setting another frees the own one
  // (unless shared). Raises EInvalidOperation for a handle that is no image list.
  HIMAGELIST Handle();
  void SetHandle(HIMAGELIST Value);
  bool HandleAllocated() const { return fHandle != 0; }

  int Count() const;
  // Adds Image cut into pieces of Width (the top Height rows of each); where Mask is not
  // black the image is transparent. A 32-bit image without any alpha counts as opaque.
  // Answers the index of the first piece; raises EInvalidOperation when Image is narrower
  // than Width.
  int Add(TBitmap* Image, TBitmap* Mask);
  int AddIcon(TIcon* Icon);
  // Adds an image that Draw paints into a 32-bit bitmap of the list's size the first time the
  // image is shown or drawn; when Draw answers false (or raises) the image is image Fallback
  // of the list as it is now. Answers its index. A list of thousands of such images costs
  // the drawing of those that come into sight only.
  int AddDrawn(std::function<bool(TBitmap* Image)> Draw, int Fallback);
  // Puts the first piece of Image in place of image Index; raises EInvalidOperation for an
  // index out of range or an image narrower than Width.
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void Clear();
  // Draws image Index at X, Y in the list's size, greyed when not Enabled; an index out of
  // range draws nothing.
  void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled = true);

private:
  void SetSize(int32_t AWidth, int32_t AHeight);
  QImage MaskedImage(TBitmap* Image, TBitmap* Mask) const;
  void FreeHandle();

  HIMAGELIST fHandle = 0;
  int32_t fWidth = 16;
  int32_t fHeight = 16;
  TColorDepth fColorDepth = cd24Bit;
  TDrawingStyle fDrawingStyle = dsNormal;
  bool fShareImages = false;
};

// Image Index of Images in the list's size, for the widgets that show images by icon; a
// null icon without a list or for an index out of range.
QIcon ImageListIcon(TCustomImageList* Images, int32_t Index);

class TImageList : public TCustomImageList {
  RTL_CLASS(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};

// The desktop's file icons as one image list of the program, drawn at any list's size.
HIMAGELIST SystemImageList();
// The index of the icon of a file or folder in the system image list: files of one type
// share one icon, every folder has the folder icon. The file need not exist (its name
// tells its type).
int SystemIconIndex(const QString& Path);

// Unit start-up: image lists are known by name to the definitions that hold one.
// Shut-down: the system image list goes too.
void InitializeImageLists();
void FinalizeImageLists();

}  // namespace Rtl
