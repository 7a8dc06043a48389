#include "XFotoInfoFrD.h"

#include "Rtl.Text.h"
#include "XCommandFr.h"
#include "XFoto.Pack.NetFiler.h"
#include "XFoto.Pack.h"
#include "XForms.h"
#include "XMedia.Types.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Rtl;
using namespace XMorel::VCL;
using XPlatform::System::ScaleByDPI;

namespace XFotoInfoFrD {

const QString PrintLinkBase = QStringLiteral("http://www.brevane.invalid/prints");
const QString LicenseLinkBase = QStringLiteral("http://www.brevane.invalid/licensing");

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00510901, TextNoName = 0x00510902, TextAuthor = 0x00510903,
                   TextTerms = 0x00510904, TextReadLicense = 0x00510905, TextBuyPrints = 0x00510906,
                   TextCommercial = 0x00510907, TextLicenseCaption = 0x00510908;

// The standard spacing of the dialogs, at 96 pixels per inch.
constexpr int32_t Spacing = 8;
// The designed width of the thumbnail.
constexpr int32_t ThumbnailWidth = 192;

template <class T>
QString TextOf(const T* Texts) {
  return Texts ? Texts->GetText(XMorel::Lg::CurrentLgID(), true) : QString();
}

// Base, "?" and the photo's name with the standard fields as the query.
QString BuiltLink(const QString& Base, const QString& FotoName) {
  const QStringList fields =
      XFoto::Pack::NetFiler::CompleteParams(QStringLiteral("idw=") + FotoName).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QUrlQuery query;
  for (const QString& field : fields) query.addQueryItem(field.section(u'=', 0, 0), field.section(u'=', 1));
  QUrl url(Base);
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

// The link of the language when the collection names one, else the built one.
QString LinkOf(const XFoto::Pack::TXStrings* Links, const QString& Base, const QString& FotoName) {
  const QString link = Links && Links->Count() > 0 ? TextOf(Links) : QString();
  return link.isEmpty() ? BuiltLink(Base, FotoName) : link;
}

}  // namespace

bool OpenPackLink(const QString& Link) {
  const QString link = Link.trimmed();
  if (link.isEmpty()) return false;
  if (link.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) return XForms::OpenMailTo(link);
  return XForms::OpenURL(link);
}

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoInfoFre,
  .Method("ReadLicenseBtnClick", &TXFotoInfoFre::ReadLicenseBtnClick)
  .Method("PrintLinkBtnClick", &TXFotoInfoFre::PrintLinkBtnClick)
  .Method("LicenseLinkBtnClick", &TXFotoInfoFre::LicenseLinkBtnClick)
  .Method("AuthorLinkLabelClick", &TXFotoInfoFre::AuthorLinkLabelClick)
  .Method("CopyLinkLabelClick", &TXFotoInfoFre::CopyLinkLabelClick))

void TXFotoInfoFre::Construct() {
  inherited::Construct();
  Label(QStringLiteral("NameLabel"))->Font()->Assign(Buttons::BoldFont);
  UpdateLanguage();
}

TControl* TXFotoInfoFre::Part(const QString& Name) const { return dynamic_cast<TControl*>(FindComponent(Name)); }
Images::TXImage* TXFotoInfoFre::ThnImage() const { return dynamic_cast<Images::TXImage*>(Part(QStringLiteral("ThnImage"))); }
Labels::TXLabel* TXFotoInfoFre::Label(const QString& Name) const { return dynamic_cast<Labels::TXLabel*>(Part(Name)); }
Labels::TXLinkLabel* TXFotoInfoFre::LinkLabel(const QString& Name) const {
  return dynamic_cast<Labels::TXLinkLabel*>(Part(Name));
}
Buttons::TXButton* TXFotoInfoFre::Button(const QString& Name) const { return dynamic_cast<Buttons::TXButton*>(Part(Name)); }
Dlgs::Help::TXHelpDialog* TXFotoInfoFre::LicenseDlg() const {
  return dynamic_cast<Dlgs::Help::TXHelpDialog*>(FindComponent(QStringLiteral("LicenseDlg")));
}

