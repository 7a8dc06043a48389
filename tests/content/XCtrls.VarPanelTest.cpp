// Content objects and the content panel: the container file of each kind of content
// object, the frame a panel chooses for a content (pictures as simple maps first, maps
// only with areas), auto-sizing to a maximum width, the frame registry, and a click on the
// content that reaches the panel's handler 50 ms later unless the action is empty.
#include "XCtrls.VarPanel.h"

#include "ContentFixtures.h"
#include "NetTestSupport.h"
#include "Rtl.Forms.h"
#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"
#include "XCtrls.VarPanel.Map.h"
#include "XCtrls.VarPanel.SimpleMap.h"
#include "XMaps.h"
#include "XMedia.h"
#include "XMedia.Html.Containers.h"
#include "XMorel.VCL.Images.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace XCtrls::VarPanel;
using namespace XMaps;
using XCtrls::VarPanel::Map::TXVarMapFrame;
using XCtrls::VarPanel::SimpleMap::TXVarSimpleMapFrame;
using XMedia::Graphics::Containers::TXImageObject;
using XMedia::Html::Containers::TXHtmlObject;

namespace {

void LoadPng(TXImageObject* Target, int W, int H) {
  const QByteArray png = ContentFixtures::PngBytes(W, H);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  ASSERT_TRUE(Target->LoadFromStream(QStringLiteral("TPngImage"), stream.get()));
}

QByteArray Saved(Rtl::TClass FilerClass, Rtl::TObject* Object) {
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  if (!XFiler::SaveObjectToStream(stream.get(), FilerClass, Object, 0, {}, nullptr, false)) return {};
  return stream->Bytes();
}

// An image map of W x H: the base area and one clickable area, with a picture per state.
void FillMap(TXMapObject* Map, int W, int H) {
  Map->SetWidth(W);
  Map->SetHeight(H);
  Map->SetImagesSuffix(QStringLiteral("map"));
  auto* base = Map->Areas()->GetItem(Map->Areas()->Add()->Index());
  base->SetArea(Rtl::Rect(0, 0, W, H));
  auto* button = Map->Areas()->GetItem(Map->Areas()->Add()->Index());
  button->SetDisplayName(QStringLiteral("buy"));
  button->SetHit(XEngine::xhtCustom);
  button->SetCommand(QStringLiteral("open_shop"));
  button->SetArea(Rtl::Rect(10, 10, 40, 30));
  for (const char* name : {"Off_map", "Hot_map"}) {
    auto* image = Map->Images()->Add();
    image->SetDisplayName(QString::fromLatin1(name));
    LoadPng(image->Data(), W, H);
  }
}

class TCommandLog : public Rtl::TObject {
public:
  void Command(Rtl::TObject* Sender, int32_t, XEngine::TXHitType Hit, const QString& HitName, const QString& Command,
               const QString& Args) {
    Commands << QStringList{HitName, Command, Args};
    LastSender = Sender;
    LastHit = Hit;
  }
  QList<QStringList> Commands;
  Rtl::TObject* LastSender = nullptr;
  XEngine::TXHitType LastHit = XEngine::xhtNone;
};

class ContentPanel : public testing::Test {
protected:
  void SetUp() override {
    form.reset(Rtl::New<Rtl::TForm>(nullptr));
    form->SetBounds(0, 0, 800, 600);
    panel = Rtl::New<TXVarPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 100);
    panel->OnCommand = XEngine::TXCommandEvent(&log, &TCommandLog::Command);
  }
  Rtl::TOwned<Rtl::TForm> form;
  TXVarPanel* panel = nullptr;
  TCommandLog log;
};

}  // namespace

