#include "Rtl.Controls.h"

#include "Rtl.Actions.h"
#include "Rtl.CreateParams.h"
#include "Rtl.Forms.h"
#include "Rtl.Menus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace Rtl {

// ---- The dispatcher of a widget's events ---------------------------------------------

namespace {

WPARAM MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  WPARAM keys = 0;
  if (Buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (Buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (Buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (Modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (Modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

UINT ButtonMessage(Qt::MouseButton Button, QEvent::Type Type) {
  UINT base = Button == Qt::RightButton ? WM_RBUTTONDOWN : Button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  if (Type == QEvent::MouseButtonRelease) return base + 1;
  if (Type == QEvent::MouseButtonDblClick && base == WM_LBUTTONDOWN) return WM_LBUTTONDBLCLK;
  return base;
}

// The virtual-key code of a Qt key: letters and digits are their capitals, the rest by table.
uint16_t VirtualKey(int Key) {
  if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z)) return uint16_t(Key);
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return uint16_t(0x70 + (Key - Qt::Key_F1));
  switch (Key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;  // Shift+Tab, with Shift among the modifiers
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
  }
}

TShiftState ShiftOf(WPARAM Keys) {
  TShiftState shift;
  if (Keys & MK_SHIFT) shift.Include(ssShift);
  if (Keys & MK_CONTROL) shift.Include(ssCtrl);
  if (Keys & MK_LBUTTON) shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) shift.Include(ssRight);
  if (Keys & MK_MBUTTON) shift.Include(ssMiddle);
  return shift;
}

TShiftState KeyShiftOf(Qt::KeyboardModifiers Modifiers) {
  TShiftState shift;
  if (Modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (Modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (Modifiers & Qt::AltModifier) shift.Include(ssAlt);
  return shift;
}

// Input and painting a handler may swallow; the other events are notifications that the
// widget always goes on to handle itself.
bool IsSwallowable(QEvent::Type Type) {
  switch (Type) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Close: return true;
    default: return false;
  }
}

QCursor CursorOf(TCursor Cursor) { return Screen()->CursorOf(Cursor); }

// The widget's property that names its control.
constexpr char ControlProperty[] = "rtlControl";

// The widgets whose events are being dispatched to their controls, each with the depth of
// its nested events.
QHash<const QWidget*, int>& WidgetsInEvents() {
  static QHash<const QWidget*, int> widgets;
  return widgets;
}

// Marks a widget as busy with one of its events while it lives.
class TEventScope {
public:
  explicit TEventScope(const QWidget* Widget) : fWidget(Widget) { ++WidgetsInEvents()[fWidget]; }
  ~TEventScope() {
    if (--WidgetsInEvents()[fWidget] <= 0) WidgetsInEvents().remove(fWidget);
  }
  TEventScope(const TEventScope&) = delete;
  TEventScope& operator=(const TEventScope&) = delete;

private:
  const QWidget* fWidget;
};

// Whether Widget, or a widget within it, is in the middle of one of its events.
bool InEvent(const QWidget* Widget) {
  for (auto it = WidgetsInEvents().cbegin(); it != WidgetsInEvents().cend(); ++it)
    if (it.key() == Widget || Widget->isAncestorOf(it.key())) return true;
  return false;
}

// Frees the widget of a window being destroyed. One in the middle of its own event (a
// click that makes its window anew) is hidden and freed once the event is over, as Qt
// still uses it when the handler returns.
void ReleaseWidget(QWidget* Widget) {
  if (!InEvent(Widget)) {
    delete Widget;
    return;
  }
  Widget->hide();
  Widget->setProperty(ControlProperty, QVariant());
  // Out of its parent, which may be freed at once.
  if (Widget->parentWidget()) Widget->setParent(nullptr);
  Widget->deleteLater();
}

}  // namespace

TWinControl* FindControl(const QObject* Widget) {
  return Widget ? static_cast<TWinControl*>(Widget->property(ControlProperty).value<void*>()) : nullptr;
}

uint16_t VirtualKeyOfQtKey(int Key) { return VirtualKey(Key); }

// Turns the events of one widget into messages of its control. The widget's own handling
// of the event is the control's DefaultHandler: it runs when a handler calls it.
class TWidgetDispatcher : public QObject {
public:
  explicit TWidgetDispatcher(TWinControl* Control) : fControl(Control) {}

  // Runs the widget's own handling of the event being dispatched, once.
  void CallDefault() {
    if (!fEvent || fDefaultDone) return;
    fDefaultDone = true;
    static_cast<QObject*>(fEventWidget)->event(fEvent);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool ToMessage(QEvent* Event, TMessage& Message) const;
  void SyncBounds(QEvent* Event);
  QRect AskSizing(const QRect& Bounds);
  void ReportMoving(const QRect& Bounds);
  bool HitTestCaption(QMouseEvent* Event);

  TWinControl* fControl;
  QEvent* fEvent = nullptr;
  // The widget fEvent came to: a window made anew meanwhile has another.
  QWidget* fEventWidget = nullptr;
  bool fDefaultDone = false;
};

namespace {

// The window whose deactivation came last: an activation names it as the window it takes
// over from (the activation message's LParam).
QPointer<QWidget>& LastDeactivated() {
  static QPointer<QWidget> window;
  return window;
}

LPARAM HandleOfWindow(QWidget* Window) {
  TWinControl* control = Window ? FindControl(Window) : nullptr;
  return control && control->HandleAllocated() ? LPARAM(control->Handle()) : 0;
}

}  // namespace

bool TWidgetDispatcher::ToMessage(QEvent* Event, TMessage& Message) const {
  switch (Event->type()) {
    case QEvent::Paint: Message.Msg = WM_PAINT; return true;
    case QEvent::Resize: {
      QSize size = static_cast<QResizeEvent*>(Event)->size();
      Message = {WM_SIZE, 0, PointToLParam(size.width(), size.height())};
      return true;
    }
    case QEvent::Move: {
      QPoint pos = static_cast<QMoveEvent*>(Event)->pos();
      Message = {WM_MOVE, 0, PointToLParam(pos.x(), pos.y())};
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      const TPoint offset = fControl->ClientOffset();
      QPoint pos = mouse->position().toPoint() - QPoint(offset.X, offset.Y);
      Message.Msg = Event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : ButtonMessage(mouse->button(), Event->type());
      Message.WParam = MouseKeys(mouse->buttons() | mouse->button(), mouse->modifiers());
      if (Event->type() == QEvent::MouseButtonRelease) Message.WParam &= ~MouseKeys(mouse->button(), {});
      Message.LParam = PointToLParam(pos.x(), pos.y());
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(Event);
      QPoint pos = wheel->globalPosition().toPoint();
      Message = {WM_MOUSEWHEEL, WPARAM(uint32_t(int16_t(wheel->angleDelta().y())) << 16), PointToLParam(pos.x(), pos.y())};
      return true;
    }
    case QEvent::Enter: Message.Msg = CM_MOUSEENTER; return true;
    case QEvent::Leave: Message.Msg = CM_MOUSELEAVE; return true;
    case QEvent::FocusIn: Message.Msg = WM_SETFOCUS; return true;
    case QEvent::FocusOut: Message.Msg = WM_KILLFOCUS; return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(Event);
      Message.Msg = Event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
      Message.WParam = VirtualKey(key->key());
      return true;
    }
    case QEvent::Show: Message = {WM_SHOWWINDOW, 1, 0}; return true;
    case QEvent::Hide: Message = {WM_SHOWWINDOW, 0, 0}; return true;
    // The window manager's close (title bar, Alt+F4) is the window menu's Close command.
    case QEvent::Close: Message = {WM_SYSCOMMAND, SC_CLOSE, 0}; return true;
    case QEvent::WindowStateChange: {
      Qt::WindowStates state = fControl->fWidget->windowState();
      Message = {CM_WINDOWSTATECHANGED, WPARAM(state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0), 0};
      return fControl->fWidget->isWindow();
    }
    case QEvent::WindowActivate: Message = {WM_ACTIVATE, 1, HandleOfWindow(LastDeactivated())}; return true;
    case QEvent::WindowDeactivate:
      LastDeactivated() = fControl->fWidget;
      Message = {WM_ACTIVATE, 0, 0};
      return true;
    default: return false;
  }
}

// The user or the window system moved or sized the window: the control takes the new bounds.
void TWidgetDispatcher::SyncBounds(QEvent* Event) {
  QWidget* widget = fControl->fWidget;
  if (Event->type() == QEvent::Resize && !widget->isWindow() && !widget->isVisible()) return;
  QRect g = widget->geometry();
  if (const TWinControl* parent = fControl->Parent(); parent && !widget->isWindow()) {
    const TPoint offset = parent->ClientOffset();
    g.translate(-offset.X, -offset.Y);
  }
  if (g == QRect(fControl->Left(), fControl->Top(), fControl->Width(), fControl->Height())) return;
  if (widget->isWindow() && widget->isVisible()) {
    if (Event->type() == QEvent::Resize) g = AskSizing(g);
    else ReportMoving(g);
  }
  fControl->SetBounds(g.x(), g.y(), g.width(), g.height());
}

// A shown window was moved from outside: WM_MOVING reports where to.
void TWidgetDispatcher::ReportMoving(const QRect& Bounds) {
  TRect rect = Rect(Bounds.left(), Bounds.top(), Bounds.left() + Bounds.width(), Bounds.top() + Bounds.height());
  fControl->Perform(WM_MOVING, 0, LPARAM(&rect));
}

// A shown window was sized from outside: WM_SIZING may change the new bounds (a refusal
// gives the old ones back), and the window takes what the handler left.
QRect TWidgetDispatcher::AskSizing(const QRect& Bounds) {
  TRect rect = Rect(Bounds.left(), Bounds.top(), Bounds.left() + Bounds.width(), Bounds.top() + Bounds.height());
  fControl->Perform(WM_SIZING, WMSZ_BOTTOMRIGHT, LPARAM(&rect));
  QRect wanted(rect.Left, rect.Top, rect.Width(), rect.Height());
  if (wanted != Bounds) fControl->fWidget->setGeometry(wanted);
  return wanted;
}

// The window edges a sizing hit code drags; none for other codes.
Qt::Edges SizingEdges(LRESULT HitCode) {
  switch (HitCode) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

// A press where the control answers HTCAPTION moves the window as its caption would; one
// on a sizing edge or corner sizes it.
bool TWidgetDispatcher::HitTestCaption(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return false;
  QPoint screen = Event->globalPosition().toPoint();
  const LRESULT hit = fControl->Perform(WM_NCHITTEST, 0, PointToLParam(screen.x(), screen.y()));
  const Qt::Edges edges = SizingEdges(hit);
  if (hit != HTCAPTION && !edges) return false;
  if (QWindow* window = fControl->fWidget->window()->windowHandle()) {
    if (edges) window->startSystemResize(edges);
    else window->startSystemMove();
  }
  return true;
}

bool TWidgetDispatcher::eventFilter(QObject* Watched, QEvent* Event) {
  TMessage message;
  if (Watched != fControl->fWidget || !ToMessage(Event, message)) return false;
  if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move) SyncBounds(Event);
  if (Event->type() == QEvent::MouseButtonPress && HitTestCaption(static_cast<QMouseEvent*>(Event))) return true;
  auto* widget = static_cast<QWidget*>(Watched);
  QEvent* outerEvent = std::exchange(fEvent, Event);
  QWidget* outerWidget = std::exchange(fEventWidget, widget);
  bool outerDone = std::exchange(fDefaultDone, false);
  try {
    const TEventScope busy(widget);
    fControl->WindowProc(message);
  } catch (...) {
    HandleException(std::current_exception());
  }
  bool done = std::exchange(fDefaultDone, outerDone);
  fEvent = outerEvent;
  fEventWidget = outerWidget;
  if (auto* key = Event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(Event) : nullptr; key && !key->text().isEmpty())
    fControl->Perform(WM_CHAR, key->text().at(0).unicode());
  if (Event->type() == QEvent::Close) Event->ignore();  // the control decides whether to close
  return done || IsSwallowable(Event->type());
}

// ---- TControl ------------------------------------------------------------------------

void TMargins::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TMargins*>(Source);
  if (!source) return inherited::Assign(Source);
  SetBounds(source->fLeft, source->fTop, source->fRight, source->fBottom);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TSizeConstraints*>(Source);
  if (!source) return inherited::Assign(Source);
  for (int i = 0; i < 4; ++i) SetValue(i, source->fValues[i]);
}

void TSizeConstraints::SetValue(int Index, int32_t Value) {
  if (fValues[Index] == Value) return;
  fValues[Index] = std::max(0, Value);
  if (fControl) fControl->SetBounds(fControl->Left(), fControl->Top(), fControl->Width(), fControl->Height());
}

void TSizeConstraints::Apply(int32_t& Width, int32_t& Height) const {
  if (MaxWidth() > 0) Width = std::min(Width, MaxWidth());
  if (MaxHeight() > 0) Height = std::min(Height, MaxHeight());
  Width = std::max(Width, MinWidth());
  Height = std::max(Height, MinHeight());
}

bool TMargins::IsAll(int32_t Value) const {
  return fLeft == Value && fTop == Value && fRight == Value && fBottom == Value;
}

void TMargins::SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  fLeft = ALeft;
  fTop = ATop;
  fRight = ARight;
  fBottom = ABottom;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), fFont(New<TFont>()), fMargins(New<TMargins>()) {
  WindowProc = TWndMethod::Create<&TControl::WndProc>(this);
}

void TControl::Construct() {
  inherited::Construct();
  fFont->OnChange = TNotifyEvent(this, &TControl::FontChangedBy);
}

void TControl::Destroy() {
  SetAction(nullptr);
  if (fParent) fParent->RemoveControl(this);
  FreeAndNil(fCanvas);
  FreeAndNil(fFont);
  FreeAndNil(fMargins);
  FreeAndNil(fConstraints);
  FreeAndNil(fTouch);
  inherited::Destroy();
}

namespace {

// The window control whose SetBounds tells it of its new size itself, once its controls
// followed the size.
thread_local const TControl* gResizeTold = nullptr;

}  // namespace

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (fConstraints) fConstraints->Apply(AWidth, AHeight);
  if (ALeft == fLeft && ATop == fTop && AWidth == fWidth && AHeight == fHeight) return;
  TRect old = BoundsRect();
  bool sized = AWidth != fWidth || AHeight != fHeight;
  fLeft = ALeft;
  fTop = ATop;
  fWidth = AWidth;
  fHeight = AHeight;
  if (QWidget* parent = ParentWidget(); parent && !dynamic_cast<TWinControl*>(this)) {
    const TPoint o = fParent ? fParent->ClientOffset() : TPoint{};
    parent->update(QRect(old.Left + o.X, old.Top + o.Y, old.Width(), old.Height()));
    parent->update(QRect(fLeft + o.X, fTop + o.Y, fWidth, fHeight));
  }
  if (fParent && (fAlign != alNone || fParent->ArrangesControls()) && !fParent->fControlState.Contains(csAligning))
    fParent->Realign();
  if (sized && !IsLoading() && gResizeTold != this) Resize();
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
  TRect client = ClientRect();
  SetBounds(fLeft, fTop, fWidth + AWidth - client.Width(), fHeight + AHeight - client.Height());
}

