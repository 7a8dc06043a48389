// The style manager's named styles and the style engine: hooks found through the class
// chain, made once per control on its first message, gone with the control or with their
// registration.
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Themes.h"

#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class TCountedHook : public TStyleHook {
  RTL_CLASS(TCountedHook, TStyleHook)
public:
  explicit TCountedHook(TWinControl* Control) : TStyleHook(Control) { ++Made; }
  void Destroy() override {
    ++Freed;
    inherited::Destroy();
  }
  bool HandleMessage(TMessage& Message) override { return Message.Msg == WM_APP; }
  static inline int Made = 0;
  static inline int Freed = 0;
};

class TButtonHook : public TCountedHook {
  RTL_CLASS(TButtonHook, TCountedHook)
public:
  using TCountedHook::TCountedHook;
};

RTL_CLASS_IMPL(TCountedHook)
RTL_CLASS_IMPL(TButtonHook)

}  // namespace

TEST(StyleManager, KnowsItsStylesByExactNameAndKeepsTheSystemStyle) {
  auto* style = New<TCustomStyleServices>(QStringLiteral("Test Blue"), false);
  style->SetSystemColor(clBtnFace, 0xFF0000);
  style->SetStyleColor(scPanel, 0x00FF00);
  TStyleManager::RegisterStyle(style);
  EXPECT_EQ(TStyleManager::Style(QStringLiteral("Test Blue")), style);
  EXPECT_EQ(TStyleManager::Style(QStringLiteral("test blue")), nullptr);
  EXPECT_TRUE(style->Flags().Contains(sfHandleMessages));
  EXPECT_TRUE(style->Available());
  EXPECT_EQ(style->GetSystemColor(clBtnFace), TColor(0xFF0000));
  EXPECT_EQ(style->GetSystemColor(clWindow), ColorToRGB(clWindow)) << "the desktop's where the style sets none";
  EXPECT_EQ(style->GetStyleColor(scPanel), TColor(0x00FF00));
  EXPECT_EQ(style->GetStyleColor(scWindow), clNone);
  style->SetElementColor(twCaptionActive, 0x123456);
  style->SetElementSize(twCaptionActive, 0, 24);
  EXPECT_EQ(style->GetElementColor(twCaptionActive), TColor(0x123456));
  EXPECT_EQ(style->GetElementColor(twCaptionInactive), clNone);
  EXPECT_EQ(style->GetElementSize(twCaptionActive).Height, 24);
  EXPECT_EQ(style->GetElementSize(twFrameLeftActive).Width, 0) << "no size where the style sets none";
  // A window element and an element of another family at the same place in theirs are two.
  static_assert(int(twWindow) == int(tpBar));
  style->SetElementColor(tpBar, 0x654321);
  style->SetElementSize(twWindow, 7, 9);
  EXPECT_EQ(style->GetElementColor(twWindow), clNone);
  EXPECT_EQ(style->GetElementColor(tpBar), TColor(0x654321));
  EXPECT_EQ(style->GetElementSize(tpBar).Height, 0);
  EXPECT_EQ(style->GetElementSize(twWindow).Height, 9);

  TCustomStyleServices* system = TStyleManager::Style(TStyleManager::SystemStyleName);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(TStyleManager::ActiveStyle(), system);
  EXPECT_TRUE(system->IsSystemStyle());
  EXPECT_FALSE(system->Flags().Contains(sfHandleMessages));
  EXPECT_FALSE(system->Available());
  TStyleManager::UnRegisterStyle(QStringLiteral("Test Blue"));
  TStyleManager::UnRegisterStyle(TStyleManager::SystemStyleName);
  EXPECT_EQ(TStyleManager::Style(QStringLiteral("Test Blue")), nullptr);
  EXPECT_EQ(TStyleManager::Style(TStyleManager::SystemStyleName), system);
}

