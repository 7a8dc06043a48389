// Stored pages: the page text and its binary form load into a working page; damaged or
// foreign parts are skipped; only the design item classes are made from a class name.
#include "DesignTestSupport.h"
#include "StoredPageFixture.h"
#include "XDesign.MonthItems.h"
#include "XGraphics.Gradients.h"
#include "XDesign.TextItems.h"
#include "XDesignFiler.h"
#include "XObjectFiler.h"

#include <gtest/gtest.h>

using namespace XDesignFiler;
using namespace XDesign;
using XDesign::MonthItems::TXDMonthItem;
using XDesign::TextItems::TXDTextItem;

namespace {

Rtl::TOwned<TXStoredPage> Loaded(const QByteArray& Bytes) {
  Rtl::TOwned<TXStoredPage> stored = Rtl::MakeOwned<TXStoredPage>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  stored->LoadFromStream(stream.get());
  return stored;
}

// A working page that took the stored page by assignment.
Rtl::TOwned<TXPageObject> WorkingPage(TXStoredPage* Stored) {
  Rtl::TOwned<TXPageObject> page = Rtl::MakeOwned<TXPageObject>();
  page->Assign(Stored->Page());
  return page;
}

// Each item's class and published values, in list order.
QStringList Described(TXPageObject* Page) {
  QStringList lines;
  for (int i = 0; i < Page->ItemList()->Count(); ++i) {
    QString text;
    XObjectFiler::ObjectToText(Page->ItemList()->Item(i), text, true, true, nullptr);
    lines << text;
  }
  return lines;
}

QByteArray Replaced(QByteArray Text, const char* From, const char* To) { return Text.replace(From, To); }

}  // namespace