TPoint TControl::ClientOrigin() const {
  if (auto* self = dynamic_cast<const TWinControl*>(this); self && self->WidgetIfAllocated()) {
    const TPoint offset = self->ClientOffset();
    QPoint p = self->WidgetIfAllocated()->mapToGlobal(QPoint(offset.X, offset.Y));
    return {p.x(), p.y()};
  }
  if (!fParent) return {fLeft, fTop};
  TPoint origin = fParent->ClientOrigin();
  return {origin.X + fLeft, origin.Y + fTop};
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
  TPoint origin = ClientOrigin();
  return {P.X + origin.X, P.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  TPoint origin = ClientOrigin();
  return {P.X - origin.X, P.Y - origin.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (fAlign == Value) return;
  fAlign = Value;
  if (fParent) fParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) { fAnchors = Value; }

void TControl::SetParent(TWinControl* AParent) {
  if (fParent == AParent) return;
  if (AParent && AParent == this) throw EInvalidOperation(QStringLiteral("A control cannot be its own parent"));
  if (fParent) fParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

bool TControl::Showing() const {
  if (auto* self = dynamic_cast<const TWinControl*>(this); self && self->WidgetIfAllocated())
    return self->WidgetIfAllocated()->isVisible();
  return fVisible && fParent && fParent->Showing();
}

void TControl::SetVisible(bool Value) {
  if (fVisible == Value) return;
  VisibleChanging();
  fVisible = Value;
  Perform(CM_VISIBLECHANGED, WPARAM(Value));
  if (fParent) fParent->Realign();
}

void TControl::SetEnabled(bool Value) {
  if (fEnabled == Value) return;
  fEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const QString& Value) {
  if (fText == Value) return;
  fText = Value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetFont(TFont* Value) { fFont->Assign(Value); }

void TControl::SetMargins(TMargins* Value) { fMargins->Assign(Value); }

bool TControl::IsMarginsStored() const { return !fMargins->IsAll(3); }

bool TWinControl::IsPaddingStored() const { return !fPadding->IsAll(0); }

void TWinControl::SetPadding(TPadding* Value) {
  fPadding->Assign(Value);
  Realign();
}

void TControl::SetParentFont(bool Value) {
  if (fParentFont == Value) return;
  fParentFont = Value;
  if (Value && fParent) ParentFontChanged();
}

void TControl::SetColor(TColor Value) {
  if (fColor == Value) return;
  fColor = Value;
  fParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (fBiDiMode == Value) return;
  fBiDiMode = Value;
  fParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (fParentColor == Value) return;
  fParentColor = Value;
  if (Value && fParent) ParentColorChanged();
}

void TControl::SetCursor(TCursor Value) { fCursor = Value; }

void TControl::SetPopupMenu(TComponent* Value) {
  if (fPopupMenu) fPopupMenu->RemoveFreeNotification(this);
  fPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fPopupMenu) fPopupMenu = nullptr;
}

// The parent's font taken over; the control's own font setting stays off.
void TControl::ParentFontChanged() {
  if (!fParentFont || !fParent) return;
  fFont->Assign(fParent->Font());
  fParentFont = true;
}

void TControl::ParentColorChanged() {
  if (!fParentColor || !fParent) return;
  SetColor(fParent->Color());
  fParentColor = true;
}

void TControl::FontChangedBy(TObject* Sender) {
  fParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::FontChanged() { Invalidate(); }

void TControl::VisibleChanged() { Invalidate(); }

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  WindowProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: WMMouse(Message, Message.Msg); break;
    case CM_MOUSEENTER: MouseEnter(); break;
    case CM_MOUSELEAVE: MouseLeave(); break;
    case CM_TEXTCHANGED: TextChanged(); break;
    case CM_FONTCHANGED: FontChanged(); break;
    case CM_COLORCHANGED: ColorChanged(); break;
    case CM_VISIBLECHANGED: VisibleChanged(); break;
    case CM_ENABLEDCHANGED: EnabledChanged(); break;
    case WM_MOUSEWHEEL:
      if (DoMouseWheel(KeyShiftOf(QGuiApplication::keyboardModifiers()), int16_t(Message.WParam >> 16),
                       LParamToPoint(Message.LParam))) {
        Message.Result = 1;
        return;
      }
      break;
    default: break;
  }
  DefaultHandler(Message);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  if (WheelDelta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  else if (WheelDelta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

// Mouse messages become the mouse events; a press and a release inside the control make
// a click.
void TControl::WMMouse(TMessage& Message, UINT Msg) {
  TPoint p = LParamToPoint(Message.LParam);
  TShiftState shift = ShiftOf(Message.WParam);
  switch (Msg) {
    case WM_MOUSEMOVE: MouseMove(shift, p.X, p.Y); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fControlStyle.Contains(csClickEvents)) fControlState.Include(csClicked);
      fControlState.Include(csLButtonDown);
      if (Msg == WM_LBUTTONDBLCLK) {
        shift.Include(ssDouble);
        DblClick();
      }
      MouseDown(mbLeft, shift, p.X, p.Y);
      break;
    case WM_LBUTTONUP: {
      bool clicked = fControlState.Contains(csClicked);
      fControlState.Exclude(csClicked).Exclude(csLButtonDown);
      if (clicked && p.X >= 0 && p.Y >= 0 && p.X < fWidth && p.Y < fHeight) Click();
      MouseUp(mbLeft, shift, p.X, p.Y);
      break;
    }
    case WM_RBUTTONDOWN: MouseDown(mbRight, shift, p.X, p.Y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, shift, p.X, p.Y); break;
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, p.X, p.Y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, p.X, p.Y); break;
    default: break;
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
  else if (fAction) fAction->Execute();
}

void TControl::SetAction(TBasicAction* Value) {
  if (fAction == Value) return;
  if (fAction) fAction->UnRegisterClient(this);
  fAction = Value;
  if (!fAction) return;
  fAction->RegisterClient(this);
  ActionChange(fAction);
}

void TControl::ActionChange(TBasicAction* Sender) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  SetCaption(action->Caption());
  SetHint(action->Hint());
  SetEnabled(action->Enabled());
  SetVisible(action->Visible());
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::Invalidate() {
  if (QWidget* parent = ParentWidget()) parent->update(QRect(fLeft, fTop, fWidth, fHeight));
}

void TControl::InvalidateRect(const TRect& Rect) {
  const QRect area(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  if (auto* control = dynamic_cast<TWinControl*>(this)) {
    if (QWidget* widget = control->WidgetIfAllocated()) widget->update(area);
  } else if (QWidget* parent = ParentWidget()) {
    parent->update(area.translated(fLeft, fTop));
  }
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (QWidget* widget = ParentWidget()) widget->repaint();
}

void TControl::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  auto scale = [M, D](int32_t v) { return int32_t(int64_t(v) * M / D); };
  SetBounds(scale(fLeft), scale(fTop), scale(fLeft + fWidth) - scale(fLeft), scale(fTop + fHeight) - scale(fTop));
  if (!fParentFont) {
    fFont->SetHeight(scale(fFont->Height()));
    fParentFont = false;
  }
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

void TControl::Loaded() {
  inherited::Loaded();
  if (fParentFont) ParentFontChanged();
  if (fParentColor) ParentColorChanged();
}

QWidget* TControl::ParentWidget() const {
  for (const TControl* c = this; c; c = c->fParent)
    if (auto* win = dynamic_cast<const TWinControl*>(c); win && win->WidgetIfAllocated()) return win->WidgetIfAllocated();
  return nullptr;
}

// ---- TWinControl ---------------------------------------------------------------------

void TWinControl::Destroy() {
  Destroying();
  DestroyHandle();
  while (!fControls.empty()) fControls.back()->Free();
  FreeAndNil(fPadding);
  inherited::Destroy();
  delete fDispatcher;
}

HWND TWinControl::Handle() {
  CreateHandle();
  return fHandle;
}

QWidget* TWinControl::Widget() {
  CreateHandle();
  return fWidget;
}

void TWinControl::CreateHandle() {
  if (fHandle) return;
  QWidget* parentWidget = fParent ? fParent->Widget() : nullptr;
  if (fHandle) return;  // the parent made the windows of its children
  fControlState.Include(csCreating);
  fHandle = AllocateHWnd(TWndMethod::Create<&TWinControl::MainWndProc>(this));
  fWidget = CreateWidget(parentWidget);
  fWidget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(this)));
  if (!fDispatcher) fDispatcher = new TWidgetDispatcher(this);
  fWidget->installEventFilter(fDispatcher);
  TCreateParams params;
  CreateParams(params);
  ApplyCreateParams(fWidget, params);
  fOwnWindow = !dynamic_cast<TCustomFrame*>(this) || (params.Style & WS_POPUP);
  CreateWnd();
  for (TControl* child : fControls)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->CreateHandle();
  fControlState.Exclude(csCreating);
  UpdateWidgetVisible();
}

QWidget* TWinControl::CreateWidget(QWidget* ParentWidget) { return new QWidget(ParentWidget); }

void TWinControl::CreateWnd() {
  fWidget->setObjectName(Name());
  fWidget->setMouseTracking(true);
  fWidget->setEnabled(Enabled());
  UpdateWidgetBounds();
  FontChanged();
  ColorChanged();
  SetCursor(Cursor());
  fWidget->setToolTip(ShowHint() ? Hint() : QString());
}

void TWinControl::DestroyWnd() {}

void TWinControl::SetName(const QString& NewName) {
  inherited::SetName(NewName);
  if (fWidget) fWidget->setObjectName(Name());
}

void TWinControl::DestroyHandle() {
  if (!fHandle) return;
  fControlState.Include(csDestroyingHandle);
  for (TControl* child : fControls)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  DestroyWnd();
  fWidget->removeEventFilter(fDispatcher);
  ReleaseWidget(std::exchange(fWidget, nullptr));
  DeallocateHWnd(std::exchange(fHandle, 0));
  fMouseControl = fCaptureControl = nullptr;
  fControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (!fHandle) return;
  fControlState.Include(csRecreating);
  DestroyHandle();
  CreateHandle();
  fControlState.Exclude(csRecreating);
}

void TWinControl::MainWndProc(TMessage& Message) {
  try {
    WindowProc(Message);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TWinControl::UpdateWidgetBounds() {
  if (!fWidget) return;
  // A window the user sizes keeps to the constraints too (a fixed-size one stays fixed).
  if (fWidget->isWindow() && !Constraints()->IsEmpty() && fWidget->minimumSize() != fWidget->maximumSize()) {
    fWidget->setMinimumSize(Constraints()->MinWidth(), Constraints()->MinHeight());
    fWidget->setMaximumSize(Constraints()->MaxWidth() > 0 ? Constraints()->MaxWidth() : QWIDGETSIZE_MAX,
                            Constraints()->MaxHeight() > 0 ? Constraints()->MaxHeight() : QWIDGETSIZE_MAX);
  }
  const TPoint offset = fParent ? fParent->ClientOffset() : TPoint{};
  fWidget->setGeometry(Left() + offset.X, Top() + offset.Y, Width(), Height());
}

void TWinControl::UpdateWidgetVisible() {
  if (!fWidget || fControlState.Contains(csCreating)) return;
  const bool shown = Visible() && (fParent || IsOwnWindow());
  const bool changed = fWidget->isHidden() == shown;
  fWidget->setVisible(shown);
  if (changed) Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TWinControl::InsertControl(TControl* AControl) {
  fControls.push_back(AControl);
  AControl->fParent = this;
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    // A window made while the control had no parent is made anew inside this one.
    if (win->fHandle && !win->fWidget->parentWidget()) win->DestroyHandle();
    if (fHandle) win->CreateHandle();
  } else {
    AControl->Invalidate();
  }
  if (AControl->Align() != alNone || ArrangesControls()) Realign();
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) win->DestroyHandle();
  else AControl->Invalidate();
  std::erase(fControls, AControl);
  if (fMouseControl == AControl) fMouseControl = nullptr;
  if (fCaptureControl == AControl) fCaptureControl = nullptr;
  AControl->fParent = nullptr;
  // A control being freed lays nothing out again: its widgets may be gone already.
  if (ComponentState().Contains(csDestroying)) return;
  if (AControl->Align() != alNone || ArrangesControls()) Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const {
  for (auto it = fControls.rbegin(); it != fControls.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
    if (Pos.X >= c->Left() && Pos.Y >= c->Top() && Pos.X < c->Left() + c->Width() && Pos.Y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  for (const TControl* c = AControl; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// The controls follow the new size before the control hears of it, so that a resize
// handler finds them in their new places.
void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const TRect old = ClientRect();
  const int32_t oldWidth = Width(), oldHeight = Height();
  const TControl* told = std::exchange(gResizeTold, this);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  gResizeTold = told;
  UpdateWidgetBounds();
  const TRect client = ClientRect();
  if (client.Width() != old.Width() || client.Height() != old.Height()) {
    const int32_t dx = client.Width() - old.Width(), dy = client.Height() - old.Height();
    if (!IsLoading())
      for (TControl* c : fControls) {
        if (c->Align() != alNone) continue;
        c->fAnchorRight = dx;
        c->fAnchorBottom = dy;
        AnchorControl(c);
      }
    Realign();
  }
  if ((Width() != oldWidth || Height() != oldHeight) && !IsLoading()) Resize();
}

// A right or bottom anchor follows the parent's edge: alone it moves the control, with the
// opposite anchor it stretches it.
void TWinControl::AnchorControl(TControl* AControl) {
  int32_t dx = std::exchange(AControl->fAnchorRight, 0), dy = std::exchange(AControl->fAnchorBottom, 0);
  TAnchors a = AControl->Anchors();
  TRect r = AControl->BoundsRect();
  if (a.Contains(akRight)) {
    if (!a.Contains(akLeft)) r.Left += dx;
    r.Right += dx;
  }
  if (a.Contains(akBottom)) {
    if (!a.Contains(akTop)) r.Top += dy;
    r.Bottom += dy;
  }
  AControl->SetBoundsRect(r);
}

void TWinControl::EnableAlign() {
  if (--fAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  if (fAlignLevel > 0 || IsLoading() || fControlState.Contains(csAligning)) return;
  fControlState.Include(csAligning);
  TRect client = ClientRect();
  client = Rect(client.Left + fPadding->Left(), client.Top + fPadding->Top(), client.Right - fPadding->Right(),
                client.Bottom - fPadding->Bottom());
  AdjustClientRect(client);
  AlignControls(client);
  fControlState.Exclude(csAligning);
}

namespace {

// Whether control A comes before B, nearer its side, among controls aligned to one side: the
// one nearer that side as it stands now; on a tie the earlier of the two.
bool NearerTheSide(const TControl* A, const TControl* B) {
  switch (A->Align()) {
    case alTop: return A->Top() < B->Top();
    case alBottom: return A->Top() + A->Height() > B->Top() + B->Height();
    case alLeft: return A->Left() < B->Left();
    case alRight: return A->Left() + A->Width() > B->Left() + B->Width();
    default: return false;
  }
}

}  // namespace

// Each side's controls stack outwards in from the side in the order their places give them,
// so that a splitter stays between the controls it stands between.
void TWinControl::AlignControls(TRect& Client) {
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> aligned;
    for (TControl* c : fControls)
      if (c->Align() == align && c->Visible()) aligned.push_back(c);
    std::stable_sort(aligned.begin(), aligned.end(), NearerTheSide);
    for (TControl* c : aligned) AlignControl(c, Client);
  }
}

// Places an aligned control on its side of the free client area and takes its room off it.
void TWinControl::AlignControl(TControl* AControl, TRect& Client) {
  int32_t w = AControl->Width(), h = AControl->Height();
  switch (AControl->Align()) {
    case alTop:
      AControl->SetBounds(Client.Left, Client.Top, Client.Width(), h);
      Client.Top += h;
      break;
    case alBottom:
      AControl->SetBounds(Client.Left, Client.Bottom - h, Client.Width(), h);
      Client.Bottom -= h;
      break;
    case alLeft:
      AControl->SetBounds(Client.Left, Client.Top, w, Client.Height());
      Client.Left += w;
      break;
    case alRight:
      AControl->SetBounds(Client.Right - w, Client.Top, w, Client.Height());
      Client.Right -= w;
      break;
    case alClient: AControl->SetBounds(Client.Left, Client.Top, Client.Width(), Client.Height()); break;
    default: break;
  }
}

void TWinControl::SetText(const QString& Value) { inherited::SetText(Value); }

void TWinControl::SetCursor(TCursor Value) {
  inherited::SetCursor(Value);
  if (fWidget) fWidget->setCursor(CursorOf(Value));
}

void TWinControl::Invalidate() {
  if (fWidget) fWidget->update();
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  DisableAlign();
  for (TControl* c : fControls) c->ChangeScale(M, D);
  inherited::ChangeScale(M, D);
  EnableAlign();
}

bool TWinControl::Focused() const { return fWidget && fWidget->hasFocus(); }

bool IsAccel(uint16_t VK, const QString& Caption) {
  for (qsizetype i = Caption.indexOf(u'&'); i >= 0 && i + 1 < Caption.size(); i = Caption.indexOf(u'&', i + 2)) {
    if (Caption[i + 1] == u'&') continue;
    return Caption[i + 1].toUpper().unicode() == VK;
  }
  return false;
}

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

void TWinControl::SetFocus() {
  if (QWidget* widget = Widget()) widget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); return;
    case WM_NCHITTEST: Message.Result = HTCLIENT; return;
    case WM_SETFOCUS:
      DefaultHandler(Message);
      DoEnter();
      return;
    case WM_KILLFOCUS:
      DefaultHandler(Message);
      DoExit();
      return;
    // A handler stops a key by setting it to 0; keys without a virtual-key code (punctuation,
    // letters beyond A to Z) always reach the widget.
    case WM_KEYDOWN: {
      auto key = uint16_t(Message.WParam);
      KeyDown(key, KeyShiftOf(QGuiApplication::keyboardModifiers()));
      if (key != 0 || Message.WParam == 0) DefaultHandler(Message);
      return;
    }
    case WM_KEYUP: {
      auto key = uint16_t(Message.WParam);
      KeyUp(key, KeyShiftOf(QGuiApplication::keyboardModifiers()));
      if (key != 0 || Message.WParam == 0) DefaultHandler(Message);
      return;
    }
    case WM_CHAR: {
      QChar key(char16_t(Message.WParam));
      KeyPress(key);
      return;
    }
    case CM_RECREATEWND: RecreateWnd(); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case CM_MOUSELEAVE: RouteMouse(Message); return;
    default: inherited::Dispatch(Message);
  }
}

// Mouse messages over a graphic child go to that child (in its co-ordinates); the child
// that took a press keeps the mouse until the release.
void TWinControl::RouteMouse(TMessage& Message) {
  TPoint p = LParamToPoint(Message.LParam);
  TControl* target = nullptr;
  if (Message.Msg != CM_MOUSELEAVE) {
    target = fCaptureControl ? fCaptureControl : ControlAtPos(p);
    if (dynamic_cast<TWinControl*>(target)) target = nullptr;
  }
  if (!fCaptureControl) SetMouseControl(target);
  if (!target) return inherited::Dispatch(Message);
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN) fCaptureControl = target;
  if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP) fCaptureControl = nullptr;
  TMessage local = Message;
  local.LParam = PointToLParam(p.X - target->Left(), p.Y - target->Top());
  target->WindowProc(local);
  Message.Result = local.Result;
  if (!fCaptureControl) SetMouseControl(ControlAtPos(p) == target ? target : nullptr);
}

void TWinControl::SetMouseControl(TControl* AControl) {
  if (fMouseControl == AControl) return;
  if (fMouseControl) fMouseControl->Perform(CM_MOUSELEAVE);
  fMouseControl = AControl;
  if (fMouseControl) fMouseControl->Perform(CM_MOUSEENTER);
  if (fWidget) fWidget->setCursor(CursorOf(AControl ? AControl->Cursor() : Cursor()));
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (fDispatcher) fDispatcher->CallDefault();
}

void TWinControl::WMPaint(TMessage& Message) {
  DefaultHandler(Message);
  QPainter painter(fWidget);
  const TPoint offset = ClientOffset();
  painter.translate(offset.X, offset.Y);
  PaintControls(painter);
}

void TWinControl::PaintControls(QPainter& Painter) {
  for (TControl* c : fControls) {
    if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !c->fCanvas) continue;
    Painter.save();
    Painter.translate(c->Left(), c->Top());
    Painter.setClipRect(0, 0, c->Width(), c->Height(), Qt::IntersectClip);
    c->fCanvas->PaintWith(Painter, [c] { c->Perform(WM_PAINT); });
    Painter.restore();
  }
}

void TWinControl::Loaded() {
  inherited::Loaded();
  Realign();
}

namespace {

// Whether a component is written inside another one rather than by its owner: a control
// inside its parent, a menu item inside its menu, an action inside its list.
bool WrittenInsideAnother(TComponent* Component) {
  if (dynamic_cast<TControl*>(Component) || dynamic_cast<TMenuItem*>(Component)) return true;
  auto* action = dynamic_cast<TCustomAction*>(Component);
  return action && action->ActionList();
}

}  // namespace

// The window being written as the root writes its non-visual components (menus, lists,
// actions without a list) first, then its controls.
void TWinControl::GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) {
  if (Root == this)
    for (int i = 0; i < ComponentCount(); ++i)
      if (!WrittenInsideAnother(Components(i))) Proc(Components(i));
  for (TControl* c : fControls)
    if (c->Owner() == Root) Proc(c);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(QChar& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::VisibleChanged() { UpdateWidgetVisible(); }

// The toolkit takes the focus from a window's controls when it disables the window; as the
// desktop's windows do, a window keeps its focused control while disabled (a message box
// disables the other windows while it asks) and gives it the focus again when enabled.
void TWinControl::EnabledChanged() {
  if (!fWidget) return;
  static constexpr char kept[] = "focusWhileDisabled";
  if (fWidget->isWindow() && !Enabled())
    fWidget->setProperty(kept, QVariant::fromValue(QPointer<QWidget>(fWidget->focusWidget())));
  fWidget->setEnabled(Enabled());
  if (!fWidget->isWindow() || !Enabled()) return;
  const QPointer<QWidget> focus = fWidget->property(kept).value<QPointer<QWidget>>();
  fWidget->setProperty(kept, QVariant());
  if (focus && focus->window() == fWidget && focus->isVisible() && focus->isEnabled())
    focus->setFocus(Qt::OtherFocusReason);
}

void TWinControl::NotifyChildren(void (TControl::*Change)()) {
  for (TControl* c : fControls) (c->*Change)();
}

// The font colour is the text colour of an enabled control, active or not; a disabled one
// keeps the style's disabled text colour.
void TWinControl::FontChanged() {
  if (fWidget) {
    fWidget->setFont(Font()->ToQFont());
    QPalette palette = fWidget->palette();
    QColor text(ColorToQRgb(Font()->Color()));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(group, role, text);
    fWidget->setPalette(palette);
  }
  NotifyChildren(&TControl::ParentFontChanged);
  inherited::FontChanged();
}

void TWinControl::ColorChanged() {
  if (fWidget) {
    QPalette palette = fWidget->palette();
    palette.setColor(QPalette::Window, QColor(ColorToQRgb(Color())));
    fWidget->setPalette(palette);
    fWidget->setAutoFillBackground(!ControlStyle().Contains(csParentBackground));
  }
  NotifyChildren(&TControl::ParentColorChanged);
  inherited::ColorChanged();
}

// ---- Painting ------------------------------------------------------------------------

void TControlCanvas::Paint(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) {
  if (!fPainter) return;
  fPainter->save();
  if (!Transform().isIdentity()) fPainter->setTransform(Transform(), true);
  Draw(*fPainter);
  fPainter->restore();
}

void TControlCanvas::PaintWith(QPainter& Painter, const std::function<void()>& Body) {
  QPainter* outer = std::exchange(fPainter, &Painter);
  try {
    Body();
  } catch (...) {
    fPainter = outer;
    throw;
  }
  fPainter = outer;
}

void TGraphicControl::Construct() {
  inherited::Construct();
  fCanvas = New<TControlCanvas>(this);
}

TCanvas* TGraphicControl::Canvas() const { return fCanvas; }

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_PAINT) return inherited::Dispatch(Message);
  if (fCanvas->Painter()) Paint();
}

void TCustomControl::Construct() {
  inherited::Construct();
  fCanvas = New<TControlCanvas>(this);
}

TCanvas* TCustomControl::Canvas() const { return fCanvas; }

void TCustomControl::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_PAINT) return inherited::Dispatch(Message);
  QPainter painter(WidgetIfAllocated());
  fCanvas->PaintWith(painter, [this] { Paint(); });
  PaintControls(painter);
}

