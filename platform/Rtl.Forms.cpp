#include "Rtl.Forms.h"

#include "Rtl.Actions.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Icons.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Screen.h"
#include "Rtl.ScrollView.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Streams.h"
#include "Rtl.Tabs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace Rtl {

// ---- Definitions ---------------------------------------------------------------------

QByteArray FindFormResource(const QString& ClassName) {
  QFile file(QStringLiteral(":/forms/%1.form").arg(ClassName));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ReadComponentText(const QByteArray& Text, TComponent* Root) {
  TOwned<TBytesStream> binary = MakeOwned<TBytesStream>(ObjectTextToBinary(Text));
  ReadComponentBinary(binary.get(), Root);
}

namespace {

thread_local int OwnDefinitionDepth = 0;

struct TOwnDefinitionScope {
  TOwnDefinitionScope() { ++OwnDefinitionDepth; }
  ~TOwnDefinitionScope() { --OwnDefinitionDepth; }
};

}  // namespace

bool ReadingOwnDefinition() { return OwnDefinitionDepth > 0; }

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  for (TClass cls = Instance->ClassType(); cls && cls != RootAncestor; cls = cls->Parent) {
    QByteArray text = FindFormResource(cls->Name);
    if (text.isEmpty()) continue;
    TOwnDefinitionScope scope;
    ReadComponentText(text, Instance);
    return true;
  }
  return false;
}

// ---- TCustomForm ---------------------------------------------------------------------

void TCustomForm::Construct() {
  inherited::Construct();
  SetVisible(false);
  Screen()->GetMessageFont(Font());  // the desktop's font until the definition gives another
  if (TApplication* application = Application())
    SetBiDiMode(application->BiDiMode());
  Screen()->fForms.push_back(this);
  InitInheritedComponent(this, TForm::StaticClass());
}

void TCustomForm::AfterConstruction() {
  inherited::AfterConstruction();
  DoCreate();
}

void TCustomForm::BeforeDestruction() {
  inherited::BeforeDestruction();
  DoDestroy();
}

void TCustomForm::Destroy() {
  if (TScreen* screen = Screen()) {
    std::erase(screen->fForms, this);
    if (screen->fActiveForm == this) screen->fActiveForm = nullptr;
  }
  if (fModalLoop) fModalLoop->quit();
  FreeAndNil(fIcon);
  inherited::Destroy();
}

