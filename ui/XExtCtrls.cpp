#include "XExtCtrls.h"

#include "Rtl.Buttons.h"
#include "Rtl.Desktop.h"
#include "Rtl.Screen.h"
#include "Rtl.StringList.h"
#include "Rtl.Themes.h"
#include "Rtl.Timers.h"
#include "Rtl.Wallpaper.h"
#include "XControls.h"
#include "XMorel.VCL.Buttons.h"
#include "XPlatform.System.h"
#include "XSkin.h"
#include "XSkinPaint.h"
#include "XWinUtils.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace XExtCtrls {

using XPlatform::System::ScaleByDPI;
using XMorel::VCL::Buttons::TXCheckBox;

Rtl::TBitmap* UpArrowGlyph = nullptr;
Rtl::TBitmap* DownArrowGlyph = nullptr;

// ---- TXSkinPanel ---------------------------------------------------------------------

void TXSkinPanel::Construct() {
  inherited::Construct();
  fTitleBorder = Rtl::New<XControls::TXBorders>();
  SetParentColor(false);
}

void TXSkinPanel::Destroy() {
  Rtl::FreeAndNil(fTitleBorder);
  inherited::Destroy();
}

void TXSkinPanel::SetBevelStyle(Rtl::TBevelCut Value) {
  fBevelStyle = Value;
  Invalidate();
}

void TXSkinPanel::SetBevelShape(Rtl::TBevelShape Value) {
  fBevelShape = Value;
  Invalidate();
}

void TXSkinPanel::CreateParams(Rtl::TCreateParams& Params) {
  inherited::CreateParams(Params);
  XMorel::VCL::TransparentCreateParams(Params, fTransparent);
}

void TXSkinPanel::SetTransparent(bool Value) {
  if (fTransparent == Value || ComponentState().Contains(Rtl::csDestroying)) return;
  fTransparent = Value;
  XSkinPaint::TransparentEraseBackground(this, Value);
  Invalidate();
}

void TXSkinPanel::SetTitleBorder(XControls::TXBorders* Value) {
  fTitleBorder->Assign(Value);
  Invalidate();
}

void TXSkinPanel::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg != XSkin::XM_SKINCHANGED) return inherited::Dispatch(Message);
  XSkin::UpdateFormSkins(this);
}

