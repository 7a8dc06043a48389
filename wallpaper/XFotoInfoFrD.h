// The photo information dialog: a photograph's thumbnail, title, author, copyright and
// links, the terms of use with its licence text, and the links to buy prints or a
// commercial licence. The links come from pack files, so they open only as web or mail
// links.
#pragma once

#include "Rtl.Forms.h"
#include "XDlg.h"

namespace XFoto::Pack {
class TXFotoItem;
}
namespace XMorel::VCL::Labels {
class TXLabel;
class TXLinkLabel;
}  // namespace XMorel::VCL::Labels
namespace XMorel::VCL::Images {
class TXImage;
}
namespace XMorel::VCL::Buttons {
class TXButton;
}
namespace XMorel::VCL::Dlgs::Help {
class TXHelpDialog;
}

namespace XFotoInfoFrD {

using XFoto::Pack::TXFotoItem;

// Where prints and commercial licences of a photograph are offered when its pack names no
// address of its own; the photo's name and the standard fields follow as the query.
extern const QString PrintLinkBase;
extern const QString LicenseLinkBase;

// Opens a link of a pack file: "mailto:" links with the mail program, http and https
// addresses with the browser; anything else opens nothing. True when something opened.
bool OpenPackLink(const QString& Link);

class TXFotoInfoFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoInfoFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;

  // Fills the frame from Item (its information and display records) in the current
  // language; a photo without them shows its name's default text and no links.
  void ShowFoto(TXFotoItem* Item);
  void UpdateLanguage();

  const QString& PrintLink() const { return fPrintLink; }
  const QString& LicenseLink() const { return fLicenseLink; }
  // The link each link label opens.
  const QString& AuthorLink() const { return fAuthorLink; }
  const QString& CopyLink() const { return fCopyLink; }
  XMorel::VCL::Images::TXImage* ThnImage() const;
  XMorel::VCL::Labels::TXLabel* Label(const QString& Name) const;
  XMorel::VCL::Labels::TXLinkLabel* LinkLabel(const QString& Name) const;
  XMorel::VCL::Buttons::TXButton* Button(const QString& Name) const;
  XMorel::VCL::Dlgs::Help::TXHelpDialog* LicenseDlg() const;

  void ReadLicenseBtnClick(Rtl::TObject* Sender);
  void PrintLinkBtnClick(Rtl::TObject* Sender);
  void LicenseLinkBtnClick(Rtl::TObject* Sender);
  void AuthorLinkLabelClick(Rtl::TObject* Sender);
  void CopyLinkLabelClick(Rtl::TObject* Sender);

private:
  void ShowThumbnail(TXFotoItem* Item);
  void ShowTexts(TXFotoItem* Item);
  void ShowLinks(TXFotoItem* Item);
  void ShowLicense(TXFotoItem* Item);
  // Places the visible link labels from the group box's bottom up and sizes the box.
  void ArrangeAbout();
  void FitToLicenseBox();
  Rtl::TControl* Part(const QString& Name) const;

  QString fPrintLink, fLicenseLink, fAuthorLink, fCopyLink;
};

class TXFotoInfoDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXFotoInfoDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void Destroy() override;
  void UpdateLanguage() override;

  // The photograph to show; the caller fills it before running the dialog.
  TXFotoItem* FotoItem() const { return fFotoItem; }
  TXFotoInfoFre* Frame() const { return dynamic_cast<TXFotoInfoFre*>(ContentFrame()); }

protected:
  void InitDialog() override;
  void UpdateForm() override;

private:
  TXFotoItem* fFotoItem = nullptr;
};

void InitializeFotoInfoFrD();
void FinalizeFotoInfoFrD();

}  // namespace XFotoInfoFrD