void TXFotoInfoFre::UpdateLanguage() {
  Label(QStringLiteral("TermsLabel"))->SetCaption(LgText(TextTerms));
  Button(QStringLiteral("ReadLicenseBtn"))->SetCaption(LgText(TextReadLicense));
  Button(QStringLiteral("PrintLinkBtn"))->SetCaption(LgText(TextBuyPrints));
  Button(QStringLiteral("LicenseLinkBtn"))->SetCaption(LgText(TextCommercial));
  if (LicenseDlg()) LicenseDlg()->Options()->Caption = LgText(TextLicenseCaption);
}

void TXFotoInfoFre::ShowFoto(TXFotoItem* Item) {
  if (!Item) return;
  ShowThumbnail(Item);
  ShowTexts(Item);
  ShowLinks(Item);
  ArrangeAbout();
  UpdateLanguage();
  ShowLicense(Item);
  FitToLicenseBox();
}

void TXFotoInfoFre::ShowThumbnail(TXFotoItem* Item) {
  Images::TXImage* image = ThnImage();
  XMedia::Graphics::Containers::TXImageObject* thn = Item->Thn();
  const int32_t width = ScaleByDPI(ThumbnailWidth);
  const int32_t height = thn->Width() > 0 ? XMedia::Types::MulDivRound(thn->Height(), thn->Width(), width) : 0;
  image->SetWidth(width + 2);
  image->SetHeight(height + 2);
  image->SetImage(thn);
}

void TXFotoInfoFre::ShowTexts(TXFotoItem* Item) {
  XFoto::Pack::TXFotoInfoObject* info = Item->Info();
  const QString name = info ? TextOf(info->ImageName()) : QString();
  Label(QStringLiteral("NameLabel"))->SetCaption(name.isEmpty() ? LgText(TextNoName) : name);
  const QString author = info ? TextOf(info->Author()) : QString();
  Label(QStringLiteral("AuthorLabel"))->SetCaption(author);
  Label(QStringLiteral("AuthorLabel"))->SetVisible(!author.isEmpty());
  Label(QStringLiteral("Label1"))->SetCaption(LgText(TextAuthor) + QStringLiteral(": "));
  Label(QStringLiteral("Label1"))->SetVisible(!author.isEmpty());
  Label(QStringLiteral("CopyLabel"))->SetCaption(Item->Display() ? TextOf(Item->Display()->Copyright()) : QString());
}

void TXFotoInfoFre::ShowLinks(TXFotoItem* Item) {
  XFoto::Pack::TXFotoInfoObject* info = Item->Info();
  const struct {
    const char* Label;
    QString Caption;
    QString Link;
    QString* Target;
  } links[] = {
      {"AuthorLinkLabel", info ? TextOf(info->AuthorWebCaption()) : QString(), info ? TextOf(info->AuthorWeb()) : QString(),
       &fAuthorLink},
      {"CopyLinkLabel", info ? TextOf(info->WebCaption()) : QString(), info ? TextOf(info->Web()) : QString(), &fCopyLink},
  };
  for (const auto& link : links) {
    // The label opens its link itself only as a web or mail link (see the click handlers).
    Labels::TXLinkLabel* label = LinkLabel(QString::fromLatin1(link.Label));
    label->SetCaption(link.Caption);
    label->SetLink(QString());
    label->SetVisible(!link.Caption.isEmpty());
    *link.Target = link.Link;
  }
  const QString name = Item->GetDisplayName();
  fPrintLink = LinkOf(info ? info->PrintLink() : nullptr, PrintLinkBase, name);
  fLicenseLink = LinkOf(info ? info->CommercialLink() : nullptr, LicenseLinkBase, name);
  Button(QStringLiteral("PrintLinkBtn"))->SetEnabled(!(info && info->PrintEmpty));
  Button(QStringLiteral("LicenseLinkBtn"))->SetEnabled(!(info && info->CommercialEmpty));
}

void TXFotoInfoFre::ShowLicense(TXFotoItem* Item) {
  Dlgs::Help::TXHelpDialog* dialog = LicenseDlg();
  if (!dialog) return;
  try {
    const QString text = Item->Info() ? TextOf(Item->Info()->License()) : QString();
    dialog->Data()->Clear();
    if (!text.isEmpty()) {
      TOwned<TBytesStream> bytes = MakeOwned<TBytesStream>(ToAnsi(text));
      dialog->Data()->LoadFromStream(QStringLiteral(".txt"), bytes.get());
    }
  } catch (const std::exception&) {
    // The licence stays empty.
  }
}