void TXSkinPanel::Paint() {
  Rtl::TCanvas* canvas = Canvas();
  // Without styles the background is erased in the panel's colour; with them an opaque
  // panel of its own colour fills itself, one of its parent's colour shows the parent.
  if (!fTransparent && !(Rtl::StyleServicesEnabled() && ParentColor())) {
    canvas->Brush()->SetStyle(Rtl::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
  }
  PaintBevel(canvas);
  PaintCaption(canvas);
}

void TXSkinPanel::PaintBevel(Rtl::TCanvas* Canvas) {
  const Rtl::TColor shadow = Rtl::GetShadowColor(Color(), -50), highlight = Rtl::GetHighLightColor(Color(), 19);
  auto colours = [&](Rtl::TBevelCut Cut) {
    return Cut == Rtl::bvLowered ? std::pair{shadow, highlight} : std::pair{highlight, shadow};
  };
  const auto [first, second] = colours(fBevelStyle);
  const int32_t w = Width(), h = Height();
  auto line = [&](Rtl::TColor Colour, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Canvas->Pen()->SetColor(Colour);
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
  };
  switch (fBevelShape) {
    case Rtl::bsTopLine: line(first, 0, 0, w, 0); line(second, 0, 1, w, 1); return;
    case Rtl::bsBottomLine: line(first, 0, h - 2, w, h - 2); line(second, 0, h - 1, w, h - 1); return;
    case Rtl::bsLeftLine: line(first, 0, 0, 0, h); line(second, 1, 0, 1, h); return;
    case Rtl::bsRightLine: line(first, w - 2, 0, w - 2, h); line(second, w - 1, 0, w - 1, h); return;
    default: break;
  }
  Rtl::TRect rect = ClientRect();
  auto bevel = [&](Rtl::TBevelCut Cut) {
    if (Cut == Rtl::bvNone) return;
    const auto [top, bottom] = colours(Cut);
    Rtl::Frame3D(Canvas, rect, top, bottom, BevelWidth());
  };
  bevel(BevelOuter());
  Rtl::Frame3D(Canvas, rect, Color(), Color(), BorderWidth());
  bevel(BevelInner());
}

void TXSkinPanel::PaintCaption(Rtl::TCanvas* Canvas) {
  if (Caption().isEmpty()) return;
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  Canvas->SetFont(Font());
  const Rtl::TRect inner = fTitleBorder->InnerRect(ClientWidth(), ClientHeight());
  const int32_t band = Canvas->TextHeight(QStringLiteral("W"));
  const int32_t top = inner.Top + (inner.Height() - band) / 2;
  Rtl::TRect rect = Rtl::Rect(inner.Left, top, inner.Right, top + band);
  static constexpr uint32_t alignments[] = {Rtl::DT_LEFT, Rtl::DT_RIGHT, Rtl::DT_CENTER};
  uint32_t flags = alignments[Alignment()] | Rtl::DT_EXPANDTABS | Rtl::DT_VCENTER | Rtl::DT_SINGLELINE;
  if (UseRightToLeftReading()) flags |= Rtl::DT_RTLREADING;
  Canvas->DrawText(Caption(), rect, flags);
}

// ---- TXCustomGroupToolPanel ----------------------------------------------------------

void TXCustomGroupToolPanel::Construct() {
  inherited::Construct();
  SetName(QStringLiteral("SubPanel"));
  SetCaption(QString());
  SetBevelOuter(Rtl::bvNone);
  SetAlignment(Rtl::taLeftJustify);
}

TXCustomGroupPanel* TXCustomGroupToolPanel::GroupPanel() const { return dynamic_cast<TXCustomGroupPanel*>(Owner()); }

void TXCustomGroupToolPanel::ToggleRollUp() {
  if (TXCustomGroupPanel* group = GroupPanel()) group->SetRollUpState(!group->RollUpState());
}

void TXCustomGroupToolPanel::HeaderClicked() {
  if (TXCustomGroupPanel* group = GroupPanel()) group->SetSelected(true);
}

void TXCustomGroupToolPanel::SetColors(Rtl::TColor AColor, Rtl::TColor FontColor) {
  SetColor(AColor);
  Font()->SetColor(FontColor);
}

void TXCustomGroupToolPanel::Click() {
  inherited::Click();
  HeaderClicked();
}

void TXCustomGroupToolPanel::DblClick() {
  inherited::DblClick();
  ToggleRollUp();
}

// ---- TXGroupToolPanel ----------------------------------------------------------------

void TXGroupToolPanel::Construct() {
  inherited::Construct();
  SetHeight(ScaleByDPI(21));
  fButton = Rtl::New<Rtl::TSpeedButton>(this);
  fButton->SetFlat(true);
  fButton->SetParent(this);
  fButton->OnClick = Rtl::TNotifyEvent(this, &TXGroupToolPanel::ButtonClicked);
  fCheckBox = Rtl::New<TXCheckBox>(this);
  fCheckBox->SetCaption(QString());
  fCheckBox->SetParent(this);
  fCheckBox->SetBounds(ScaleByDPI(4), ScaleByDPI(2), fCheckBox->Height(), fCheckBox->Height());
  fCheckBox->OnClick = Rtl::TNotifyEvent(this, &TXGroupToolPanel::CheckBoxClickedBy);
  TitleBorder()->SetLeft(uint16_t(fCheckBox->Left() + fCheckBox->Width() + ScaleByDPI(4)));
  PlaceButton();
  SetRollUpState(false);
}

void TXGroupToolPanel::PlaceButton() {
  if (!fButton) return;
  int32_t top = ScaleByDPI(2), size = ScaleByDPI(17);
  fButton->SetBounds(Width() - size - top, top, size, size);
}

void TXGroupToolPanel::Loaded() {
  inherited::Loaded();
  PlaceButton();
}

void TXGroupToolPanel::Resize() {
  inherited::Resize();
  PlaceButton();
}

void TXGroupToolPanel::ToggleRollUp() { inherited::ToggleRollUp(); }

void TXGroupToolPanel::CheckBoxClicked() {
  if (TXCustomGroupPanel* group = GroupPanel()) group->SetChecked(fCheckBox->Checked());
}

void TXGroupToolPanel::SetChecked(bool Value) { fCheckBox->SetChecked(Value); }

void TXGroupToolPanel::SetShowCheckBox(bool Value) { fCheckBox->SetVisible(Value); }

void TXGroupToolPanel::SetRollUpState(bool Value) {
  if (Rtl::TBitmap* glyph = Value ? DownArrowGlyph : UpArrowGlyph) fButton->SetGlyph(glyph);
}

// ---- TXCustomGroupPanel --------------------------------------------------------------

void TXCustomGroupPanel::Construct() {
  inherited::Construct();
  fToolPanel = NewToolPanel();
  fToolPanel->SetParent(this);
  fToolPanel->SetAlign(Rtl::alTop);
  SetCaption(QString());
  fFullHeight = Height();
  fToolPanel->SetRollUpState(false);
  fToolPanel->SetChecked(false);
  fToolPanel->SetShowCheckBox(false);
}

TXCustomGroupToolPanel* TXCustomGroupPanel::NewToolPanel() { return Rtl::New<TXCustomGroupToolPanel>(this); }

void TXCustomGroupPanel::SetFullHeight(int32_t Value) {
  fFullHeight = Value;
  if (!fRollUpState) SetHeight(Value);
}

void TXCustomGroupPanel::SetContentHeight(int32_t H) { SetFullHeight(H + fToolPanel->Height()); }

void TXCustomGroupPanel::SetRollUpState(bool Value) {
  if (fRollUpState == Value) return;
  if (Value) fFullHeight = Height();
  fRollUpState = Value;
  fToolPanel->SetRollUpState(Value);
  SetHeight(Value ? fToolPanel->Height() : fFullHeight);
  if (OnRollUpChanged) OnRollUpChanged(this);
}

void TXCustomGroupPanel::SetChecked(bool Value) {
  if (fChecked == Value) return;
  fChecked = Value;
  fToolPanel->SetChecked(Value);
  if (OnCheckChanged) OnCheckChanged(this);
}

void TXCustomGroupPanel::SetShowCheckBox(bool Value) {
  if (fShowCheckBox == Value) return;
  fShowCheckBox = Value;
  fToolPanel->SetShowCheckBox(Value);
}

void TXCustomGroupPanel::SetSelected(bool Value) {
  if (fSelected == Value) return;
  fSelected = Value;
  if (Value && OnSelect) OnSelect(this);
  if (!Value && OnDeselect) OnDeselect(this);
}

void TXCustomGroupPanel::Resize() {
  inherited::Resize();
  if (!fToolPanel) return;  // sized while being made
  if (Height() < fToolPanel->Height()) {
    SetHeight(fToolPanel->Height());
    return;
  }
  if (!fRollUpState) fFullHeight = Height();
  fToolPanel->SetWidth(Width());
}

TXCustomGroupToolPanel* TXGroupPanel::NewToolPanel() { return Rtl::New<TXGroupToolPanel>(this); }

void TXIGroupPanel::Construct() {
  inherited::Construct();
  SetParentBackground(false);
  SetBevelOuter(Rtl::bvNone);
  SetBevelInner(Rtl::bvNone);
  ToolPanel()->SetParentBackground(false);
}

void TXISingleGroupPanel::Construct() {
  inherited::Construct();
  SetParentBackground(false);
  SetBevelOuter(Rtl::bvNone);
  SetBevelInner(Rtl::bvNone);
  ToolPanel()->SetParentBackground(false);
  ToolPanel()->SetHeight(0);
}

// ---- TXFlowPanel ---------------------------------------------------------------------

void TXFlowPanel::Construct() {
  inherited::Construct();
  fPadding = Rtl::New<Rtl::TMargins>();
  fPadding->SetBounds(6, 6, 6, 6);
}

void TXFlowPanel::Destroy() {
  Rtl::FreeAndNil(fPadding);
  inherited::Destroy();
}

void TXFlowPanel::SetSpacing(int Index, int32_t Value) {
  fSpacing[Index] = Value;
  Realign();
}

std::vector<Rtl::TControl*> TXFlowPanel::FlowList() const {
  std::vector<Rtl::TControl*> controls;
  for (int i = 0; i < ControlCount(); ++i) controls.push_back(Controls(i));
  std::stable_sort(controls.begin(), controls.end(),
                   [](Rtl::TControl* A, Rtl::TControl* B) { return A->Tag() < B->Tag(); });
  return controls;
}

void TXFlowPanel::AlignControls(Rtl::TRect& Client) {
  inherited::AlignControls(Client);
  if (!fPadding) return;  // aligned while being made
  const std::vector<Rtl::TControl*> flow = FlowList();
  const int32_t clientWidth = ClientWidth();
  int32_t x = fPadding->Left(), y = fPadding->Top(), rowHeight = 0;
  size_t rowStart = 0;
  auto closeRow = [&](size_t End) {
    for (size_t i = rowStart; i < End; ++i) flow[i]->SetTop(y + (rowHeight - flow[i]->Height()) / 2);
  };
  for (size_t i = 0; i < flow.size(); ++i) {
    Rtl::TControl* control = flow[i];
    if (!control->Visible()) continue;
    if (x + control->Width() + HorzSpacing() > clientWidth + 1) {
      if (x > HorzSpacing()) {
        closeRow(i);
        x = fPadding->Left();
        y += VertSpacing() + rowHeight;
        rowHeight = 0;
      }
      rowStart = i;
    }
    rowHeight = std::max(rowHeight, control->Height());
    control->SetBounds(x, y, control->Width(), control->Height());
    auto* spacer = dynamic_cast<XControls::TXSpacer*>(control);
    x = spacer && spacer->Wrap() ? clientWidth : x + control->Width() + HorzSpacing();
  }
  closeRow(flow.size());
  y += VertSpacing() + rowHeight;
  SetClientHeight(y);
  if (Align() == Rtl::alClient && Parent()) Parent()->SetClientHeight(Top() + y);
}

// ---- TXDesktopPanel ------------------------------------------------------------------

void TXDesktopPanel::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(Rtl::csParentBackground));
  SetCursor(XWinUtils::crHPoint);
  fEnableTimer = Rtl::New<Rtl::TTimer>(this);
  fEnableTimer->SetEnabled(false);
  fEnableTimer->SetInterval(100);
  fEnableTimer->OnTimer = Rtl::TNotifyEvent(this, &TXDesktopPanel::EnableAgain);
  fReadAgainTimer = Rtl::New<Rtl::TTimer>(this);
  fReadAgainTimer->SetEnabled(false);
  fReadAgainTimer->OnTimer = Rtl::TNotifyEvent(this, &TXDesktopPanel::ReadDesktopAgain);
  fCompositorWatch = Rtl::WatchCompositor([this] { CompositorChanged(); });
}

