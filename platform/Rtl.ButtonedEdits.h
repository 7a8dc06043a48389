// The edit with a button at either end: each button shows an image of the edit's image list
// inside the field and, clicked, runs its event or drops down its menu.
#pragma once

#include "Rtl.StdCtrls.h"

class QAction;

namespace Rtl {

class TCustomButtonedEdit;
class TCustomImageList;
class TPopupMenu;

RTL_ENUM(TEditButtonPosition, bpLeft, bpRight)

// One button of a buttoned edit; hidden until Visible is set.
class TEditButton : public TPersistent {
  RTL_CLASS(TEditButton, TPersistent)
public:
  TEditButton(TCustomButtonedEdit* Editor, TEditButtonPosition Position) : fEditor(Editor), fPosition(Position) {}
  void Assign(TPersistent* Source) override;

  TEditButtonPosition Position() const { return fPosition; }
  // Indexes into the edit's Images; -1 for none. The pressed image shows while the button is
  // held down, the disabled one while it is disabled; the hot image is kept (the field's
  // buttons have no look of their own under the pointer).
  int32_t ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int32_t Value) { Change(fImageIndex, Value); }
  int32_t HotImageIndex() const { return fHotImageIndex; }
  void SetHotImageIndex(int32_t Value) { Change(fHotImageIndex, Value); }
  int32_t PressedImageIndex() const { return fPressedImageIndex; }
  void SetPressedImageIndex(int32_t Value) { Change(fPressedImageIndex, Value); }
  int32_t DisabledImageIndex() const { return fDisabledImageIndex; }
  void SetDisabledImageIndex(int32_t Value) { Change(fDisabledImageIndex, Value); }
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value) { Change(fEnabled, Value); }
  bool Visible() const { return fVisible; }
  void SetVisible(bool Value) { Change(fVisible, Value); }
  QString Hint() const { return fHint; }
  void SetHint(const QString& Value) { Change(fHint, Value); }
  // Dropped down below the button instead of the click event.
  TPopupMenu* DropDownMenu() const { return fDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);

private:
  template <class T>
  void Change(T& Field, const T& Value) {
    Field = Value;
    Changed();
  }
  void Changed();

  TCustomButtonedEdit* fEditor;
  TEditButtonPosition fPosition;
  int32_t fImageIndex = -1;
  int32_t fHotImageIndex = -1;
  int32_t fPressedImageIndex = -1;
  int32_t fDisabledImageIndex = -1;
  bool fEnabled = true;
  bool fVisible = false;
  QString fHint;
  TPopupMenu* fDropDownMenu = nullptr;
};

class TCustomButtonedEdit : public TCustomEdit {
  RTL_CLASS(TCustomButtonedEdit, TCustomEdit)
public:
  explicit TCustomButtonedEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  void Construct() override;
  void Destroy() override;

  TCustomImageList* Images() const { return fImages; }
  void SetImages(TCustomImageList* Value);
  TEditButton* LeftButton() const { return fLeftButton; }
  void SetLeftButton(TEditButton* Value) { fLeftButton->Assign(Value); }
  TEditButton* RightButton() const { return fRightButton; }
  void SetRightButton(TEditButton* Value) { fRightButton->Assign(Value); }

  TNotifyEvent OnLeftButtonClick;
  TNotifyEvent OnRightButtonClick;

  // Shows the buttons as they are set now.
  void UpdateButtons();

protected:
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The button was clicked: its menu drops down, or its event runs.
  virtual void ButtonClick(TEditButton* Button);

private:
  QAction* ActionOf(const TEditButton* Button) const;

  TCustomImageList* fImages = nullptr;
  TEditButton* fLeftButton = nullptr;
  TEditButton* fRightButton = nullptr;
};

class TButtonedEdit : public TCustomButtonedEdit {
  RTL_CLASS(TButtonedEdit, TCustomButtonedEdit)
public:
  using TCustomButtonedEdit::TCustomButtonedEdit;
};

}  // namespace Rtl
