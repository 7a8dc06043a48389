#include "Rtl.Forms.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Icons.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Screen.h"
#include "Rtl.Streams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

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

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  for (TClass cls = Instance->ClassType(); cls && cls != RootAncestor; cls = cls->Parent) {
    QByteArray text = FindFormResource(cls->Name);
    if (text.isEmpty()) continue;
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
  if (ParentWidget) return widget;
  Qt::WindowFlags flags = fBorderStyle == bsDialog ? Qt::Dialog : Qt::Window;
  if (fBorderStyle == bsNone) flags |= Qt::FramelessWindowHint;
  if (fBorderStyle == bsToolWindow || fBorderStyle == bsSizeToolWin) flags |= Qt::Tool;
  if (fFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  widget->setWindowFlags(flags);
  return widget;
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  QWidget* widget = WidgetIfAllocated();
  widget->setWindowTitle(Caption());
  if (fIcon && !fIcon->Empty()) widget->setWindowIcon(QPixmap::fromImage(fIcon->Image()));
  if (fBorderStyle != bsSizeable && fBorderStyle != bsSizeToolWin && fBorderStyle != bsNone)
    widget->setFixedSize(Width(), Height());
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  widget->setWindowState(states[fWindowState]);
}

void TCustomForm::UpdateWidgetBounds() {
  QWidget* widget = WidgetIfAllocated();
  if (!widget) return;
  if (widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(Width(), Height());
  inherited::UpdateWidgetBounds();
}

void TCustomForm::TextChanged() {
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowTitle(Caption());
}

void TCustomForm::VisibleChanged() {
  if (Visible()) {
    if (!fPositioned) ApplyPosition();
    HandleNeeded();
  }
  inherited::VisibleChanged();
  if (Visible()) BringToFront();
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

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (fFormStyle == Value) return;
  fFormStyle = Value;
  RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (fWindowState == Value) return;
  fWindowState = Value;
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowState(states[Value]);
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

TModalResult TCustomForm::ShowModal() {
  if (Visible() || fModalLoop) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  QEventLoop loop;
  fModalLoop = &loop;
  fModalResult = mrNone;
  Widget()->setWindowModality(Qt::ApplicationModal);
  Show();
  BringToFront();
  do {
    if (fModalResult == mrNone) loop.exec();
    if (Application()->Terminated()) fModalResult = mrCancel;
    else if (fModalResult != mrNone) CloseModal();
  } while (fModalResult == mrNone);
  fModalLoop = nullptr;
  TModalResult result = fModalResult;
  if (QWidget* widget = WidgetIfAllocated()) widget->setWindowModality(Qt::NonModal);
  Hide();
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

void TCustomForm::BringToFront() {
  if (QWidget* widget = WidgetIfAllocated()) {
    widget->raise();
    widget->activateWindow();
  }
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_RELEASE: Free(); return;
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_SIZE: WMSize(Message); return;
    case WM_SHOWWINDOW:
      DefaultHandler(Message);
      if (Message.WParam) DoShow();
      else DoHide();
      return;
    default: inherited::Dispatch(Message);
  }
}

void TCustomForm::WMActivate(TMessage& Message) {
  DefaultHandler(Message);
  fActive = Message.WParam != 0;
  if (fActive) {
    Screen()->fActiveForm = this;
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::WMSize(TMessage& Message) {
  DefaultHandler(Message);
  if (QWidget* widget = WidgetIfAllocated(); widget && widget->isWindow()) {
    Qt::WindowStates state = widget->windowState();
    fWindowState = state & Qt::WindowMinimized ? wsMinimized : state & Qt::WindowMaximized ? wsMaximized : wsNormal;
  }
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

void TApplication::Construct() {
  inherited::Construct();
  fTitle = QCoreApplication::applicationName();
  fHandle = AllocateHWnd(TWndMethod::Create<&TApplication::WndProc>(this));
}

void TApplication::Destroy() {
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
  Message.Result = DefWindowProc(fHandle, Message.Msg, Message.WParam, Message.LParam);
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
  .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable)
  .Property("Caption", &TControl::Caption, &TControl::SetCaption)
  .Property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
  .Property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth)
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
RTL_CLASS_IMPL(TCustomFrame)
RTL_CLASS_IMPL(TFrame)
RTL_CLASS_IMPL(TDataModule,
  .Property("OnCreate", &TDataModule::OnCreate)
  .Property("OnDestroy", &TDataModule::OnDestroy))
RTL_CLASS_IMPL(TApplication)
RTL_CLASS_IMPL(TScreen)

}  // namespace Rtl