void TXDesktopPanel::Destroy() {
  delete std::exchange(fCompositorWatch, nullptr);
  inherited::Destroy();
}

void TXDesktopPanel::CompositorChanged() {
  QWidget* window = WidgetIfAllocated();
  if (window && window->isWindow() && fPaintsDesktop == Rtl::TranslucentWindowsShowBelow()) RecreateWnd();
}

// On a parent control the panel is a child window that draws nothing, so the parent's
// picture shows through it. On the desktop it is a frameless tool window below the others
// that never takes the focus: translucent where a compositor runs, else painted with the
// desktop's picture below it.
QWidget* TXDesktopPanel::CreateWidget(QWidget* ParentWidget) {
  fPaintsDesktop = false;
  if (ParentWidget) {
    auto* child = new QWidget(ParentWidget);
    child->setFocusPolicy(Qt::NoFocus);
    return child;
  }
  auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                          Qt::WindowStaysOnBottomHint);
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  // Never active, it shows its hint all the same.
  window->setAttribute(Qt::WA_AlwaysShowToolTips);
  window->setFocusPolicy(Qt::NoFocus);
  window->setProperty("desktop", true);  // a hot spot of the desktop, not a window to show
  if (Rtl::TranslucentWindowsShowBelow()) {
    window->setAttribute(Qt::WA_TranslucentBackground);
  } else {
    fPaintsDesktop = true;
    // The desktop draws a new picture after a setter returns: copied again once it is there,
    // with a new round of tries should it fail to be read.
    if (QObject* watch = Rtl::WatchRootPicture([window] {
          if (auto* panel = dynamic_cast<TXDesktopPanel*>(Rtl::FindControl(window))) panel->fFailedReads = 0;
          window->update();
        }))
      watch->setParent(window);
  }
  // Like the desktop's picture, on every workspace (its window made now, translucent or not).
  Rtl::KeepOnEveryWorkspace(window);
  // Where the window stands decides the part of the picture it shows, and the monitor its
  // commands act on.
  Rtl::KeepPlaceKnown(window);
  // Made at the corner of a monitor of another scale, the window keeps that monitor's pixel
  // ratio, and its size in that monitor's units, until the toolkit sees which monitor it
  // lies on: there it is given its size again, and painted anew.
  if (QWindow* handle = window->windowHandle())
    QObject::connect(handle, &QWindow::screenChanged, window, [window] {
      if (auto* panel = dynamic_cast<TXDesktopPanel*>(Rtl::FindControl(window))) {
        panel->UpdateWidgetBounds();
        window->update();
      }
    });
  return window;
}