void TXFotoInfoFre::ArrangeAbout() {
  const int32_t spacing = ScaleByDPI(Spacing);
  Images::TXImage* image = ThnImage();
  TControl* box = Part(QStringLiteral("XGroupBox2"));
  int32_t textBottom = Label(QStringLiteral("NameLabel"))->Top() + Label(QStringLiteral("NameLabel"))->Height();
  for (const char* name : {"Label1", "AuthorLabel"}) {
    Labels::TXLabel* label = Label(QString::fromLatin1(name));
    label->SetTop(textBottom + spacing / 2);
  }
  if (Label(QStringLiteral("AuthorLabel"))->Visible())
    textBottom = Label(QStringLiteral("AuthorLabel"))->Top() + Label(QStringLiteral("AuthorLabel"))->Height();
  Labels::TXLabel* copy = Label(QStringLiteral("CopyLabel"));
  copy->SetTop(textBottom + spacing / 2);
  textBottom = copy->Top() + copy->Height();
  QList<Labels::TXLinkLabel*> shown;
  int32_t linksHeight = 0;
  for (const char* name : {"AuthorLinkLabel", "CopyLinkLabel"}) {
    Labels::TXLinkLabel* label = LinkLabel(QString::fromLatin1(name));
    if (!label->Visible()) continue;
    shown << label;
    linksHeight += label->Height() + spacing / 2;
  }
  const int32_t contentBottom = std::max(image->Top() + image->Height(), textBottom + spacing + linksHeight);
  box->SetHeight(contentBottom + spacing);
  int32_t y = box->Height() - spacing;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    y -= (*it)->Height();
    (*it)->SetTop(y);
    y -= spacing / 2;
  }
  Part(QStringLiteral("AboutBox"))->SetHeight(box->Height() + 2 * spacing);
}

void TXFotoInfoFre::FitToLicenseBox() {
  TControl* license = Part(QStringLiteral("LicenseBox"));
  license->SetTop(Part(QStringLiteral("AboutBox"))->Top() + Part(QStringLiteral("AboutBox"))->Height());
  const int32_t height = license->Top() + license->Height() + ScaleByDPI(Spacing);
  const int32_t shrink = Height() - height;
  SetHeight(height);
  if (TWinControl* parent = Parent()) parent->SetClientHeight(parent->ClientHeight() - shrink);
}

void TXFotoInfoFre::ReadLicenseBtnClick(TObject*) {
  if (LicenseDlg()) LicenseDlg()->Execute();
}

void TXFotoInfoFre::PrintLinkBtnClick(TObject*) { OpenPackLink(fPrintLink); }
void TXFotoInfoFre::LicenseLinkBtnClick(TObject*) { OpenPackLink(fLicenseLink); }
void TXFotoInfoFre::AuthorLinkLabelClick(TObject*) { OpenPackLink(fAuthorLink); }
void TXFotoInfoFre::CopyLinkLabelClick(TObject*) { OpenPackLink(fCopyLink); }

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoInfoDialog)

void TXFotoInfoDialog::InitDialog() {
  inherited::InitDialog();
  fFotoItem = New<TXFotoItem>(nullptr);
  fFrameClass = TXFotoInfoFre::StaticClass();
  SetCommandFrameClass(XCommandFr::TXCmdClose::StaticClass());
}

void TXFotoInfoDialog::Destroy() {
  inherited::Destroy();
  FreeAndNil(fFotoItem);
}

void TXFotoInfoDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXFotoInfoFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXFotoInfoDialog::UpdateForm() {
  if (TXFotoInfoFre* frame = Frame()) frame->ShowFoto(fFotoItem);
  inherited::UpdateForm();
}

void InitializeFotoInfoFrD() {
  RegisterClasses({TXFotoInfoFre::StaticClass(), TXFotoInfoDialog::StaticClass()});
}

void FinalizeFotoInfoFrD() {
  UnRegisterClasses({TXFotoInfoFre::StaticClass(), TXFotoInfoDialog::StaticClass()});
}

}  // namespace XFotoInfoFrD
