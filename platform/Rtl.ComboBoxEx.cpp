#include "Rtl.ComboBoxEx.h"

#include "Rtl.ImgList.h"
#include "Rtl.StringList.h"

#include <QComboBox>
#include <QIcon>

namespace Rtl {

void TComboExItem::SetCaption(const QString& Value) {
  fCaption = Value;
  fOwner->ItemsExChanged();
}

void TComboExItem::SetImageIndex(int32_t Value) {
  fImageIndex = Value;
  fOwner->ItemsExChanged();
}

TComboExItem* TComboExItems::AddItem(const QString& Caption, int32_t ImageIndex, void* Data) {
  fItems.push_back(MakeOwned<TComboExItem>(fOwner));
  TComboExItem* item = fItems.back().get();
  item->fCaption = Caption;
  item->fImageIndex = ImageIndex;
  item->fData = Data;
  Changed();
  return item;
}

void TComboExItems::Delete(int Index) {
  fItems.erase(fItems.begin() + Index);
  Changed();
}

void TComboExItems::Clear() {
  fItems.clear();
  Changed();
}

void TComboExItems::EndUpdate() {
  if (--fUpdateCount == 0) Changed();
}

void TComboExItems::Changed() {
  if (fUpdateCount == 0) fOwner->ItemsExChanged();
}

void TCustomComboBoxEx::Construct() {
  inherited::Construct();
  fItemsEx = New<TComboExItems>(this);
}

void TCustomComboBoxEx::Destroy() {
  FreeAndNil(fItemsEx);
  inherited::Destroy();
}

void TCustomComboBoxEx::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fImages) SetImages(nullptr);
}

void TCustomComboBoxEx::SetImages(TCustomImageList* Value) {
  if (fImages == Value) return;
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = Value;
  if (fImages) fImages->FreeNotification(this);
  UpdateImages();
}

void TCustomComboBoxEx::ItemsExChanged() {
  if (!fItemsEx) return;
  const int index = ItemIndex();
  Items()->BeginUpdate();
  Items()->Clear();
  for (int i = 0; i < fItemsEx->Count(); ++i) Items()->Add(fItemsEx->Items(i)->Caption());
  Items()->EndUpdate();
  SetItemIndex(index);
  UpdateImages();
}

int TCustomComboBoxEx::WidthForEntries() {
  auto* box = static_cast<QComboBox*>(Widget());
  const QComboBox::SizeAdjustPolicy policy = box->sizeAdjustPolicy();
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int width = box->sizeHint().width();
  box->setSizeAdjustPolicy(policy);
  return width;
}

void TCustomComboBoxEx::CreateWnd() {
  inherited::CreateWnd();
  UpdateImages();
}

void TCustomComboBoxEx::UpdateImages() {
  auto* box = static_cast<QComboBox*>(WidgetIfAllocated());
  if (!box) return;
  if (fImages) box->setIconSize(QSize(fImages->Width(), fImages->Height()));
  for (int i = 0; i < box->count() && i < fItemsEx->Count(); ++i)
    box->setItemIcon(i, ImageListIcon(fImages, fItemsEx->Items(i)->ImageIndex()));
}

void InitializeComboBoxEx() { RegisterClasses({TComboBoxEx::StaticClass()}); }
void FinalizeComboBoxEx() { UnRegisterClasses({TComboBoxEx::StaticClass()}); }

RTL_CLASS_IMPL(TComboExItem)
RTL_CLASS_IMPL(TComboExItems)
RTL_CLASS_IMPL(TCustomComboBoxEx)
RTL_CLASS_IMPL(TComboBoxEx,
  .Property("Images", &TCustomComboBoxEx::Images, &TCustomComboBoxEx::SetImages))

}  // namespace Rtl
