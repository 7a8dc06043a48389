// Panel lists: a set of data objects shown as small panels, one per object, in groups under
// roll-up headers, stacked in a scroll box. Panels are selected, checked, hovered and
// clicked on their hit areas; a panel asks for its own removal with PostRemove, which the
// list carries out from its own window once the asking handler has returned.
#pragma once

#include "XCore.Collections.h"
#include "XEngine.h"
#include "XExtCtrls.h"
#include "XMorel.VCL.Panels.h"

namespace XIPanels {

// Removes the panel in WParam from its list.
inline constexpr Rtl::UINT XM_REMOVEPANEL = Rtl::WM_APP + 115;

using TXMouseHitEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t Hit, int32_t X, int32_t Y)>;

class TXIPanelList;
class TXICustomPanels;
class TXIPanels;

// One item panel; hit tests answer 0 for no hit area.
class TXIPanel : public XExtCtrls::TXSkinPanel {
  RTL_CLASS(TXIPanel, XExtCtrls::TXSkinPanel)
public:
  using TXSkinPanel::TXSkinPanel;
  void Construct() override;

  TXIPanelList* List() const { return fList; }
  Rtl::TObject* Data() const { return fData; }
  TXICustomPanels* Panels() const;
  bool Selected() const { return fSelected; }
  void SetSelected(bool Value);
  bool Checked() const { return fChecked; }
  void SetChecked(bool Value);
  int GetIndex() const;

  // Stores both, then DataAssigned, the resize step and UpdateColors.
  void AssignData(TXIPanelList* AList, Rtl::TObject* AData);
  // Asks the list to remove this panel once the message loop gets to it.
  void PostRemove();

  virtual void DataAssigned() {}
  virtual void Added() {}
  virtual int32_t HotHitTest(int32_t X, int32_t Y) { return 0; }
  virtual int32_t LeftHitTest(int32_t X, int32_t Y) { return 0; }
  virtual int32_t RightHitTest(int32_t X, int32_t Y) { return 0; }
  virtual void CheckClick() {}
  // OnItemDataChanged; a descendant calls it when its data changed.
  virtual void DoDataChanged();
  virtual void UpdateColors();
  virtual void CheckChanged() {}
  virtual void UpdateView() {}

protected:
  // A selected panel of a themed list shows the style's selected, hot list item over it.
  void Paint() override;
  void DblClick() override;
  void MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;

private:
  TXIPanelList* fList = nullptr;
  Rtl::TObject* fData = nullptr;
  bool fSelected = false;
  bool fChecked = false;
};

// One group: its header and its panels (owned).
class TXIPanelList : public XCore::Collections::TXComponentList<TXIPanel> {
  RTL_CLASS(TXIPanelList, XCore::Collections::TXComponentList<TXIPanel>)
public:
  explicit TXIPanelList(TXICustomPanels* Panels) : TXComponentList(true), fPanels(Panels) {}
  void Destroy() override;

  TXICustomPanels* Panels() const { return fPanels; }
  XExtCtrls::TXCustomGroupPanel* GroupPanel() const { return fGroupPanel; }
  void SetGroupPanel(XExtCtrls::TXCustomGroupPanel* Value) { fGroupPanel = Value; }
  int SelectedIndex() const { return fSelectedIndex; }
  void SetSelectedIndex(int Index);
  bool LayoutLocked() const { return fLayoutLocked; }
  void SetLayoutLocked(bool Value) { fLayoutLocked = Value; }

  // The panel at SelectedIndex; nil when there is none.
  TXIPanel* GetSelected() const;
  TXIPanel* AddItem(Rtl::TObject* Data);
  void AddItems(Rtl::TCollection* Items);
  // Frees the panel and lays out from its place; the selection stays on the same panel
  // (none when the selected one goes).
  void Delete(int Index);
  // Places the panels from Index on, one column or a grid, and sets the header's full height.
  void Arrange(int Index);
  void UpdateViews();
  // Swaps the selected panel with its neighbour Delta places on (-1 up, 1 down); nothing at
  // the ends. The selection moves with the panel.
  void MoveSelected(int Delta);
  void CheckAll(bool Value);
  void UncheckAll(bool Value);

  // Bound to the header's events.
  void GroupSelected(Rtl::TObject* Sender);
  void GroupDeselected(Rtl::TObject* Sender);
  void GroupCheckChanged(Rtl::TObject* Sender);
  // The header's colours for its selected state.
  void UpdateHeaderColors();

private:
  void DeselectOthers(int Index);
  int32_t HeaderHeight() const;

  TXICustomPanels* fPanels;
  XExtCtrls::TXCustomGroupPanel* fGroupPanel = nullptr;
  int fSelectedIndex = -1;
  bool fLayoutLocked = false;
};

class TXIPanelGroupList : public XCore::Collections::TXObjectList<TXIPanelList> {
  RTL_CLASS(TXIPanelGroupList, XCore::Collections::TXObjectList<TXIPanelList>)
public:
  using TXObjectList::TXObjectList;
};

RTL_ENUM(TXIPanelColor, xpcItemColor, xpcSelectedItemColor, xpcColor, xpcSelectedColor, xpcCaptionColor,
         xpcSelectedCaptionColor)

