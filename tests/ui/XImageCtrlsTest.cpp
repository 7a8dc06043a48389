// Older image controls: glyph groups (exclusive and toggle clicks, image lookup, faded
// disabled glyphs) and hit images (built-in actions against OnCommand).
#include "../support/LauncherDouble.h"
#include "ImageFixtures.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.Messages.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XImageCtrls;
using namespace XMorel::Skin::Data;
using ImageFixtures::FilledBitmap;
using ImageFixtures::JpegBytes;
using ImageFixtures::PixelAt;
using ImageFixtures::PngBytes;

namespace {

struct TGlyphRow {
  TOwned<TComponent> Owner = MakeOwned<TComponent>(nullptr);
  TXGlyphGroup* Group = New<TXGlyphGroup>(Owner.get());
  std::vector<TXGlyph*> Glyphs;

  explicit TGlyphRow(int Count) {
    for (int i = 0; i < Count; ++i) {
      Glyphs.push_back(New<TXGlyph>(Owner.get()));
      Glyphs.back()->SetGroup(Group);
    }
  }
  std::vector<TXButtonState> States() const {
    std::vector<TXButtonState> states;
    for (TXGlyph* glyph : Glyphs) states.push_back(glyph->CheckState());
    return states;
  }
};

// Notes the commands it is called with.
class TCommandLog : public TComponent {
public:
  using TComponent::TComponent;
  void Command(TObject*, int32_t, XEngine::TXHitType Hit, const QString& Name, const QString& Command,
               const QString& Args) {
    Calls << QStringLiteral("%1 %2 %3 %4").arg(int(Hit)).arg(Name, Command, Args);
  }
  QStringList Calls;
};

int Red(TColor Color) { return int(Color & 0xFF); }

}  // namespace

TEST(GlyphGroup, AnExclusiveClickChecksOneGlyphAndKeepsItChecked) {
  TGlyphRow row(3);
  row.Group->SetExclusive(true);
  row.Glyphs[2]->SetCheckState(cstOn);
  row.Glyphs[0]->Click();
  EXPECT_EQ(row.States(), (std::vector<TXButtonState>{cstOn, cstOff, cstOff}));
  row.Glyphs[0]->Click();
  EXPECT_EQ(row.States(), (std::vector<TXButtonState>{cstOn, cstOff, cstOff})) << "a second click keeps it";
  row.Glyphs[1]->SetCheckState(cstOn);
  EXPECT_EQ(row.States(), (std::vector<TXButtonState>{cstOff, cstOn, cstOff})) << "setting the state unchecks too";
}

TEST(GlyphGroup, AToggleClickFlipsOnAndOffAndMixBecomesOn) {
  const struct {
    bool Toggle;
    TXButtonState Before, After;
  } cases[] = {{true, cstOff, cstOn}, {true, cstOn, cstOff}, {true, cstMix, cstOn}, {false, cstOff, cstOff},
               {false, cstMix, cstMix}};
  for (const auto& c : cases) {
    TGlyphRow row(2);
    row.Group->SetToggle(c.Toggle);
    row.Glyphs[0]->SetCheckState(c.Before);
    row.Glyphs[1]->SetCheckState(cstOn);
    row.Glyphs[0]->Click();
    EXPECT_EQ(row.Glyphs[0]->CheckState(), c.After) << c.Toggle << int(c.Before);
    EXPECT_EQ(row.Glyphs[1]->CheckState(), cstOn) << "a toggle group leaves the others alone";
  }
}

TEST(GlyphGroup, MembersLeaveWhenFreedAndForgetAFreedGroup) {
  TGlyphRow row(2);
  row.Glyphs[0]->SetGroup(row.Group);
  EXPECT_EQ(row.Group->GlyphCount(), 2) << "joining twice lists once";
  row.Glyphs[0]->Free();
  EXPECT_EQ(row.Group->GlyphCount(), 1);
  row.Group->Free();
  EXPECT_EQ(row.Glyphs[1]->Group(), nullptr);
}

