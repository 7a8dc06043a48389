// The thumbnail dialog: a grid of photographs from which the user picks the one for the
// monitor under the dialog, by a click or by the keys (the arrows, Home and End move a frame
// over the grid, Return picks the framed one); a grid of more than five rows scrolls.
#pragma once

#include "Rtl.Forms.h"
#include "XFotoDlgs.h"

#include <QHash>

namespace XMedia::Graphics::Containers {
class TXImageCollection;
class TXThnImageItem;
}
namespace Rtl {
class TScrollBar;
}

namespace XFotoThnFrD {

class TXFotoThnDialog;

// The frame drawn around the thumbnail the keys are on.
class TXThnSelectionFrame : public Rtl::TGraphicControl {
  RTL_CLASS(TXThnSelectionFrame, Rtl::TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;

protected:
  void Paint() override;
};

class TXFotoThnFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoThnFre, Rtl::TFrame)
public:
  using TFrame::TFrame;

  // One picture per thumbnail, five to a row, and the frame's size for them.
  void ShowThumbnails(XMedia::Graphics::Containers::TXImageCollection* Thumbnails);
  Rtl::TWinControl* ThnPanel() const;
  Rtl::TScrollBar* ThnScroll() const;

  void ThnScrollChange(Rtl::TObject* Sender);
  void ThumbnailClick(Rtl::TObject* Sender);
  // The arrows, Home, End and Return; True when the key was taken.
  bool ThumbnailKey(uint16_t Key);
  // The thumbnail the keys are on; -1 before the first key.
  int Selected() const { return fSelected; }

  TXFotoThnDialog* Dialog = nullptr;

private:
  Rtl::TControl* Thumbnail(int Index) const;
  void Select(int Index);

  TXThnSelectionFrame* fSelection = nullptr;
  int fSelected = -1;
};

class TXFotoThnDialog : public XFotoDlgs::TXCustomFotoDialog {
  RTL_CLASS(TXFotoThnDialog, XFotoDlgs::TXCustomFotoDialog)
public:
  using TXCustomFotoDialog::TXCustomFotoDialog;
  void Destroy() override;

  // The thumbnails to offer, each named with its photo address.
  XMedia::Graphics::Containers::TXImageCollection* Images() const { return fImages; }
  // Offers a photo's thumbnail picture, named by the thumbnail's name (the photo address);
  // its hint is Title (the photo's pack), or the address without one.
  void AddThumbnail(const XMedia::Graphics::Containers::TXThnImageItem* Thumbnail, const QString& Title = {});
  // The hint of an offered photo by its address.
  QString HintOf(const QString& Address) const { return fTitles.value(Address, Address); }
  // Lays the offered thumbnails out anew and shows them with Caption, placed at Anchor by
  // the placement code.
  void ShowAt(const Rtl::TPoint& Anchor, uint8_t Placement, const QString& Caption);
  TXFotoThnFre* Frame() const { return dynamic_cast<TXFotoThnFre*>(ContentFrame()); }
  // The monitor under the dialog's window.
  int32_t Monitor() const;

protected:
  void InitDialog() override;
  // Escape closes the form, as its close button does.
  void CreateForm() override;
  void UpdateForm() override;
  void UpdateData() override;

private:
  void FormKeyDown(Rtl::TObject* Sender, uint16_t& Key, Rtl::TShiftState Shift);

  XMedia::Graphics::Containers::TXImageCollection* fImages = nullptr;
  QHash<QString, QString> fTitles;  // by photo address
};

void InitializeFotoThnFrD();
void FinalizeFotoThnFrD();

}  // namespace XFotoThnFrD
