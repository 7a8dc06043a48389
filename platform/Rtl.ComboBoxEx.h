// The extended combo box: every entry shows an image of the box's image list before its
// caption. The entries are kept as ItemsEx; Items follows them with their captions.
#pragma once

#include "Rtl.StdCtrls.h"

#include <vector>

namespace Rtl {

class TCustomComboBoxEx;
class TCustomImageList;

class TComboExItem : public TObject {
  RTL_CLASS(TComboExItem, TObject)
public:
  explicit TComboExItem(TCustomComboBoxEx* Owner) : fOwner(Owner) {}
  QString Caption() const { return fCaption; }
  void SetCaption(const QString& Value);
  // The entry's image in the box's image list; -1 for none.
  int32_t ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int32_t Value);
  // A pointer of the program's, not owned.
  void* Data() const { return fData; }
  void SetData(void* Value) { fData = Value; }

private:
  friend class TComboExItems;
  TCustomComboBoxEx* fOwner;
  QString fCaption;
  int32_t fImageIndex = -1;
  void* fData = nullptr;
};

class TComboExItems : public TObject {
  RTL_CLASS(TComboExItems, TObject)
public:
  explicit TComboExItems(TCustomComboBoxEx* Owner) : fOwner(Owner) {}
  int Count() const { return int(fItems.size()); }
  TComboExItem* Items(int Index) const { return fItems.at(size_t(Index)).get(); }
  TComboExItem* AddItem(const QString& Caption, int32_t ImageIndex = -1, void* Data = nullptr);
  void Delete(int Index);
  void Clear();
  // Many changes between BeginUpdate and EndUpdate fill the box once.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate();
  void Changed();

private:
  TCustomComboBoxEx* fOwner;
  std::vector<TOwned<TComboExItem>> fItems;
  int fUpdateCount = 0;
};

class TCustomComboBoxEx : public TCustomComboBox {
  RTL_CLASS(TCustomComboBoxEx, TCustomComboBox)
public:
  explicit TCustomComboBoxEx(TComponent* AOwner) : TCustomComboBox(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TComboExItems* ItemsEx() const { return fItemsEx; }
  // The images of the entries, not owned; the box's icon size follows the list's.
  TCustomImageList* Images() const { return fImages; }
  void SetImages(TCustomImageList* Value);

  // The captions go to Items, the images to the window.
  void ItemsExChanged();
  // The width at which the closed box shows any entry whole, its image and its caption.
  int WidthForEntries();

protected:
  void CreateWnd() override;

private:
  void UpdateImages();

  TComboExItems* fItemsEx = nullptr;
  TCustomImageList* fImages = nullptr;
};

class TComboBoxEx : public TCustomComboBoxEx {
  RTL_CLASS(TComboBoxEx, TCustomComboBoxEx)
public:
  using TCustomComboBoxEx::TCustomComboBoxEx;
};

void InitializeComboBoxEx();
void FinalizeComboBoxEx();

}  // namespace Rtl
