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