// The list component: groups of panels placed in HostControl; a gear with its own window,
// through which panels are removed.
class TXICustomPanels : public XEngine::TXMessageGear {
  RTL_CLASS(TXICustomPanels, XEngine::TXMessageGear)
public:
  using TXMessageGear::TXMessageGear;
  void Construct() override;
  void Destroy() override;
  void WndProc(Rtl::TMessage& Message) override;
  // A header freed by its parent control leaves its group.
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  Rtl::TClass PanelClass() const { return fPanelClass; }
  void SetPanelClass(Rtl::TClass Value) { fPanelClass = Value; }
  Rtl::TClass GroupPanelClass() const { return fGroupPanelClass; }
  void SetGroupPanelClass(Rtl::TClass Value) { fGroupPanelClass = Value; }
  TXIPanelGroupList* GroupList() const { return fGroupList; }
  Rtl::TWinControl* HostControl() const { return fHostControl; }
  void SetHostControl(Rtl::TWinControl* Value) { fHostControl = Value; }
  Rtl::TColor Colors(TXIPanelColor Index) const { return fColors[Index]; }

  bool FullWidth() const { return fFullWidth; }
  void SetFullWidth(bool Value);
  bool MultiSelect() const { return fMultiSelect; }
  void SetMultiSelect(bool Value) { fMultiSelect = Value; }
  bool Themed() const { return fThemed; }
  void SetThemed(bool Value) { fThemed = Value; }
  int32_t Columns() const { return fColumns; }
  void SetColumns(int32_t Value);
  int32_t ColumnsInUse() const { return fColumnsInUse; }
  int ActiveGroupIndex() const { return fActiveGroupIndex; }
  bool Updating() const { return fUpdateCount > 0; }

  void Clear();
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate() { --fUpdateCount; }
  void SetActiveGroup(int Index);
  TXIPanelList* GetActiveGroup() const;
  void UpdateWidths();
  void UpdateColumns();
  // Groups without panels are freed with their headers.
  void RemoveEmptyGroups();

  Rtl::TNotifyEvent OnItemSelected;
  Rtl::TNotifyEvent OnItemDeselected;
  Rtl::TNotifyEvent OnItemCheckChanged;
  Rtl::TNotifyEvent OnItemDataChanged;
  Rtl::TNotifyEvent OnItemClick;
  Rtl::TNotifyEvent OnItemDblClick;
  Rtl::TNotifyEvent OnItemHide;
  TXMouseHitEvent OnItemMouseHot;
  TXMouseHitEvent OnItemMouseBtnLeft;
  TXMouseHitEvent OnItemMouseBtnRight;
  Rtl::TNotifyEvent OnSelected;
  Rtl::TNotifyEvent OnDeselected;
  Rtl::TNotifyEvent OnCheckChanged;
  Rtl::TNotifyEvent OnClick;
  Rtl::TNotifyEvent OnDblClick;

protected:
  Rtl::TColor fColors[6] = {Rtl::clBtnFace, 0xF5EFE3, Rtl::clBtnFace, 0xF5EFE3, Rtl::clBtnText, 0};

private:
  void RemovePanel(TXIPanel* Panel);

  Rtl::TClass fPanelClass = nullptr;
  Rtl::TClass fGroupPanelClass = nullptr;
  TXIPanelGroupList* fGroupList = nullptr;
  Rtl::TWinControl* fHostControl = nullptr;
  bool fFullWidth = false;
  bool fMultiSelect = false;
  bool fThemed = false;
  int32_t fColumns = 0;
  int32_t fColumnsInUse = 0;
  int fActiveGroupIndex = 0;
  int fUpdateCount = 0;
};

class TXIPanels : public TXICustomPanels {
  RTL_CLASS(TXIPanels, TXICustomPanels)
public:
  using TXICustomPanels::TXICustomPanels;

  // Stores the colour, then every panel of every group updates its colours.
  void SetColors(TXIPanelColor Index, Rtl::TColor Value);
  // One colour, as the published ItemColor ... SelectedCaptionColor reach it.
  template <TXIPanelColor Index>
  Rtl::TColor PanelColor() const { return Colors(Index); }
  template <TXIPanelColor Index>
  void SetPanelColor(Rtl::TColor Value) { SetColors(Index, Value); }
  // A new group under the others, its header showing its check box.
  TXIPanelList* AddGroup();
  // A group whose header shows Caption and no check box.
  TXIPanelList* AddCaptionGroup(const QString& Caption);
};

// The scroll box that hosts a list: UpdateLayout after loading, after every resize and on
// every change of language.
class TXICustomPanelsBox : public XMorel::VCL::Panels::TXScrollBox {
  RTL_CLASS(TXICustomPanelsBox, XMorel::VCL::Panels::TXScrollBox)
public:
  using TXScrollBox::TXScrollBox;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;
  // Lays the hosted list out; nothing here.
  virtual void UpdateLayout() {}

protected:
  void Resize() override;
};

void InitializeIPanels();
void FinalizeIPanels();

}  // namespace XIPanels