TCustomForm* GetParentForm(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  return nullptr;
}

TWinControl* FindFirstTabStop(TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    if (control->TabStop() && control->CanFocus()) return control;
    if (TWinControl* inner = FindFirstTabStop(control)) return inner;
  }
  return nullptr;
}

RTL_CLASS_IMPL(TControl,
  .Property("Left", &TControl::Left, &TControl::SetLeft)
  .Property("Top", &TControl::Top, &TControl::SetTop)
  .Property("Width", &TControl::Width, &TControl::SetWidth)
  .Property("Height", &TControl::Height, &TControl::SetHeight)
  .Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone)
  .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop})
  .Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight)
  .Property("Color", &TControl::Color, &TControl::SetColor).Default(clBtnFace).Stored(&TControl::IsColorStored)
  .Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault)
  .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true)
  .Property("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored)
  .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false)
  .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true)
  .Property("Hint", &TControl::Hint, &TControl::SetHint)
  .Property("Margins", &TControl::Margins, &TControl::SetMargins).Stored(&TControl::IsMarginsStored)
  .Property("Constraints", &TControl::Constraints, &TControl::SetConstraints).Stored(&TControl::IsConstraintsStored)
  .Property("Action", &TControl::Action, &TControl::SetAction)
  .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false)
  .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
  .Property("StyleElements", &TControl::StyleElements, &TControl::SetStyleElements)
    .Default(TStyleElements{seFont, seClient, seBorder})
  .Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true)
  .Property("OnClick", &TControl::OnClick)
  .Property("OnDblClick", &TControl::OnDblClick)
  .Property("OnMouseDown", &TControl::OnMouseDown)
  .Property("OnMouseUp", &TControl::OnMouseUp)
  .Property("OnMouseMove", &TControl::OnMouseMove)
  .Property("OnMouseEnter", &TControl::OnMouseEnter)
  .Property("OnMouseLeave", &TControl::OnMouseLeave)
  .Property("OnResize", &TControl::OnResize)
  .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag)
  .Property("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag)
  .Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual)
  .Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true)
  .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true)
  .Property("OnContextPopup", &TControl::OnContextPopup)
  .Property("OnDragDrop", &TControl::OnDragDrop)
  .Property("OnDragOver", &TControl::OnDragOver)
  .Property("OnEndDock", &TControl::OnEndDock)
  .Property("OnEndDrag", &TControl::OnEndDrag)
  .Property("OnMouseActivate", &TControl::OnMouseActivate)
  .Property("OnStartDock", &TControl::OnStartDock)
  .Property("OnStartDrag", &TControl::OnStartDrag)
  .Property("Touch", &TControl::Touch, &TControl::SetTouch).Stored(&TControl::IsTouchStored)
  .Property("OnGesture", &TControl::OnGesture)
  .Property("OnMouseWheel", &TControl::OnMouseWheel)
  .Property("OnMouseWheelDown", &TControl::OnMouseWheelDown)
  .Property("OnMouseWheelUp", &TControl::OnMouseWheelUp))
