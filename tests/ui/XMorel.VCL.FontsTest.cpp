// Font pickers over a fake font enumerator: the sizes of scalable and fixed faces, the
// sorted scripts with their character sets, and the linked boxes of the name box.
#include "Rtl.Fonts.h"
#include "Rtl.StringList.h"
#include "XMorel.VCL.Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::Fonts;

namespace {

TFontFace Face(bool TrueType, int32_t Height, int32_t Leading, uint8_t Charset, const char* Script) {
  return {TrueType, Height, Leading, Charset, QString::fromLatin1(Script)};
}

// "Scalable Sans" in four scripts (one of them the Mac set), "Fixed Bitmap" at cells of
// 10 and 12 points twice each in one script.
class TFakeFonts : public TFontEnumerator {
public:
  QStringList Families() const override { return {"Fixed Bitmap", "Scalable Sans"}; }
  QList<TFontFace> Faces(const QString& Family) const override {
    if (Family == QStringLiteral("Scalable Sans"))
      return {Face(true, 0, 0, 204, "Cyrillic"), Face(true, 0, 0, 0, "Western"), Face(true, 0, 0, 77, "Mac"),
              Face(true, 0, 0, 238, "Central European"), Face(true, 0, 0, 204, "Cyrillic")};
    if (Family == QStringLiteral("Fixed Bitmap"))
      return {Face(false, 17, 1, 0, "Western"), Face(false, 15, 2, 0, "Western"), Face(false, 16, 0, 0, "Western"),
              Face(false, 14, 1, 0, "Western")};
    return {};
  }
};

// Counts OnClick.
class TClicks : public TObject {
public:
  void Click(TObject*) { ++Count; }
  int Count = 0;
};

QStringList ItemsOf(TCustomComboBox* Box) {
  QStringList items;
  for (int i = 0; i < Box->Items()->Count(); ++i) items << Box->Items()->Strings(i);
  return items;
}

class FontPickers : public testing::Test {
protected:
  void SetUp() override { SetFontEnumerator(&fonts); }
  void TearDown() override { SetFontEnumerator(nullptr); }
  TFakeFonts fonts;
};

}  // namespace

TEST_F(FontPickers, ScalableFaceListsTheSixteenStandardSizes) {
  auto sizes = MakeOwned<TXFontSizeComboBox>(nullptr);
  sizes->SetFontName(QStringLiteral("Scalable Sans"));
  EXPECT_EQ(ItemsOf(sizes.get()), QStringList({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                                               "28", "36", "48", "72"}));
}

TEST_F(FontPickers, FixedFaceListsEachPointSizeOnceInOrder) {
  auto sizes = MakeOwned<TXFontSizeComboBox>(nullptr);
  auto clicks = MakeOwned<TClicks>();
  sizes->OnClick = TNotifyEvent(clicks.get(), &TClicks::Click);
  sizes->SetText(QStringLiteral("12"));
  sizes->SetFontName(QStringLiteral("Fixed Bitmap"));
  EXPECT_EQ(ItemsOf(sizes.get()), QStringList({"10", "12"}));
  EXPECT_EQ(sizes->ItemIndex(), 1) << "the current text is selected";
  EXPECT_EQ(clicks->Count, 1);
  sizes->SetFontName(QString());
  EXPECT_TRUE(ItemsOf(sizes.get()).isEmpty());
}

