// The system object: DPI scaling, the folder macros over the XDG folders, item id lists.
#include "XPlatform.System.h"

#include "Rtl.ImgList.h"

#include "../platform/UserEnvironment.h"
#include "../support/LauncherDouble.h"

#include <QDir>
#include <QFile>
#include <cstring>

using namespace XPlatform::System;

namespace {

// Sets the screen density for one test and puts the start-up one back.
class DPIScope {
public:
  DPIScope(int32_t X, int32_t Y) : fX(ScreenDPIX), fY(ScreenDPIY) { SetScreenDPI(X, Y); }
  ~DPIScope() { SetScreenDPI(fX, fY); }

private:
  int32_t fX, fY;
};

class SystemObject : public UserEnvironment {};

}  // namespace

TEST(ScreenMetrics, ScaledSizesFollowTheVerticalDensity) {
  {
    DPIScope dpi(96, 144);
    EXPECT_EQ(ScaleByDPI(21), 32);
    EXPECT_EQ(DPIScaled[20], 32);
    EXPECT_EQ(DPIScaled[0], 2);  // 1.5 rounds up
    EXPECT_EQ(DPIScaled100, 150);
    EXPECT_EQ(ScaleByDPI(-3), -5);
  }
  DPIScope dpi(96, 96);
  for (int32_t n = 1; n <= 21; ++n) EXPECT_EQ(DPIScaled[n - 1], n);
  EXPECT_EQ((std::array{DPIScaled23, DPIScaled32, DPIScaled75, DPIScaled100}), (std::array<uint16_t, 4>{23, 32, 75, 100}));
  EXPECT_GT(MetricIconX, MetricSmallIconX);
}

TEST_F(SystemObject, MacrosExpandToTheUsersFolders) {
  Rtl::TOwned system(Rtl::New<TXBVSystem>());
  const QString documents = HomePath(QStringLiteral("Documents/"));
  EXPECT_EQ(system->MyDocumentsFolder(), documents);
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("<mydoc>x.txt")), documents + QStringLiteral("x.txt"));
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("a<wpf>b")), QStringLiteral("ab"));
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("<appdata>Brevane")), HomePath(QStringLiteral(".local/share/Brevane")));
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("<home>|<HOME>")), HomePath() + QStringLiteral("/|<HOME>"));
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("<mypictures><mymusic><desk>")),
            HomePath(QStringLiteral("Pictures/")) + HomePath(QStringLiteral("Music/")) + HomePath(QStringLiteral("Desktop/")));
  EXPECT_EQ(system->ExpandSystemMacros(QStringLiteral("<user>@<com>")), system->UserName() + u'@' + system->ComputerName());
  EXPECT_TRUE(system->TempFolder().endsWith(u'/'));
}

TEST_F(SystemObject, OpeningGoesToTheOpenerAndOnlyParametersStartAProgram) {
  // An executable script with a photo's name, as a card mounted with the default mask gives it.
  const QString photo = HomePath(QStringLiteral("IMG_0001.JPG"));
  QFile script(photo);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\ntouch \"$HOME/ran\"\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  Rtl::TOwned system(Rtl::New<TXBVSystem>());
  TLauncherDouble launcher;
  EXPECT_TRUE(system->Open(photo));
  EXPECT_TRUE(system->Open(u'"' + photo + u'"'));
  EXPECT_TRUE(system->MailTo(QStringLiteral("a@b.org")));
  EXPECT_TRUE(system->ShellExecute(QStringLiteral("\"/usr/bin/tool\""), QStringLiteral("/a \"b c\""), HomePath()));
  const std::vector<TLauncherDouble::TRequest> expected = {
      {QStringLiteral("open"), photo},
      {QStringLiteral("open"), photo},
      {QStringLiteral("open"), QStringLiteral("mailto:a@b.org")},
      {QStringLiteral("start"), QStringLiteral("/usr/bin/tool"), QStringLiteral("/a"), QStringLiteral("b c")}};
  EXPECT_EQ(launcher.Requests, expected);
  EXPECT_EQ(launcher.Folders.back(), HomePath());
  EXPECT_FALSE(QFile::exists(HomePath(QStringLiteral("ran"))));
}

TEST(ItemIdLists, SizeNextCopyAndConcat) {
  // Two items of 4 and 3 bytes, then the terminator.
  const uint8_t bytes[] = {4, 0, 'a', 'b', 3, 0, 'c', 0, 0};
  PItemIDList list = PidlAlloc(sizeof bytes);
  std::memcpy(list, bytes, sizeof bytes);
  EXPECT_EQ(PidlSize(list), sizeof bytes);
  EXPECT_EQ(PidlNext(list), list + 4);
  EXPECT_EQ(PidlSize(PidlNext(list)), 5u);
  EXPECT_EQ(PidlSize(nullptr), 0u);

  PItemIDList copy = PidlCopy(list);
  ASSERT_NE(copy, list);
  EXPECT_EQ(std::memcmp(copy, bytes, sizeof bytes), 0);

  PItemIDList both = PidlConcat(list, PidlNext(list));
  EXPECT_EQ(PidlSize(both), 12u);
  const uint8_t expected[] = {4, 0, 'a', 'b', 3, 0, 'c', 3, 0, 'c', 0, 0};
  EXPECT_EQ(std::memcmp(both, expected, sizeof expected), 0);
  PItemIDList second = PidlConcat(nullptr, list);
  EXPECT_EQ(std::memcmp(second, bytes, sizeof bytes), 0);
  for (PItemIDList p : {list, copy, both, second}) PidlFree(p);
}

TEST(ShellImageLists, LargeAndSmallShareTheSystemIconsAtTheIconMetrics) {
  using namespace XPlatform::System;
  struct Case {
    Rtl::TCustomImageList* List;
    int32_t Width, Height;
  } cases[] = {{ShellLargeImages, MetricIconX, MetricIconY}, {ShellSmallImages, MetricSmallIconX, MetricSmallIconY}};
  for (const Case& c : cases) {
    ASSERT_NE(c.List, nullptr);
    EXPECT_EQ(c.List->Width(), c.Width);
    EXPECT_EQ(c.List->Height(), c.Height);
    EXPECT_TRUE(c.List->ShareImages());
    EXPECT_EQ(c.List->ColorDepth(), Rtl::cd32Bit);
    EXPECT_EQ(c.List->DrawingStyle(), Rtl::dsTransparent);
    EXPECT_EQ(c.List->Handle(), Rtl::SystemImageList());
  }
  EXPECT_GT(MetricIconX, MetricSmallIconX);
  const int index = Rtl::SystemIconIndex(QDir::homePath());
  EXPECT_GT(ShellLargeImages->Count(), index);
  EXPECT_EQ(ShellSmallImages->Count(), ShellLargeImages->Count());
}
