// Word tables, the current language, pack header order and the language listeners.
#include "XMorel.Lg.h"

#include "Rtl.Streams.h"
#include "XCore.Strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace XMorel::Lg;
using XCore::Strings::xStr;

namespace {

QByteArray Stored(const QString& Text) { return xStr::BytesToDigits(Text.toUtf8(), 36).toLatin1(); }

// A words text with one "id=value" line per pair.
QByteArray WordsText(std::initializer_list<std::pair<const char*, QString>> Lines) {
  QByteArray text;
  for (const auto& [name, value] : Lines) text += QByteArray(name) + "=" + Stored(value) + "\r\n";
  return text;
}

Rtl::TOwned<Rtl::TBytesStream> StreamOf(const QByteArray& Bytes) { return Rtl::MakeOwned<Rtl::TBytesStream>(Bytes); }

// Counts its calls; can be told to raise.
struct TListener {
  int Calls = 0;
  bool Raise = false;
  void Heard() {
    ++Calls;
    if (Raise) throw std::runtime_error("listener failed");
  }
  TXAnyProcedure Procedure() { return TXAnyProcedure::Create<&TListener::Heard>(this); }
};

// Leaves the current language and the listeners as the test found them.
class Language : public testing::Test {
protected:
  void TearDown() override {
    for (TListener* listener : {&fFirst, &fSecond, &fThird}) RemoveLanguageListener(listener->Procedure());
    ResumeLanguageNotify(false);
    CurrentLg->Clear();
  }
  TListener fFirst, fSecond, fThird;
};

}  // namespace

TEST(WordTable, ReadsHexadecimalIdsAndSkipsOtherLines) {
  QByteArray text = WordsText({{"1A", "twenty-six"}, {"0", "zero"}, {"x", "ex"}, {"5", "first"}, {"5", "second"}});
  text += "no separator\r\n";
  TXW words;
  ASSERT_TRUE(words.LoadFromStream(StreamOf(text).get()));
  EXPECT_EQ(words.Count(), 3);
  EXPECT_EQ(words.GetText(0x1A), "twenty-six");
  EXPECT_EQ(words.GetText(5), "first");
  EXPECT_EQ(words.GetText(0), "");
  EXPECT_EQ(words.GetText(6), "");
}

TEST(WordTable, LineBreakCodesBecomeLineBreaksOnlyForOrdinaryIds) {
  const QString stored = QStringLiteral("A#13#10B ä");
  QByteArray text = WordsText({{"5", stored}, {"80000005", stored}, {"7FFFFFFF", stored}, {"6", "#13#10"}});
  TXW words;
  ASSERT_TRUE(words.LoadFromStream(StreamOf(text).get()));
  EXPECT_EQ(words.GetText(5), "A\r\nB ä");
  EXPECT_EQ(words.GetText(0x7FFFFFFF), "A\r\nB ä");
  EXPECT_EQ(words.GetText(0x80000005), stored);
  EXPECT_EQ(words.GetText(6), "\r\n");
}

TEST_F(Language, TheCurrentLanguageAnswersItsIdCodeAndItems) {
  ASSERT_TRUE(CurrentLg->LoadWords(StreamOf(WordsText({{"1", "1033"}, {"2", "en"}})).get(), true));
  EXPECT_EQ(CurrentLgID(), 1033u);
  EXPECT_EQ(GetLgCode(), "0409");
  Rtl::TOwned<Rtl::TBytesStream> picture = StreamOf("PNG bytes");
  ASSERT_NE(CurrentLg->AddBinaryItem(".png", picture.get(), "Logo"), nullptr);
  EXPECT_EQ(CurrentLg->GetBinaryItem("logo")->Size(), 9);
  Rtl::TStream* missing = CurrentLg->GetBinaryItem("unknown");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Size(), 0);
  CurrentLg->Clear();
  EXPECT_EQ(GetLgCode(), "0000");
}

TEST_F(Language, ListenersRunWhenAddedAndOnEveryChangeInOrder) {
  AddLanguageListener(fFirst.Procedure());
  AddLanguageListener(fFirst.Procedure());
  AddLanguageListener(fSecond.Procedure());
  EXPECT_EQ(fFirst.Calls, 1);
  EXPECT_EQ(fSecond.Calls, 1);
  CurrentLg->LoadWords(StreamOf(WordsText({{"1", "9"}})).get(), true);
  EXPECT_EQ(fFirst.Calls, 2);
  EXPECT_EQ(fSecond.Calls, 2);

  // A raising listener ends the round silently.
  fFirst.Raise = true;
  EXPECT_NO_THROW(NotifyLanguageListeners());
  EXPECT_EQ(fFirst.Calls, 3);
  EXPECT_EQ(fSecond.Calls, 2);
}

TEST_F(Language, ASuspendedSwitchCallsEachListenerOnceWhenItResumes) {
  AddLanguageListener(fFirst.Procedure());
  SuspendLanguageNotify();
  AddLanguageListener(fSecond.Procedure());
  CurrentLg->Clear();
  CurrentLg->LoadWords(StreamOf(WordsText({{"1", "7"}})).get(), true);
  EXPECT_EQ(fFirst.Calls, 1);
  EXPECT_EQ(fSecond.Calls, 0);
  ResumeLanguageNotify(true);
  EXPECT_EQ(fFirst.Calls, 2);
  EXPECT_EQ(fSecond.Calls, 1);
}

TEST(LanguageHeaders, ThePreferredLanguageSortsFirstThenByName) {
  Rtl::TOwned<TXLgHeaderList> list = Rtl::MakeOwned<TXLgHeaderList>(true);
  for (const auto& [name, id] : {std::pair{"Hrvatski", 0x1Au}, {"deutsch", 7u}, {"English", 9u}, {"Dansk", 6u}}) {
    TXLgHeader* header = Rtl::New<TXLgHeader>();
    header->SetName(name);
    header->LgID = id;
    list->Add(header);
  }
  list->Sort();
  QStringList names;
  for (int i = 0; i < list->Count(); ++i) names << list->GetItem(i)->GetName();
  EXPECT_EQ(names, (QStringList{"English", "Dansk", "deutsch", "Hrvatski"}));
  EXPECT_EQ(list->IndexOfLgID(7), 2);
  EXPECT_EQ(list->IndexOfFirstBuiltIn(), -1);
}
