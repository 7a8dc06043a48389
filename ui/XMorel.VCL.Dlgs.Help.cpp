#include "XMorel.VCL.Dlgs.Help.h"

#include "XCore.Registry.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.RichEdit.h"
#include "XPlatform.System.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Streams.h"

#include <QUrl>

namespace XMorel::VCL::Dlgs::Help {

namespace {

QString LgText(uint32_t ID) { return Lg::CurrentLg ? Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextHelpCaption = 0x81007E5A, TextClose = 0x8100CAD2, TextSaveAs = 0x8100A5F2,
                   TextRichText = 0x890005DC;

bool IsWebLink(const QString& Link) {
  const QString scheme = QUrl(Link.trimmed()).scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

bool IsMailLink(const QString& Link) { return Link.trimmed().startsWith(QStringLiteral("mailto:")); }

}  // namespace

TXHelpLinkOpeners& HelpLinkOpeners() {
  static TXHelpLinkOpeners openers{
      [](const QString& URL) { return XPlatform::System::BVSystem()->Open(URL); },
      [](const QString& Address) { return XPlatform::System::BVSystem()->MailTo(Address); },
  };
  return openers;
}

RichEdit::TXRichEdit* TXHelpFrm::HelpRichEdit() const {
  return dynamic_cast<RichEdit::TXRichEdit*>(FindComponent(QStringLiteral("HelpRichEdit")));
}

Buttons::TXButton* TXHelpFrm::CloseBtn() const { return dynamic_cast<Buttons::TXButton*>(FindComponent(QStringLiteral("CloseBtn"))); }

Buttons::TXButton* TXHelpFrm::SaveBtn() const { return dynamic_cast<Buttons::TXButton*>(FindComponent(QStringLiteral("SaveBtn"))); }

Rtl::TSaveDialog* TXHelpFrm::SaveDlg() const { return dynamic_cast<Rtl::TSaveDialog*>(FindComponent(QStringLiteral("SaveDlg"))); }

void TXHelpFrm::SetOptions(TXHelpDialogOptions* Value) {
  const QString caption = Value ? Value->Caption : QString();
  SetCaption(caption.isEmpty() ? LgText(TextHelpCaption) : caption);
}

void TXHelpFrm::SetData(TXStreamObject* Value) {
  RichEdit::TXRichEdit* edit = HelpRichEdit();
  if (!Value) {
    edit->Lines()->Clear();
    return;
  }
  Rtl::TMemoryStream* stream = Value->DataStream();
  stream->SetPosition(0);
  edit->Lines()->LoadFromStream(stream);
}

void TXHelpFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  if (!CloseBtn()) return;  // not read yet
  CloseBtn()->SetCaption(LgText(TextClose));
  SaveBtn()->SetCaption(LgText(TextSaveAs) + QStringLiteral("..."));
  SaveBtn()->SetVisible(false);
  SaveDlg()->Filter = XCore::Registry::FilterItem(LgText(TextRichText), QStringLiteral("*.rtf"));
}

void TXHelpFrm::CloseBtnClick(Rtl::TObject*) {
  SetModalResult(1);
  Close();
}

// The text can come from a language pack: only web and mail links are handed on.
void TXHelpFrm::HelpRichEditURLClick(Rtl::TObject*, const QString& URLText, Rtl::TMouseButton Button) {
  if (Button != Rtl::mbLeft) return;
  const TXHelpLinkOpeners& openers = HelpLinkOpeners();
  if (IsMailLink(URLText)) {
    if (openers.Mail) openers.Mail(URLText.trimmed());
  } else if (IsWebLink(URLText)) {
    if (openers.Web) openers.Web(URLText.trimmed());
  }
}

void TXCustomHelpDialog::CreateObjects() {
  inherited::CreateObjects();
  fOptions = Rtl::New<TXHelpDialogOptions>(this);
}

void TXCustomHelpDialog::CreateFormInstance() { fForm = Rtl::New<TXHelpFrm>(nullptr); }

void TXHelpDialog::CreateObjects() {
  inherited::CreateObjects();
  fData = Rtl::New<TXStreamObject>();
}

void TXHelpDialog::Destroy() {
  inherited::Destroy();
  Rtl::FreeAndNil(fData);
}

void TXHelpDialog::LoadLanguageItem(const QString& Item) {
  fData->Clear();
  if (!XMorel::Lg::CurrentLg) return;
  Rtl::TStream* text = XMorel::Lg::CurrentLg->GetBinaryItem(Item);
  if (text->Size() == 0) return;
  text->SetPosition(0);
  fData->LoadFromStream(QStringLiteral(".rtf"), text);
}

void InitializeHelp() { Rtl::RegisterClasses({TXHelpFrm::StaticClass(), TXHelpDialog::StaticClass()}); }

void FinalizeHelp() { Rtl::UnRegisterClasses({TXHelpFrm::StaticClass(), TXHelpDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXHelpDialogOptions, .Property("Caption", &TXHelpDialogOptions::Caption))
RTL_CLASS_IMPL(TXHelpFrm,
  .Method("CloseBtnClick", &TXHelpFrm::CloseBtnClick)
  .Method("HelpRichEditURLClick", &TXHelpFrm::HelpRichEditURLClick))
RTL_CLASS_IMPL(TXCustomHelpDialog)
RTL_CLASS_IMPL(TXHelpDialog)

}  // namespace XMorel::VCL::Dlgs::Help
