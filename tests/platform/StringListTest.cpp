// String lists: text forms, names and values, sorted lists with their duplicate and case
// rules, objects, change events, and loading and saving with byte-order marks.
#include "Rtl.Exceptions.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace Rtl;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {


QStringList Lines(const TStrings* List) {
  QStringList lines;
  for (int i = 0; i < List->Count(); ++i) lines += List->Strings(i);
  return lines;
}

TStringList* ListOf(const QStringList& Lines) {
  TStringList* list = New<TStringList>();
  for (const QString& line : Lines) list->Add(line);
  return list;
}

int alive = 0;

class TTracked : public TObject {
  RTL_CLASS(TTracked, TObject)
public:
  TTracked() { ++alive; }
  void Destroy() override {
    --alive;
    inherited::Destroy();
  }
};

// Counts the change events of a list.
class TWatcher : public TObject {
  RTL_CLASS(TWatcher, TObject)
public:
  void Changing(TObject*) { ++Changings; }
  void Changed(TObject*) { ++Changes; }
  void Watch(TStringList* List) {
    List->OnChanging = TNotifyEvent(this, &TWatcher::Changing);
    List->OnChange = TNotifyEvent(this, &TWatcher::Changed);
  }
  int Changings = 0;
  int Changes = 0;
};

// A string list with only the operations every TStrings must provide.
class TPlainStrings : public TStrings {
  RTL_CLASS(TPlainStrings, TStrings)
public:
  void Clear() override { fLines.clear(); }
  void Delete(int Index) override { fLines.removeAt(Index); }
  void Insert(int Index, const QString& S) override { fLines.insert(Index, S); }

protected:
  QString Get(int Index) const override { return fLines.at(Index); }
  int GetCount() const override { return int(fLines.size()); }

private:
  QStringList fLines;
};

}  // namespace

RTL_CLASS_IMPL(TTracked)
RTL_CLASS_IMPL(TWatcher, .Method("Changing", &TWatcher::Changing).Method("Changed", &TWatcher::Changed))
RTL_CLASS_IMPL(TPlainStrings)

// ---- Text forms ------------------------------------------------------------------------

TEST(StringListText, SetTextSplitsAtEveryKindOfLineBreak) {
  struct Case { QString Text; QStringList Lines; };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {" padded \t\r\n", {" padded \t"}},
  };
  TOwned list(New<TStringList>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    list->SetText(c.Text);
    EXPECT_EQ(Lines(list.get()), c.Lines);
  }
}

TEST(StringListText, TextEndsEveryLineWithCrLf) {
  struct Case { QStringList Lines; QString Text; };
  const Case cases[] = {
      {{}, ""}, {{""}, "\r\n"}, {{"a", "b"}, "a\r\nb\r\n"}, {{"", "x", ""}, "\r\nx\r\n\r\n"},
  };
  for (const Case& c : cases) {
    TOwned list(ListOf(c.Lines));
    EXPECT_EQ(list->Text(), c.Text);
  }
}

TEST(StringListText, CommaTextQuotesWhatWouldNotReadBack) {
  struct Case { QStringList Lines; QString Text; };
  const Case cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b c", "d"}, "a,\"b c\",d"},
      {{"a", "", "b"}, "a,,b"},
      {{"x,y"}, "\"x,y\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there", "é"}, "\"tab\there\",é"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    TOwned list(ListOf(c.Lines));
    EXPECT_EQ(list->CommaText(), c.Text);
    list->SetCommaText(list->CommaText());
    EXPECT_EQ(Lines(list.get()), c.Lines);
  }
}