TEST(StoredPage, AHandWrittenPageTextLoadsIntoAWorkingPageWithItsItemsValuesAndOrder) {
  Rtl::TOwned<TXStoredPage> stored = Loaded(StoredPageFixture::PageText());
  EXPECT_EQ(stored->Page()->Items()->Count(), 0);
  Rtl::TOwned<TXPageObject> page = WorkingPage(stored.get());

  EXPECT_EQ(page->Units(), XCore::Types::muPixels);
  EXPECT_EQ(page->Width(), 640);
  EXPECT_EQ(page->Height(), 480);
  EXPECT_EQ(page->LeftMargin(), 10);
  EXPECT_EQ(page->BottomMargin(), 40);
  ASSERT_EQ(page->ItemList()->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page->ItemList()->Item(i)->Page(), page.get());

  auto* bg = dynamic_cast<TXDBgItem*>(page->ItemList()->Item(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(page->GetBgItem(), bg);
  EXPECT_EQ(bg->BgColor(), Rtl::TColor(0xFF8000));

  auto* border = dynamic_cast<TXDBorderItem*>(page->ItemList()->Item(1));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->ClassType(), TXDBorderItem::StaticClass());
  EXPECT_EQ(border->BorderWidth(), 3);
  EXPECT_EQ(border->BorderColor(), Rtl::TColor(255));
  EXPECT_EQ(border->BgColor(), Rtl::clNone);
  EXPECT_EQ(border->Alpha(), 200);
  EXPECT_EQ(border->Left(), 16);
  EXPECT_FALSE(border->BgGradient()->HasStops());

  auto* month = dynamic_cast<TXDMonthItem*>(page->ItemList()->Item(2));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->DefaultNames(),
            QStringList({QStringLiteral("DefaultMonth"), QStringLiteral("DefaultCalendar"), QStringLiteral("DefaultSchedule")}));
  EXPECT_EQ(month->Month(), 7);
  EXPECT_EQ(month->Year(), 2013);

  auto* text = dynamic_cast<TXDTextItem*>(page->ItemList()->Item(3));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), QStringLiteral("July"));
  EXPECT_EQ(text->Font()->Height(), -21);
  EXPECT_EQ(text->Font()->Name(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(text->Font()->Style(), Rtl::TFontStyles{Rtl::fsBold});
  EXPECT_EQ(text->Font()->Color(), Rtl::clBlack);

  // The working page draws what it took.
  page->SetPageScale(1);
  page->Layout(0, 0);
  Rtl::TOwned<Rtl::TBitmap> target = DesignTest::Target(640, 480);
  page->Render(target.get(), dfPreview);
  EXPECT_EQ(DesignTest::PixelAt(target.get(), 5, 5), DesignTest::Px(0xFF8000));
  const uint32_t frame = DesignTest::PixelAt(target.get(), 17, 60);
  EXPECT_EQ(frame >> 16, 0xFFu);  // the red frame over the blue background
  EXPECT_LT(frame & 0xFF, 0xFFu);
}

TEST(StoredPage, TheBinaryFormLoadsTheSamePage) {
  Rtl::TOwned<TXStoredPage> fromText = Loaded(StoredPageFixture::PageText());
  Rtl::TOwned<TXStoredPage> fromBinary = Loaded(StoredPageFixture::PageBinary());
  ASSERT_NE(StoredPageFixture::PageBinary().at(0), 'o');
  Rtl::TOwned<TXPageObject> textPage = WorkingPage(fromText.get());
  Rtl::TOwned<TXPageObject> binaryPage = WorkingPage(fromBinary.get());
  EXPECT_EQ(binaryPage->Width(), 640);
  EXPECT_EQ(Described(binaryPage.get()), Described(textPage.get()));
  EXPECT_EQ(Described(textPage.get()).size(), 4);
}

TEST(StoredPage, PropertiesAClassDoesNotHaveAreSkippedAndTheRestLoads) {
  // Older print templates carry Locked before Visible and a Contrast no class has.
  const QByteArray text = Replaced(StoredPageFixture::PageText(), "      Obj.Alpha = 200\r\n",
                                   "      Obj.Locked = True\r\n      Obj.Visible = False\r\n"
                                   "      Obj.Contrast = 12\r\n      Obj.Alpha = 200\r\n");
  Rtl::TOwned<TXStoredPage> stored = Loaded(text);
  ASSERT_EQ(stored->Page()->ItemList()->Count(), 4);
  EXPECT_TRUE(stored->Page()->ItemList()->Item(1)->Locked());
  Rtl::TOwned<TXPageObject> page = WorkingPage(stored.get());
  ASSERT_EQ(page->ItemList()->Count(), 4);
  TXDesignItem* border = page->ItemList()->Item(1);
  EXPECT_FALSE(border->Locked());  // an editor's lock is not copied
  EXPECT_FALSE(border->Visible());
  EXPECT_EQ(border->Alpha(), 200);
  EXPECT_EQ(static_cast<TXDBorderItem*>(border)->BorderWidth(), 3);
  EXPECT_EQ(Described(page.get()).mid(2), Described(WorkingPage(Loaded(StoredPageFixture::PageText()).get()).get()).mid(2));
}

TEST(StoredPage, APageWithoutBackgroundItemGetsOneOnFirstUse) {
  QByteArray text = StoredPageFixture::PageText();
  const qsizetype from = text.indexOf("    item\r\n      ObjClassName = 'TXDBgItem'");
  const qsizetype to = text.indexOf("    item\r\n", from + 1);
  text.remove(from, to - from);
  Rtl::TOwned<TXPageObject> page = WorkingPage(Loaded(text).get());
  ASSERT_EQ(page->ItemList()->Count(), 3);
  EXPECT_EQ(page->ItemList()->Item(0)->ClassType(), TXDBorderItem::StaticClass());
  TXDBgItem* bg = page->GetBgItem();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(page->ItemList()->Count(), 4);
  EXPECT_EQ(page->ItemList()->Item(0), bg);
  EXPECT_EQ(bg->BgColor(), Rtl::clWhite);
}

TEST(StoredPage, AnEmptyStreamChangesNothing) {
  Rtl::TOwned<TXStoredPage> stored = Loaded(StoredPageFixture::PageText());
  stored->Page()->SetBgColor(Rtl::clRed);
  const QStringList before = Described(stored->Page());
  Rtl::TOwned<Rtl::TBytesStream> empty = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  stored->LoadFromStream(empty.get());
  EXPECT_EQ(stored->Page()->BgColor(), Rtl::clRed);
  EXPECT_EQ(stored->Page()->Width(), 640);
  EXPECT_EQ(Described(stored->Page()), before);
}

TEST(StoredPage, LoadingAgainReplacesTheItemsAndTheMargins) {
  Rtl::TOwned<TXStoredPage> stored = Loaded(StoredPageFixture::PageText());
  QByteArray text = Replaced(StoredPageFixture::PageText(), "  Page.LeftMargin = 10\r\n", "");
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(text);
  stored->LoadFromStream(stream.get());
  EXPECT_EQ(stored->Page()->ItemList()->Count(), 4);
  EXPECT_EQ(stored->Page()->LeftMargin(), 0);
  EXPECT_EQ(stored->Page()->TopMargin(), 20);
}

TEST(StoredPage, OnlyTheDesignItemClassesAreMadeFromAClassName) {
  const QStringList registered = {"TXDesignItem", "TXDGroupItem", "TXDSpaceItem", "TXDBorderItem", "TXDImageItem",
                                  "TXDBgItem", "TXDLiveImageItem", "TXDShapeItem", "TXDTextItem", "TXDMonthTextItem",
                                  "TXDWeekMonthItem", "TXDMonthItem", "TXDVScheduleItem", "TXDRichTextItem",
                                  "TXPageObject"};
  for (const QString& name : registered) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NE(Rtl::GetClass(name), nullptr);
    EXPECT_EQ(Rtl::GetClass(name)->Name, name);
  }
  EXPECT_EQ(StoredPageClasses().size(), 15u);
  EXPECT_EQ(Rtl::GetClass(QStringLiteral("TXDShadowItem")), nullptr);
  EXPECT_EQ(Rtl::GetClass(QStringLiteral("TXDCustomVScheduleItem")), nullptr);

  // A page, the stored page itself or any other registered class named for an item makes
  // no item; the design items around it load.
  QByteArray text = StoredPageFixture::PageText();
  for (const char* foreign : {"TXPageObject", "TXStoredPage", "TXDShadowItem", "TXObjectItem"}) {
    SCOPED_TRACE(foreign);
    const QByteArray block = QByteArray("    item\r\n      ObjClassName = '") + foreign +
                             "'\r\n      Obj.Width = 5\r\n      Obj.Items = <>\r\n    end\r\n";
    QByteArray withForeign = text;
    withForeign.insert(withForeign.indexOf("    item\r\n      ObjClassName = 'TXDMonthItem'"), block);
    Rtl::TOwned<TXPageObject> page = WorkingPage(Loaded(withForeign).get());
    ASSERT_EQ(page->ItemList()->Count(), 4);
    EXPECT_EQ(page->ItemList()->Item(2)->ClassType(), TXDMonthItem::StaticClass());
  }
}

TEST(StoredPage, AssigningToAPageHandsOverTheObjectsStillInItems) {
  Rtl::TOwned<TXStoredPage> stored = Rtl::MakeOwned<TXStoredPage>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(StoredPageFixture::PageText());
  XObjectFiler::ReadComponentAuto(stream.get(), stored.get());
  ASSERT_EQ(stored->Page()->Items()->Count(), 4);

  Rtl::TOwned<TXStoredPageObject> copy = Rtl::MakeOwned<TXStoredPageObject>();
  copy->Assign(stored->Page());
  EXPECT_EQ(copy->Items()->Count(), 4);
  EXPECT_EQ(copy->Width(), 640);

  Rtl::TOwned<TXPageObject> page = Rtl::MakeOwned<TXPageObject>();
  stored->Page()->AssignTo(page.get());
  EXPECT_EQ(page->Width(), 640);
  ASSERT_EQ(page->ItemList()->Count(), 4);
  EXPECT_EQ(stored->Page()->Items()->Count(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page->ItemList()->Item(i)->Page(), page.get());
  EXPECT_EQ(page->ItemList()->Item(3)->ClassType(), TXDTextItem::StaticClass());
  EXPECT_EQ(page->FreeList()->Count(), 4);
}
