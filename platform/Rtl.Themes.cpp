#include "Rtl.Themes.h"

#include "Rtl.Controls.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <vector>

namespace Rtl {

namespace {

std::vector<TOwned<TCustomStyleServices>>& Styles() {
  static std::vector<TOwned<TCustomStyleServices>> styles;
  return styles;
}

TCustomStyleServices* SystemStyle = nullptr;
TCustomStyleServices* Active = nullptr;
bool StylesEnabled = true;

struct THookRegistration {
  TClass ControlClass;
  TClass HookClass;
  TStyleHookFactory Factory;
};

std::vector<THookRegistration>& Registrations() {
  static std::vector<THookRegistration> registrations;
  return registrations;
}

const THookRegistration* FindRegistration(TClass ControlClass) {
  for (TClass c = ControlClass; c; c = c->Parent)
    for (const THookRegistration& registration : Registrations())
      if (registration.ControlClass == c) return &registration;
  return nullptr;
}

// The hooks made for controls; a control's hook goes when the control goes.
class THookKeeper : public TComponent {
  RTL_CLASS(THookKeeper, TComponent)
public:
  using TComponent::TComponent;
  void Destroy() override {
    for (auto& [control, hook] : fHooks) control->RemoveFreeNotification(this);
    fHooks.clear();
    inherited::Destroy();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) fHooks.erase(static_cast<TWinControl*>(AComponent));
  }
  TStyleHook* HookOf(TWinControl* Control) {
    auto found = fHooks.find(Control);
    if (found != fHooks.end()) return found->second.get();
    const THookRegistration* registration = FindRegistration(Control->ClassType());
    if (!registration) return nullptr;
    Control->FreeNotification(this);
    return (fHooks[Control] = TOwned<TStyleHook>(registration->Factory(Control))).get();
  }
  // Hooks of a class whose registration went are dropped, so that the next message makes
  // the hook registered now.
  void DropHooksOf(TClass HookClass) {
    std::erase_if(fHooks, [this, HookClass](auto& Entry) {
      if (Entry.second->ClassType() != HookClass) return false;
      Entry.first->RemoveFreeNotification(this);
      return true;
    });
  }

private:
  std::map<TWinControl*, TOwned<TStyleHook>> fHooks;
};

THookKeeper* Keeper = nullptr;

}  // namespace

RTL_CLASS_IMPL(THookKeeper)

const QString TStyleManager::SystemStyleName = QStringLiteral("Windows");

TCustomStyleServices* TStyleManager::Style(const QString& Name) {
  for (const auto& style : Styles())
    if (style->Name() == Name) return style.get();
  return nullptr;
}

TCustomStyleServices* TStyleManager::ActiveStyle() { return Active; }

bool TStyleManager::TrySetStyle(const QString& Name) {
  TCustomStyleServices* style = Style(Name);
  if (!style) return false;
  Active = style;
  return true;
}

void TStyleManager::RegisterStyle(TCustomStyleServices* Style) {
  UnRegisterStyle(Style->Name());
  Styles().emplace_back(Style);
}

void TStyleManager::UnRegisterStyle(const QString& Name) {
  if (Active && Active != SystemStyle && Active->Name() == Name) Active = SystemStyle;
  std::erase_if(Styles(), [&Name](const auto& Style) { return Style->Name() == Name && Style.get() != SystemStyle; });
}

bool TCustomStyleServices::Enabled() const { return StylesEnabled; }

bool TCustomStyleServices::Available() const { return StylesEnabled && !fSystemStyle; }

TColor TCustomStyleServices::GetSystemColor(TColor Color) const {
  const auto own = fSystemColors.find(Color);
  return own != fSystemColors.end() ? own->second : ColorToRGB(Color);
}

TColor TCustomStyleServices::GetStyleColor(TStyleColor Color) const {
  const auto own = fStyleColors.find(Color);
  return own != fStyleColors.end() ? own->second : clNone;
}

TColor TCustomStyleServices::GetStyleFontColor(TStyleFont Font) const {
  const auto own = fFontColors.find(Font);
  return own != fFontColors.end() ? own->second : clNone;
}

TColor TCustomStyleServices::GetElementColor(TThemedElementDetails Element) const {
  const auto own = fElementColors.find(Element);
  return own != fElementColors.end() ? own->second : clNone;
}

namespace {

QStyleOptionMenuItem MenuSeparatorOption(const QRect& Rect) {
  QStyleOptionMenuItem option;
  option.palette = QApplication::palette("QMenu");
  option.state = QStyle::State_Enabled;
  option.menuItemType = QStyleOptionMenuItem::Separator;
  option.rect = Rect;
  return option;
}

// The desktop's own drawing of the elements the system style draws.
void DrawSystemElement(QPainter& Painter, TThemedElementDetails Element, const QRect& Rect) {
  QStyle* style = QApplication::style();
  if (Element == TThemedElementDetails(tmPopupSeparator)) {
    const QStyleOptionMenuItem option = MenuSeparatorOption(Rect);
    style->drawControl(QStyle::CE_MenuItem, &option, &Painter);
  } else if (Element == TThemedElementDetails(tlGroupHeaderOpenHot)) {
    QStyleOptionViewItem option;
    option.palette = QApplication::palette("QAbstractItemView");
    option.rect = Rect;
    option.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_Active;
    option.showDecorationSelected = true;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &Painter);
  }
}

}  // namespace

