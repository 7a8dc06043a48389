// Published properties read and written by name as text.
#include "XCore.Classes.Recovery.h"

#include "Rtl.Classes.h"
#include "Rtl.TypInfo.h"

#include <gtest/gtest.h>

using namespace XCore::Classes;

namespace {

RTL_ENUM(TMode, mdScan, mdRestore)

class TSettings : public Rtl::TComponent {
  RTL_CLASS(TSettings, Rtl::TComponent)
public:
  using TComponent::TComponent;
  int32_t Count = 0;
  bool Deep = false;
  TMode Mode = mdScan;
  QString Folder;
};

RTL_CLASS_IMPL(TSettings,
  .Property("Count", &TSettings::Count)
  .Property("Deep", &TSettings::Deep)
  .Property("Mode", &TSettings::Mode)
  .Property("Folder", &TSettings::Folder))

}  // namespace

TEST(PropText, ReadsAndWritesPublishedPropertiesByName) {
  Rtl::TOwned<TSettings> settings(Rtl::New<TSettings>(nullptr));
  struct Case {
    const char* Name;
    const char* Text;
    bool Sets;
    const char* ReadBack;
  };
  const Case cases[] = {
      {"Count", "42", true, "42"},         {"count", "7", true, "7"},         {"Count", "4x", false, "7"},
      {"Deep", "True", true, "True"},      {"Mode", "mdRestore", true, "mdRestore"},
      {"Mode", "mdNone", false, "mdRestore"}, {"Folder", "/media/card", true, "/media/card"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetPropText(settings.get(), c.Name, c.Text), c.Sets) << c.Name << " " << c.Text;
    QString text;
    EXPECT_TRUE(GetPropText(settings.get(), c.Name, text));
    EXPECT_EQ(text, c.ReadBack) << c.Name << " " << c.Text;
  }
  QString text = "left";
  EXPECT_FALSE(GetPropText(settings.get(), "Missing", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(SetPropText(settings.get(), "Missing", "1"));
  bool deep = false;
  EXPECT_TRUE(GetPropBool(settings.get(), "Deep", deep));
  EXPECT_TRUE(deep);
  EXPECT_TRUE(GetPropBool(settings.get(), "Folder", deep));
  EXPECT_FALSE(deep);
}
