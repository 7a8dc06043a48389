// The recovery program's control additions: the shadow of the effect label, the list
// comparers and check-all, one Boolean property on a group box's children, and the link
// label that raises an action.
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Labels.Recovery.h"
#include "XMorel.VCL.Lists.Recovery.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.Recovery.h"

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Labels;
using namespace XMorel::VCL::Lists;

namespace {

// A white form with a white effect label on it.
struct TLabelForm {
  TLabelForm() {
    Form->SetColor(clWhite);
    Form->SetBounds(0, 0, 200, 80);
    Label->SetParent(Form.get());
    Label->SetLeft(10);
    Label->SetTop(10);
    Label->Font()->SetColor(clWhite);
    Label->Font()->SetHeight(-21);
    Label->SetCaption(QStringLiteral("Card"));
  }
  // Dark pixels inside the label: only the shadow can be dark.
  int DarkPixels() {
    Form->Show();
    ProcessMessages();
    const QImage image = Form->Widget()->grab().toImage();
    int dark = 0;
    for (int y = Label->Top(); y < Label->Top() + Label->Height(); ++y)
      for (int x = Label->Left(); x < Label->Left() + Label->Width(); ++x)
        if (qGray(image.pixel(x, y)) < 60) ++dark;
    return dark;
  }
  TOwned<TForm> Form{New<TForm>(nullptr)};
  TXEffectLabel* Label = New<TXEffectLabel>(Form.get());
};

}  // namespace

TEST(EffectLabel, AShadowMakesAnAutoSizedLabelLargerByItsDistance) {
  TLabelForm plain;
  const TRect without = plain.Label->BoundsRect();
  for (int distance : {1, 3}) {
    TLabelForm shadowed;
    shadowed.Label->SetShadowDistance(distance);
    EXPECT_EQ(shadowed.Label->Width(), without.Width() + distance) << distance;
    EXPECT_EQ(shadowed.Label->Height(), without.Height() + distance) << distance;
  }
}

TEST(EffectLabel, DrawsTheShadowOnlyWhenEnabledAndWithADistance) {
  struct TRow {
    int Distance;
    bool Enabled;
    bool Shadow;
  } rows[] = {{0, true, false}, {2, true, true}, {2, false, false}};
  for (const TRow& row : rows) {
    TLabelForm form;
    form.Label->SetShadowColor(clBlack);
    form.Label->SetShadowDistance(row.Distance);
    form.Label->SetEnabled(row.Enabled);
    EXPECT_EQ(form.DarkPixels() > 0, row.Shadow) << row.Distance << " " << row.Enabled;
  }
}

TEST(EffectLabel, ShadowPropertiesAreStoredByName) {
  TOwned<TXEffectLabel> label(New<TXEffectLabel>(nullptr));
  EXPECT_EQ(label->ShadowColor(), clBlack);
  EXPECT_EQ(label->ShadowDistance(), 0);
  ASSERT_NE(FindClass(QStringLiteral("TXEffectLabel")), nullptr);
}

namespace {

TListItem* Row(TXListView* List, const QString& Caption, const QStringList& SubItems) {
  TListItem* item = List->AddItem();
  item->SetCaption(Caption);
  item->SubItems() = SubItems;
  return item;
}

intptr_t SortParam(int Column, int Direction) { return intptr_t(uint32_t(Column) | (uint32_t(uint16_t(int16_t(Direction))) << 16)); }

}  // namespace