void TXDesktopPanel::SetParent(Rtl::TWinControl* AParent) {
  inherited::SetParent(AParent);
  ShowOnDesktop();
}

void TXDesktopPanel::VisibleChanged() {
  inherited::VisibleChanged();
  if (!Rtl::DesktopPlacesWindows()) {
    if (QWidget* window = WidgetIfAllocated()) window->hide();
    return;
  }
  ShowOnDesktop();
}

void TXDesktopPanel::ShowOnDesktop() {
  if (Visible() && !Parent() && !ComponentState().Contains(Rtl::csDestroying)) Widget();
}

void TXDesktopPanel::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == Rtl::WM_PAINT && fPaintsDesktop) return PaintDesktopBelow();
  // The picture below a moved window is another part of the desktop's.
  if (Message.Msg == Rtl::WM_MOVE && fPaintsDesktop) Invalidate();
  inherited::Dispatch(Message);
  if (Message.Msg == Rtl::WM_CANCELMODE && fAutoEnable) fEnableTimer->SetEnabled(true);
}

void TXDesktopPanel::PaintDesktopBelow() {
  QWidget* window = WidgetIfAllocated();
  // Where the window is set to be (before the window manager placed it, its window stands
  // at the screen's corner), as large as the device pixels it shows at the pixel ratio it
  // is painted with. That ratio can stay the first monitor's after a window made there went
  // to a monitor of another scale: the toolkit then keeps its size in the first one's units.
  const qreal ratio = window->devicePixelRatioF();
  QRect part = Rtl::DesktopRect(QRect(Left(), Top(), window->width(), window->height()));
  part.setSize(window->size() * ratio);
  QImage below = Rtl::X11RootPicturePart(part);
  QPainter painter(window);
  if (below.isNull()) {
    painter.fillRect(window->rect(), Qt::black);
    return ReadDesktopAgainLater();
  }
  fFailedReads = 0;
  below.setDevicePixelRatio(ratio);
  painter.drawImage(QPointF(0, 0), below);
}

