// The form of the newer generation: a form with a control skin of its own whose observable
// tells what happens to the form (shown, hidden, sized, moving, destroyed) and asks its
// observers before window actions go ahead; dialog components drive it through IXForm and
// IXFormOptions. Also the logic of the skinned window frame: border sizes, caption buttons,
// the small icon, the hit test and the caption-button clicks.
#pragma once

#include "Rtl.Forms.h"
#include "Rtl.Menus.h"
#include "Rtl.Themes.h"
#include "XMorel.Interfaces.h"
#include "XMorel.VCL.Skins.h"

#include <memory>
#include <vector>

namespace XMorel::VCL::Forms {

using Interfaces::IXForm;
using Interfaces::IXFormOptions;
using XCore::Engine::Interfaces::IXNotifiable;
using XCore::Engine::Interfaces::IXNotification;
using XCore::Engine::Interfaces::IXObservable;
using XCore::Engine::Interfaces::IXObserver;
using XCore::Engine::Interfaces::TXNotificationRef;

class TXCustomForm : public Rtl::TForm,
                     public virtual IXFormOptions,
                     public virtual IXForm,
                     public virtual IXNotifiable,
                     public virtual IXObserver {
  RTL_CLASS(TXCustomForm, Rtl::TForm)
public:
  using TForm::TForm;
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Destroy() override;

  Skins::TXControlSkin* Skin() const { return fSkin; }
  bool ShowInTaskBar() const { return fShowInTaskBar; }
  // Stores the flag; a visible form joins (or leaves) the application's task-bar list at once.
  void SetShowInTaskBar(bool Value);

  // Asks the observers (a request-action notification); unless one denies it, tells them
  // the action (an action notification) and answers True.
  bool RequestAction(Rtl::TObject* Sender, int32_t Action, int32_t Param);

  // Subscribes ForwardNotification to Observable for the aspect class.
  virtual void ObserveAspect(IXObservable* Observable, Rtl::TClass AspectClass);
  // Passes the notification on to the form's own observers at once.
  virtual void ForwardNotification(IXNotification<>* Notification);

  // The name actually set is the first free of Value, Value1, Value2 ...
  void SetName(const QString& Value) override;
  void SetParent(Rtl::TWinControl* Value) override;
  void Loaded() override;
  bool CloseQuery() override;
  void Dispatch(Rtl::TMessage& Message) override;
  Rtl::HRESULT QueryInterface(const Rtl::TGUID& IID, void** Obj) override;
  int32_t ShowModal() override;

  // The form's messages go to its style hook first while the style of its own skin handles
  // messages (even when the application's style does not).
  void WndProc(Rtl::TMessage& Message) override;
  virtual bool DoHandleStyleMessage(Rtl::TMessage& Message);
  // The style services of the form's skin.
  Rtl::TCustomStyleServices* SkinStyle() const { return fSkin ? fSkin->Skin()->StyleServices() : nullptr; }
  // Whether the style hook draws the frame: a bordered form whose skin's style is a custom
  // one that handles messages. Its window is then frameless, the frame its margins.
  bool StyleFramed() const;

  // IXForm
  IXObservable* GetObservable() override;
  IXFormOptions* GetOptions() override { return this; }
  void Show() override { TForm::Show(); }
  void Hide() override { TForm::Hide(); }
  void SetModalResult(int32_t Value) override { TForm::SetModalResult(Value); }
  int32_t GetModalResult() override { return ModalResult(); }
  void Release() override { TForm::Release(); }
  bool IsModal() override { return TForm::IsModal(); }
  bool IsVisible() override { return Visible(); }
  // IXNotifiable, IXObserver
  void Notify(const TXNotificationRef& Notification) override;
  void Observe(IXObservable* Observable, Rtl::TClass AspectClass) override { ObserveAspect(Observable, AspectClass); }
  // IXFormOptions
  QString GetCaption() override { return Caption(); }
  void SetCaption(const QString& Value) override { TForm::SetCaption(Value); }
  Rtl::TFormBorderStyle GetBorderStyle() override { return BorderStyle(); }
  void SetBorderStyle(Rtl::TFormBorderStyle Value) override { TForm::SetBorderStyle(Value); }
  Rtl::TRect GetBoundsRect() override { return BoundsRect(); }
  void SetBoundsRect(const Rtl::TRect& Value) override { TForm::SetBoundsRect(Value); }
  int32_t GetClientWidth() override { return ClientWidth(); }
  void SetClientWidth(int32_t Value) override { TForm::SetClientWidth(Value); }
  int32_t GetClientHeight() override { return ClientHeight(); }
  void SetClientHeight(int32_t Value) override { TForm::SetClientHeight(Value); }
  int32_t GetLeft() override { return Left(); }
  void SetLeft(int32_t Value) override { TForm::SetLeft(Value); }
  int32_t GetTop() override { return Top(); }
  void SetTop(int32_t Value) override { TForm::SetTop(Value); }
  Rtl::TPosition GetPosition() override { return Position(); }
  void SetPosition(Rtl::TPosition Value) override { TForm::SetPosition(Value); }
  Rtl::TWindowState GetWindowState() override { return WindowState(); }
  void SetWindowState(Rtl::TWindowState Value) override { TForm::SetWindowState(Value); }

protected:
  // Hooks for descendants, empty here.
  virtual void InitForm() {}
  virtual void DoneForm() {}
  virtual void HideForm() {}
  virtual void ShowForm() {}
  // Runs at creation, when parented and on every change of language.
  virtual void UpdateLanguage() {}
  // The modal show of ShowModal: the class library's.
  virtual int32_t ShowModalForm() { return TForm::ShowModal(); }

  void DoCreate() override;
  void DoDestroy() override;
  void DoShow() override;
  void DoHide() override;

  QWidget* CreateWidget(QWidget* ParentWidget) override;

private:
  // A new style of the skin: the frame is measured again, the client size kept.
  void CMCustomStyleChanged(Rtl::TMessage& Message);
  void WMSysCommand(Rtl::TMessage& Message);
  void WMSizing(Rtl::TMessage& Message);
  // Sends the request for an action; True when no observer denied it.
  bool RequestGranted(Rtl::TObject* Sender, int32_t Action, int32_t Param);
  // Dispatches to the observers at once; nothing once the skin is gone.
  void Send(const TXNotificationRef& Notification);
  XCore::Types::TXAnyProcedure LanguageListener();

  Skins::TXControlSkin* fSkin = nullptr;
  bool fShowInTaskBar = false;
};

// The action code of a window command, compared exactly (a command with low bits set, such
// as a move started by the caption, has none); 0 for every other command.
int32_t SysCommandAction(Rtl::WPARAM Command);

// ---- Skinned window frame ------------------------------------------------------------

// The sizes of a style's window elements that the frame is measured from.
struct TXFrameElementSizes {
  int32_t CaptionHeight = 0, SmallCaptionHeight = 0;
  int32_t FrameLeft = 0, SmallFrameLeft = 0;
  int32_t FrameRight = 0, SmallFrameRight = 0;
  int32_t FrameBottom = 0, SmallFrameBottom = 0;
};

// The border of a form: the caption on top, the frames at the sides and bottom (the small
// ones for tool windows); all 0 without a border or without style services.
Rtl::TRect FrameBorderSize(Rtl::TFormBorderStyle BorderStyle, const TXFrameElementSizes& Sizes, bool Available);

using TXBorderIcon = Rtl::TBorderIcon;
using TXBorderIcons = Rtl::TBorderIcons;
using Rtl::biHelp, Rtl::biMaximize, Rtl::biMinimize, Rtl::biSystemMenu;

// Which caption buttons (and the system-menu icon) a frame shows.
struct TXCaptionButtons {
  bool Close = false, Maximize = false, Minimize = false, Help = false, SysMenuIcon = false;
  bool operator==(const TXCaptionButtons&) const = default;
};
TXCaptionButtons VisibleCaptionButtons(Rtl::TFormBorderStyle BorderStyle, TXBorderIcons BorderIcons);

// The rectangles the frame's hit test looks at (window co-ordinates); empty when absent.
struct TXFrameLayout {
  Rtl::TFormBorderStyle BorderStyle = Rtl::bsSizeable;
  Rtl::TWindowState WindowState = Rtl::wsNormal;
  Rtl::TRect Border;  // the border sizes (FrameBorderSize)
  int32_t Width = 0, Height = 0;  // the window's
  Rtl::TRect MenuBar, Caption, CloseButton, MaxButton, MinButton, HelpButton, SysMenuIcon;
};
// The hit-test code of a point in window co-ordinates.
Rtl::LRESULT FrameHitTest(const TXFrameLayout& Layout, const Rtl::TPoint& Point);

// The caption buttons' press and release: the system command a release runs (0 for none).
class TXCaptionButtonTracker {
public:
  // A press over a caption button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP) takes it;
  // answers whether the press was on one.
  bool Press(Rtl::LRESULT HitCode);
  // The release over HitCode: the command of the pressed button when it is released over
  // itself, else 0; the pressed button is cleared either way.
  Rtl::WPARAM Release(Rtl::LRESULT HitCode, Rtl::TWindowState WindowState, TXBorderIcons BorderIcons);
  Rtl::LRESULT Pressed() const { return fPressed; }

private:
  Rtl::LRESULT fPressed = 0;
};

// The small icon of a frame: the form's own icon when it holds one, else the item
// "Application16" of the skin's application images loaded into Target. False when neither.
bool FrameSmallIcon(Rtl::TIcon* FormIcon, Rtl::TIcon* Target);

// The style hook of the framework's forms: under the style of the form's own skin it takes
// over the frame (margins around the client area of a frameless window) and paints the
// caption, the caption buttons in their normal, hot, pushed and disabled states, the small
// icon, the caption text and the borders in the style's window elements; it answers the
// hit test and runs the caption buttons; the client background is the style's window.
class TXFormStyleHook : public Rtl::TMouseTrackControlStyleHook {
  RTL_CLASS(TXFormStyleHook, Rtl::TMouseTrackControlStyleHook)
public:
  // The form's main menu bar under the caption: the visible top items of the first main
  // menu the form owns, in a row in the style's menu-bar colours; the item under the mouse
  // is hot, a press opens its sub-menu below it (or clicks an item without one).
  class TMainMenuBarStyleHook {
  public:
    explicit TMainMenuBarStyleHook(TXFormStyleHook* FormHook) : fFormHook(FormHook) {}
    Rtl::TMainMenu* Menu() const;
    // The bar's height; 0 without a menu.
    int32_t Height() const;
    // The visible top items and their rectangles in the bar at Bar (window co-ordinates).
    std::vector<std::pair<Rtl::TMenuItem*, Rtl::TRect>> ItemRects(const Rtl::TRect& Bar) const;
    void Paint(Rtl::TCanvas* Canvas, const Rtl::TRect& Bar);
    // The mouse at Point over the bar at Bar: the item under it becomes hot (answers
    // whether that changed); a press opens it.
    bool MouseMove(const Rtl::TRect& Bar, const Rtl::TPoint& Point);
    void MouseDown(const Rtl::TRect& Bar, const Rtl::TPoint& Point);
    // The index of the hot item among the visible ones; -1 for none.
    int HotIndex() const { return fHotIndex; }