QWidget* TCustomForm::CreateWidget(QWidget* ParentWidget) {
  auto* widget = new QWidget(ParentWidget);
  // Tells whoever sees the widgets alone that this one is a form's (a frame's is not).
  widget->setProperty("form", true);
  if (ParentWidget) return widget;
  Qt::WindowFlags flags = fBorderStyle == bsDialog ? Qt::Dialog : Qt::Window;
  if (fBorderStyle == bsNone) flags |= Qt::FramelessWindowHint;
  if (fBorderStyle == bsToolWindow || fBorderStyle == bsSizeToolWin) flags |= Qt::Tool;
  if (fFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (NoActivateWindow()) {
    flags |= Qt::WindowDoesNotAcceptFocus;
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  widget->setWindowFlags(flags);
  return widget;
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  QWidget* widget = WidgetIfAllocated();
  widget->setWindowTitle(Caption());
  if (fIcon && !fIcon->Empty()) widget->setWindowIcon(QPixmap::fromImage(fIcon->Image()));
  KeepFixedSize(widget);
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  widget->setWindowState(states[fWindowState]);
  ApplyOpacity();
}

// A form whose border cannot be dragged keeps its size, except while maximised: the window
// manager then fits it, frame and all, into the work area.
void TCustomForm::KeepFixedSize(QWidget* Widget) {
  if (fBorderStyle == bsSizeable || fBorderStyle == bsSizeToolWin || fBorderStyle == bsNone) return;
  if (fWindowState != wsMaximized) return Widget->setFixedSize(Width(), Height());
  Widget->setMinimumSize(0, 0);
  Widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TCustomForm::SetAlphaBlend(bool Value) {
  fAlphaBlend = Value;
  ApplyOpacity();
}

void TCustomForm::SetAlphaBlendValue(uint8_t Value) {
  fAlphaBlendValue = Value;
  ApplyOpacity();
}

void TCustomForm::ApplyOpacity() {
  QWidget* widget = WidgetIfAllocated();
  if (widget && widget->isWindow()) widget->setWindowOpacity(fAlphaBlend ? fAlphaBlendValue / 255.0 : 1.0);
}

TRect TCustomForm::ClientRect() const {
  return Rect(0, 0, Width() - fNonClient.Left - fNonClient.Right, Height() - fNonClient.Top - fNonClient.Bottom);
}

void TCustomForm::FrameChanged() {
  TRect client = Rect(0, 0, Width(), Height());
  Perform(WM_NCCALCSIZE, 0, LPARAM(&client));
  const TRect margins{client.Left, client.Top, Width() - client.Right, Height() - client.Bottom};
  if (margins == fNonClient) return;
  fNonClient = margins;
  if (HandleAllocated()) RecreateWnd();  // the children's windows move to the new client origin
  Realign();
}

// A form with margins paints them first, then its graphic children in the client area.
void TCustomForm::WMPaint(TMessage& Message) {
  if (fNonClient == TRect{}) return inherited::Dispatch(Message);
  DefaultHandler(Message);
  QPainter painter(WidgetIfAllocated());
  painter.save();
  Perform(WM_NCPAINT, WPARAM(&painter), 0);
  painter.restore();
  painter.translate(fNonClient.Left, fNonClient.Top);
  PaintControls(painter);
}

void TCustomForm::UpdateWidgetBounds() {
  QWidget* widget = WidgetIfAllocated();
  if (!widget) return;
  KeepFixedSize(widget);
  inherited::UpdateWidgetBounds();
}

void TCustomForm::TextChanged() {
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowTitle(Caption());
}

namespace {

// The widgets of Window that Tab reaches, in the order of its focus chain.
QList<QWidget*> TabStops(QWidget* Window) {
  QList<QWidget*> stops;
  for (QWidget* widget = Window->nextInFocusChain(); widget && widget != Window; widget = widget->nextInFocusChain())
    if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
        widget->isVisibleTo(Window) && widget->isEnabled())
      stops << widget;
  return stops;
}

const TCustomButton* ButtonOf(const QWidget* Widget) { return dynamic_cast<TCustomButton*>(FindControl(Widget)); }

// A window opens with the focus on a field or on its default button, never on another
// button, which Return would press: the toolkit gives the focus to the first control Tab
// reaches when none was chosen, and a window shown again keeps the one that had it. Where
// that is another button, the focus goes to the default button, or else to the first field,
// or else to the window itself, where Return presses nothing.
void GiveOpeningFocus(QWidget* Window) {
  const QList<QWidget*> stops = TabStops(Window);
  const TCustomButton* opening = ButtonOf(Window->focusWidget() ? Window->focusWidget() : stops.value(0));
  if (!opening || opening->Default()) return;
  auto target = std::find_if(stops.begin(), stops.end(), [](QWidget* Stop) {
    const TCustomButton* button = ButtonOf(Stop);
    return button && button->Default();
  });
  if (target == stops.end()) target = std::find_if(stops.begin(), stops.end(), [](QWidget* Stop) { return !ButtonOf(Stop); });
  (target != stops.end() ? *target : Window)->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void TCustomForm::VisibleChanged() {
  if (Visible()) {
    if (!fPositioned) ApplyPosition();
    HandleNeeded();
  }
  inherited::VisibleChanged();
  if (!Visible()) return;
  if (QWidget* widget = WidgetIfAllocated(); widget && widget->isWindow()) GiveOpeningFocus(widget);
  BringToFront();
}

void TCustomForm::ApplyPosition() {
  fPositioned = true;
  if (Parent()) return;
  TRect area;
  switch (fPosition) {
    case poScreenCenter: area = Screen()->WorkAreaRect(); break;
    case poDesktopCenter: area = Screen()->DesktopRect(); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      auto* owner = fPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : Application()->MainForm();
      if (!owner || owner == this) return;
      area = owner->BoundsRect();
      break;
    }
    default: return;
  }
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (fBorderStyle == Value) return;
  fBorderStyle = Value;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  fBorderIcons = Value;
  Invalidate();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (fFormStyle == Value) return;
  fFormStyle = Value;
  RecreateWnd();
}

// A window made normal again takes back its place and size from before at once, as the
// window manager will; a size set right after it keeps that place.
void TCustomForm::SetWindowState(TWindowState Value) {
  if (fWindowState == Value) return;
  fWindowState = Value;
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  QWidget* widget = WidgetIfAllocated();
  if (!widget) return;
  const QRect normal = widget->normalGeometry();
  if (Value == wsMaximized) KeepFixedSize(widget);
  widget->setWindowState(states[Value]);
  if (Value == wsNormal && normal.isValid()) SetBounds(normal.x(), normal.y(), normal.width(), normal.height());
}

void TCustomForm::SetIcon(TIcon* Value) {
  if (!fIcon) fIcon = New<TIcon>();
  fIcon->Assign(Value);
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowIcon(QPixmap::fromImage(fIcon->Image()));
}

TWinControl* TCustomForm::ActiveControl() const {
  QWidget* focus = QApplication::focusWidget();
  std::function<TWinControl*(const TWinControl*)> find = [&](const TWinControl* Parent) -> TWinControl* {
    for (int i = 0; i < Parent->ControlCount(); ++i)
      if (auto* win = dynamic_cast<TWinControl*>(Parent->Controls(i))) {
        if (focus && win->WidgetIfAllocated() == focus) return win;
        if (TWinControl* inner = find(win)) return inner;
      }
    return nullptr;
  };
  return find(this);
}

void TCustomForm::Loaded() {
  inherited::Loaded();
  int32_t ppi = Screen()->PixelsPerInch();
  if (fScaled && fPixelsPerInch > 0 && fPixelsPerInch != ppi) {
    ScaleBy(ppi, fPixelsPerInch);
    fPixelsPerInch = ppi;
  }
}

namespace {

// A window of its own without a window to stand above stands above the window that opened
// it, as the window system shows a dialog above its owner (which the window system then
// activates when the dialog goes).
void StandAbove(QWidget* Widget, QWidget* Opener) {
  if (!Opener || Opener == Widget || Widget->parentWidget()) return;
  Widget->winId();
  QWindow* window = Widget->windowHandle();
  if (window && !window->transientParent()) window->setTransientParent(Opener->windowHandle());
}

// The notification area's icon stays reachable while a modal window runs, as it is on the
// desktops: the icon's window stands above the modal window, which then does not block it.
void KeepTrayIconReachable(QWidget* Modal) {
  Modal->winId();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (QWindow* icon = widget->inherits("QSystemTrayIconSys") ? widget->windowHandle() : nullptr)
      icon->setTransientParent(Modal->windowHandle());
}

}  // namespace

TModalResult TCustomForm::ShowModal() {
  if (Visible() || fModalLoop) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  Application()->ModalStarted();
  TModalResult result;
  try {
    result = RunModalLoop();
  } catch (...) {
    Application()->ModalFinished();
    throw;
  }
  Application()->ModalFinished();
  return result;
}

TModalResult TCustomForm::RunModalLoop() {
  QEventLoop loop;
  // The window that opened the form is active again when the form closes.
  const QPointer<QWidget> opener = QApplication::activeWindow();
  fModalLoop = &loop;
  fModalResult = mrNone;
  Widget()->setWindowModality(Qt::ApplicationModal);
  StandAbove(Widget(), opener);
  KeepTrayIconReachable(Widget());
  Show();
  BringToFront();
  do {
    if (fModalResult == mrNone) loop.exec();
    if (Application()->Terminated()) fModalResult = mrCancel;
    else if (fModalResult != mrNone) CloseModal();
  } while (fModalResult == mrNone);
  fModalLoop = nullptr;
  TModalResult result = fModalResult;
  // Hidden while still modal: the toolkit then unblocks the windows the form blocked.
  Hide();
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowModality(Qt::NonModal);
  if (opener && opener->isVisible() && opener != WidgetIfAllocated()) {
    opener->raise();
    opener->activateWindow();
  }
  return result;
}

// The modal loop ends only when the form agrees to close.
void TCustomForm::CloseModal() {
  TCloseAction action = caHide;
  if (!CloseQuery()) action = caNone;
  else DoClose(action);
  if (action == caNone) fModalResult = mrNone;
}

void TCustomForm::SetModalResult(TModalResult Value) {
  fModalResult = Value;
  if (fModalLoop && Value != mrNone) fModalLoop->quit();
}

void TCustomForm::Close() {
  if (fModalLoop) return SetModalResult(mrCancel);
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application()->MainForm() == this) Application()->Terminate();
  else if (action == caHide) Hide();
  else if (action == caMinimize) SetWindowState(wsMinimized);
  else Release();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::RaiseWindow() {
  if (QWidget* widget = WidgetIfAllocated()) widget->raise();
}

// A window that never takes the focus is raised without being activated.
void TCustomForm::BringToFront() {
  if (QWidget* widget = WidgetIfAllocated()) {
    widget->raise();
    if (!widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) widget->activateWindow();
  }
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_RELEASE: Free(); return;
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_PAINT: WMPaint(Message); return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: return;
    case WM_NCACTIVATE: Message.Result = 1; return;
    case WM_SYSCOMMAND: WMSysCommand(Message); return;
    case CM_WINDOWSTATECHANGED: WMWindowStateChanged(Message); return;
    case WM_KEYDOWN: DialogKey(Message); return;
    case CM_ACTIONEXECUTE:
    case CM_ACTIONUPDATE: Message.Result = OfferAction(this, Message) ? 1 : 0; return;
    case WM_SHOWWINDOW:
      DefaultHandler(Message);
      if (Message.WParam) DoShow();
      else DoHide();
      return;
    default: inherited::Dispatch(Message);
  }
}

// Offers an action message to the visible controls, each before its children; True when
// one answered 1.
bool TCustomForm::OfferAction(TWinControl* Parent, TMessage& Message) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    if (!control->Visible()) continue;
    if (control->Perform(Message.Msg, Message.WParam, Message.LParam) == 1) return true;
    if (auto* win = dynamic_cast<TWinControl*>(control); win && OfferAction(win, Message)) return true;
  }
  return false;
}