// 0.2, 0.4, 0.8, 1.6 and 3.2 seconds after the failures, then no more until a new picture.
void TXDesktopPanel::ReadDesktopAgainLater() {
  constexpr int FirstWait = 200, Tries = 5;
  if (fReadAgainTimer->Enabled() || fFailedReads >= Tries) return;
  fReadAgainTimer->SetInterval(FirstWait << fFailedReads++);
  fReadAgainTimer->SetEnabled(true);
}

void TXDesktopPanel::ReadDesktopAgain(Rtl::TObject*) {
  fReadAgainTimer->SetEnabled(false);
  Invalidate();
}

void TXDesktopPanel::EnableAgain(Rtl::TObject*) {
  fEnableTimer->SetEnabled(false);
  if (QWidget* window = WidgetIfAllocated(); window && !window->isEnabled()) window->setEnabled(true);
}

void TXDesktopPanel::MouseEnter() {
  inherited::MouseEnter();
  if (OnPanelMouseEnter) OnPanelMouseEnter(this);
}

void TXDesktopPanel::MouseLeave() {
  inherited::MouseLeave();
  if (OnPanelMouseLeave) OnPanelMouseLeave(this);
}

// ---- TXCustomHitDesktopPanel ---------------------------------------------------------

void TXCustomHitDesktopPanel::Construct() {
  inherited::Construct();
  fHitItem = NewHitItem();
  SetShowHint(true);
}

