#include "XFavIconFrD.h"

#include "XCommandFr.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XSkin.h"

using namespace Rtl;
using namespace XMedia::Graphics::Containers;

namespace XFavIconFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512531;

}  // namespace

RTL_CLASS_IMPL(TXFavIconFre)

XImageCtrls::TXImageListView* TXFavIconFre::ImagesView() const {
  return dynamic_cast<XImageCtrls::TXImageListView*>(FindComponent(QStringLiteral("ImagesView")));
}

void TXFavIconFre::Dispatch(TMessage& Message) {
  if (Message.Msg == XSkin::XM_SKINCHANGED) {
    XSkin::UpdateFormSkins(this);
    return;
  }
  inherited::Dispatch(Message);
}

void TXFavIconFre::ShowImageGroup(TXImageGroupObject* Group) {
  if (!Group) return ImagesView()->SetImages(nullptr);
  if (Group->Groups()->Count() == 0) Group->Groups()->Add();
  ImagesView()->SetImages(Group->Groups()->GetItem(0)->Images());
}

TXImageItem* TXFavIconFre::SelectedImage() const {
  TListItem* selected = ImagesView()->Selected();
  return selected ? dynamic_cast<TXImageItem*>(selected->Data()) : nullptr;
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFavIconDialog)

void TXFavIconDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFavIconFre::StaticClass();
  SetCommandFrameClass(XCommandFr::TXCmdOKCancel::StaticClass());
}

void TXFavIconDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  SetDefaultCaption(LgText(TextCaption));
}

void TXFavIconDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXFavIconFre* frame = Frame()) frame->ShowImageGroup(fImageGroup);
}

void TXFavIconDialog::UpdateData() {
  inherited::UpdateData();
  TXFavIconFre* frame = Frame();
  if (!frame || ModalResult() != 1) return;
  if (TXImageItem* chosen = frame->SelectedImage()) Image()->Assign(chosen->Data());
  else Image()->Clear();
}

void InitializeFavIconFrD() { RegisterClasses({TXFavIconFre::StaticClass(), TXFavIconDialog::StaticClass()}); }

void FinalizeFavIconFrD() { UnRegisterClasses({TXFavIconFre::StaticClass(), TXFavIconDialog::StaticClass()}); }

}  // namespace XFavIconFrD