void TCustomForm::WMActivate(TMessage& Message) {
  Perform(WM_NCACTIVATE, Message.WParam, 0);
  DefaultHandler(Message);
  fActive = Message.WParam != 0;
  if (fActive) {
    Screen()->fActiveForm = this;
    Activate();
  } else {
    Deactivate();
  }
}

// Carries out the window commands; the others are left to the window system.
void TCustomForm::WMSysCommand(TMessage& Message) {
  QWindow* window = WidgetIfAllocated() ? WidgetIfAllocated()->windowHandle() : nullptr;
  switch (Message.WParam & 0xFFF0) {
    case SC_MINIMIZE: SetWindowState(wsMinimized); break;
    case SC_MAXIMIZE: SetWindowState(wsMaximized); break;
    case SC_RESTORE: SetWindowState(wsNormal); break;
    case SC_CLOSE: Close(); break;
    case SC_MOVE:
      if (window) window->startSystemMove();
      break;
    case SC_SIZE:
      if (window) window->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
      break;
    default: DefaultHandler(Message);
  }
}

// The window system minimised, maximised or restored the window by itself: the form hears
// it as the window command, and a form that does not carry it out gets its state back.
void TCustomForm::WMWindowStateChanged(TMessage& Message) {
  static constexpr WPARAM commands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE};
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  auto state = TWindowState(Message.WParam);
  if (state == fWindowState) return;
  Perform(WM_SYSCOMMAND, commands[state], 0);
  if (fWindowState != state)
    if (QWidget* widget = WidgetIfAllocated()) widget->setWindowState(states[fWindowState]);
}

namespace {

// The first shown, enabled control of kind T inside Parent (depth first) that Is takes.
template <class T>
T* ShownControl(TWinControl* Parent, const std::function<bool(T*)>& Is) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    if (auto* found = dynamic_cast<T*>(control); found && Is(found)) return found;
    if (T* inner = ShownControl(control, Is)) return inner;
  }
  return nullptr;
}

