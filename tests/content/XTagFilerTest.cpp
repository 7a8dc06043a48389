// The tag text form: the exact bytes a group writes, the item elements a reader finds
// (longer tags skipped, names cut at a quote, no nesting, unclosed elements left), the root
// tag check, object lists that make only their own kind of item, and work bounded by the
// length of the text.
#include "XTagFiler.h"

#include "ContentFixtures.h"
#include "XClasses.h"
#include "XCore.Errors.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

#include <gtest/gtest.h>

using namespace XTagFiler;
using XToc::Classes::TXTocCollection;
using XToc::Filer::TXTocItemTagFiler;

namespace {

// Records what the reader hands to each item.
class TCountingGroup : public TXTagFilerGroup {
  RTL_CLASS(TCountingGroup, TXTagFilerGroup)
public:
  TCountingGroup() {
    Name = QStringLiteral("toc");
    ItemTag = "toc_item";
    ObjectTag = "head";
  }
  QByteArray ObjectText() override { return "object text"; }
  QByteArray ItemText(Rtl::TObject* Item) override { return "text of " + static_cast<Rtl::TCollectionItem*>(Item)->GetDisplayName().toUtf8(); }
  bool ReadObjectText(const QByteArray& Text) override {
    ObjectRead = Text;
    return true;
  }
  Rtl::TObject* ReadItemText(Rtl::TObject* Item, const QByteArray& Text) override {
    BytesRead += Text.size();
    ++ItemsRead;
    return Item;
  }
  QByteArray ObjectRead;
  int64_t BytesRead = 0;
  int ItemsRead = 0;
};

class TCountingFiler : public TXTagFiler {
  RTL_CLASS(TCountingFiler, TXTagFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TCountingGroup::StaticClass(), AObj, AObj);
  }
  TCountingGroup* Group() const { return static_cast<TCountingGroup*>(Groups()->Group(0)); }
};

// Filed objects of one kind, in a list that makes them.
class TNote : public XClasses::TXFilerableObject {
  RTL_CLASS(TNote, XClasses::TXFilerableObject)
};

class TListGroup : public TXTagFilerGroup {
  RTL_CLASS(TListGroup, TXTagFilerGroup)
public:
  TListGroup() {
    Name = QStringLiteral("notes");
    ItemTag = "note";
  }
};

class TListFiler : public TXTagFiler {
  RTL_CLASS(TListFiler, TXTagFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TListGroup::StaticClass(), AObj, nullptr);
  }
};

}  // namespace

RTL_CLASS_IMPL(TCountingGroup)
RTL_CLASS_IMPL(TCountingFiler)
RTL_CLASS_IMPL(TNote)
RTL_CLASS_IMPL(TListGroup)
RTL_CLASS_IMPL(TListFiler)

namespace {

QStringList NamesOf(TXTocCollection* Entries) {
  QStringList names;
  for (int i = 0; i < Entries->Count(); ++i) names << Entries->GetItem(i)->GetDisplayName();
  return names;
}

template <class Filer>
Rtl::TOwned<Filer> PreparedFor(Rtl::TObject* Obj) {
  Rtl::TOwned<Filer> filer = Rtl::MakeOwned<Filer>();
  filer->Prepare(Obj, 0, {});
  return filer;
}

}  // namespace

TEST(TagText, AGroupOfTwoNamedItemsSavesByteExact) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  entries->Add()->SetDisplayName(QStringLiteral("A"));
  entries->Add()->SetDisplayName(QStringLiteral("B"));
  QByteArray saved;
  ASSERT_TRUE(PreparedFor<TXTocItemTagFiler>(entries.get())->SaveToRawString(saved, nullptr, false));
  EXPECT_EQ(saved, ContentFixtures::FixtureBytes(QStringLiteral("toc_two_items.tag")));
}