TEST(StyleEngine, FindsTheNearestHookAndMakesItOncePerControlUntilTheControlOrTheRegistrationGoes) {
  const int registered = TStyleEngine::RegisteredCount();
  TStyleEngine::RegisterStyleHook<TCountedHook>(TWinControl::StaticClass());
  TStyleEngine::RegisterStyleHook<TButtonHook>(TCustomButton::StaticClass());
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TButton::StaticClass()), TButtonHook::StaticClass());
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TEdit::StaticClass()), TCountedHook::StaticClass());
  EXPECT_EQ(TStyleEngine::FindStyleHookClass(TControl::StaticClass()), nullptr);

  TCountedHook::Made = TCountedHook::Freed = 0;
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* button = New<TButton>(form.get());
  button->SetParent(form.get());
  TMessage message{WM_APP, 0, 0};
  EXPECT_TRUE(TStyleEngine::HandleMessage(button, message, TStyleManager::ActiveStyle()));
  message.Msg = WM_APP + 1;
  EXPECT_FALSE(TStyleEngine::HandleMessage(button, message, TStyleManager::ActiveStyle()));
  EXPECT_EQ(TCountedHook::Made, 1);
  button->Free();
  EXPECT_EQ(TCountedHook::Freed, 1) << "the hook goes with its control";

  auto* edit = New<TEdit>(form.get());
  EXPECT_FALSE(TStyleEngine::HandleMessage(edit, message, TStyleManager::ActiveStyle()));
  TStyleEngine::UnRegisterStyleHook(TWinControl::StaticClass(), TCountedHook::StaticClass());
  EXPECT_EQ(TCountedHook::Freed, 2) << "the hook goes with its registration";
  message.Msg = WM_APP;
  EXPECT_FALSE(TStyleEngine::HandleMessage(edit, message, TStyleManager::ActiveStyle())) << "no hook for an edit now";
  TStyleEngine::UnRegisterStyleHook(TCustomButton::StaticClass(), TButtonHook::StaticClass());
  EXPECT_EQ(TStyleEngine::RegisteredCount(), registered);
}

TEST(StyleEngine, ShutDownLeavesNoHookRegistrationAndNoStyle) {
  TStyleEngine::RegisterStyleHook<TCountedHook>(TWinControl::StaticClass());
  TStyleManager::RegisterStyle(New<TCustomStyleServices>(QStringLiteral("Test Green"), false));
  FinalizeThemes();
  EXPECT_EQ(TStyleEngine::RegisteredCount(), 0);
  EXPECT_EQ(TStyleManager::Style(QStringLiteral("Test Green")), nullptr);
  EXPECT_EQ(TStyleManager::ActiveStyle(), nullptr);
  InitializeThemes();
  EXPECT_NE(TStyleManager::ActiveStyle(), nullptr);
}

namespace {

// Counts the paints of the hook's own background and content.
class TTrackingHook : public TMouseTrackControlStyleHook {
  RTL_CLASS(TTrackingHook, TMouseTrackControlStyleHook)
public:
  explicit TTrackingHook(TWinControl* Control, bool OverridePaint) : TMouseTrackControlStyleHook(Control) {
    SetOverridePaint(OverridePaint);
  }
  int Backgrounds = 0, Paints = 0;

protected:
  void PaintBackground(TCanvas* Canvas) override { ++Backgrounds; }
  void Paint(TCanvas* Canvas) override { ++Paints; }
};

RTL_CLASS_IMPL(TTrackingHook)

}  // namespace

TEST(StyleHooks, FollowTheMouseAndPaintOverOrUnderTheControlOnlyUnderACustomStyle) {
  auto* custom = New<TCustomStyleServices>(QStringLiteral("Test Track"), false);
  TStyleManager::RegisterStyle(custom);
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 100, 100);
  form->Show();
  struct Case {
    bool OverridePaint;
    TCustomStyleServices* Services;
    bool Handled;
    int Backgrounds, Paints;
  };
  const Case cases[] = {{true, custom, true, 1, 1},
                        {false, custom, false, 1, 0},
                        {true, TStyleManager::ActiveStyle(), false, 0, 0}};
  for (const Case& c : cases) {
    auto hook = MakeOwned<TTrackingHook>(form.get(), c.OverridePaint);
    hook->SetStyleServices(c.Services);
    TMessage enter{CM_MOUSEENTER, 0, 0};
    EXPECT_FALSE(hook->HandleMessage(enter)) << "the control sees the mouse too";
    EXPECT_TRUE(hook->MouseInControl());
    TMessage leave{CM_MOUSELEAVE, 0, 0};
    hook->HandleMessage(leave);
    EXPECT_FALSE(hook->MouseInControl());
    // A paint message outside a paint event paints on nothing, but the hook still decides.
    TMessage paint{WM_PAINT, 0, 0};
    EXPECT_EQ(hook->HandleMessage(paint), c.Handled);
    EXPECT_EQ(hook->Backgrounds, c.Backgrounds);
    EXPECT_EQ(hook->Paints, c.Paints);
  }
  TStyleManager::UnRegisterStyle(QStringLiteral("Test Track"));
}