TEST(GlyphSkinData, ImagesAreFoundByNameAndADisabledLayerGlyphFadesOnlyPngs) {
  TOwned<TComponent> owner = MakeOwned<TComponent>(nullptr);
  auto* box = New<XControls::TXSkinImagesBox>(owner.get());
  auto add = [&](const char* Name, const char* DataClass, const QByteArray& Bytes) {
    auto* item = box->Images()->Add();
    item->SetDisplayName(QString::fromUtf8(Name));
    ASSERT_TRUE(item->Data()->LoadFromObject(ImageFixtures::ImageOf(QString::fromUtf8(DataClass), Bytes).get()));
  };
  add("Png", "TPngImage", PngBytes(24, 24));
  add("Jpeg", "TJPEGImage", JpegBytes(24, 24));
  auto* data = New<TXLayerGlyphGroupSkinData>(owner.get());
  EXPECT_EQ(data->IndexOfImage(QStringLiteral("jpeg")), -1) << "no glyph box yet";
  data->ImageData()->SetGlyphImages(box);
  EXPECT_EQ(data->IndexOfImage(QStringLiteral("jpeg")), 1);
  EXPECT_EQ(data->IndexOfImage(QStringLiteral("none")), -1);

  auto* glyph = New<TXGlyph>(owner.get());
  auto draw = [&](bool Enabled, int Index) {
    glyph->SetEnabled(Enabled);
    auto bitmap = FilledBitmap(24, 24, clWhite);
    data->DrawGlyph(glyph, bitmap->Canvas(), Enabled ? cstOff : cstDis, Index, Rect(0, 0, 24, 24));
    return PixelAt(bitmap.get(), 2, 2);
  };
  const int opaque = Red(draw(true, 0));
  EXPECT_LT(opaque, 40) << "the pattern is dark at the top left";
  EXPECT_NEAR(Red(draw(false, 0)), (opaque * 51 + 255 * 205) / 256, 6) << "a PNG keeps a fifth of its opacity";
  EXPECT_EQ(draw(false, 1), draw(true, 1)) << "a JPEG is drawn opaque";
}

class HitImages : public ::testing::Test {
protected:
  void SetUp() override {
    fAreas = MakeOwned<XControls::TXImageAreaCollection>(nullptr);
    fImage = MakeOwned<TXHitImage>(nullptr);
    fLog = MakeOwned<TCommandLog>(nullptr);
    fImage->OnCommand = XEngine::TXCommandEvent(fLog.get(), &TCommandLog::Command);
  }

  void ClickArea(XEngine::TXHitType Hit, const char* Args) {
    auto* area = fAreas->GetItem(fAreas->Add()->Index());
    area->SetDisplayName(QStringLiteral("area"));
    area->SetHit(Hit);
    area->SetArgs(QString::fromUtf8(Args));
    area->SetHint(QStringLiteral("tip"));
    fImage->SetArea(area);
    fImage->Click();
  }

  TLauncherDouble fLauncher;
  TOwned<XControls::TXImageAreaCollection> fAreas;
  TOwned<TXHitImage> fImage;
  TOwned<TCommandLog> fLog;
};

TEST_F(HitImages, AWebHitOpensItsAddressAndCallsNoCommand) {
  ClickArea(XEngine::xhtWeb, "https://example.org");
  EXPECT_EQ(fImage->Hint(), QStringLiteral("tip"));
  EXPECT_EQ(fImage->Cursor(), XControls::HitCursor(XEngine::xhtWeb));
  EXPECT_EQ(fLauncher.Requests, (std::vector<TLauncherDouble::TRequest>{{QStringLiteral("open"), QStringLiteral("https://example.org")}}));
  ProcessMessagesFor(120);
  EXPECT_TRUE(fLog->Calls.isEmpty());
}

TEST_F(HitImages, ACustomHitCallsOnCommandAfterFiftyMilliseconds) {
  ClickArea(XEngine::xhtCustom, "x=1");
  EXPECT_TRUE(fLog->Calls.isEmpty()) << "not at once";
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !fLog->Calls.isEmpty(); }, 5000));
  EXPECT_EQ(fLog->Calls, QStringList{QStringLiteral("%1 area  x=1").arg(int(XEngine::xhtCustom))});
  EXPECT_TRUE(fLauncher.Requests.empty());
}

