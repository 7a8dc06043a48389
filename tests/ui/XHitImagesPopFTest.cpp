// The pop-up strip of hit images: one square picture per area on its flow panel, sized
// across to one picture and the spacing, a copy of the areas kept, and a picture's custom
// hit reaching the gear handed to the strip.
#include "Rtl.Messages.h"
#include "XControls.h"
#include "XEngine.h"
#include "XExtCtrls.h"
#include "XHitImagesPopF.h"
#include "XImageCtrls.h"

#include <gtest/gtest.h>

using namespace Rtl;
using XHitImagesPopF::TXHitImagesPopForm;

namespace {

class TRecordingGear : public XEngine::TXGear {
public:
  using TXGear::TXGear;
  void DoCommand(TObject*, int32_t, XEngine::TXHitType Hit, const QString&, const QString& Command,
                 const QString& Args) override {
    Commands << QStringLiteral("%1 %2 %3").arg(int(Hit)).arg(Command, Args);
  }
  QStringList Commands;
};

TOwned<XControls::TXImageAreaCollection> MakeAreas(int Count) {
  TOwned<XControls::TXImageAreaCollection> areas = MakeOwned<XControls::TXImageAreaCollection>(nullptr);
  for (int i = 0; i < Count; ++i) {
    auto* area = areas->GetItem(areas->Add()->Index());
    area->SetHit(XEngine::xhtCustom);
    area->SetCommand(QStringLiteral("pick"));
    area->SetArgs(QString::number(i));
  }
  return areas;
}

XImageCtrls::TXHitImage* Picture(TXHitImagesPopForm* Form, int Index) {
  return dynamic_cast<XImageCtrls::TXHitImage*>(Form->FlowPanel()->Controls(Index));
}

}  // namespace

TEST(HitImagesPopForm, EveryAreaBecomesAStretchedSquarePictureAcrossTheStrip) {
  TOwned<TXHitImagesPopForm> pop = MakeOwned<TXHitImagesPopForm>(nullptr);
  TOwned<XControls::TXImageAreaCollection> areas = MakeAreas(3);
  pop->SetAreas(areas.get(), true, 32);
  ASSERT_EQ(pop->FlowPanel()->ControlCount(), 3);
  EXPECT_EQ(pop->ClientWidth(), 32 + 2 * pop->FlowPanel()->HorzSpacing());
  for (int i = 0; i < 3; ++i) {
    XImageCtrls::TXHitImage* image = Picture(pop.get(), i);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 32);
    EXPECT_EQ(image->Height(), 32);
    EXPECT_EQ(image->Position(), XMedia::Types::ipStretch);
    EXPECT_TRUE(image->Resample());
    EXPECT_EQ(image->Item()->Args(), QString::number(i));
  }
  areas->Clear();
  EXPECT_EQ(pop->Areas()->Count(), 3) << "the strip keeps its own copy";

  TOwned<XControls::TXImageAreaCollection> one = MakeAreas(1);
  pop->SetAreas(one.get(), false, 48);
  EXPECT_EQ(pop->FlowPanel()->ControlCount(), 1) << "the earlier pictures are gone";
  EXPECT_EQ(pop->ClientHeight(), 48 + 2 * pop->FlowPanel()->VertSpacing());
}

TEST(HitImagesPopForm, APictureWithACustomHitReachesTheGear) {
  TOwned<TRecordingGear> gear = MakeOwned<TRecordingGear>(nullptr);
  TOwned<TXHitImagesPopForm> pop = MakeOwned<TXHitImagesPopForm>(nullptr);
  pop->SetGear(gear.get());
  TOwned<XControls::TXImageAreaCollection> areas = MakeAreas(2);
  pop->SetAreas(areas.get(), true, 24);
  Picture(pop.get(), 1)->Click();
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !gear->Commands.isEmpty(); }, 5000));
  EXPECT_EQ(gear->Commands, QStringList{QStringLiteral("%1 pick 1").arg(int(XEngine::xhtCustom))});
  gear.reset();
  EXPECT_EQ(pop->Gear(), nullptr) << "a freed gear is forgotten";
  EXPECT_FALSE(Picture(pop.get(), 0)->OnCommand) << "and no picture calls it any more";
}