TElementSize TCustomStyleServices::GetElementSize(TThemedElementDetails Element) const {
  if (fSystemStyle && Element == TThemedElementDetails(tmPopupSeparator)) {
    const QStyleOptionMenuItem option = MenuSeparatorOption(QRect());
    const QSize size = QApplication::style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(0, 0));
    return {size.width(), size.height()};
  }
  const auto own = fElementSizes.find(Element);
  return own != fElementSizes.end() ? own->second : TElementSize{};
}

void TCustomStyleServices::DrawElement(TCanvas* Canvas, TThemedElementDetails Element, const TRect& Rect) const {
  const QRect rect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  if (fSystemStyle) return Canvas->Paint(rect, [&](QPainter& Painter) { DrawSystemElement(Painter, Element, rect); });
  const TColor color = GetElementColor(Element);
  if (color == clNone) return;
  Canvas->Paint(rect, [&](QPainter& Painter) { Painter.fillRect(rect, QColor(ColorToQRgb(color))); });
}

bool StyleServicesEnabled() { return StylesEnabled; }

void SetStyleServicesEnabled(bool Value) { StylesEnabled = Value; }

bool TPaintingStyleHook::HandleMessage(TMessage& Message) {
  if (Message.Msg != WM_PAINT || !StyleServices() || !StyleServices()->Available()) return false;
  if (!fOverridePaint && !fOverrideEraseBkgnd) return false;
  {
    QPainter painter(Control()->Widget());
    TOwned<TControlCanvas> canvas = MakeOwned<TControlCanvas>(Control());
    canvas->PaintWith(painter, [&] {
      if (fOverrideEraseBkgnd) PaintBackground(canvas.get());
      if (fOverridePaint) Paint(canvas.get());
    });
  }
  return fOverridePaint;
}

bool TMouseTrackControlStyleHook::HandleMessage(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER && !fMouseInControl) {
    fMouseInControl = true;
    MouseEnter();
  } else if (Message.Msg == CM_MOUSELEAVE && fMouseInControl) {
    fMouseInControl = false;
    MouseLeave();
  }
  return inherited::HandleMessage(Message);
}

void TMouseTrackControlStyleHook::MouseEnter() { Control()->Invalidate(); }

void TMouseTrackControlStyleHook::MouseLeave() { Control()->Invalidate(); }

TScrollingStyleHook::TScrollingStyleHook(TWinControl* Control) : TMouseTrackControlStyleHook(Control) {
  SetOverridePaint(false);
  SetOverrideEraseBkgnd(false);
}

void TStyleEngine::RegisterStyleHook(TClass ControlClass, TClass HookClass, TStyleHookFactory Factory) {
  UnRegisterStyleHook(ControlClass, HookClass);
  Registrations().push_back({ControlClass, HookClass, Factory});
}

void TStyleEngine::UnRegisterStyleHook(TClass ControlClass, TClass HookClass) {
  std::erase_if(Registrations(), [&](const THookRegistration& R) { return R.ControlClass == ControlClass && R.HookClass == HookClass; });
  if (Keeper) Keeper->DropHooksOf(HookClass);
}

TClass TStyleEngine::FindStyleHookClass(TClass ControlClass) {
  const THookRegistration* registration = FindRegistration(ControlClass);
  return registration ? registration->HookClass : nullptr;
}

int TStyleEngine::RegisteredCount() { return int(Registrations().size()); }

bool TStyleEngine::HandleMessage(TWinControl* Control, TMessage& Message, TCustomStyleServices* Services) {
  TStyleHook* hook = Keeper ? Keeper->HookOf(Control) : nullptr;
  if (!hook) return false;
  hook->SetStyleServices(Services);
  return hook->HandleMessage(Message);
}

void InitializeThemes() {
  SystemStyle = Active = New<TCustomStyleServices>(TStyleManager::SystemStyleName);
  Styles().emplace_back(SystemStyle);
  Keeper = New<THookKeeper>(nullptr);
}

void FinalizeThemes() {
  FreeAndNil(Keeper);
  Registrations().clear();
  Styles().clear();
  SystemStyle = Active = nullptr;
}

RTL_CLASS_IMPL(TCustomStyleServices)
RTL_CLASS_IMPL(TStyleHook)
RTL_CLASS_IMPL(TPaintingStyleHook)
RTL_CLASS_IMPL(TMouseTrackControlStyleHook)
RTL_CLASS_IMPL(TScrollingStyleHook)

}  // namespace Rtl