TEST(ListComparers, CompareWithoutCaseTimesTheDirectionAndAMissingSubItemIsEqual) {
  TOwned<TXListView> list(New<TXListView>(nullptr));
  TListItem* a = Row(list.get(), QStringLiteral("apple"), {QStringLiteral("Zeta"), QStringLiteral("1")});
  TListItem* b = Row(list.get(), QStringLiteral("Banana"), {QStringLiteral("alpha")});
  TListItem* c = Row(list.get(), QStringLiteral("APPLE"), {QStringLiteral("zeta")});
  struct TRow {
    TXListCompareFunction Compare;
    TListItem *Left, *Right;
    int Column, Direction, Expected;
  } rows[] = {
      {CompareItemCaptions, a, b, 0, 1, -1},  {CompareItemCaptions, a, b, 0, -1, 1},
      {CompareItemCaptions, a, c, 0, 1, 0},   {CompareItemSubItems, a, b, 1, 1, 1},
      {CompareItemSubItems, a, b, 1, -1, -1}, {CompareItemSubItems, a, c, 1, 1, 0},
      {CompareItemSubItems, a, b, 2, 1, 0},   {CompareItemSubItems, b, a, 2, -1, 0},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(row.Compare(row.Left, row.Right, SortParam(row.Column, row.Direction)), row.Expected)
        << row.Column << " " << row.Direction;
}

TEST(ListComparers, AColumnClickSortsWithTheAddedCompareFunction) {
  TOwned<TXListView> list(New<TXListView>(nullptr));
  list->SetViewStyle(Rtl::vsReport);
  list->AddColumn()->SetCaption(QStringLiteral("Name"));
  list->AddColumn()->SetCaption(QStringLiteral("Size"));
  list->SortItems()->AddCompare(CompareItemCaptions);
  list->SortItems()->AddCompare(CompareItemSubItems);
  list->SetColumnSort(true);
  Row(list.get(), QStringLiteral("b"), {QStringLiteral("x")});
  Row(list.get(), QStringLiteral("C"), {});
  Row(list.get(), QStringLiteral("a"), {QStringLiteral("y")});
  auto captions = [&] {
    QStringList result;
    for (int i = 0; i < list->ItemCount(); ++i) result << list->Items(i)->Caption();
    return result;
  };
  auto* tree = static_cast<QTreeWidget*>(list->Widget());
  emit tree->header()->sectionClicked(0);
  EXPECT_EQ(captions(), (QStringList{"a", "b", "C"}));
  emit tree->header()->sectionClicked(0);
  EXPECT_EQ(captions(), (QStringList{"C", "b", "a"}));
  // A row without the sub-item keeps its place beside the others: the sort does not fail.
  emit tree->header()->sectionClicked(1);
  EXPECT_EQ(list->ItemCount(), 3);
}

TEST(ListChecks, CheckAllAndUncheckAllReachEveryRowAndAnEmptyListStaysEmpty) {
  TOwned<TXListView> list(New<TXListView>(nullptr));
  list->CheckAll();
  EXPECT_EQ(list->ItemCount(), 0);
  for (const char* caption : {"a", "b", "c"}) Row(list.get(), QString::fromLatin1(caption), {});
  list->Items(1)->SetChecked(true);
  list->CheckAll();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list->Items(i)->Checked()) << i;
  list->UncheckAll();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list->Items(i)->Checked()) << i;
}

TEST(GroupBoxChildren, OneBooleanPropertyIsSetOnEveryChildThatHasIt) {
  TOwned<XMorel::VCL::Panels::TXGroupBox> box(New<XMorel::VCL::Panels::TXGroupBox>(nullptr));
  auto* first = New<XMorel::VCL::Buttons::TXCheckBox>(box.get());
  auto* label = New<TXLabel>(box.get());
  auto* second = New<XMorel::VCL::Buttons::TXCheckBox>(box.get());
  for (TControl* child : std::initializer_list<TControl*>{first, label, second}) child->SetParent(box.get());
  auto* outside = New<XMorel::VCL::Buttons::TXCheckBox>(box.get());
  XMorel::VCL::SetChildrenBooleanProperty(box.get(), QStringLiteral("Checked"), true);
  EXPECT_TRUE(first->Checked());
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(outside->Checked());
  XMorel::VCL::SetChildrenBooleanProperty(box.get(), QStringLiteral("Enabled"), false);
  EXPECT_FALSE(first->Enabled());
  EXPECT_FALSE(label->Enabled());
  EXPECT_TRUE(outside->Enabled());
}

TEST(ComposableLinkLabel, TheSecondFormComposesALabelThatCarriesTheActionCode) {
  TOwned<TForm> form(New<TForm>(nullptr));
  TOwned<XMorel::VCL::Composer::TXComposer> composer(New<XMorel::VCL::Composer::TXComposer>(nullptr));
  composer->Start(form.get(), TPoint{0, 0}, false);
  composer->Add(XMorel::VCL::Composer::TXComposableRef(New<TXComposableLinkLabel>(QStringLiteral("About"), -200)));
  ASSERT_EQ(composer->Controls()->Count(), 1);
  auto* link = dynamic_cast<TXLinkLabel*>(composer->Controls()->GetItem(0));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->ActionCode(), -200);
  EXPECT_TRUE(link->Link().isEmpty());
  EXPECT_EQ(link->Caption(), QStringLiteral("About "));
}