TEST(ContentFiles, EachKindStoresOnlyItsOwnObjectUnderItsClassName) {
  Rtl::TOwned<TXHtmlObject> html = Rtl::MakeOwned<TXHtmlObject>();
  html->SetLink(QStringLiteral("http://example.org/ad"));
  html->SetWidth(300);
  Rtl::TOwned<TXSimpleMapObject> simple = Rtl::MakeOwned<TXSimpleMapObject>();
  LoadPng(simple.get(), 30, 20);
  simple->SetAlpha(128);
  simple->SetBlend(false);
  simple->Hit()->SetDisplayName(QStringLiteral("visit"));
  simple->Hit()->SetHit(XEngine::xhtWeb);
  simple->Hit()->SetArgs(QStringLiteral("example.org"));
  Rtl::TOwned<TXMapObject> map = Rtl::MakeOwned<TXMapObject>();
  FillMap(map.get(), 60, 40);

  const struct {
    const char* Name;
    Rtl::TClass Filer;
    Rtl::TPersistent* Object;
  } cases[] = {{"TXHtmlObject", XMedia::TXRHtmlObjectFiler::StaticClass(), html.get()},
               {"TXSimpleMapObject", XMedia::TXRSimpleMapObjectFiler::StaticClass(), simple.get()},
               {"TXMapObject", XMedia::TXRMapObjectFiler::StaticClass(), map.get()}};
  for (const auto& c : cases) {
    const QByteArray bytes = Saved(c.Filer, c.Object);
    ASSERT_FALSE(bytes.isEmpty()) << c.Name;
    Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
    Rtl::TOwned<XCore::Formats::XQStream::TXQStream> container = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
    ASSERT_TRUE(container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0));
    EXPECT_EQ(container->StreamType().FormatID, 3000) << c.Name;
    EXPECT_EQ(container->StreamType().FormatName, QByteArray(c.Name));
    container->Reset();

    Rtl::TOwned<Rtl::TPersistent> copy(static_cast<Rtl::TPersistent*>(c.Object->ClassType()->NewObject()));
    ASSERT_TRUE(XFiler::LoadObjectFromRawString(bytes, c.Filer, copy.get(), 0, {}, nullptr, false)) << c.Name;
    // Another kind of object gets no group from the filer.
    Rtl::TOwned<XMedia::TXRContentObjectFiler> filer(static_cast<XMedia::TXRContentObjectFiler*>(c.Filer->NewObject()));
    filer->Prepare(html.get() == c.Object ? static_cast<Rtl::TObject*>(map.get()) : html.get(), 0, {});
    EXPECT_EQ(filer->Groups()->Count(), 0) << c.Name;
  }
  Rtl::TOwned<TXSimpleMapObject> simpleCopy = Rtl::MakeOwned<TXSimpleMapObject>();
  ASSERT_TRUE(XFiler::LoadObjectFromRawString(Saved(XMedia::TXRSimpleMapObjectFiler::StaticClass(), simple.get()),
                                              XMedia::TXRSimpleMapObjectFiler::StaticClass(), simpleCopy.get(), 0, {},
                                              nullptr, false));
  EXPECT_EQ(simpleCopy->Alpha(), 128);
  EXPECT_FALSE(simpleCopy->Blend());
  EXPECT_EQ(simpleCopy->Hit()->Hit(), XEngine::xhtWeb);
  EXPECT_EQ(simpleCopy->Hit()->Args(), QStringLiteral("example.org"));
  EXPECT_EQ(simpleCopy->Width(), 30);

  Rtl::TOwned<TXMapObject> mapCopy = Rtl::MakeOwned<TXMapObject>();
  ASSERT_TRUE(XFiler::LoadObjectFromRawString(Saved(XMedia::TXRMapObjectFiler::StaticClass(), map.get()),
                                              XMedia::TXRMapObjectFiler::StaticClass(), mapCopy.get(), 0, {}, nullptr,
                                              false));
  EXPECT_EQ(mapCopy->ImagesSuffix(), QStringLiteral("map"));
  ASSERT_EQ(mapCopy->Areas()->Count(), 2);
  EXPECT_EQ(mapCopy->Areas()->GetItem(1)->Area(), Rtl::Rect(10, 10, 40, 30));
  ASSERT_EQ(mapCopy->Images()->Count(), 2);
  EXPECT_EQ(mapCopy->Images()->GetItem(1)->GetDisplayName(), QStringLiteral("Hot_map"));
  EXPECT_EQ(mapCopy->Images()->GetItem(1)->Data()->Size(), map->Images()->GetItem(1)->Data()->Size());

  simple->Clear();
  EXPECT_EQ(simple->Alpha(), 255);
  EXPECT_TRUE(simple->Blend());
  EXPECT_TRUE(simple->Hit()->IsEmpty());
  html->Clear();
  EXPECT_TRUE(html->IsEmpty());
}

TEST(ContentFrames, RegisteringAClassTwiceKeepsOneEntryAndBothKinds) {
  ASSERT_EQ(VarFrameClassCount(), 2);
  EXPECT_TRUE(AvailableContentKinds().test(1) && AvailableContentKinds().test(2));
  RegisterVarFrame(7, TXVarMapFrame::FrameClass());
  EXPECT_EQ(VarFrameClassCount(), 2);
  EXPECT_TRUE(RegisteredContentKinds().test(2) && RegisteredContentKinds().test(7));
  EXPECT_TRUE(AvailableContentKinds().test(7));
  XCtrls::VarPanel::InitializeVarPanel();
  XCtrls::VarPanel::SimpleMap::InitializeSimpleMapFrame();
  XCtrls::VarPanel::Map::InitializeMapFrame();
  EXPECT_FALSE(RegisteredContentKinds().test(7));
}