void TXCustomHitDesktopPanel::Destroy() {
  Rtl::FreeAndNil(fHitItem);
  inherited::Destroy();
}

XControls::TXHitItem* TXCustomHitDesktopPanel::NewHitItem() { return Rtl::New<XControls::TXHitItem>(nullptr); }

void TXCustomHitDesktopPanel::SetHit(XControls::TXHitItem* Hit, const Rtl::TRect& Rect) {
  fHitItem->Assign(Hit);
  fHitRect = Rect;
  SetBoundsRect(Rect);
  SetHint(fHitItem->Hint());
  SetCursor(fHitItem->Cursor());
}

// ---- TXHitDesktopPanel ---------------------------------------------------------------

void TXHitDesktopPanel::Click() {
  inherited::Click();
  if (HitItem()->Execute() || !OnCommand) return;
  XEngine::StartCommandTimer(50, XWinUtils::MonitorIndexOfWindow(this), HitItem()->Hit(), HitItem()->DisplayName(),
                             HitItem()->Command(), HitItem()->Args(),
                             XEngine::TXCommandEvent(this, &TXHitDesktopPanel::CommandTimerFired));
}

void TXHitDesktopPanel::CommandTimerFired(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                                          const QString& Command, const QString& Args) {
  if (OnCommand) OnCommand(this, Monitor, Hit, HitName, Command, Args);
}

// ---- TXHotDesktopPanel ---------------------------------------------------------------

XControls::TXHitItem* TXHotDesktopPanel::NewHitItem() { return Rtl::New<XControls::TXHitImageAreasItem>(nullptr); }

void TXHotDesktopPanel::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fPopupControl) fPopupControl = nullptr;
}

void TXHotDesktopPanel::MouseEnter() {
  inherited::MouseEnter();
  if (!fPopupControl) return;
  const QPoint pointer = Rtl::MouseCursorPos();
  const QList<Rtl::TMonitor> monitors = Rtl::Monitors();
  const int index = Rtl::MonitorIndexOfPoint(pointer);
  const QRect area = index >= 0 ? monitors[index].WorkareaRect : QRect();
  const Rtl::TPoint place = PopupPlace({pointer.x(), pointer.y()}, fPopupControl->Width(), fPopupControl->Height(),
                                       Rtl::Bounds(area.x(), area.y(), area.width(), area.height()));
  fPopupControl->SetBounds(place.X, place.Y, fPopupControl->Width(), fPopupControl->Height());
  fPopupControl->Show();
}

Rtl::TPoint PopupPlace(const Rtl::TPoint& Pointer, int32_t Width, int32_t Height, const Rtl::TRect& WorkArea) {
  return {std::min(Pointer.X - 8, WorkArea.Right - Width), std::min(Pointer.Y - 8, WorkArea.Bottom - Height)};
}

// ---- TXMonitorsComboBox --------------------------------------------------------------

void TXMonitorsComboBox::Construct() {
  inherited::Construct();
  SetStyle(Rtl::csDropDownList);
}

void TXMonitorsComboBox::CreateWnd() {
  inherited::CreateWnd();
  UpdateMonitors();
}

void TXMonitorsComboBox::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg != XM_UPDATEMONITORS) return inherited::Dispatch(Message);
  UpdateMonitors();
}

void TXMonitorsComboBox::UpdateMonitors() {
  int index = std::max(ItemIndex(), 0);
  Items()->BeginUpdate();
  XWinUtils::ListDisplayDevices(Items());
  Items()->EndUpdate();
  SetItemIndex(index < Items()->Count() ? index : 0);
}

