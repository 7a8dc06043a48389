// Menu items with owned sub-items: order, ownership both ways, radio groups, clicks through
// their actions, and menus read from object text.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Exceptions.h"
#include "Rtl.Menus.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace Rtl;

class TClickCounter : public TComponent {
  RTL_CLASS(TClickCounter, TComponent)
public:
  using TComponent::TComponent;
  void Clicked(TObject* Sender) {
    ++Count;
    From = Sender;
  }
  int Count = 0;
  TObject* From = nullptr;
};

RTL_CLASS_IMPL(TClickCounter)

namespace {

TMenuItem* NewItem(const QString& Caption, TComponent* Owner = nullptr) {
  TMenuItem* item = New<TMenuItem>(Owner);
  item->SetCaption(Caption);
  return item;
}

QStringList Captions(TMenuItem* Parent) {
  QStringList captions;
  for (int i = 0; i < Parent->Count(); ++i) captions << Parent->Items(i)->Caption();
  return captions;
}

QStringList ActionTexts(QMenu* Menu) {
  QStringList texts;
  for (QAction* action : Menu->actions()) texts << action->text();
  return texts;
}

}  // namespace

TEST(Menus, SubItemsKeepTheirOrderAndTheMenuFollows) {
  TOwned<TMenuItem> root(NewItem("root"));
  QMenu* menu = root->SubMenu();
  root->Add(NewItem("b"));
  root->Insert(0, NewItem("a"));
  root->Insert(2, NewItem("d"));
  root->Insert(2, NewItem("c"));
  EXPECT_EQ(Captions(root.get()), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(ActionTexts(menu), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(root->Items(2)->MenuIndex(), 2);
  EXPECT_EQ(root->Items(2)->Parent(), root.get());

  root->Delete(1);
  EXPECT_EQ(Captions(root.get()), (QStringList{"a", "c", "d"}));
  root->Items(0)->SetCaption("A");
  EXPECT_EQ(ActionTexts(menu), (QStringList{"A", "c", "d"}));
  root->Clear();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_TRUE(menu->actions().isEmpty());
}

TEST(Menus, WrongInsertionsRaiseAndChangeNothing) {
  TOwned<TMenuItem> root(NewItem("root"));
  TMenuItem* child = NewItem("child");
  root->Add(child);
  TOwned<TMenuItem> loose(NewItem("loose"));
  EXPECT_THROW(root->Insert(3, loose.get()), EListError);
  EXPECT_THROW(root->Insert(-1, loose.get()), EListError);
  EXPECT_THROW(loose->Add(child), EListError);        // already has a parent
  EXPECT_THROW(child->Add(root.get()), EListError);   // would hold itself
  EXPECT_THROW(root->Add(nullptr), EArgumentException);
  EXPECT_THROW(root->Delete(1), EListError);
  EXPECT_EQ(Captions(root.get()), QStringList{"child"});
  EXPECT_EQ(loose->Parent(), nullptr);
}

// Sub-items made with a form as owner: freeing the parent frees them (and they leave the
// form), freeing one alone takes it out of its parent, freeing the form frees all.
TEST(Menus, SubItemsAreFreedWithTheirParentAndLeaveItWhenFreedAlone) {
  TOwned<TComponent> form = MakeOwned<TComponent>(nullptr);
  TMenuItem* file = NewItem("File", form.get());
  TMenuItem* open = NewItem("Open", form.get());
  TMenuItem* recent = NewItem("Recent", form.get());
  TMenuItem* first = NewItem("first", form.get());
  file->Add(open);
  file->Add(recent);
  recent->Add(first);
  ASSERT_EQ(form->ComponentCount(), 4);

  open->Free();
  EXPECT_EQ(Captions(file), QStringList{"Recent"});
  EXPECT_EQ(form->ComponentCount(), 3);

  file->Free();
  EXPECT_EQ(form->ComponentCount(), 0);

  TMenuItem* again = NewItem("again", form.get());
  again->Add(NewItem("unowned"));
  form.reset();  // frees the item, which frees its unowned sub-item
}

TEST(Menus, CheckingARadioItemUnchecksItsGroupOnly) {
  TOwned<TMenuItem> root(NewItem("root"));
  struct TCase {
    const char* Caption;
    bool Radio;
    uint8_t Group;
  };
  for (const TCase& c : {TCase{"a", true, 1}, {"b", true, 1}, {"c", true, 2}, {"d", false, 1}}) {
    TMenuItem* item = NewItem(c.Caption);
    item->SetRadioItem(c.Radio);
    item->SetGroupIndex(c.Group);
    item->SetChecked(true);
    root->Add(item);
  }
  // Each radio item checked on adding unchecked the earlier one of its group.
  auto checked = [&] {
    QString marks;
    for (int i = 0; i < root->Count(); ++i) marks += root->Items(i)->Checked() ? u'x' : u'-';
    return marks;
  };
  EXPECT_EQ(checked(), "-xxx");
  root->Items(0)->SetChecked(true);
  EXPECT_EQ(checked(), "x-xx");
  EXPECT_TRUE(root->Items(0)->Action()->isChecked());
  EXPECT_FALSE(root->Items(1)->Action()->isChecked());
}

TEST(Menus, TriggeringTheActionClicksTheItemUnlessItIsDisabled) {
  TOwned<TMenuItem> item(NewItem("Go"));
  TOwned<TClickCounter> counter = MakeOwned<TClickCounter>(nullptr);
  item->OnClick = TNotifyEvent(counter.get(), &TClickCounter::Clicked);
  item->Action()->trigger();
  EXPECT_EQ(counter->Count, 1);
  EXPECT_EQ(counter->From, item.get());
  item->SetEnabled(false);
  item->Click();
  EXPECT_EQ(counter->Count, 1);
}

TEST(Menus, AMainMenuIsReadFromObjectTextWithItsNestedItems) {
  const QByteArray text =
      "object Root: TComponent\r\n"
      "  object MainMenu: TMainMenu\r\n"
      "    object FileItem: TMenuItem\r\n"
      "      Caption = 'File'\r\n"
      "      object QuitItem: TMenuItem\r\n"
      "        Caption = 'Quit'\r\n"
      "        Tag = 7\r\n"
      "      end\r\n"
      "    end\r\n"
      "    object ViewItem: TMenuItem\r\n"
      "      Caption = 'View'\r\n"
      "      object SmallItem: TMenuItem\r\n"
      "        Caption = 'Small'\r\n"
      "        GroupIndex = 3\r\n"
      "        RadioItem = True\r\n"
      "      end\r\n"
      "      object LargeItem: TMenuItem\r\n"
      "        Caption = 'Large'\r\n"
      "        Checked = True\r\n"
      "        GroupIndex = 3\r\n"
      "        RadioItem = True\r\n"
      "      end\r\n"
      "    end\r\n"
      "  end\r\n"
      "end";
  TOwned<TComponent> root = MakeOwned<TComponent>(nullptr);
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ObjectTextToBinary(text));
  ReadComponentBinary(stream.get(), root.get());
  auto* menu = dynamic_cast<TMainMenu*>(root->FindComponent("MainMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Captions(menu->Items()), (QStringList{"File", "View"}));
  TMenuItem* view = menu->Items()->Items(1);
  EXPECT_EQ(Captions(view), (QStringList{"Small", "Large"}));
  EXPECT_TRUE(view->Items(1)->Checked());
  EXPECT_EQ(view->Items(1)->GroupIndex(), 3);
  EXPECT_EQ(menu->Items()->Items(0)->Items(0)->Tag(), 7);
  EXPECT_EQ(root->FindComponent("QuitItem"), menu->Items()->Items(0)->Items(0));
  EXPECT_EQ(menu->MenuBar()->actions().size(), 2);
}

TEST(Menus, ACaptionOfADashIsASeparatorLine) {
  TOwned<TMenuItem> root(NewItem("root"));
  QMenu* menu = root->SubMenu();
  for (const char* caption : {"Open", "-", "Quit"}) root->Add(NewItem(caption));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ((QList<bool>{actions[0]->isSeparator(), actions[1]->isSeparator(), actions[2]->isSeparator()}),
            (QList<bool>{false, true, false}));
  EXPECT_EQ(actions[1]->text(), QString()) << "a line shows no text";
  root->Items(1)->SetCaption("Close");
  EXPECT_FALSE(actions[1]->isSeparator()) << "a new caption makes it an item again";
}