TEST(FontSizes, PointSizesRoundHalvesToEven) {
  const std::pair<double, int32_t> cases[] = {{9.75, 10}, {10.5, 10}, {11.5, 12}, {12.25, 12}, {-0.5, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST_F(FontPickers, ScriptsAreSortedWithTheDefaultLast) {
  auto charsets = MakeOwned<TXFontCharsetComboBox>(nullptr);
  charsets->SetAddDefaultCharset(true);
  charsets->SetFontName(QStringLiteral("Scalable Sans"));
  EXPECT_EQ(ItemsOf(charsets.get()), QStringList({"Central European", "Cyrillic", "Western", "(Default)"}));
  const uint8_t numbers[] = {238, 204, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(charsets->GetCharsets(i), numbers[i]) << i;
  EXPECT_EQ(charsets->GetCharsets(-1), DEFAULT_CHARSET);
  EXPECT_EQ(charsets->IndexOfCharset(77), -1) << "the Mac set is left out";
  EXPECT_EQ(charsets->ItemIndex(), 0) << "nothing was chosen: the first script";
}

TEST_F(FontPickers, ChosenScriptSurvivesAnotherFamilyThatHasIt) {
  auto charsets = MakeOwned<TXFontCharsetComboBox>(nullptr);
  charsets->SetFontName(QStringLiteral("Scalable Sans"));
  charsets->SetCharset(0);
  EXPECT_EQ(charsets->ItemIndex(), 2);
  EXPECT_EQ(charsets->Charset(), 0);
  charsets->SetFontName(QStringLiteral("Fixed Bitmap"));
  EXPECT_EQ(ItemsOf(charsets.get()), QStringList({"Western"}));
  EXPECT_EQ(charsets->ItemIndex(), 0);
  charsets->SetCharset(204);
  EXPECT_EQ(charsets->ItemIndex(), -1);
  EXPECT_EQ(charsets->Charset(), DEFAULT_CHARSET) << "an absent set selects none";
}

TEST_F(FontPickers, NameBoxDrivesItsLinkedBoxes) {
  auto names = MakeOwned<TXFontComboBox>(nullptr);
  auto sizes = MakeOwned<TXFontSizeComboBox>(nullptr);
  auto charsets = MakeOwned<TXFontCharsetComboBox>(nullptr);
  names->Loaded();
  EXPECT_EQ(ItemsOf(names.get()), QStringList({"Fixed Bitmap", "Scalable Sans"}));
  EXPECT_EQ(names->Style(), csDropDownList);
  names->SetFontSize(sizes.get());
  names->SetFontCharset(charsets.get());
  names->SetFontName(QStringLiteral("Fixed Bitmap"));
  EXPECT_EQ(names->ItemIndex(), 0);
  EXPECT_EQ(ItemsOf(sizes.get()), QStringList({"10", "12"}));
  EXPECT_EQ(ItemsOf(charsets.get()), QStringList({"Western"}));
  names->SetFontName(QStringLiteral("Missing"));
  EXPECT_EQ(names->FontName(), QString());
  EXPECT_TRUE(ItemsOf(sizes.get()).isEmpty());
  charsets.reset();
  names->SetFontName(QStringLiteral("Scalable Sans"));
  EXPECT_EQ(names->FontCharset(), nullptr) << "a freed linked box is let go";
  EXPECT_EQ(sizes->Items()->Count(), 16);
}

// On the machine's own fonts: a family offers the scripts it holds the letters of, a symbol
// family only its own, and a family the machine lacks is named and offered as the one drawn.
TEST(FontPickersOnTheMachinesFonts, ListTheScriptsEachFamilyCoversAndNothingForAMissingOne) {
  auto names = MakeOwned<TXFontComboBox>(nullptr);
  auto charsets = MakeOwned<TXFontCharsetComboBox>(nullptr);
  names->Loaded();
  names->SetFontCharset(charsets.get());
  QString symbolFamily;
  for (const QString& family : ItemsOf(names.get()))
    if (family.startsWith(QStringLiteral("Standard Symbols PS"))) symbolFamily = family;
  ASSERT_FALSE(symbolFamily.isEmpty()) << "the test needs the symbol font of fonts-urw-base35";
  const struct {
    QString Family;
    QString Shown;  // the family the box selects
    QStringList Scripts;
  } cases[] = {
      {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"),
       {"Arabic", "Baltic", "Central European", "Cyrillic", "Greek", "Hebrew", "Turkish", "Vietnamese", "Western"}},
      {symbolFamily, symbolFamily, {"Symbol"}},
      {QStringLiteral("No Such Family"), QFontInfo(QFont(QStringLiteral("No Such Family"))).family(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Family.toStdString());
    names->SetFontName(c.Family);
    EXPECT_EQ(names->FontName(), c.Shown);
    EXPECT_EQ(names->ItemIndex() >= 0 ? names->Items()->Strings(names->ItemIndex()) : QString(), c.Shown);
    // A missing family offers the scripts of the family it is drawn with.
    if (c.Scripts.isEmpty()) EXPECT_FALSE(ItemsOf(charsets.get()).isEmpty());
    else EXPECT_EQ(ItemsOf(charsets.get()), c.Scripts);
  }
  charsets->SetFontName(symbolFamily);
  EXPECT_EQ(charsets->GetCharsets(0), 2) << "the symbol character set";
}
