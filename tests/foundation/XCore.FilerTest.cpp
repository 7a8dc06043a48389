// Filing utilities: duration texts, text of streams and files, option sets.
#include "Rtl.Exceptions.h"
#include "Rtl.Streams.h"
#include "XCore.Filer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XCore::Filer;

TEST(FilingTexts, FormatsDurations) {
  EXPECT_EQ(FormatDuration("h", "m", "s", 3599), QStringLiteral("59 m 59 s"));
  EXPECT_EQ(FormatDuration("h", "m", "s", 3600), QStringLiteral("1 h 0 m"));
  EXPECT_EQ(FormatDuration("h", "m", "s", 5400), QStringLiteral("1 h 30 m"));
  EXPECT_EQ(FormatDuration("h", "m", "s", 90061), QStringLiteral("0 h 0 m"));
  EXPECT_EQ(FormatSizeWxH(640, 480), QStringLiteral("640x480"));
}

TEST(FilingTexts, TextToBoolReadsLettersThenNumbers) {
  struct Case {
    const char* Text;
    bool Value;
  };
  const Case cases[] = {{"", false}, {"t", true}, {"False", false}, {"2", true}, {"-1", true}, {"yes", false}, {"0", false}};
  for (const Case& c : cases) EXPECT_EQ(TextToBool(QLatin1String(c.Text)), c.Value) << c.Text;
}

TEST(FilingTexts, InterleavesEndsAndBack) {
  EXPECT_EQ(InterleaveEnds(QStringLiteral("abcde")), QStringLiteral("aebdc"));
  EXPECT_EQ(DeinterleaveEnds(QStringLiteral("aebdc")), QStringLiteral("abcde"));
  for (const char* text : {"", "a", "ab", "abcdef"}) {
    EXPECT_EQ(DeinterleaveEnds(InterleaveEnds(QLatin1String(text))), QLatin1String(text));
  }
}

TEST(FilingTexts, ChangesOptionSetsBelow32Only) {
  uint32_t set = 0;
  ChangeOptionSet(set, {1, 5, 40}, true);
  EXPECT_EQ(set, 0x22u);
  EXPECT_TRUE(HasOption5(set));
  ChangeOptionSet(set, {5}, false);
  EXPECT_EQ(set, 0x2u);
  EXPECT_FALSE(HasOption5(set));
}

TEST(FilingTexts, ReadsStreamTextInTheAnsiCodePage) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(QByteArray("ab\x80z"));
  QString text = QStringLiteral("old");
  ReadStreamText(stream.get(), 0, text);
  EXPECT_EQ(text, QString());
  ReadStreamText(stream.get(), 2, text);
  EXPECT_EQ(text, QStringLiteral("ab"));
  ReadStreamText(stream.get(), -1, text);
  EXPECT_EQ(text, QString::fromUtf8("\u20acz"));
  ReadStreamText(stream.get(), -1, text);
  EXPECT_EQ(text, QString());
  ReadStreamText(stream.get(), 10, text);  // more than there is: a failure
  EXPECT_EQ(text, QString());
}

TEST(FilingTexts, SavesAndLoadsStringFiles) {
  QTemporaryDir dir;
  QString name = dir.filePath(QStringLiteral("t.txt"));
  SaveStringToFile(name, QString::fromUtf8("caf\u00e9"));
  QString text;
  LoadStringFromFile(name, text);
  EXPECT_EQ(text, QString::fromUtf8("caf\u00e9"));
  EXPECT_THROW(LoadStringFromFile(dir.filePath(QStringLiteral("none.txt")), text), Exception);
}

TEST(Filerable, ObjectsAndItemsKeepTheirStoredPlaceAndCopyIt) {
  TOwned<TXFilerablePersistent> object = MakeOwned<TXFilerablePersistent>();
  EXPECT_EQ(object->GetFilerID(), -1);
  object->SetFilerID(3);
  object->SetFilerName(QStringLiteral("Item3"));
  TOwned<TCollection> items = MakeOwned<TCollection>(TXFilerableItem::StaticClass());
  auto* item = static_cast<TXFilerableItem*>(items->Add());
  item->Assign(object.get());
  EXPECT_EQ(item->GetFilerID(), 3);
  EXPECT_EQ(item->GetFilerName(), QStringLiteral("Item3"));
  TIntf<IXFilerable> filerable = QueryIntf<IXFilerable>(static_cast<IXFilerable*>(item));
  ASSERT_TRUE(filerable);
  item->Clear();
  EXPECT_EQ(filerable->GetFilerID(), -1);
  EXPECT_EQ(filerable->GetFilerName(), QString());
}
