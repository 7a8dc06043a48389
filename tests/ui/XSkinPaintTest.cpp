// Skin painting: window regions made from visible controls, border regions, and the mouse
// painters of image maps on a map that records what it is asked to repaint.
#include "XSkinPaint.h"

#include "Rtl.Forms.h"
#include "Rtl.Regions.h"
#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"
#include "XControls.h"
#include "XExtCtrls.h"
#include "XMedia.Classes.h"
#include "XPlatform.System.h"
#include "XSkin.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XControls;
using namespace XSkinPaint;

namespace {

// A frame whose "FullRgn" is a text, as a frame definition may publish it.
class TXRegionFrame : public TFrame {
  RTL_CLASS(TXRegionFrame, TFrame)
public:
  using TFrame::TFrame;
  QString FullRgn() const { return fFullRgn; }
  void SetFullRgn(const QString& Value) { fFullRgn = Value; }

private:
  QString fFullRgn;
};

RTL_CLASS_IMPL(TXRegionFrame,
  .Property("FullRgn", &TXRegionFrame::FullRgn, &TXRegionFrame::SetFullRgn))

// A skin data that shapes its controls as their top half, and only for a full region.
class TXHalfSkinData : public XSkin::TXSkinData {
  RTL_CLASS(TXHalfSkinData, XSkin::TXSkinData)
public:
  using TXSkinData::TXSkinData;
  std::optional<QRegion> GetControlRegion(TControl* Control, bool MakeRegion) override {
    if (!MakeRegion) return std::nullopt;
    const TRect b = Control->BoundsRect();
    return QRegion(b.Left, b.Top, b.Width(), b.Height() / 2);
  }
};

RTL_CLASS_IMPL(TXHalfSkinData)

class TXSkinnedBox : public TGraphicControl {
  RTL_CLASS(TXSkinnedBox, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  XSkin::TXSkinData* SkinData() const { return fSkinData; }
  void SetSkinData(XSkin::TXSkinData* Value) { fSkinData = Value; }

private:
  XSkin::TXSkinData* fSkinData = nullptr;
};

RTL_CLASS_IMPL(TXSkinnedBox,
  .Property("SkinData", &TXSkinnedBox::SkinData, &TXSkinnedBox::SetSkinData))

QRegion Rounded(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  const int32_t corner = XPlatform::System::DPIScaled[2];
  return CreateRoundRectRgn(Left, Top, Left + Width + 1, Top + Height + 1, corner, corner);
}

template <class T>
T* Child(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  T* control = New<T>(Parent);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

// An image map that records what it is asked to repaint.
class TXFakeMap : public TCustomControl {
  RTL_CLASS(TXFakeMap, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  void Invalidate() override { ++Whole; }
  void InvalidateRect(const TRect& Rect) override { Rects.push_back(Rect); }
  int Whole = 0;
  std::vector<TRect> Rects;
};

RTL_CLASS_IMPL(TXFakeMap)

class THitLog : public TObject {
public:
  void Selected(TObject*, TXHitAreaItem* Area) { Events.push_back(Area->DisplayName()); }
  QStringList Events;
};

// A map with its base item and three areas: 1 and 2 overlap, 3 is disabled.
class ImageMap : public testing::Test {
protected:
  void SetUp() override {
    fMap = MakeOwned<TXFakeMap>(nullptr);
    fAreas = MakeOwned<TXAreaCollection>(fMap.get());
    fAreas->OnAreaSelected = XControls::TXAreaEvent(fLog.get(), &THitLog::Selected);
    Add("Base", "0,0,0,0", QStringLiteral("base"));
    Add("One", "0,0,50,50", QStringLiteral("one"));
    Add("Two", "25,25,75,75", QStringLiteral("two"))->SetHit(XEngine::xhtWeb);
    Add("Off", "80,0,100,20", QStringLiteral("off"))->IncludeState(0);
    Reset();
  }


  TXHitAreaItem* Add(const char* Name, const char* Area, const QString& Hint) {
    auto* item = fAreas->GetItem(fAreas->Add()->Index());
    item->SetDisplayName(QString::fromLatin1(Name));
    item->SetAreaText(QString::fromLatin1(Area));
    item->SetHit(XEngine::xhtCustom);
    item->SetHint(Hint);
    return item;
  }

  TXHitAreaItem* Item(int Index) { return fAreas->GetItem(Index); }
  void Reset() {
    fMap->Whole = 0;
    fMap->Rects.clear();
    fLog->Events.clear();
  }
  void Down(int32_t X, int32_t Y, TMouseButton Button = mbLeft) {
    SkinMapMouseDown(nullptr, fMap.get(), X, Y, {}, Button, fAreas.get());
  }
  void Up(int32_t X, int32_t Y) { SkinMapMouseUp(nullptr, fMap.get(), X, Y, {}, mbLeft, fAreas.get()); }
  void Move(int32_t X, int32_t Y) { SkinMapMouseMove(nullptr, fMap.get(), X, Y, {}, fAreas.get()); }

  static constexpr uint8_t Hot = 0x04, Selected = 0x10, Pressed = 0x40;
  TOwned<TXFakeMap> fMap;
  TOwned<TXAreaCollection> fAreas;
  TOwned<THitLog> fLog = MakeOwned<THitLog>();
};

}  // namespace

TEST(WindowRegions, VisibleControlsAddTheirRoundedBoundsFramesAndSkinDataTheirOwn) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  TPanel* container = Child<TPanel>(form.get(), 7, 9, 300, 200);
  Child<TPanel>(container, 0, 0, 40, 20);
  Child<TPanel>(container, 50, 0, 40, 20)->SetVisible(false);
  Child<TXSpacer>(container, 100, 0, 8, 23);
  auto* halfData = New<TXHalfSkinData>(form.get());
  Child<TXSkinnedBox>(container, 0, 100, 40, 20)->SetSkinData(halfData);
  Child<TXSkinnedBox>(container, 50, 100, 40, 20)->SetSkinData(New<XSkin::TXSkinData>(form.get()));
  Child<TXSkinnedBox>(container, 100, 100, 40, 20);

  const struct {
    const char* FullRgn;
    bool Whole;
  } frames[] = {{"1", true}, {"True", true}, {"False", false}, {"x1", false}, {"", false}};
  for (const auto& f : frames) {
    auto* frame = Child<TXRegionFrame>(container, 150, 30, 100, 60);
    frame->SetFullRgn(QString::fromLatin1(f.FullRgn));
    Child<TPanel>(frame, 10, 10, 20, 20);
    Child<TPanel>(frame, 40, 10, 20, 20)->SetVisible(false);

    const QRegion frameRegion = f.Whole ? Rounded(150, 30, 100, 60) : Rounded(160, 40, 20, 20);
    const QRegion common = Rounded(0, 0, 40, 20) | Rounded(50, 100, 40, 20) | Rounded(100, 100, 40, 20) | frameRegion;
    EXPECT_EQ(ControlsRegion(container, true, false), common | QRegion(0, 100, 40, 10)) << f.FullRgn;
    EXPECT_EQ(ControlsRegion(container, false, false), common | Rounded(0, 100, 40, 20)) << f.FullRgn;
    EXPECT_EQ(ControlsRegion(container, true, true), (common | QRegion(0, 100, 40, 10)).translated(7, 9)) << f.FullRgn;
    frame->Free();
  }
}

TEST(WindowRegions, ACommandFrameAddsItsRectangleInFullElseItsControls) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  auto* frame = static_cast<XCommandFr::TXCommandFrame*>(
      XCommandFr::TXCommandFrame::CreateScaled(XCommandFr::TXCmdOK::StaticClass(), form.get(), false));
  frame->SetAlign(alNone);
  frame->SetParent(form.get());
  frame->SetBounds(10, 20, 200, 35);
  const TControl* button = frame->Controls(0);
  EXPECT_EQ(ControlsRegion(form.get(), true, false),
            Rounded(button->Left(), button->Top(), button->Width(), button->Height()).translated(10, 20));
  frame->SetFullRegion(true);
  EXPECT_EQ(ControlsRegion(form.get(), true, false), QRegion(10, 20, 200, 35)) << "square, not rounded";
}

TEST(WindowRegions, SkinPanelsAddTheirChildrenTheirRectangleOrTheirRoundedRectangle) {
  using namespace XExtCtrls;
  struct TCase {
    TXControlRgnType RgnType;
    QRegion Full, NotFull;
  };
  const QRegion children = Rounded(15, 25, 20, 20);
  const TCase cases[] = {
      {rgnControls, children, children},
      {rgnRect, QRegion(5, 15, 100, 60), QRegion(5, 15, 100, 60)},
      {rgnAlphaRect, Rounded(5, 15, 100, 60), QRegion(5, 15, 100, 60)},
  };
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  TPanel* container = Child<TPanel>(form.get(), 0, 0, 300, 200);
  auto* panel = Child<TXSkinPanel>(container, 5, 15, 100, 60);
  Child<TPanel>(panel, 10, 10, 20, 20);
  Child<TXSpacer>(panel, 40, 10, 8, 23);
  EXPECT_EQ(panel->RgnType(), rgnControls);
  for (const TCase& c : cases) {
    panel->SetRgnType(c.RgnType);
    EXPECT_EQ(ControlsRegion(container, true, false), c.Full) << c.RgnType;
    EXPECT_EQ(ControlsRegion(container, false, false), c.NotFull) << c.RgnType;
  }
  panel->SetVisible(false);
  EXPECT_TRUE(ControlsRegion(container, true, false).isEmpty()) << "an invisible panel adds nothing";
}

TEST(WindowRegions, BordersRegionJoinsTheStripsThatAreNotEmpty) {
  TOwned<TXBorders> borders = MakeOwned<TXBorders>();
  const struct {
    uint16_t Left, Top, Right, Bottom;
    QRegion Expected;
  } cases[] = {
      {1, 2, 3, 4, QRegion(0, 0, 1, 50) | QRegion(0, 0, 100, 2) | QRegion(97, 0, 3, 50) | QRegion(0, 46, 100, 4)},
      {5, 0, 0, 0, QRegion(0, 0, 5, 50)},
      {0, 0, 0, 7, QRegion(0, 43, 100, 7)},
      {0, 0, 0, 0, QRegion()},
  };
  for (const auto& c : cases) {
    borders->SetLeft(c.Left);
    borders->SetTop(c.Top);
    borders->SetRight(c.Right);
    borders->SetBottom(c.Bottom);
    EXPECT_EQ(BordersRegion(borders.get(), 100, 50), c.Expected) << c.Left << c.Top << c.Right << c.Bottom;
  }
}

TEST_F(ImageMap, APressTakesTheLowerAreaAndHotTrackingTheHigher) {
  Down(30, 30);
  EXPECT_EQ(Item(1)->State(), Pressed);
  EXPECT_EQ(Item(2)->State(), 0);
  EXPECT_EQ(fMap->Rects, std::vector<TRect>{Rect(0, 0, 50, 50)});

  Reset();
  Move(30, 30);
  EXPECT_EQ(Item(2)->State(), Hot);
  EXPECT_EQ(Item(1)->State(), Pressed);
  EXPECT_EQ(fMap->Hint(), QStringLiteral("two"));
  EXPECT_EQ(fMap->Cursor(), Item(2)->Cursor());
  EXPECT_EQ(fMap->Rects, std::vector<TRect>{Rect(25, 25, 75, 75)});

  Reset();
  Move(10, 10);
  EXPECT_EQ(Item(2)->State(), 0);
  EXPECT_EQ(Item(1)->State(), Pressed | Hot);
  EXPECT_EQ(fMap->Hint(), QStringLiteral("one"));

  Reset();
  Move(200, 200);
  EXPECT_EQ(Item(0)->State(), Hot);
  EXPECT_EQ(Item(1)->State(), Pressed);
  EXPECT_EQ(fMap->Hint(), QStringLiteral("base"));
  EXPECT_EQ(fMap->Whole, 1);

  Reset();
  SkinMapMouseLeave(nullptr, fMap.get(), fAreas.get());
  EXPECT_EQ(Item(0)->State(), 0);
  EXPECT_EQ(fMap->Whole, 1);
}

TEST_F(ImageMap, AReleaseSelectsTheAreaUnderItOrTheBaseItemOutsideEveryArea) {
  Down(30, 30);
  Reset();
  Up(30, 30);
  EXPECT_EQ(Item(1)->State(), Selected);
  EXPECT_EQ(Item(0)->State(), 0);
  EXPECT_EQ(fLog->Events, QStringList{QStringLiteral("One")});
  EXPECT_EQ(fMap->Whole, 1);

  Reset();
  Up(200, 200);
  EXPECT_EQ(Item(0)->State(), Selected);
  EXPECT_EQ(fLog->Events, QStringList{QStringLiteral("Base")});
}

TEST_F(ImageMap, ADisabledAreaTakesNoPressOrSelectionButItsReleaseCountsAsAChange) {
  Down(90, 10);
  EXPECT_EQ(Item(3)->State(), 0x01);
  EXPECT_TRUE(fMap->Rects.empty());
  Up(90, 10);
  EXPECT_EQ(Item(3)->State(), 0x01);
  EXPECT_EQ(Item(0)->State(), 0);
  EXPECT_TRUE(fLog->Events.isEmpty());
  EXPECT_EQ(fMap->Whole, 1);
}

TEST_F(ImageMap, OnlyTheLeftButtonOfAnEnabledMapCounts) {
  Down(30, 30, mbRight);
  fMap->SetEnabled(false);
  Down(30, 30);
  Up(200, 200);
  EXPECT_EQ(Item(1)->State(), 0);
  EXPECT_EQ(Item(0)->State(), 0);
}

TEST(SkinPaint, TheSharedKernelHasRadiusThree) {
  ASSERT_NE(PaintKernel, nullptr);
  EXPECT_EQ(PaintKernel->Radius(), 3.0f);
}