int SafeItemIndex(Rtl::TCustomComboBox* List) { return std::max(List->ItemIndex(), 0); }

// ---- Unit ----------------------------------------------------------------------------

namespace {

Rtl::TBitmap* LoadGlyph(const char* Name) {
  QFile file(QStringLiteral(":/bitmaps/%1.xpm").arg(QLatin1String(Name)));
  auto* glyph = Rtl::New<Rtl::TBitmap>();
  glyph->SetPixelFormat(Rtl::pf32bit);
  if (!file.open(QIODevice::ReadOnly)) return glyph;
  QImage image = QImage::fromData(file.readAll(), "XPM").convertToFormat(QImage::Format_ARGB32);
  glyph->SetSize(image.width(), image.height());
  glyph->Image() = image;
  return glyph;
}

const std::initializer_list<Rtl::TClass>& ExtClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXSkinPanel::StaticClass(), TXGroupToolPanel::StaticClass(), TXGroupPanel::StaticClass(), TXIGroupPanel::StaticClass(),
      TXISingleGroupPanel::StaticClass(), TXFlowPanel::StaticClass(), TXMonitorsComboBox::StaticClass(),
      TXHitDesktopPanel::StaticClass(), TXHotDesktopPanel::StaticClass()};
  return classes;
}

}  // namespace

void InitializeExtCtrls() {
  UpArrowGlyph = LoadGlyph("XUARROWB");
  DownArrowGlyph = LoadGlyph("XDARROWB");
  Rtl::RegisterClasses(ExtClasses());
}

void FinalizeExtCtrls() {
  Rtl::UnRegisterClasses(ExtClasses());
  Rtl::FreeAndNil(UpArrowGlyph);
  Rtl::FreeAndNil(DownArrowGlyph);
}

RTL_CLASS_IMPL(TXSkinPanel,
  .Property("BevelShape", &TXSkinPanel::BevelShape, &TXSkinPanel::SetBevelShape).Default(Rtl::bsBox)
  .Property("BevelStyle", &TXSkinPanel::BevelStyle, &TXSkinPanel::SetBevelStyle).Default(Rtl::bvLowered)
  .Property("RgnType", &TXSkinPanel::RgnType, &TXSkinPanel::SetRgnType).Default(rgnControls)
  .Property("TitleBorder", &TXSkinPanel::TitleBorder, &TXSkinPanel::SetTitleBorder)
  .Property("Transparent", &TXSkinPanel::Transparent, &TXSkinPanel::SetTransparent).Default(false))
RTL_CLASS_IMPL(TXCustomGroupToolPanel)
RTL_CLASS_IMPL(TXGroupToolPanel)
RTL_CLASS_IMPL(TXCustomGroupPanel)
RTL_CLASS_IMPL(TXGroupPanel,
  .Property("OnSelect", &TXCustomGroupPanel::OnSelect)
  .Property("OnDeselect", &TXCustomGroupPanel::OnDeselect)
  .Property("OnCheckChanged", &TXCustomGroupPanel::OnCheckChanged)
  .Property("OnRollUpChanged", &TXCustomGroupPanel::OnRollUpChanged))
RTL_CLASS_IMPL(TXIGroupPanel)
RTL_CLASS_IMPL(TXISingleGroupPanel)
RTL_CLASS_IMPL(TXFlowPanel,
  .Property("HorzSpacing", &TXFlowPanel::HorzSpacing, &TXFlowPanel::SetHorzSpacing).Default(6)
  .Property("VertSpacing", &TXFlowPanel::VertSpacing, &TXFlowPanel::SetVertSpacing).Default(6))
RTL_CLASS_IMPL(TXMonitorsComboBox)
RTL_CLASS_IMPL(TXDesktopPanel,
  .Property("AutoEnable", &TXDesktopPanel::AutoEnable, &TXDesktopPanel::SetAutoEnable).Default(true))
RTL_CLASS_IMPL(TXCustomHitDesktopPanel)
RTL_CLASS_IMPL(TXHitDesktopPanel,
  .Property("OnCommand", &TXHitDesktopPanel::OnCommand))
RTL_CLASS_IMPL(TXHotDesktopPanel)

}  // namespace XExtCtrls