// The first shown, enabled button inside Parent for which Is answers True.
TCustomButton* ShownButton(TWinControl* Parent, bool (TCustomButton::*Is)() const) {
  return ShownControl<TCustomButton>(Parent, [Is](TCustomButton* Button) { return (Button->*Is)(); });
}

// Turns the form's shown page control when Key is one of its page keys.
bool TurnShownPages(TCustomForm* Form, uint16_t Key) {
  TPageControl* pages = ShownControl<TPageControl>(Form, [](TPageControl*) { return true; });
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  return pages && pages->TurnByKey(Key, shift);
}

}  // namespace

// The button Return presses: the focused button, which the focus mark draws as the default
// one; from any other control the shown default button, which completes the page.
TCustomButton* TCustomForm::ReturnButton() {
  auto* focused = dynamic_cast<TCustomButton*>(FindControl(QApplication::focusWidget()));
  if (focused && GetParentForm(focused) == this) return focused;
  return ShownButton(this, &TCustomButton::Default);
}

// Return presses the button ReturnButton names; Escape presses the shown Cancel button; the
// page keys turn the shown page control also from a control outside it, such as OK.
void TCustomForm::DialogKey(TMessage& Message) {
  TCustomButton* pressed = Message.WParam == VK_RETURN   ? ReturnButton()
                           : Message.WParam == VK_ESCAPE ? ShownButton(this, &TCustomButton::Cancel)
                                                         : nullptr;
  if (pressed) return pressed->Click();
  if (!TurnShownPages(this, uint16_t(Message.WParam))) inherited::Dispatch(Message);
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

// ---- Frames and data modules ---------------------------------------------------------

void TCustomFrame::Construct() {
  inherited::Construct();
  InitInheritedComponent(this, TFrame::StaticClass());
}

void TDataModule::Construct() {
  inherited::Construct();
  InitInheritedComponent(this, TDataModule::StaticClass());
}

void TDataModule::AfterConstruction() {
  inherited::AfterConstruction();
  if (OnCreate) OnCreate(this);
}

void TDataModule::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (OnDestroy) OnDestroy(this);
}

// ---- TApplication --------------------------------------------------------------------

QString GetShortHint(const QString& Hint) {
  const qsizetype bar = Hint.indexOf(u'|');
  return bar < 0 ? Hint : Hint.left(bar);
}

QString GetLongHint(const QString& Hint) {
  const qsizetype bar = Hint.indexOf(u'|');
  return bar < 0 ? Hint : Hint.mid(bar + 1);
}

namespace {

// The hint of the control or, when it has none, of its nearest parent that has one.
QString HintOf(const TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (!Control->Hint().isEmpty()) return Control->Hint();
  return {};
}

// A key travels from the widget with the focus (or the window when none has it) to its
// parents; the short-cut check sees it once, at the first.
bool IsFirstKeyReceiver(QObject* Watched) {
  if (!Watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(Watched);
  QWidget* focus = widget->window()->focusWidget();
  return focus ? widget == focus : widget->isWindow();
}

// Whether the widget with the focus takes the key as its own (an edit's Ctrl+C, Delete or a
// letter): the toolkit's shortcut-override question, asked before any short cut runs, of the
// focus and then its parents up to the window. It is asked of each widget straight, not
// through the application's notify, which would forget that a Tab or arrow key is on its way
// and so leave the focus mark off the control that key moves the focus to.
bool FocusTakesKey(const QKeyEvent* Event) {
  // The toolkit's X11 delete-line key (Ctrl+U) is no editing key where the programs come
  // from: a short cut bound to it runs; without one the edit still deletes its line.
  if (Event->matches(QKeySequence::DeleteCompleteLine)) return false;
  QKeyEvent question(QEvent::ShortcutOverride, Event->key(), Event->modifiers(), Event->nativeScanCode(),
                     Event->nativeVirtualKey(), Event->nativeModifiers(), Event->text(), Event->isAutoRepeat(),
                     quint16(Event->count()));
  for (QObject* widget = QApplication::focusWidget(); widget; widget = widget->parent()) {
    question.ignore();
    if (widget->event(&question) && question.isAccepted()) return true;
    if (static_cast<QWidget*>(widget)->isWindow()) break;
  }
  return false;
}

}  // namespace

// Turns the Qt application's events into the application object's events.
class TApplicationEvents : public QObject {
public:
  explicit TApplicationEvents(TApplication* Application) : fApplication(Application) {
    QCoreApplication::instance()->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { fApplication->Idle(); });
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool ShortCut(QKeyEvent* Event);