TEST(TagText, ObjectAndItemTextsGoInsideTheirElementsAndARootWrapsAll) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  entries->Add()->SetDisplayName(QStringLiteral("Ä"));
  entries->Add();
  Rtl::TOwned<TCountingFiler> filer = PreparedFor<TCountingFiler>(entries.get());
  filer->RootTag = "root";
  QByteArray saved;
  ASSERT_TRUE(filer->SaveToRawString(saved, nullptr, false));
  EXPECT_EQ(saved, QByteArray("<root>\r\n<toc>\r\n<head>\r\nobject text\r\n</head>\r\n"
                              "<toc_item name=\"\xC3\x84\">\r\ntext of \xC3\x84\r\n</toc_item>\r\n"
                              "<toc_item>\r\ntext of \r\n</toc_item>\r\n\r\n</toc>\r\n\r\n</root>"));

  entries->Clear();
  ASSERT_TRUE(filer->LoadFromRawString(saved, nullptr, false));
  EXPECT_EQ(filer->Group()->ObjectRead, "\r\nobject text\r\n");
  EXPECT_EQ(NamesOf(entries.get()), (QStringList{QStringLiteral("Ä"), QString()}));

  XCore::Errors::ErrorReset();
  EXPECT_FALSE(filer->LoadFromRawString(saved.replace("root", "wood"), nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  XCore::Errors::ErrorReset();
}

TEST(TagText, ReadingFindsOnlyWholeClosedItemElements) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  ASSERT_TRUE(PreparedFor<TXTocItemTagFiler>(entries.get())
                  ->LoadFromRawString(ContentFixtures::FixtureBytes(QStringLiteral("toc_item_forms.tag")), nullptr, false));
  // "toc_items" is another element; a quote ends a name; the first end tag closes "Outer"
  // (so "Inner" is none of its own); "Unclosed" has no end tag inside the group.
  EXPECT_EQ(NamesOf(entries.get()), (QStringList{QString(), QStringLiteral("Named"), QString(),
                                                  QStringLiteral("Cut"), QStringLiteral("Outer")}));
}

TEST(TagText, WorkFollowsTheLengthOfTheText) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  Rtl::TOwned<TCountingFiler> filer = PreparedFor<TCountingFiler>(entries.get());
  const struct {
    const char* Name;
    QByteArray Unit;
    int Items;  // per unit
  } cases[] = {
      {"closed items", "<toc_item name=\"x\">abc</toc_item>", 1},
      {"start tags without end", "<toc_item>", 0},
      {"longer tags", "<toc_itemz<toc_item", 0},
      {"end tags only", "</toc_item></toc_item>", 0},
  };
  for (const auto& c : cases) {
    for (int repeat : {2000, 4000}) {
      entries->Clear();
      const QByteArray text = "<toc>" + c.Unit.repeated(repeat) + "</toc>";
      filer->Group()->BytesRead = 0;
      filer->Group()->ItemsRead = 0;
      filer->LoadFromRawString(text, nullptr, false);
      EXPECT_EQ(filer->Group()->ItemsRead, c.Items * repeat) << c.Name;
      EXPECT_EQ(entries->Count(), c.Items * repeat) << c.Name;
      // No byte is handed to two items.
      EXPECT_LE(filer->Group()->BytesRead, text.size()) << c.Name;
    }
  }
}

TEST(TagText, AnObjectListMakesItsOwnItemsAndOnlyClassesOfItsKind) {
  Rtl::RegisterClass(TNote::StaticClass());
  Rtl::TOwned<XClasses::TXTypedObjectList> notes = Rtl::MakeOwned<XClasses::TXTypedObjectList>(true, TNote::StaticClass());
  Rtl::TOwned<TListFiler> filer = PreparedFor<TListFiler>(notes.get());
  ASSERT_TRUE(filer->LoadFromRawString("<notes><note name=\"a\"><class>TNote</class></note>"
                                       "<note name=\"b\"></note></notes>",
                                       nullptr, false));
  ASSERT_EQ(notes->Count(), 2);
  EXPECT_EQ(static_cast<TNote*>(notes->GetItem(0))->GetName(), QStringLiteral("a"));
  EXPECT_EQ(static_cast<TNote*>(notes->GetItem(1))->GetName(), QStringLiteral("b"));

  // A registered class of another kind named by the text is never made.
  XCore::Errors::ErrorReset();
  notes->Clear();
  EXPECT_FALSE(filer->LoadFromRawString("<notes><note name=\"x\"><class>TXTocActionItem</class></note></notes>",
                                        nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  EXPECT_EQ(notes->Count(), 0);
  XCore::Errors::ErrorReset();
  Rtl::UnRegisterClass(TNote::StaticClass());
}
