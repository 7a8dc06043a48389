#include "XKest.Dlgs.Finish.h"

#include "Rtl.Shell.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XKest.View.Pages.h"
#include "XKest.View.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XCore.Strings.h"

namespace XKest::Dlgs::Finish {

using Gears::Work::I::LgText;
using XMorel::VCL::Images::TXContainedImage;

namespace {

constexpr Rtl::TPoint ComposerOrigin{12, 8};

}  // namespace

void TXKestFinishFrm::Construct() {
  inherited::Construct();
  fComposer = Rtl::New<XMorel::VCL::Composer::TXComposer>(this);
  fComposer->Start(Part<XMorel::VCL::Panels::TXPanel>("ComposablePanel"), ComposerOrigin, true);
  Part<XMorel::VCL::Labels::TXLinkLabel>("FolderLink")->SetCursor(Rtl::crHandPoint);
  // A "Finish" picture of the language pack, when it has one, shows below.
  Rtl::TStream* picture = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetBinaryItem(QStringLiteral("Finish")) : nullptr;
  if (!picture || picture->Size() == 0) return;
  Rtl::TOwned<XMedia::Graphics::Containers::TXImageObject> image(Rtl::New<XMedia::Graphics::Containers::TXImageObject>());
  picture->SetPosition(0);
  if (!image->LoadFromStream(QStringLiteral(".png"), picture)) return;
  auto* contained = Part<TXContainedImage>("XContainedImage1");
  contained->SetImage(image.get());
  contained->SetCursor(Rtl::crHandPoint);
}

void TXKestFinishFrm::EngineLinked() {
  Part<XMorel::VCL::Images::TXImage>("FinishImage")->SetImage(SkinPicture(QStringLiteral("arrow")));
}

void TXKestFinishFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  Part<XMorel::VCL::Panels::TXGroupBox>("GroupBox2")->SetCaption(LgText(Texts::TextFilesSavedTo));
  Part<XMorel::VCL::Buttons::TXButton>("OpenFolderBtn")->SetCaption(LgText(Texts::TextOpenFolder));
  ShowUnrestored();
}

void TXKestFinishFrm::InitPageData(IXNotification<>* Notification) {
  auto* folder = dynamic_cast<View::Pages::TXDialogInitFolderAspect*>(Notification->GetAspect());
  if (!folder) return;
  Part<XMorel::VCL::Labels::TXLinkLabel>("FolderLink")->SetCaption(folder->Folder);
  fUnrestored = folder->Unrestored;
  ShowUnrestored();
}

QStringList TXKestFinishFrm::UnrestoredLines() const {
  QStringList lines;
  for (const Gears::Work::TXUnrestoredFile& file : fUnrestored)
    lines << (file.KeptAs.isEmpty() ? file.Name
                                    : XCore::Strings::xStr::SafeFormat(LgText(Texts::TextKeptIncomplete), {file.Name, file.KeptAs}));
  return lines;
}

void TXKestFinishFrm::ShowUnrestored() {
  const bool shown = !fUnrestored.isEmpty();
  auto* box = Part<XMorel::VCL::Panels::TXGroupBox>("UnrestoredGroupBox");
  box->SetCaption(XCore::Strings::xStr::SafeFormat(LgText(Texts::TextNotRestoredWhole), {QString::number(fUnrestored.size())}));
  Part<XMorel::VCL::RichEdit::TXRichEdit>("UnrestoredList")->Lines()->SetText(UnrestoredLines().join(u'\n'));
  Part<XMorel::VCL::Panels::TXPanel>("ComposablePanel")->SetVisible(!shown);
  box->SetVisible(shown);
}

QString TXKestFinishFrm::Folder() const { return Part<XMorel::VCL::Labels::TXLinkLabel>("FolderLink")->Caption(); }

void TXKestFinishFrm::OpenFolderBtnClick(Rtl::TObject*) {
  if (!Folder().isEmpty() && !Rtl::ShellExecute(Folder())) View::ShowNoOpenerMessage(Folder());
}

void TXKestFinishFrm::XContainedImage1Click(Rtl::TObject*) {
  if (!FinishLink.isEmpty()) Rtl::ShellExecute(FinishLink);
}

RTL_CLASS_IMPL(TXKestFinishFrm,
  .Method("OpenFolderBtnClick", &TXKestFinishFrm::OpenFolderBtnClick)
  .Method("XContainedImage1Click", &TXKestFinishFrm::XContainedImage1Click))

}  // namespace XKest::Dlgs::Finish