  TApplication* fApplication;
};

bool TApplicationEvents::eventFilter(QObject* Watched, QEvent* Event) {
  const bool toApplication = Watched == QCoreApplication::instance();
  switch (Event->type()) {
    case QEvent::ApplicationStateChange:
      if (toApplication)
        fApplication->ActiveChanged(static_cast<QApplicationStateChangeEvent*>(Event)->applicationState() ==
                                    Qt::ApplicationActive);
      return false;
    case QEvent::ApplicationFontChange:
      if (toApplication) fApplication->SettingChanged(SPI_SETNONCLIENTMETRICS, QStringLiteral("WindowMetrics"));
      return false;
    case QEvent::ApplicationPaletteChange:
      if (toApplication) fApplication->SettingChanged(0, QStringLiteral("Colors"));
      return false;
    case QEvent::LocaleChange:
      if (toApplication) fApplication->SettingChanged(0, QStringLiteral("intl"));
      return false;
    case QEvent::WindowStateChange:
      if (Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow()) fApplication->WindowStateChanged(true);
      return false;
    case QEvent::Show:
      if (Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow()) fApplication->WindowStateChanged(false);
      return false;
    case QEvent::KeyPress: return IsFirstKeyReceiver(Watched) && ShortCut(static_cast<QKeyEvent*>(Event));
    case QEvent::Enter: fApplication->ControlEntered(Watched, false); return false;
    case QEvent::Leave: fApplication->ControlEntered(Watched, true); return false;
    case QEvent::ToolTip: return fApplication->ShowControlHint(Watched, static_cast<QHelpEvent*>(Event)->globalPos());
    default: return false;
  }
}

bool TApplicationEvents::ShortCut(QKeyEvent* Event) {
  TWMKey message{WM_KEYDOWN, VirtualKeyOfQtKey(Event->key()), Event->modifiers() & Qt::AltModifier ? AltMask : 0, 0, {}};
  if (message.CharCode == 0) return false;
  if (Event->modifiers() & Qt::ShiftModifier) message.Shift.Include(ssShift);
  if (Event->modifiers() & Qt::ControlModifier) message.Shift.Include(ssCtrl);
  if (Event->modifiers() & Qt::AltModifier) message.Shift.Include(ssAlt);
  bool handled = false;
  try {
    handled = fApplication->IsShortCut(message, FocusTakesKey(Event));
  } catch (...) {
    HandleException(std::current_exception());
  }
  if (handled) Event->accept();
  return handled;
}

namespace {

// A program's own icon is the resource ":/icons/MAINICON.ico" built into it; its 32-pixel
// image becomes the application's icon and so every window's.
void SetProgramIcon(TApplication* Application) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QFile file(QStringLiteral(":/icons/MAINICON.ico"));
  if (!file.open(QIODevice::ReadOnly)) return;
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(file.readAll());
  TOwned<TIcon> icon = MakeOwned<TIcon>();
  icon->LoadFromStream(stream.get());
  Application->SetIcon(icon.get());
}

}  // namespace

void TApplication::Construct() {
  inherited::Construct();
  fTitle = QCoreApplication::applicationName();
  fHandle = AllocateHWnd(TWndMethod::Create<&TApplication::WndProc>(this));
  if (QCoreApplication::instance()) fEvents = new TApplicationEvents(this);
  // The program ends through Terminate (its main form closed), never because its last
  // visible window went: a tray program may have none.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setQuitOnLastWindowClosed(false);
  SetProgramIcon(this);
}

void TApplication::Destroy() {
  delete std::exchange(fEvents, nullptr);
  DestroyComponents();  // the forms go while the application window still takes messages
  DeallocateHWnd(std::exchange(fHandle, 0));
  FreeAndNil(fIcon);
  inherited::Destroy();
}

void TApplication::SetIcon(TIcon* Value) {
  if (!fIcon) fIcon = New<TIcon>();
  fIcon->Assign(Value);
  if (!fIcon->Empty()) QApplication::setWindowIcon(QPixmap::fromImage(fIcon->Image()));
}

void TApplication::HookMainWindow(const TWindowHook& Hook) { fHooks.push_back(Hook); }

void TApplication::UnhookMainWindow(const TWindowHook& Hook) { std::erase(fHooks, Hook); }

void TApplication::WndProc(TMessage& Message) {
  std::vector<TWindowHook> hooks = fHooks;  // a hook may unhook itself
  for (const TWindowHook& hook : hooks)
    if (hook(Message)) return;
  if (Message.Msg == CM_ACTIONEXECUTE || Message.Msg == CM_ACTIONUPDATE) return DispatchToForms(Message);
  Message.Result = DefWindowProc(fHandle, Message.Msg, Message.WParam, Message.LParam);
}

// The active form first, then the main form.
void TApplication::DispatchToForms(TMessage& Message) {
  TCustomForm* active = Screen()->ActiveForm();
  Message.Result = active ? active->Perform(Message.Msg, Message.WParam, Message.LParam) : 0;
  if (Message.Result != 1 && fMainForm && fMainForm != active)
    Message.Result = fMainForm->Perform(Message.Msg, Message.WParam, Message.LParam);
}

TCustomForm* TApplication::CreateForm(TClass FormClass) {
  auto* form = static_cast<TCustomForm*>(FormClass->NewComponent(this));
  if (!fMainForm) fMainForm = form;
  return form;
}

void TApplication::Run() {
  if (fMainForm && fShowMainForm) fMainForm->Show();
  if (!fTerminated) QCoreApplication::exec();
  fTerminated = true;
}

void TApplication::Terminate() {
  fTerminated = true;
  PostQuitMessage(0);
}

void TApplication::ProcessMessages() { Rtl::ProcessMessages(); }

bool TApplication::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (OnActionExecute) OnActionExecute(Action, handled);
  return handled;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (OnActionUpdate) OnActionUpdate(Action, handled);
  return handled;
}

bool TApplication::HelpCommand(uint16_t Command, intptr_t Data) {
  bool callHelp = true;
  return OnHelp ? OnHelp(Command, Data, callHelp) : false;
}

void TApplication::SetHint(const QString& Value) {
  if (fHint == Value) return;
  fHint = Value;
  if (OnHint) OnHint(this);
  else ExecuteHintAction(Value);
}