  private:
    TXFormStyleHook* fFormHook;
    int fHotIndex = -1;
  };

  explicit TXFormStyleHook(Rtl::TWinControl* Control);
  void Destroy() override;
  bool HandleMessage(Rtl::TMessage& Message) override;
  TMainMenuBarStyleHook* MainMenuBarHook();

  Skins::TXControlSkin* FormSkin() const { return fFormSkin; }
  // The frame's rectangles now, in window co-ordinates.
  TXFrameLayout Layout() const;
  Rtl::LRESULT HotButton() const { return fHotButton; }
  Rtl::LRESULT PressedButton() const { return fTracker.Pressed(); }
  bool FormActive() const { return fFormActive; }

protected:
  void PaintBackground(Rtl::TCanvas* Canvas) override;
  // The non-client area on the window's canvas.
  virtual void PaintNC(Rtl::TCanvas* Canvas);
  virtual void Close();
  virtual void Help();
  virtual void Maximize();
  virtual void Minimize();
  virtual void Restore();

private:
  Rtl::TCustomForm* Form() const;
  TXFrameElementSizes ElementSizes() const;
  // The mouse over the caption buttons: hot, pressed and released (answers whether the
  // message was theirs).
  bool CaptionButtonMouse(Rtl::TMessage& Message);
  void RunCommand(Rtl::WPARAM Command);
  void PaintCaptionButton(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect, Rtl::LRESULT Code, Rtl::TThemedWindow Normal,
                          Rtl::TColor Glyph);

  Skins::TXControlSkin* fFormSkin = nullptr;
  std::unique_ptr<TMainMenuBarStyleHook> fMainMenuBarHook;
  Rtl::TIcon* fIcon = nullptr;
  Rtl::LRESULT fHotButton = 0;
  TXCaptionButtonTracker fTracker;
  bool fFormActive = true;
};

// Unit start-up: the form class registered by name and the form hook registered for it;
// shut-down removes both.
void InitializeForms();
void FinalizeForms();

}  // namespace XMorel::VCL::Forms