TEST(HitImage, PublishesOnCommandSoThatAFormCanWireIt) {
  const TPropInfo* event = GetPropInfo(TXHitImage::StaticClass(), QStringLiteral("OnCommand"));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->PropType->Kind, tkMethod);
}

TEST(ImageListView, EveryImageBecomesAnItemWithItsOwn32PixelIcon) {
  using XMedia::Graphics::Containers::TXImageCollection;
  TOwned<TXImageCollection> images = MakeOwned<TXImageCollection>(nullptr);
  images->Add()->Data()->Assign(ImageFixtures::ImageOf(QStringLiteral("TPngImage"), PngBytes(64, 32)).get());
  images->Add()->Data()->Assign(
      ImageFixtures::ImageOf(QStringLiteral("TIcon"), ImageFixtures::IconBytes({16, 32})).get());
  images->Add()->Data()->Assign(ImageFixtures::ImageOf(QStringLiteral("TPngImage"), QByteArray("not a picture")).get());

  TOwned<TXImageListView> view = MakeOwned<TXImageListView>(nullptr);
  view->ImageBorder()->SetLeft(2);
  view->ImageBorder()->SetTop(3);
  view->ImageBorder()->SetRight(4);
  view->ImageBorder()->SetBottom(5);
  view->SetImages(images.get());
  EXPECT_EQ(view->IconSpacing(), XMedia::Types::MakeSize(32 + 6, 32 + 8));
  ASSERT_EQ(view->ItemCount(), 3);
  ASSERT_EQ(view->ImageList()->Count(), 3) << "a picture that does not decode gets a placeholder";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view->Items(i)->Data(), images->GetItem(i));
    EXPECT_EQ(view->Items(i)->ImageIndex(), i);
  }
  EXPECT_EQ(view->LargeImages(), view->ImageList());

  const auto drawn = [&](int Index) {
    TOwned<TBitmap> bitmap = FilledBitmap(32, 32, clWhite);
    view->ImageList()->Draw(bitmap->Canvas(), 0, 0, Index);
    return bitmap;
  };
  TOwned<TBitmap> wide = drawn(0);
  EXPECT_EQ(PixelAt(wide.get(), 16, 2), clWhite) << "a 2:1 picture is centred, shrunk to 32 x 16";
  EXPECT_NE(PixelAt(wide.get(), 16, 16), clWhite);
  EXPECT_EQ(PixelAt(drawn(1).get(), 16, 16), 0x0000FF00) << "the icon's 32-pixel entry, green";
  EXPECT_EQ(PixelAt(drawn(2).get(), 16, 16), clBlack) << "the crossed placeholder box";

  view->SetImages(nullptr);
  EXPECT_EQ(view->ItemCount(), 0);
  EXPECT_EQ(view->ImageList()->Count(), 0);
}

// The view lays its icons out at the spacing of the image and its border: neighbours stand
// 32 pixels plus the left and right border apart, rows 32 plus the top and bottom border.
TEST(ImageListView, TheImageBorderSpacesTheIconsInTheView) {
  using XMedia::Graphics::Containers::TXImageCollection;
  TOwned<TXImageCollection> images = MakeOwned<TXImageCollection>(nullptr);
  for (int i = 0; i < 4; ++i)
    images->Add()->Data()->Assign(ImageFixtures::ImageOf(QStringLiteral("TPngImage"), PngBytes(32, 32)).get());
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 200, 200);
  auto* view = New<TXImageListView>(form.get());
  view->SetParent(form.get());
  view->SetBounds(0, 0, 150, 190);
  view->ImageBorder()->SetLeft(10);
  view->ImageBorder()->SetRight(12);
  view->ImageBorder()->SetTop(6);
  view->ImageBorder()->SetBottom(8);
  view->SetImages(images.get());
  form->Show();
  auto* list = static_cast<QListWidget*>(view->Widget());
  const QRect first = list->visualItemRect(list->item(0)), second = list->visualItemRect(list->item(1)),
              third = list->visualItemRect(list->item(2));
  EXPECT_EQ(second.left() - first.left(), 32 + 10 + 12);
  EXPECT_EQ(second.top(), first.top());
  EXPECT_EQ(third.left(), first.left()) << "150 pixels hold two icons a row";
  EXPECT_EQ(third.top() - first.top(), 32 + 6 + 8);
}