void TApplication::Minimize() { MinimizeApplication(); }

void TApplication::Restore() { RestoreApplication(); }

namespace {

// Offers a mnemonic to the controls of Parent, depth first, until one takes it.
bool OfferDialogChar(TWinControl* Parent, uint16_t Key) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->Perform(CM_DIALOGCHAR, Key) == 1) return true;
    if (auto* win = dynamic_cast<TWinControl*>(control); win && OfferDialogChar(win, Key)) return true;
  }
  return false;
}

// The control whose window holds the widget with the focus (the edit inside a combo box
// belongs to the combo box).
TWinControl* FocusedControl() {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
    if (TWinControl* control = FindControl(widget)) return control;
  return nullptr;
}

// Runs the action of ShortCut among the action lists of the shown frames inside Parent that
// serve Focus, whoever owns the frames.
bool ServingFramesShortCut(TWinControl* Parent, const TWinControl* Focus, TShortCut ShortCut) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
    if (!control || !control->Visible()) continue;
    auto* frame = dynamic_cast<TCustomFrame*>(control);
    if (frame && frame->ServesControl(Focus) && FormActionShortCut(frame, ShortCut)) return true;
    if (ServingFramesShortCut(control, Focus, ShortCut)) return true;
  }
  return false;
}

// Runs the action of ShortCut among the action lists of the frames that hold Focus, the
// innermost first.
bool HoldingFramesShortCut(TWinControl* Focus, TShortCut ShortCut) {
  for (TWinControl* control = Focus; control; control = control->Parent())
    if (dynamic_cast<TCustomFrame*>(control) && FormActionShortCut(control, ShortCut)) return true;
  return false;
}

}  // namespace

bool TApplication::IsShortCut(TWMKey& Message, bool FocusTakesKey) {
  bool handled = false;
  if (OnShortCut) OnShortCut(Message, handled);
  if (handled) return true;
  const TShortCut shortCut = ShortCut(Message.CharCode, Message.Shift);
  TCustomForm* active = Screen()->ActiveForm();
  TWinControl* focus = active ? FocusedControl() : nullptr;
  if (focus && ServingFramesShortCut(active, focus, shortCut)) return true;
  if (FocusTakesKey) return false;
  if (HoldingFramesShortCut(focus, shortCut) || FormActionShortCut(active, shortCut) ||
      (fMainForm != active && FormActionShortCut(fMainForm, shortCut)))
    return true;
  return active && Message.Shift.Contains(ssAlt) && OfferDialogChar(active, Message.CharCode);
}

void TApplication::ModalStarted() {
  if (++fModalLevel == 1 && OnModalBegin) OnModalBegin(this);
}

void TApplication::ModalFinished() {
  if (fModalLevel == 0) return;
  if (--fModalLevel == 0 && OnModalEnd) OnModalEnd(this);
}

// The loop ran every queued event: OnIdle, then (when it is done) the forms' actions are
// brought up to date. Not done: the loop comes back here before it waits.
void TApplication::Idle() {
  if (fInIdle) return;
  fInIdle = true;
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
    if (done) UpdateFormActions();
  } catch (...) {
    HandleException(std::current_exception());
  }
  fInIdle = false;
  if (!done) QAbstractEventDispatcher::instance()->wakeUp();
}

void TApplication::UpdateFormActions() {
  for (int f = 0; f < Screen()->FormCount(); ++f) {
    TCustomForm* form = Screen()->Forms(f);
    if (!form->Visible()) continue;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* action = dynamic_cast<TBasicAction*>(form->Components(i))) action->Update();
  }
}

void TApplication::ActiveChanged(bool Active) {
  if (fActive == Active) return;
  fActive = Active;
  TNotifyEvent& event = Active ? OnActivate : OnDeactivate;
  if (event) event(this);
}

// A window shown anew only brings the state up to date: it was not minimised or restored.
void TApplication::WindowStateChanged(bool Raise) {
  const bool minimized = ApplicationMinimized();
  if (fMinimized == minimized) return;
  fMinimized = minimized;
  if (!Raise) return;
  TNotifyEvent& event = minimized ? OnMinimize : OnRestore;
  if (event) event(this);
}

void TApplication::SettingChanged(int32_t Flag, const QString& Section) {
  int32_t result = 0;
  if (OnSettingChange) OnSettingChange(this, Flag, Section, result);
}

// Entering a control shows its hint in the application; leaving it, its parent's.
void TApplication::ControlEntered(QObject* Widget, bool Leaving) {
  TWinControl* control = FindControl(Widget);
  if (!control) return;
  SetHint(GetLongHint(HintOf(Leaving ? control->Parent() : control)));
}

void TApplication::CancelHint() { QToolTip::hideText(); }

// A control that shows hints shows the short one, as OnShowHint leaves it; other widgets
// keep Qt's own tool tips.
bool TApplication::ShowControlHint(QObject* Widget, const QPoint& GlobalPos) {
  TWinControl* control = FindControl(Widget);
  if (!control || !control->ShowHint()) return false;
  const QPoint local = static_cast<QWidget*>(Widget)->mapFromGlobal(GlobalPos);
  THintInfo info{control, TPoint{local.x(), local.y()}, TPoint{GlobalPos.x(), GlobalPos.y()}, Screen()->Width(), {}};
  QString hint = GetShortHint(HintOf(control));
  bool canShow = !hint.isEmpty();
  if (OnShowHint) OnShowHint(hint, canShow, info);
  if (canShow && !hint.isEmpty())
    QToolTip::showText(QPoint(info.HintPos.X, info.HintPos.Y), hint, static_cast<QWidget*>(Widget));
  else QToolTip::hideText();
  return true;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fMainForm) fMainForm = nullptr;
}