TEST(StringListText, CommaTextSplitsAtCommasAndUnquotedBlanks) {
  struct Case { QString Text; QStringList Lines; };
  const Case cases[] = {
      {"  a, b ,c  ", {"a", "b", "c"}},
      {"a b", {"a", "b"}},
      {"\"a, b\",c", {"a, b", "c"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"\"x\"\"y\"", {"x\"y"}},
      {"\"open", {"open"}},
  };
  TOwned list(New<TStringList>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    list->SetCommaText(c.Text);
    EXPECT_EQ(Lines(list.get()), c.Lines);
  }
}

TEST(StringListText, DelimitedTextUsesTheListsDelimiterAndQuote) {
  TOwned list(ListOf({"a;b", "it's", "plain"}));
  list->SetDelimiter(u';');
  list->SetQuoteChar(u'\'');
  EXPECT_EQ(list->DelimitedText(), "'a;b';'it''s';plain");
  EXPECT_EQ(list->CommaText(), "a;b,it's,plain");

  list->SetDelimitedText("x;'y;z' w");
  EXPECT_EQ(Lines(list.get()), QStringList({"x", "y;z", "w"}));
}

// ---- Names and values ------------------------------------------------------------------

TEST(StringListValues, NamesAndValuesSplitAtTheFirstSeparator) {
  TOwned list(ListOf({"a=1", "Key=two", "plain", "d==x", "=e"}));
  struct Case { QString Name; QString Value; int Index; };
  const Case cases[] = {
      {"a", "1", 0}, {"key", "two", 1}, {"KEY", "two", 1}, {"plain", "", -1},
      {"d", "=x", 3}, {"", "e", 4},      {"missing", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    EXPECT_EQ(list->IndexOfName(c.Name), c.Index);
    EXPECT_EQ(list->Values(c.Name), c.Value);
  }
  EXPECT_EQ(QStringList({list->Names(0), list->Names(1), list->Names(2), list->Names(3), list->Names(4)}),
            QStringList({"a", "Key", "", "d", ""}));
  EXPECT_EQ(list->ValueFromIndex(3), "=x");
  EXPECT_EQ(list->ValueFromIndex(2), "");
}

TEST(StringListValues, SettingReplacesAddsOrDeletes) {
  TOwned list(ListOf({"a=1", "b=2", "c=3"}));
  list->SetValue("B", "20");
  list->SetValue("d", "4");
  list->SetValue("a", "");
  list->SetValue("none", "");
  EXPECT_EQ(Lines(list.get()), QStringList({"B=20", "c=3", "d=4"}));
}

TEST(StringListValues, SeparatorCanBeChanged) {
  TOwned list(ListOf({"host: example", "a=b"}));
  list->SetNameValueSeparator(u':');
  EXPECT_EQ(list->Values("host"), " example");
  EXPECT_EQ(list->IndexOfName("a"), -1);
  list->SetValue("port", "80");
  EXPECT_EQ(list->Strings(2), "port:80");
}

// ---- Sorted lists, duplicates, case ---------------------------------------------------

TEST(SortedStringList, AddsAtTheSortedPositionAndRefusesPositionalChanges) {
  TOwned list(ListOf({"pear", "Apple", "fig"}));
  list->SetSorted(true);
  EXPECT_EQ(Lines(list.get()), QStringList({"Apple", "fig", "pear"}));
  EXPECT_EQ(list->Add("banana"), 1);
  EXPECT_EQ(list->Add("zucchini"), 4);

  int index = -1;
  EXPECT_TRUE(list->Find("FIG", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list->Find("grape", index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list->IndexOf("PEAR"), 3);

  EXPECT_THAT([&] { list->Insert(0, "x"); }, ThrowsMessage<EStringListError>(StrEq("Operation not allowed on sorted list")));
  EXPECT_THROW(list->Put(0, "x"), EStringListError);
  EXPECT_THROW(list->Move(0, 1), EStringListError);
  EXPECT_EQ(Lines(list.get()), QStringList({"Apple", "banana", "fig", "pear", "zucchini"}));
}

TEST(SortedStringList, NewValuesGoToTheirSortedPlace) {
  TOwned list(ListOf({"b=2", "d=4"}));
  list->SetSorted(true);
  list->SetValue("c", "3");
  list->SetValue("a", "1");
  EXPECT_EQ(Lines(list.get()), QStringList({"a=1", "b=2", "c=3", "d=4"}));
}

TEST(SortedStringList, DuplicatesFollowTheRuleAndTheCase) {
  struct Case { TDuplicates Rule; bool CaseSensitive; QStringList Expected; bool Raises; };
  const Case cases[] = {
      {dupIgnore, false, {"a", "b"}, false},
      {dupAccept, false, {"A", "a", "b"}, false},
      {dupError, false, {"a", "b"}, true},
      {dupIgnore, true, {"A", "a", "b"}, false},
      {dupError, true, {"A", "a", "b"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Rule << " case-sensitive " << c.CaseSensitive);
    TOwned list(New<TStringList>());
    list->SetSorted(true);
    list->SetDuplicates(c.Rule);
    list->SetCaseSensitive(c.CaseSensitive);
    list->Add("b");
    list->Add("a");
    if (c.Raises) EXPECT_THAT([&] { list->Add("A"); }, ThrowsMessage<EStringListError>(StrEq("String list does not allow duplicates")));
    else list->Add("A");
    EXPECT_EQ(Lines(list.get()), c.Expected);
  }
}

TEST(SortedStringList, IgnoredDuplicateAnswersTheExistingIndex) {
  TOwned list(ListOf({"x", "y"}));
  list->SetSorted(true);
  EXPECT_EQ(list->Add("Y"), 1);
  EXPECT_EQ(list->Count(), 2);
}

TEST(SortedStringList, UnsortedListKeepsDuplicates) {
  TOwned list(New<TStringList>());
  list->SetDuplicates(dupError);
  list->Add("a");
  list->Add("a");
  EXPECT_EQ(list->Count(), 2);
}

TEST(SortedStringList, ChangingTheCaseRuleSortsAgain) {
  TOwned list(ListOf({"b", "a", "B", "A"}));
  list->SetSorted(true);
  EXPECT_EQ(Lines(list.get()), QStringList({"a", "A", "b", "B"}));  // equal lines keep their order
  list->SetCaseSensitive(true);
  EXPECT_EQ(Lines(list.get()), QStringList({"A", "B", "a", "b"}));
  EXPECT_EQ(list->IndexOf("b"), 3);
  EXPECT_EQ(list->IndexOf("c"), -1);
}

TEST(StringListCase, LookupsIgnoreCaseUnlessCaseSensitive) {
  TOwned list(ListOf({"Alpha", "Key=1"}));
  EXPECT_EQ(list->IndexOf("ALPHA"), 0);
  EXPECT_EQ(list->Values("KEY"), "1");
  list->SetCaseSensitive(true);
  EXPECT_EQ(list->IndexOf("ALPHA"), -1);
  EXPECT_EQ(list->Values("KEY"), "");
  EXPECT_EQ(list->IndexOf("Alpha"), 0);
}

TEST(StringListSort, SortAndCustomSortReorderStringsWithTheirObjects) {
  TOwned first(New<TObject>()), second(New<TObject>()), third(New<TObject>());
  TOwned list(New<TStringList>());
  list->AddObject("ccc", first.get());
  list->AddObject("a", second.get());
  list->AddObject("BB", third.get());

  list->Sort();
  EXPECT_EQ(Lines(list.get()), QStringList({"a", "BB", "ccc"}));
  EXPECT_EQ(list->Objects(0), second.get());

  list->CustomSort([](TStringList* l, int a, int b) { return int(l->Strings(b).size() - l->Strings(a).size()); });
  EXPECT_EQ(Lines(list.get()), QStringList({"ccc", "BB", "a"}));
  EXPECT_EQ(list->Objects(0), first.get());
  EXPECT_EQ(list->Objects(2), second.get());
}

// ---- Positions, objects, errors --------------------------------------------------------

TEST(StringListEdit, InsertDeleteExchangeAndMoveKeepObjectsWithTheirStrings) {
  TOwned objectA(New<TObject>()), objectB(New<TObject>());
  TOwned list(ListOf({"a", "b", "c", "d"}));
  list->PutObject(0, objectA.get());
  list->PutObject(1, objectB.get());

  list->Move(0, 3);  // b c d a
  list->Exchange(0, 1);  // c b d a
  list->Insert(1, "new");  // c new b d a
  list->Delete(3);  // c new b a
  list->Put(0, "C");

  EXPECT_EQ(Lines(list.get()), QStringList({"C", "new", "b", "a"}));
  EXPECT_EQ(list->Objects(2), objectB.get());
  EXPECT_EQ(list->Objects(3), objectA.get());
  EXPECT_EQ(list->Objects(1), nullptr);
}

TEST(StringListEdit, IndexesOutOfRangeRaise) {
  TOwned list(ListOf({"a", "b"}));
  EXPECT_THAT([&] { list->Strings(2); }, ThrowsMessage<EStringListError>(StrEq("List index out of bounds (2)")));
  EXPECT_THROW(list->Objects(-1), EStringListError);
  EXPECT_THROW(list->Delete(2), EStringListError);
  EXPECT_THROW(list->Insert(3, "x"), EStringListError);
  EXPECT_THROW(list->Put(-1, "x"), EStringListError);
  EXPECT_THROW(list->Exchange(0, 2), EStringListError);
  EXPECT_THROW(list->Move(0, 2), EStringListError);
  list->Insert(2, "end");
  EXPECT_EQ(Lines(list.get()), QStringList({"a", "b", "end"}));
}

TEST(StringListEdit, OwningListFreesTheObjectsOfDeletedLinesOnly) {
  alive = 0;
  {
    TOwned list(New<TStringList>());
    list->SetOwnsObjects(true);
    for (const char* name : {"a", "b", "c", "d"}) list->AddObject(name, New<TTracked>());
    list->Move(0, 3);
    list->Exchange(0, 1);
    EXPECT_EQ(alive, 4);
    list->Delete(0);
    EXPECT_EQ(alive, 3);
    list->SetText("x\r\ny");
    EXPECT_EQ(alive, 0);
    list->AddObject("z", New<TTracked>());
  }
  EXPECT_EQ(alive, 0);
}

TEST(StringListEdit, AddStringsAndAssignCopyStringsAndObjects) {
  TOwned object(New<TObject>());
  TOwned source(ListOf({"k=v", "two"}));
  source->PutObject(1, object.get());
  source->SetNameValueSeparator(u':');
  TOwned target(ListOf({"old"}));

  target->AddStrings(source.get());
  EXPECT_EQ(Lines(target.get()), QStringList({"old", "k=v", "two"}));
  EXPECT_EQ(target->Objects(2), object.get());

  target->Assign(source.get());
  EXPECT_EQ(Lines(target.get()), QStringList({"k=v", "two"}));
  EXPECT_EQ(target->Objects(1), object.get());
  EXPECT_EQ(target->NameValueSeparator(), u':');

  target->Assign(target.get());
  EXPECT_EQ(target->Count(), 2);
  TOwned notAList(New<TPersistent>());
  EXPECT_THROW(target->Assign(notAList.get()), EConvertError);
}

TEST(StringListEdit, BaseOperationsWorkThroughTheAbstractOnes) {
  TOwned list(New<TPlainStrings>());
  list->SetText("a\r\nb\r\nc\r\nd");
  list->Move(0, 2);  // b c a d
  list->Exchange(0, 3);  // d c a b
  list->Put(1, "C");
  EXPECT_EQ(list->IndexOf("c"), 1);
  EXPECT_EQ(list->Add("e"), 4);

  EXPECT_THROW(list->Move(0, 5), EStringListError);
  EXPECT_EQ(list->CommaText(), "d,C,a,b,e");
}

// ---- Change events ---------------------------------------------------------------------

TEST(StringListEvents, EachChangeAnnouncedOutsideUpdatesOnceInside) {
  TOwned watcher(New<TWatcher>());
  TOwned list(New<TStringList>());
  watcher->Watch(list.get());

  list->Add("a");
  list->Add("b");
  EXPECT_EQ(watcher->Changings, 2);
  EXPECT_EQ(watcher->Changes, 2);

  list->BeginUpdate();
  list->Add("c");
  list->BeginUpdate();
  list->Delete(0);
  list->EndUpdate();
  list->Exchange(0, 1);
  EXPECT_EQ(watcher->Changes, 2);
  list->EndUpdate();
  EXPECT_EQ(watcher->Changings, 3);
  EXPECT_EQ(watcher->Changes, 3);

  list->BeginUpdate();
  list->EndUpdate();
  list->SetText("x\r\ny\r\nz");
  list->SetCommaText("1,2");
  EXPECT_EQ(watcher->Changings, 5);
  EXPECT_EQ(watcher->Changes, 5);
}

TEST(StringListEvents, FailedOperationsChangeNothing) {
  TOwned watcher(New<TWatcher>());
  TOwned list(ListOf({"a"}));
  list->SetSorted(true);
  list->SetDuplicates(dupError);
  watcher->Watch(list.get());

  EXPECT_THROW(list->Add("A"), EStringListError);
  EXPECT_THROW(list->Delete(1), EStringListError);
  EXPECT_EQ(watcher->Changings, 0);
  EXPECT_EQ(watcher->Changes, 0);
}

// ---- Loading and saving ----------------------------------------------------------------

TEST(StringListFiles, LoadingDetectsTheByteOrderMark) {
  QString text = QString::fromUtf8("é€漢\r\nline 2\r\n");
  QByteArray utf16le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QByteArray utf16be;
  for (QChar c : text) utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  struct Case { const char* Name; QByteArray Bytes; QStringList Lines; };
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF" + text.toUtf8(), {QString::fromUtf8("é€漢"), "line 2"}},
      {"UTF-16 LE", "\xFF\xFE" + utf16le, {QString::fromUtf8("é€漢"), "line 2"}},
      {"UTF-16 BE", QByteArray("\xFE\xFF") + utf16be, {QString::fromUtf8("é€漢"), "line 2"}},
      {"ANSI", "\xE9\x80\xEF\xBB\r\nx", {QString::fromUtf8("é€ï»"), "x"}},
      {"UTF-8 without mark", text.toUtf8(), {FromAnsi(text.toUtf8().left(8)), "line 2"}},
  };
  TOwned list(New<TStringList>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOwned stream(New<TBytesStream>(c.Bytes));
    list->LoadFromStream(stream.get());
    EXPECT_EQ(Lines(list.get()), c.Lines);
  }
}

TEST(StringListFiles, LoadingReadsFromTheStreamPosition) {
  TOwned stream(New<TBytesStream>(QByteArray("skip\xEF\xBB\xBF\xC3\xA9")));
  stream->SetPosition(4);
  TOwned list(New<TStringList>());
  list->LoadFromStream(stream.get());
  EXPECT_EQ(Lines(list.get()), QStringList({QString::fromUtf8("é")}));
}

TEST(StringListFiles, SavedFilesHoldAnsiOrUtf8WithMarkAndLoadBack) {
  QTemporaryDir folder;
  QString name = folder.filePath("lines.txt");
  TOwned list(ListOf({QString::fromUtf8("café €5"), "", QString::fromUtf8("漢字")}));
  TOwned loaded(New<TStringList>());

  list->SaveToFile(name);
  QFile ansi(name);
  ASSERT_TRUE(ansi.open(QIODevice::ReadOnly));
  EXPECT_EQ(ansi.readAll(), QByteArray("caf\xE9 \x80" "5\r\n\r\n??\r\n"));
  loaded->LoadFromFile(name);
  EXPECT_EQ(Lines(loaded.get()), QStringList({QString::fromUtf8("café €5"), "", "??"}));

  list->SaveToFile(name, true);
  QFile utf8(name);
  ASSERT_TRUE(utf8.open(QIODevice::ReadOnly));
  EXPECT_EQ(utf8.readAll(), "\xEF\xBB\xBF" + list->Text().toUtf8());
  loaded->LoadFromFile(name);
  EXPECT_EQ(Lines(loaded.get()), Lines(list.get()));

  EXPECT_THROW(loaded->LoadFromFile(folder.filePath("missing.txt")), EFOpenError);
  EXPECT_EQ(Lines(loaded.get()), Lines(list.get()));
}

TEST(StringListFiles, SavedUtf16FilesHoldTheirMarkAndByteOrderAndLoadBack) {
  QTemporaryDir folder;
  QString name = folder.filePath("lines.txt");
  // A character outside the basic plane shows that surrogate pairs keep their order.
  TOwned list(ListOf({QString::fromUtf8("é漢"), QString::fromUtf8("𝄞")}));
  TOwned loaded(New<TStringList>());
  struct Case { TTextEncoding Encoding; QByteArray Bytes; };
  const Case cases[] = {
      {TTextEncoding::Utf16LE, QByteArray("\xFF\xFE\xE9\x00\x22\x6F\x0D\x00\x0A\x00\x34\xD8\x1E\xDD\x0D\x00\x0A\x00", 18)},
      {TTextEncoding::Utf16BE, QByteArray("\xFE\xFF\x00\xE9\x6F\x22\x00\x0D\x00\x0A\xD8\x34\xDD\x1E\x00\x0D\x00\x0A", 18)},
  };
  for (const Case& c : cases) {
    list->SaveToFileEncoded(name, c.Encoding);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.Bytes);
    loaded->LoadFromFile(name);
    EXPECT_EQ(Lines(loaded.get()), Lines(list.get()));
  }
}
