// The favourite-icon picker of the calendar editors: the pictures of an image group, of
// which the user chooses one.
#pragma once

#include "Rtl.Forms.h"
#include "XFotoDlgs.h"

namespace XMedia::Graphics::Containers {
class TXImageGroupObject;
class TXImageItem;
}  // namespace XMedia::Graphics::Containers
namespace XImageCtrls {
class TXImageListView;
}

namespace XFavIconFrD {

class TXFavIconFre : public Rtl::TFrame {
  RTL_CLASS(TXFavIconFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Dispatch(Rtl::TMessage& Message) override;

  XImageCtrls::TXImageListView* ImagesView() const;
  // Shows the pictures of the group's first item; a group without items gets one.
  void ShowImageGroup(XMedia::Graphics::Containers::TXImageGroupObject* Group);
  // The chosen picture; nil when none is chosen.
  XMedia::Graphics::Containers::TXImageItem* SelectedImage() const;
};

class TXFavIconDialog : public XFotoDlgs::TXCustomImageGroupDialog {
  RTL_CLASS(TXFavIconDialog, XFotoDlgs::TXCustomImageGroupDialog)
public:
  using TXCustomImageGroupDialog::TXCustomImageGroupDialog;
  void UpdateLanguage() override;
  TXFavIconFre* Frame() const { return dynamic_cast<TXFavIconFre*>(ContentFrame()); }

  // The pictures to choose from (not owned).
  XMedia::Graphics::Containers::TXImageGroupObject* ImageGroup() const { return fImageGroup; }
  void SetImageGroup(XMedia::Graphics::Containers::TXImageGroupObject* Value) { fImageGroup = Value; }

protected:
  void InitDialog() override;
  void UpdateForm() override;
  // With OK the chosen picture becomes the dialog's image (empty when none is chosen).
  void UpdateData() override;

private:
  XMedia::Graphics::Containers::TXImageGroupObject* fImageGroup = nullptr;
};

void InitializeFavIconFrD();
void FinalizeFavIconFrD();

}  // namespace XFavIconFrD
