// The flow panel, which places its children one after another, and the notification-area
// (tray) icon.
#pragma once

#include "Rtl.StdCtrls.h"

class QImage;
class QPoint;
class QSystemTrayIcon;
class QTimer;

namespace Rtl {

class TCustomImageList;
class TIcon;
class TPopupMenu;
class TStatusNotifierItem;

// The shape of a bevel: a frame, or one line along one edge.
RTL_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)

// ---- Flow panel ----------------------------------------------------------------------

// Places its visible children left to right in their order, each inside its margins,
// starting a new row where one does not fit; with AutoSize it takes the size of one row.
class TFlowPanel : public TCustomPanel {
  RTL_CLASS(TFlowPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;

  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value);

protected:
  void AlignControls(TRect& Client) override;
  bool ArrangesControls() const override { return true; }

private:
  bool fAutoSize = false;
};

// ---- Tray icon -----------------------------------------------------------------------

RTL_ENUM(TBalloonFlags, bfNone, bfInfo, bfWarning, bfError)

// The program's icon in the desktop's notification area, shown only where the desktop has
// one, and made when one starts later: hint, pop-up menu on the right button, click and
// double click, balloon hints and an animation through the images of an image list. A
// notification area that takes its items over the session bus (a StatusNotifier watcher)
// gets an item of ours there, also when it starts later. Its properties are published
// here, so that every descendant streams them.
class TCustomTrayIcon : public TComponent {
  RTL_CLASS(TCustomTrayIcon, TComponent)
public:
  explicit TCustomTrayIcon(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  bool Visible() const { return fVisible; }
  void SetVisible(bool Value);
  QString Hint() const { return fHint; }
  void SetHint(const QString& Value);
  TIcon* Icon() const { return fIcon; }
  void SetIcon(TIcon* Value);
  TCustomImageList* Icons() const { return fIcons; }
  void SetIcons(TCustomImageList* Value);
  int32_t IconIndex() const { return fIconIndex; }
  void SetIconIndex(int32_t Value);
  TPopupMenu* PopupMenu() const { return fPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  // The animation steps through Icons every AnimateInterval ms while Animate is on.
  bool Animate() const { return fAnimate; }
  void SetAnimate(bool Value);
  uint32_t AnimateInterval() const { return fAnimateInterval; }
  void SetAnimateInterval(uint32_t Value);

  QString BalloonHint() const { return fBalloonHint; }
  void SetBalloonHint(const QString& Value) { fBalloonHint = Value; }
  QString BalloonTitle() const { return fBalloonTitle; }
  void SetBalloonTitle(const QString& Value) { fBalloonTitle = Value; }
  int32_t BalloonTimeout() const { return fBalloonTimeout; }
  void SetBalloonTimeout(int32_t Value) { fBalloonTimeout = Value; }
  TBalloonFlags BalloonFlags() const { return fBalloonFlags; }
  void SetBalloonFlags(TBalloonFlags Value) { fBalloonFlags = Value; }
  // Shows BalloonHint with BalloonTitle for BalloonTimeout ms.
  void ShowBalloonHint();

  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnBalloonClick;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseEvent OnMouseDown;
  TNotifyEvent OnAnimate;

protected:
  // What a click, a double click and a balloon click do: their events.
  virtual void Click();
  virtual void DblClick();
  virtual void BalloonClick();
  // One animation step: the next image of Icons, then OnAnimate.
  virtual void DoOnAnimate();

private:
  void UpdateTray();
  // The item for the session bus's notification area, made with the icon's state.
  void MakeNotifierItem();
  void UpdateIcon();
  QImage CurrentImage() const;
  void Activated(int Reason);
  void Clicked(const QPoint& Pos);
  // Hears that a notification area started ("TaskbarCreated").
  void WindowProc(TMessage& Message);

  HWND fWindow = 0;
  QSystemTrayIcon* fTray = nullptr;  // made while visible where the desktop has a tray
  TStatusNotifierItem* fItem = nullptr;  // instead, while a watcher runs on the session bus
  QObject* fWatcherWatch = nullptr;
  QTimer* fAnimateTimer = nullptr;
  bool fVisible = false;
  QString fHint;
  TIcon* fIcon = nullptr;
  TCustomImageList* fIcons = nullptr;
  int32_t fIconIndex = 0;
  TPopupMenu* fPopupMenu = nullptr;
  bool fAnimate = false;
  uint32_t fAnimateInterval = 1000;
  QString fBalloonHint;
  QString fBalloonTitle;
  int32_t fBalloonTimeout = 10000;
  TBalloonFlags fBalloonFlags = bfNone;
};

class TTrayIcon : public TCustomTrayIcon {
  RTL_CLASS(TTrayIcon, TCustomTrayIcon)
public:
  using TCustomTrayIcon::TCustomTrayIcon;
};

// Unit start-up and shut-down: the classes registered by name.
void InitializeExtCtrls();
void FinalizeExtCtrls();

}  // namespace Rtl