RTL_CLASS_IMPL(TWinControl,
  .Property("Padding", &TWinControl::Padding, &TWinControl::SetPadding).Stored(&TWinControl::IsPaddingStored)
  .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1)
  .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false)
  .Property("OnEnter", &TWinControl::OnEnter)
  .Property("OnExit", &TWinControl::OnExit)
  .Property("OnKeyDown", &TWinControl::OnKeyDown)
  .Property("OnKeyUp", &TWinControl::OnKeyUp)
  .Property("OnKeyPress", &TWinControl::OnKeyPress)
  .Property("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false)
  .Property("ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered)
      .Default(true)
  .Property("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{beLeft, beTop, beRight, beBottom})
  .Property("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(bkNone)
  .Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Default(true)
  .Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true)
  .Property("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false)
  .Property("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare)
  .Property("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName))
RTL_CLASS_IMPL(TMargins,
  .Property("Left", &TMargins::Left, &TMargins::SetLeft)
  .Property("Top", &TMargins::Top, &TMargins::SetTop)
  .Property("Right", &TMargins::Right, &TMargins::SetRight)
  .Property("Bottom", &TMargins::Bottom, &TMargins::SetBottom))
RTL_CLASS_IMPL(TPadding)
RTL_CLASS_IMPL(TSizeConstraints,
  .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0)
  .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0)
  .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0)
  .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0))
RTL_CLASS_IMPL(TControlCanvas)
RTL_CLASS_IMPL(TGraphicControl)
RTL_CLASS_IMPL(TCustomControl)

}  // namespace Rtl
