// The question before packs are deleted: a message and the thumbnails of the packs, with
// the Delete and Cancel buttons; Delete confirms.
#pragma once

#include "XMorel.Dlgs.h"
#include "XMorel.VCL.Frames.h"

namespace XMedia::Graphics::Containers {
class TXImageCollection;
}
namespace Rtl {
class TPanel;
}

namespace XFotoConfirmPackDeleteFrD {

// What the question shows: the packs' thumbnails.
class TXFotoConfirmPackDeleteDialogOptions : public XMorel::Dlgs::TXDialogData {
  RTL_CLASS(TXFotoConfirmPackDeleteDialogOptions, XMorel::Dlgs::TXDialogData)
public:
  using TXDialogData::TXDialogData;
  void Construct() override;
  void Destroy() override;
  XMedia::Graphics::Containers::TXImageCollection* Images() const { return fImages; }

private:
  XMedia::Graphics::Containers::TXImageCollection* fImages = nullptr;
};

class TXFotoConfirmPackDeleteDialogData : public XMorel::Dlgs::TXDialogData {
  RTL_CLASS(TXFotoConfirmPackDeleteDialogData, XMorel::Dlgs::TXDialogData)
public:
  using TXDialogData::TXDialogData;
};

class TXFotoConfirmPackDeleteFrm : public XMorel::VCL::Frames::TXCustomFrame,
                                   public virtual XMorel::Interfaces::IXOptions<TXFotoConfirmPackDeleteDialogOptions> {
  RTL_CLASS(TXFotoConfirmPackDeleteFrm, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  // The message for one pack or several, one picture per thumbnail, and the frame's size.
  void SetOptions(TXFotoConfirmPackDeleteDialogOptions* Value) override;
  Rtl::TControl* Part(const QString& Name) const;
  Rtl::TWinControl* ThnPanel() const;

protected:
  void InitFrame() override;
};

class TXFotoConfirmPackDeleteDialog
    : public XMorel::Dlgs::TXFrameDialog<TXFotoConfirmPackDeleteDialogOptions, TXFotoConfirmPackDeleteDialogData> {
  using TBase = XMorel::Dlgs::TXFrameDialog<TXFotoConfirmPackDeleteDialogOptions, TXFotoConfirmPackDeleteDialogData>;
  RTL_CLASS(TXFotoConfirmPackDeleteDialog, TBase)
public:
  using TBase::TBase;

protected:
  void CreateObjects() override;
  void UpdateLanguage() override;
};

void InitializeFotoConfirmPackDeleteFrD();
void FinalizeFotoConfirmPackDeleteFrD();

}  // namespace XFotoConfirmPackDeleteFrD