// ---- TScreen -------------------------------------------------------------------------

namespace {

TRect ToTRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

void AssignQFont(TFont* Font, const QFont& Source) {
  Font->SetName(Source.family());
  int pixels = Source.pixelSize() > 0 ? Source.pixelSize()
                                      : int(std::lround(Source.pointSizeF() * ScreenPixelsPerInch / 72.0));
  Font->SetHeight(-pixels);
  TFontStyles style;
  if (Source.bold()) style.Include(fsBold);
  if (Source.italic()) style.Include(fsItalic);
  Font->SetStyle(style);
  Font->SetColor(clWindowText);
}

Qt::CursorShape StandardShape(TCursor Cursor) {
  switch (Cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

int32_t TScreen::PixelsPerInch() const { return ScreenDPIX(); }

int TScreen::MonitorCount() const { return int(Rtl::Monitors().size()); }

TMonitor TScreen::Monitors(int Index) const { return Rtl::Monitors().at(Index); }

TRect TScreen::WorkAreaRect() const {
  for (const TMonitor& m : Rtl::Monitors())
    if (m.Primary) return ToTRect(m.WorkareaRect);
  return Rect(0, 0, Width(), Height());
}

TRect TScreen::DesktopRect() const {
  QRect desktop;
  for (const TMonitor& m : Rtl::Monitors()) desktop |= m.BoundsRect;
  return ToTRect(desktop);
}

int32_t TScreen::Width() const { return DesktopRect().Width(); }

int32_t TScreen::Height() const { return DesktopRect().Height(); }

QStringList TScreen::Fonts() const { return QFontDatabase::families(); }

void TScreen::GetMessageFont(TFont* Font) const { AssignQFont(Font, QGuiApplication::font()); }

void TScreen::GetCaptionFont(TFont* Font) const { AssignQFont(Font, QFontDatabase::systemFont(QFontDatabase::TitleFont)); }

void TScreen::SetCursor(TCursor Value) {
  if (fCursor == Value) return;
  if (fCursor != crDefault) QGuiApplication::restoreOverrideCursor();
  fCursor = Value;
  if (Value != crDefault) QGuiApplication::setOverrideCursor(CursorOf(Value));
}

void TScreen::SetCursors(TCursor Index, const QCursor& Cursor) { fCursors[Index] = Cursor; }

QCursor TScreen::CursorOf(TCursor Index) const {
  auto found = fCursors.find(Index);
  return found != fCursors.end() ? found->second : QCursor(StandardShape(Index));
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;

const std::initializer_list<TClass>& ControlClasses() {
  static const std::initializer_list<TClass> classes = {
      TControl::StaticClass(), TWinControl::StaticClass(), TGraphicControl::StaticClass(),
      TCustomControl::StaticClass(), TForm::StaticClass(), TFrame::StaticClass(), TDataModule::StaticClass()};
  return classes;
}

}  // namespace

TApplication* Application() { return TheApplication; }

TScreen* Screen() { return TheScreen; }

// ---- TScrollBox -----------------------------------------------------------------------

void TControlScrollBar::SetRange(int32_t Value) {
  fRange = std::max(0, Value);
  SetPosition(fPosition);
}

void TControlScrollBar::SetPosition(int32_t Value) {
  int32_t page = fHorizontal ? fControl->ClientWidth() : fControl->ClientHeight();
  Value = std::clamp(Value, 0, std::max(0, fRange - page));
  if (Value == fPosition) return;
  int32_t delta = fPosition - Value;
  fPosition = Value;
  fHorizontal ? fControl->ScrollBy(delta, 0) : fControl->ScrollBy(0, delta);
  fControl->Scrolled();
}

void TScrollBox::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(csAcceptsControls));
  fHorzScrollBar = New<TControlScrollBar>(this, true);
  fVertScrollBar = New<TControlScrollBar>(this, false);
  SetBounds(Left(), Top(), 185, 41);
}

void TScrollBox::Destroy() {
  FreeAndNil(fHorzScrollBar);
  FreeAndNil(fVertScrollBar);
  inherited::Destroy();
}

void TScrollBox::ScrollBy(int32_t DeltaX, int32_t DeltaY) {
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    child->SetBounds(child->Left() + DeltaX, child->Top() + DeltaY, child->Width(), child->Height());
  }
  EnableAlign();
}

void TScrollBox::SetAutoScroll(bool Value) {
  fAutoScroll = Value;
  Realign();
}