TEST_F(ContentPanel, APictureGetsTheSimpleMapFrameAndAMapWithoutAreasNone) {
  Rtl::TOwned<TXImageObject> picture = Rtl::MakeOwned<TXImageObject>();
  LoadPng(picture.get(), 40, 20);
  panel->SetContent(picture.get());
  ASSERT_NE(dynamic_cast<TXVarSimpleMapFrame*>(panel->Frame()), nullptr);
  EXPECT_EQ(panel->Frame()->Parent(), panel);
  EXPECT_EQ(panel->Frame()->Width(), 200);

  Rtl::TOwned<TXMapObject> map = Rtl::MakeOwned<TXMapObject>();
  FillMap(map.get(), 60, 40);
  panel->SetContent(map.get());
  auto* mapFrame = dynamic_cast<TXVarMapFrame*>(panel->Frame());
  ASSERT_NE(mapFrame, nullptr);
  EXPECT_EQ(mapFrame->Map()->Width(), 60);
  EXPECT_EQ(mapFrame->Map()->Areas()->Count(), 2);
  EXPECT_FALSE(mapFrame->Map()->PlainMode());
  EXPECT_EQ((panel->Width() - mapFrame->Width()) / 2, mapFrame->Left());

  // The old frame goes even when nothing takes the new content.
  map->Areas()->Clear();
  const int components = panel->ComponentCount();
  panel->SetContent(map.get());
  EXPECT_EQ(panel->Frame(), nullptr);
  EXPECT_EQ(panel->ComponentCount(), components - 1);

  Rtl::TOwned<TXSimpleMapObject> noPicture = Rtl::MakeOwned<TXSimpleMapObject>();
  noPicture->Hit()->SetHit(XEngine::xhtCustom);
  panel->SetContent(noPicture.get());
  EXPECT_EQ(panel->Frame(), nullptr);
}

TEST_F(ContentPanel, AutoSizeScalesTheContentToTheMaximumWidth) {
  Rtl::TOwned<TXImageObject> picture = Rtl::MakeOwned<TXImageObject>();
  LoadPng(picture.get(), 592, 100);
  panel->SetAutoSize(true);
  panel->SetBorderWidth(2);
  panel->SetMaxWidth(300);
  panel->SetContent(picture.get());
  EXPECT_EQ(panel->Width(), 300);
  EXPECT_EQ(panel->Height(), 54);
  ASSERT_NE(panel->Frame(), nullptr);
  EXPECT_EQ(panel->Frame()->BoundsRect(), Rtl::Rect(2, 2, 298, 52));

  // Without a maximum the panel takes the content's size and the border.
  panel->SetMaxWidth(0);
  panel->SetContent(picture.get());
  EXPECT_EQ(panel->Width(), 596);
  EXPECT_EQ(panel->Height(), 104);
  EXPECT_EQ(panel->Frame()->BoundsRect(), Rtl::Rect(2, 2, 594, 102));
}

TEST_F(ContentPanel, AClickSendsTheActionFiftyMillisecondsLaterUnlessItIsEmpty) {
  Rtl::TOwned<TXSimpleMapObject> simple = Rtl::MakeOwned<TXSimpleMapObject>();
  LoadPng(simple.get(), 40, 20);
  panel->SetContent(simple.get());
  auto* frame = dynamic_cast<TXVarSimpleMapFrame*>(panel->Frame());
  ASSERT_NE(frame, nullptr);
  frame->Image()->OnClick(frame->Image());
  NetTest::RunUntil([] { return false; }, 150);
  EXPECT_TRUE(log.Commands.isEmpty());

  simple->Hit()->SetDisplayName(QStringLiteral("shop"));
  simple->Hit()->SetHit(XEngine::xhtCustom);
  simple->Hit()->SetCommand(QStringLiteral("open_shop"));
  simple->Hit()->SetArgs(QStringLiteral("7"));
  simple->Hit()->SetHint(QStringLiteral("Visit"));
  panel->SetContent(simple.get());
  frame = dynamic_cast<TXVarSimpleMapFrame*>(panel->Frame());
  EXPECT_EQ(frame->Image()->Hint(), QStringLiteral("Visit"));
  QElapsedTimer clock;
  clock.start();
  frame->Image()->OnClick(frame->Image());
  EXPECT_TRUE(log.Commands.isEmpty());
  ASSERT_TRUE(NetTest::RunUntil([&] { return !log.Commands.isEmpty(); }, 2000));
  EXPECT_GE(clock.elapsed(), 50);
  EXPECT_EQ(log.Commands.first(), (QStringList{QStringLiteral("shop"), QStringLiteral("open_shop"), QStringLiteral("7")}));
  EXPECT_EQ(log.LastSender, panel);
  EXPECT_EQ(log.LastHit, XEngine::xhtCustom);
}
