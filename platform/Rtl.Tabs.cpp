#include "Rtl.Tabs.h"

#include "Rtl.Graphics.h"
#include "Rtl.Messages.h"

#include <QFontMetrics>
#include <QTabBar>
#include <algorithm>

namespace Rtl {

namespace {

// The border the page area keeps inside the control, as the system's page control draws it.
constexpr int32_t PageBorder = 4;

}  // namespace

// ---- TTabSheet -----------------------------------------------------------------------

void TTabSheet::Construct() {
  inherited::Construct();
  SetVisible(false);  // the page control shows its active sheet only
}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

int TTabSheet::PageIndex() const {
  TPageControl* owner = PageControl();
  if (!owner) return -1;
  const std::vector<TTabSheet*> sheets = owner->Sheets();
  return int(std::find(sheets.begin(), sheets.end(), this) - sheets.begin());
}

void TTabSheet::TextChanged() {
  if (TPageControl* owner = PageControl()) owner->UpdateTabs();
}

// ---- TPageControl --------------------------------------------------------------------

void TPageControl::Construct() {
  inherited::Construct();
  SetTabStop(true);
  SetBounds(Left(), Top(), 289, 193);
}

std::vector<TTabSheet*> TPageControl::Sheets() const {
  std::vector<TTabSheet*> sheets;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* sheet = dynamic_cast<TTabSheet*>(Controls(i))) sheets.push_back(sheet);
  return sheets;
}

TTabSheet* TPageControl::ActivePage() const {
  const std::vector<TTabSheet*> sheets = Sheets();
  return std::find(sheets.begin(), sheets.end(), fActivePage) != sheets.end() ? fActivePage : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (!Page || Page->PageControl() != this) return;
  fActivePage = Page;
  ShowActivePage();
  UpdateTabs();
}

int TPageControl::ActivePageIndex() const {
  TTabSheet* active = ActivePage();
  return active ? active->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
  if (Value >= 0 && Value < PageCount()) SetActivePage(Pages(Value));
}

void TPageControl::SelectNextPage(bool GoForward) {
  const int count = PageCount();
  if (count == 0) return;
  TabClicked((ActivePageIndex() + (GoForward ? 1 : count - 1)) % count);
}

bool TPageControl::IsPageKey(uint16_t Key, TShiftState Shift) {
  return Shift.Contains(ssCtrl) && (Key == VirtualKeyOfQtKey(Qt::Key_Tab) || Key == VirtualKeyOfQtKey(Qt::Key_PageDown) ||
                                    Key == VirtualKeyOfQtKey(Qt::Key_PageUp));
}

bool TPageControl::TurnByKey(uint16_t Key, TShiftState Shift) {
  if (!IsPageKey(Key, Shift)) return false;
  SelectNextPage(Key == VirtualKeyOfQtKey(Qt::Key_PageDown) || (Key == VirtualKeyOfQtKey(Qt::Key_Tab) && !Shift.Contains(ssShift)));
  if (QTabBar* tabs = TabBar()) tabs->setFocus(Qt::TabFocusReason);
  return true;
}

void TPageControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (TurnByKey(Key, Shift)) Key = 0;
  else inherited::KeyDown(Key, Shift);
}

int TPageControl::TabHeight() const { return QFontMetrics(Font()->ToQFont()).height() + 8; }

void TPageControl::AdjustClientRect(TRect& Client) {
  Client = Rect(Client.Left + PageBorder, Client.Top + TabHeight() + PageBorder, Client.Right - PageBorder,
                Client.Bottom - PageBorder);
}

void TPageControl::AlignControls(TRect& Client) {
  const std::vector<TTabSheet*> sheets = Sheets();
  // A sheet that moved away or went leaves the first sheet shown.
  if (!ActivePage()) fActivePage = sheets.empty() ? nullptr : sheets.front();
  for (TTabSheet* sheet : sheets) sheet->SetBounds(Client.Left, Client.Top, Client.Width(), Client.Height());
  ShowActivePage();
  UpdateTabs();
}

void TPageControl::ShowActivePage() {
  for (TTabSheet* sheet : Sheets()) sheet->SetVisible(sheet == fActivePage);
}

QWidget* TPageControl::CreateWidget(QWidget* ParentWidget) {
  QWidget* widget = inherited::CreateWidget(ParentWidget);
  new QTabBar(widget);
  return widget;
}

void TPageControl::CreateWnd() {
  inherited::CreateWnd();
  UpdateTabs();
  QTabBar* tabs = TabBar();
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int Index) {
    try {
      TabClicked(Index);
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
}

QTabBar* TPageControl::TabBar() const {
  QWidget* widget = WidgetIfAllocated();
  return widget ? widget->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TPageControl::UpdateTabs() {
  QTabBar* tabs = TabBar();
  if (!tabs) return;
  const QSignalBlocker blocker(tabs);
  const std::vector<TTabSheet*> sheets = Sheets();
  while (tabs->count() > int(sheets.size())) tabs->removeTab(tabs->count() - 1);
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (int(i) >= tabs->count()) tabs->addTab(QString());
    tabs->setTabText(int(i), sheets[i]->Caption());
  }
  tabs->setCurrentIndex(ActivePageIndex());
  tabs->setGeometry(0, 0, Width(), TabHeight());
}

// The user picked a tab: OnChanging may keep the sheet shown, else the tab's sheet shows.
void TPageControl::TabClicked(int Index) {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow || Index < 0 || Index >= PageCount()) {
    UpdateTabs();
    return;
  }
  SetActivePage(Pages(Index));
  if (OnChange) OnChange(this);
}

void InitializeTabs() { RegisterClasses({TTabSheet::StaticClass(), TPageControl::StaticClass()}); }

void FinalizeTabs() { UnRegisterClasses({TTabSheet::StaticClass(), TPageControl::StaticClass()}); }

RTL_CLASS_IMPL(TTabSheet,
  .Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption)
  .Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl))

RTL_CLASS_IMPL(TPageControl,
  .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
  .Property("OnChange", &TPageControl::OnChange)
  .Property("OnChanging", &TPageControl::OnChanging))

}  // namespace Rtl