namespace {

int32_t ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

TRect TScrollBox::ClientRect() const {
  const int32_t extent = fShown[0] || fShown[1] ? ScrollBarExtent() : 0;
  return Rect(0, 0, std::max(0, Width() - (fShown[1] ? extent : 0)), std::max(0, Height() - (fShown[0] ? extent : 0)));
}

void TScrollBox::AdjustClientRect(TRect& Rect) {
  if (!fHorzScrollBar) return;  // children leaving a box that goes
  Rect = Bounds(Rect.Left - fHorzScrollBar->Position(), Rect.Top - fVertScrollBar->Position(),
                std::max(fHorzScrollBar->Range(), Rect.Width()), std::max(fVertScrollBar->Range(), Rect.Height()));
}

void TScrollBox::AlignControls(TRect& Client) {
  inherited::AlignControls(Client);
  if (!UpdateScrollBars()) return;
  // A bar came or went: the children share the new client area.
  TRect client = ClientRect();
  AdjustClientRect(client);
  inherited::AlignControls(client);
  UpdateScrollBars();
}

bool TScrollBox::UpdateScrollBars() {
  if (!fHorzScrollBar) return false;  // aligned while being made
  if (fAutoScroll) {
    int32_t right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      if (!child->Visible() || child->Align() == alClient) continue;
      const bool across = child->Align() != alTop && child->Align() != alBottom;
      const bool down = child->Align() != alLeft && child->Align() != alRight;
      if (across) right = std::max(right, child->Left() + child->Width() + fHorzScrollBar->Position());
      if (down) bottom = std::max(bottom, child->Top() + child->Height() + fVertScrollBar->Position());
    }
    fHorzScrollBar->fRange = right;
    fVertScrollBar->fRange = bottom;
  }
  const int32_t extent = ScrollBarExtent();
  bool vertical = fVertScrollBar->Range() > Height();
  const bool horizontal = fHorzScrollBar->Range() > Width() - (vertical ? extent : 0);
  if (horizontal && !vertical) vertical = fVertScrollBar->Range() > Height() - extent;
  const bool changed = fShown[0] != horizontal || fShown[1] != vertical;
  fShown[0] = horizontal;
  fShown[1] = vertical;
  // A range that shrank under the position scrolls the children back into view.
  for (TControlScrollBar* bar : {fHorzScrollBar, fVertScrollBar}) bar->SetPosition(bar->Position());
  UpdateBarWidgets();
  return changed;
}

void TScrollBox::UpdateBarWidgets() {
  const TRect client = ClientRect();
  const int32_t extent = ScrollBarExtent();
  const QRect places[2] = {QRect(0, client.Height(), client.Width(), extent), QRect(client.Width(), 0, extent, client.Height())};
  const TControlScrollBar* bars[2] = {fHorzScrollBar, fVertScrollBar};
  const int32_t pages[2] = {client.Width(), client.Height()};
  for (int i = 0; i < 2; ++i) {
    QScrollBar* bar = fBars[i];
    if (!bar) continue;
    QSignalBlocker blocker(bar);
    bar->setRange(0, std::max(0, bars[i]->Range() - pages[i]));
    bar->setPageStep(std::max(1, pages[i]));
    bar->setValue(bars[i]->Position());
    bar->setGeometry(places[i]);
    bar->setVisible(fShown[i]);
    bar->raise();
  }
}

void TScrollBox::CreateWnd() {
  inherited::CreateWnd();
  FollowFocusInView(this);
  for (int i = 0; i < 2; ++i) {
    fBars[i] = new QScrollBar(i == 0 ? Qt::Horizontal : Qt::Vertical, WidgetIfAllocated());
    fBars[i]->setSingleStep(8);
    QObject::connect(fBars[i], &QScrollBar::valueChanged, fBars[i], [this, i](int Value) {
      try {
        (i == 0 ? fHorzScrollBar : fVertScrollBar)->SetPosition(Value);
      } catch (...) {
        HandleException(std::current_exception());
      }
    });
  }
  UpdateBarWidgets();
}

void TScrollBox::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_MOUSEWHEEL || !fShown[1]) return inherited::Dispatch(Message);
  const int32_t notches = int16_t(uint32_t(Message.WParam) >> 16) / 120;
  fVertScrollBar->SetPosition(fVertScrollBar->Position() - notches * 24);
  Message.Result = 1;
}

void InitializeForms() {
  RegisterClasses(ControlClasses());
  TheScreen = New<TScreen>(nullptr);
  TheApplication = New<TApplication>(nullptr);
}

void FinalizeForms() {
  FreeAndNil(TheApplication);
  FreeAndNil(TheScreen);
  UnRegisterClasses(ControlClasses());
}

RTL_CLASS_IMPL(TCustomForm,
  .Property("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false)
  .Property("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue).Default(255)
  .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
  .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable)
  .Property("Caption", &TControl::Caption, &TControl::SetCaption)
  .Property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
  .Property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth)
  .Property("DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor).Default(dmActiveForm)
  .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal)
  .Property("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon).Stored(false)
  .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
  .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDefaultPosOnly)
  .Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true)
  .Property("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight).Default(0)
  .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal)
  .Property("OnActivate", &TCustomForm::OnActivate)
  .Property("OnClose", &TCustomForm::OnClose)
  .Property("OnCloseQuery", &TCustomForm::OnCloseQuery)
  .Property("OnCreate", &TCustomForm::OnCreate)
  .Property("OnDeactivate", &TCustomForm::OnDeactivate)
  .Property("OnDestroy", &TCustomForm::OnDestroy)
  .Property("OnHide", &TCustomForm::OnHide)
  .Property("OnShow", &TCustomForm::OnShow))
RTL_CLASS_IMPL(TForm)
RTL_CLASS_IMPL(TControlScrollBar)
RTL_CLASS_IMPL(TScrollBox)
RTL_CLASS_IMPL(TCustomFrame)
RTL_CLASS_IMPL(TFrame)
RTL_CLASS_IMPL(TDataModule,
  .Property("OnCreate", &TDataModule::OnCreate)
  .Property("OnDestroy", &TDataModule::OnDestroy))
RTL_CLASS_IMPL(TApplication)
RTL_CLASS_IMPL(TScreen)

}  // namespace Rtl
