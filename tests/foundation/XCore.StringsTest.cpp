// The string helpers: search, markers, splitting, quoting, formatting, XML tag text, stream
// transfer, the digit-group codec and the stream over a byte string.
#include "XCore.Strings.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace XCore::Strings;
using namespace Qt::StringLiterals;

namespace {

QByteArray AllByteValues() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes += char(i);
  return bytes;
}

}  // namespace

// ---- Search ----------------------------------------------------------------------------

TEST(StringsSearch, PosFindsFirstOccurrenceFromStart) {
  struct Case { const char* Sub; const char* S; int Start; int Expected; };
  const Case cases[] = {
      {"ab", "aab", 1, 2},  {"b", "abc", 3, 0},   {"b", "abc", 0, 2},  {"b", "abc", -7, 2},
      {"a", "abca", 2, 4},  {"", "abc", 1, 0},    {"a", "", 1, 0},     {"c", "abc", 4, 0},
      {"abc", "abc", 1, 1}, {"abcd", "abc", 1, 0}, {"aa", "aaa", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xStr::Pos(c.Sub, c.S, c.Start), c.Expected) << c.Sub << " in " << c.S << " from " << c.Start;
    EXPECT_EQ(xStr::PosA(c.Sub, c.S, c.Start), c.Expected) << c.Sub << " in " << c.S << " from " << c.Start;
  }
  EXPECT_EQ(xStr::Pos("B", "ab"), 0);
}

TEST(StringsSearch, PosTextFoldsOnlyAsciiLetters) {
  struct Case { QString Sub; QString S; int Start; int Expected; };
  const Case cases[] = {
      {"AB", "xab", 1, 2},         {"ab", "XAB", 1, 2},      {"aB", "abAb", 2, 3},
      {u"\u00C4"_s, u"\u00E4"_s, 1, 0}, {"[A]", "[a]", 1, 1}, {"ab", "ab", 2, 0},
      {"", "ab", 1, 0},            {"a1", "A1", 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::PosText(c.Sub, c.S, c.Start), c.Expected) << c.Sub.toStdString() << " in " << c.S.toStdString();
}

TEST(StringsSearch, LastPosAStaysWithinTheFirstLenBytes) {
  struct Case { const char* Sub; const char* S; int Len; int Expected; };
  const Case cases[] = {
      {"ab", "abab", -1, 3}, {"ab", "abab", 3, 1},  {"ab", "abab", 4, 3}, {"ab", "abab", 99, 3},
      {"ab", "abab", 0, 0},  {"ab", "abab", 1, 0},  {"aa", "aaa", -1, 2}, {"", "abc", -1, 0},
      {"a", "", -1, 0},      {"x", "abc", -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::LastPosA(c.Sub, c.S, c.Len), c.Expected) << c.Sub << " in " << c.S << " len " << c.Len;
}

// ---- Markers and replacement -------------------------------------------------------------

TEST(StringsMarkers, BetweenTakesTheTextBetweenTheFirstMarkerPair) {
  struct Case { const char* Start; const char* End; const char* Text; int Offset; const char* Expected; };
  const Case cases[] = {
      {"[", "]", "a[b]c[d]", 1, "b"}, {"[", "]", "a[b]c[d]", 4, "d"}, {"[", "]", "a[b", 1, ""},
      {"[", "]", "ab]", 1, ""},       {"[", "]", "[]", 1, ""},         {"ab", "ba", "aba", 1, ""},
      {"<a>", "</a>", "<a>12</a>", 0, "12"}, {"[", "]", "]x[y]", 1, "y"}, {"", "]", "a]", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xStr::Between(c.Start, c.End, c.Text, c.Offset), c.Expected) << c.Text << " from " << c.Offset;
    EXPECT_EQ(xStr::BetweenA(c.Start, c.End, c.Text, c.Offset), c.Expected) << c.Text << " from " << c.Offset;
  }
  EXPECT_EQ(xStr::Between("<A>", "</A>", "<a>1</a>"), "");
  EXPECT_EQ(xStr::BetweenText("<A>", "</A>", "x<a>1</a>"), "1");
}

TEST(StringsMarkers, OuterBetweenAReachesTheLastEndMarker) {
  struct Case { const char* Start; const char* End; const char* Text; int Offset; const char* Expected; };
  const Case cases[] = {
      {"<a>", "</a>", "<a>1</a><a>2</a>", 1, "1</a><a>2"}, {"[", "]", "x[a]b]c", 1, "a]b"},
      {"[", "]", "]x[", 1, ""},  {"[", "]", "[a", 1, ""}, {"[", "]", "a]", 1, ""},
      {"[", "]", "[a][b]", 2, "b"}, {"[", "]", "[]", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::OuterBetweenA(c.Start, c.End, c.Text, c.Offset), c.Expected) << c.Text;
}

TEST(StringsMarkers, ReplaceBetweenKeepsMarkersAndReplaceBlockDropsThem) {
  struct Case { QString NewText; QString Text; int Offset; QString Between; QString Block; };
  const Case cases[] = {
      {"x", "[a][b]", 1, "[x][x]", "xx"},
      {"x", "[a][b]", 4, "[a][x]", "[a]x"},
      {"x", "pre[a]mid[bb]post", 0, "pre[x]mid[x]post", "prexmidxpost"},
      {"", "[a]b[c]", 1, "[]b[]", "b"},
      {"x", "[a", 1, "[a", "[a"},
      {"x", "no markers", 1, "no markers", "no markers"},
      // replacement texts holding markers are not processed again
      {"[y]", "[a]b[c]", 1, "[[y]]b[[y]]", "[y]b[y]"},
      {"]", "[a]b[c]", 1, "[]]b[]]", "]b]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xStr::ReplaceBetween("[", "]", c.NewText, c.Text, c.Offset), c.Between) << c.Text.toStdString();
    EXPECT_EQ(xStr::ReplaceBlock("[", "]", c.NewText, c.Text, c.Offset), c.Block) << c.Text.toStdString();
  }
  EXPECT_EQ(xStr::ReplaceBetween("<!--", "-->", "*", "a<!--b-->c<!---->"), "a<!--*-->c<!--*-->");
}

TEST(StringsMarkers, ReplaceAllWithAndWithoutCase) {
  struct Case { QString Old; QString New; QString Text; QString Exact; QString IgnoringCase; };
  const Case cases[] = {
      {"a", "b", "aAa", "bAb", "bbb"},
      {"ab", "", "xabyABz", "xyABz", "xyz"},
      {"aa", "a", "aaaa", "aa", "aa"},
      {"", "x", "abc", "abc", "abc"},
      {"q", "x", "abc", "abc", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xStr::ReplaceAll(c.Old, c.New, c.Text), c.Exact) << c.Text.toStdString();
    EXPECT_EQ(xStr::ReplaceAllText(c.Old, c.New, c.Text), c.IgnoringCase) << c.Text.toStdString();
  }
}

TEST(StringsMarkers, ReplaceMultiATriesPatternsInOrderInOnePass) {
  EXPECT_EQ(xStr::ReplaceMultiA("abcab", {"ab", "a"}, {"1", "2"}), "1c1");
  EXPECT_EQ(xStr::ReplaceMultiA("abcab", {"a", "ab"}, {"2", "1"}), "2bc2b");
  EXPECT_EQ(xStr::ReplaceMultiA("aaa", {"a"}, {"aa"}), "aaaaaa");
  EXPECT_EQ(xStr::ReplaceMultiA("abc", {"", "b"}, {"x", "y"}), "ayc");
  EXPECT_EQ(xStr::ReplaceMultiA("abc", {"b"}, {}), "ac");  // a pattern without replacement is removed
  EXPECT_EQ(xStr::ReplaceMultiA("", {"a"}, {"b"}), "");
  EXPECT_EQ(xStr::ReplaceMultiA(QByteArray("a\0b", 3), {QByteArray("\0", 1)}, {"0"}), "a0b");
}

TEST(StringsMarkers, XmlDecodeADecodesEachEntityOnce) {
  struct Case { const char* S; const char* Expected; };
  const Case cases[] = {
      {"&amp;lt;", "&lt;"}, {"&lt;a&gt; &amp; &apos;b&apos; &quot;c&quot;", "<a> & 'b' \"c\""},
      {"&foo; &amp", "&foo; &amp"}, {"&&lt;", "&<"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::XmlDecodeA(c.S), c.Expected) << c.S;
}

// ---- Splitting ---------------------------------------------------------------------------

TEST(StringsSplit, SplitsAtTheFirstSeparator) {
  struct Case { QString Text; QString Separator; QString Head; QString Tail; };
  const Case cases[] = {
      {"key=value", "=", "key", "value"}, {"key", "=", "key", ""},      {"a=b=c", "=", "a", "b=c"},
      {"=v", "=", "", "v"},                {"k=", "=", "k", ""},          {"a::b", "::", "a", "b"},
      {"abc", "", "abc", ""},              {"", "=", "", ""},
  };
  for (const Case& c : cases) {
    QString head = "old", tail = "old";
    xStr::Split(c.Text, head, tail, c.Separator);
    EXPECT_EQ(head, c.Head) << c.Text.toStdString();
    EXPECT_EQ(tail, c.Tail) << c.Text.toStdString();
    EXPECT_EQ(xStr::Before(c.Text, c.Separator), c.Head);
    EXPECT_EQ(xStr::After(c.Text, c.Separator), c.Tail);
  }
}

TEST(StringsSplit, SplitIntoItsOwnHead) {
  QString text = "a=b", tail;
  xStr::Split(text, text, tail, "=");
  EXPECT_EQ(text, "a");
  EXPECT_EQ(tail, "b");
}

TEST(StringsFields, OneFieldMoreThanDelimitersEmptyFieldsIncluded) {
  struct Case { QString Text; QString Delimiters; QStringList Fields; };
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}}, {"", ",", {}},           {",", ",", {"", ""}},
      {"a;b,c", ";,", {"a", "b", "c"}}, {"abc", ",", {"abc"}}, {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) {
    TXStrFields fields;
    fields.Fields = {"stale"};
    fields.Split(c.Text, c.Delimiters);
    EXPECT_EQ(fields.Fields, c.Fields) << c.Text.toStdString();
  }

  TXStrFields fields;
  fields.Split("a,,b", ",");
  EXPECT_EQ(fields.GetField(2), "b");
  EXPECT_EQ(fields.GetField(3), "");
  EXPECT_EQ(fields.GetField(-1), "");
}

// ---- Quoting, formatting and padding -----------------------------------------------------

TEST(StringsQuoting, QuotedDoublesInnerQuotesAndDequotedUndoesIt) {
  struct Case { QString Text; QString Quoted; };
  const Case quoteCases[] = {
      {"", ""}, {"it's", "'it''s'"}, {"'already", "'already"}, {"abc", "'abc'"}, {"a'", "'a'''"},
  };
  for (const Case& c : quoteCases) {
    EXPECT_EQ(xStr::Quoted(c.Text, u'\''), c.Quoted) << c.Text.toStdString();
    if (!c.Text.startsWith(u'\'')) {
      EXPECT_EQ(xStr::Dequoted(c.Quoted, u'\''), c.Text) << c.Quoted.toStdString();
    }
  }

  struct DequoteCase { QString Text; QString Expected; };
  const DequoteCase dequoteCases[] = {
      {"abc", "abc"}, {"'abc", "'abc"} /* no closing quote */, {"'ab'cd", "ab"}, {"''", ""},
      {"'", "'"}, {"", ""}, {"\"a\"", "\"a\""},
  };
  for (const DequoteCase& c : dequoteCases) EXPECT_EQ(xStr::Dequoted(c.Text, u'\''), c.Expected) << c.Text.toStdString();
  EXPECT_EQ(xStr::Dequoted("\"a\"\"b\"", u'"'), "a\"b");
}

TEST(StringsFormat, FormatsTheCommonSpecifiers) {
  struct Case { const char* Pattern; std::initializer_list<TXFormatArg> Args; const char* Expected; };
  const Case cases[] = {
      {"%s-%d", {"a", 5}, "a-5"},
      {"[%5d|%-5d]", {42, 42}, "[   42|42   ]"},
      {"%.3d %.3d", {-5, 1234}, "-005 1234"},
      {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"%x %.4x %X", {255, 255, 0xABC}, "FF 00FF ABC"},
      {"%u", {-1}, "18446744073709551615"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%1:s%s %0:s", {"a", "b", "c"}, "bc a"},
      {"%*d|%-*s|", {4, 7, 3, "a"}, "   7|a  |"},
      {"%.2s|%6.2s", {"abc", "xyz"}, "ab|    xy"},
      {"%f %.0f %.3f", {3.14159, 2.0, -1.5}, "3.14 2 -1.500"},
      {"%0.2f KB", {1.5}, "1.50 KB"},
      {"%g %g %g %g", {1.2345, 100.0, 0.0, -0.25}, "1.2345 100 0 -0.25"},
      {"%g %g", {0.000001, 0.00001}, "1E-6 0.00001"},
      {"%.2g %.3g %g", {123456789.0, 123456789.0, 1e20}, "1.2E8 1.23E8 1E20"},
      {"100%%", {}, "100%"},
      {"%S %D %G", {"a", 1, 0.5}, "a 1 0.5"},
      {"\xC3\xA9%s", {u"\u00fc"_s}, "\xC3\xA9\xC3\xBC"},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::SafeFormat(QString::fromUtf8(c.Pattern), c.Args), QString::fromUtf8(c.Expected)) << c.Pattern;
}

TEST(StringsFormat, AnyFormattingErrorAnswersThePattern) {
  struct Case { const char* Pattern; std::initializer_list<TXFormatArg> Args; };
  const Case cases[] = {
      {"%d", {"a"}},          {"%s", {1}},        {"%f", {5}},           {"%x", {1.5}},
      {"%s %s", {"a"}},       {"%y", {1}},        {"50%", {}},           {"%2:s", {"a", "b"}},
      {"%*d", {"a", 1}},      {"%*d", {-1, 1}},   {"%99999999d", {1}},   {"%-", {1}},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::SafeFormat(c.Pattern, c.Args), c.Pattern) << c.Pattern;
}

TEST(StringsPadding, PadsToWidthInFrontOfTheSign) {
  struct Case { int64_t Value; int Width; const char* Expected; };
  const Case cases[] = {
      {7, 3, "007"}, {1234, 3, "1234"}, {-5, 3, "0-5"}, {0, 0, "0"}, {0, 1, "0"}, {12, -4, "12"},
      {std::numeric_limits<int64_t>::min(), 21, "0-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::ZeroPad(c.Value, c.Width), c.Expected) << c.Value << " " << c.Width;

  EXPECT_EQ(xStr::PadLeft(42, u' ', 5), "   42");
  EXPECT_EQ(xStr::PadLeftA("ab", '*', 4), "**ab");
  EXPECT_EQ(xStr::PadLeftA("abcde", '*', 4), "abcde");
  EXPECT_EQ(xStr::StringOfChar(u'x', 3), "xxx");
  EXPECT_EQ(xStr::StringOfChar(u'x', 0), "");
  EXPECT_EQ(xStr::StringOfChar(u'x', -2), "");
  EXPECT_EQ(xStr::StringOfCharA('y', 2), "yy");
  EXPECT_EQ(xStr::StringOfCharA('y', -1), "");
}

TEST(StringsKeyNames, KeepsSafeCharactersAndTrimsBlanks) {
  struct Case { QString Text; QString Expected; };
  const Case cases[] = {
      {"  My Key/1 (x) ", "My Key_1 _x_"},
      {"a!#*-.:_z09", "a!#*-.:_z09"},
      {u"caf\u00e9\ttab"_s, "caf__tab"},
      {"\t\r\n", ""},
      {"back\\slash", "back_slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::SafeKeyName(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(StringsGuids, NewGUIDTextIsFreshUpperCaseWithoutBraces) {
  QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  QString first = xStr::NewGUIDText();
  EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
  EXPECT_NE(first, xStr::NewGUIDText());
}

// ---- XML tag text ------------------------------------------------------------------------

TEST(StringsXml, BuildsTags) {
  EXPECT_EQ(xStr::XmlOpenTag("a"), "<a>");
  EXPECT_EQ(xStr::XmlCloseTag("a"), "</a>");
  EXPECT_EQ(xStr::XmlOpenTagA("b"), "<b>");
  EXPECT_EQ(xStr::XmlCloseTagA("b"), "</b>");
  EXPECT_EQ(xStr::XmlNamedOpenTagA("item", "x y"), "<item name=\"x y\">");
  EXPECT_EQ(xStr::XmlNamedOpenTagA("item", ""), "<item>");
  EXPECT_EQ(xStr::XmlElementA("a", "t"), "<a>\r\nt\r\n</a>");
  EXPECT_EQ(xStr::XmlNamedElementA("a", "n", "t"), "<a name=\"n\">\r\nt\r\n</a>");
  EXPECT_EQ(xStr::XmlNamedElementA("a", "", ""), "<a>\r\n\r\n</a>");
}

TEST(StringsXml, ReadsTagText) {
  const QString two = "<r><a>1</a><a>2</a></r>";
  EXPECT_EQ(xStr::XmlTagText("a", two), "1");
  EXPECT_EQ(xStr::XmlTagText("a", two, 9), "2");
  EXPECT_EQ(xStr::XmlTagText("b", two), "");
  EXPECT_EQ(xStr::XmlTagTextA("a", two.toUtf8()), "1");
  EXPECT_EQ(xStr::XmlOuterTagTextA("a", two.toUtf8()), "1</a><a>2");
  EXPECT_EQ(xStr::XmlOuterTagTextA("r", "<r>"), "");

  struct Case { const char* Text; int32_t Expected; };
  const Case cases[] = {
      {"<n>12</n>", 12}, {"<n>-7</n>", -7}, {"<n>x</n>", 0}, {"<n></n>", 0}, {"<m>3</m>", 0},
      {"<n>99999999999</n>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::XmlTagInt("n", c.Text), c.Expected) << c.Text;
}

// ---- Streams and files -------------------------------------------------------------------

TEST(StringsStreams, FromStreamDecodesAnsiAndSwallowsErrors) {
  auto stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("ab\xE9\x80\x81z"));
  stream->SetPosition(2);
  EXPECT_EQ(xStr::FromStream(stream.get(), 3), u"\u00e9\u20ac\u0081"_s);
  EXPECT_EQ(stream->Position(), 5);
  EXPECT_EQ(xStr::FromStream(stream.get(), 0), "");
  EXPECT_EQ(xStr::FromStream(stream.get(), 2), "");  // only one byte left
  stream->SetPosition(1);
  EXPECT_EQ(xStr::FromStream(stream.get()), u"b\u00e9\u20ac\u0081z"_s);
  EXPECT_EQ(xStr::FromStream(stream.get()), "");
}

TEST(StringsStreams, UTF8FromStreamReadsExactlyOrRaises) {
  auto stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("h\xC3\xA9llo"));
  EXPECT_EQ(xStr::UTF8FromStream(stream.get(), 3), "h\xC3\xA9");
  EXPECT_EQ(xStr::UTF8FromStream(stream.get(), 0), "");
  EXPECT_THROW(xStr::UTF8FromStream(stream.get(), 4), Rtl::EReadError);
  EXPECT_EQ(xStr::UTF8FromStream(stream.get(), -1), "llo");
  EXPECT_EQ(xStr::UTF8FromStream(stream.get(), -1), "");
}

TEST(StringsStreams, WriteToStreamAAndSaveToFile) {
  auto stream = Rtl::MakeOwned<Rtl::TBytesStream>();
  xStr::WriteToStreamA(stream.get(), QByteArray("a\0b", 3));
  xStr::WriteToStreamA(stream.get(), "");
  EXPECT_EQ(stream->Bytes(), QByteArray("a\0b", 3));

  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  xStr::SaveToFile(path, "a longer first content");
  xStr::SaveToFile(path, "short");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "short");
  xStr::SaveToFile(path, "");
  EXPECT_EQ(QFileInfo(path).size(), 0);
  EXPECT_THROW(xStr::SaveToFile(dir.filePath("missing/out.txt"), "x"), Rtl::EFCreateError);
}

// ---- Digit groups ------------------------------------------------------------------------

TEST(StringsDigitGroups, GroupWidthFitsAByte) {
  struct Case { int Base; int Width; };
  const Case cases[] = {
      {2, 16}, {3, 11}, {7, 5}, {8, 4}, {10, 4}, {11, 3}, {15, 3}, {16, 2}, {25, 2}, {36, 2},
      {1, 0}, {0, 0}, {37, 0}, {-16, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::DigitGroupWidth(c.Base), c.Width) << c.Base;
}

TEST(StringsDigitGroups, IntToDigitsAndBack) {
  struct Case { uint64_t Value; int Base; int Width; const char* Digits; };
  const Case cases[] = {
      {0, 10, 0, "0"},     {0, 10, 3, "000"},         {255, 16, 0, "ff"},  {255, 2, 0, "11111111"},
      {35, 36, 0, "z"},    {36, 36, 0, "10"},         {5, 10, 3, "005"},   {12345, 10, 2, "12345"},
      {8, 8, 4, "0010"},   {std::numeric_limits<uint64_t>::max(), 16, 0, "ffffffffffffffff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xStr::IntToDigits(c.Value, c.Base, c.Width), c.Digits) << c.Value << " base " << c.Base;
    EXPECT_EQ(uint64_t(xStr::DigitsToInt(c.Digits, c.Base)), c.Value) << c.Digits;
  }
  EXPECT_EQ(xStr::DigitsToInt("1?", 10), 9);  // an unknown character counts as -1
  EXPECT_EQ(xStr::DigitsToInt("F", 16), -1);  // digits are the table's own characters
  EXPECT_EQ(xStr::DigitsToInt("", 10), 0);
  EXPECT_EQ(xStr::IntToDigits(5, 1, 0), "");
  EXPECT_EQ(xStr::IntToDigits(5, 37, 0), "");
  EXPECT_EQ(xStr::DigitsToInt("5", 0), 0);
}

TEST(StringsDigitGroups, BytesSurviveEveryBase) {
  const QByteArray bytes = AllByteValues();
  for (int base = 2; base <= 36; ++base) {
    QString digits = xStr::BytesToDigits(bytes, base);
    EXPECT_EQ(digits.size(), bytes.size() * xStr::DigitGroupWidth(base)) << base;
    EXPECT_EQ(xStr::DigitsToBytes(digits, base), bytes) << base;
  }
  EXPECT_EQ(xStr::BytesToDigits(bytes, 16), QString::fromLatin1(bytes.toHex()));
  EXPECT_EQ(xStr::BytesToDigits("\x08\xFF", 8), "00100377");
  EXPECT_EQ(xStr::OctalDigitsToBytes("00100377"), "\x08\xFF");
  EXPECT_EQ(xStr::BytesToDigits("", 36), "");
  EXPECT_EQ(xStr::BytesToDigits("a", 1), "");
}

TEST(StringsDigitGroups, DigitsToBytesCutsGroupsBelowTheLastPosition) {
  struct Case { const char* Digits; int Base; QByteArray Bytes; };
  const Case cases[] = {
      {"ff1", 16, "\xFF"},        {"f", 16, ""},          {"", 16, ""},
      {"001001", 8, "\x08\x01"},  {"0300", 10, "\x2C"} /* 300 mod 256 */,
      {"4142", 16, "AB"},         {"41420", 16, "AB"},   {"00", 16, QByteArray(1, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::DigitsToBytes(c.Digits, c.Base), c.Bytes) << c.Digits;
  EXPECT_EQ(xStr::DigitsToBytes("4142", 99), "");
}

TEST(StringsDigitGroups, DigitsToTextKeepsLineBreaksAndSpaces) {
  auto group = [](char16_t Unit, int Base) { return xStr::IntToDigits(Unit, Base, xStr::DigitGroupWidth(Base)); };
  struct Case { QString Digits; int Base; QString Text; };
  const Case cases[] = {
      {"48 69\r\n!", 16, "H i\r\n"},
      {"48 69\r\n", 16, "H i\r"},  // the last character is never a group start
      {group(0xE9, 36) + "\b" + group(0x3A9, 36), 36, u"\u00e9\b\u03a9"_s},
      {group(0xE9, 36) + group(0x3A9, 36), 36, u"\u00e9\u03a9"_s},
      {group(0x20AC, 10) + " " + group(0x41, 10), 10, u"\u20ac A"_s},
      {"", 36, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(xStr::DigitsToText(c.Digits, c.Base), c.Text) << c.Digits.toStdString();
  EXPECT_EQ(xStr::DigitsToText("4869", 0), "");
}

// ---- TXRawStringStream -------------------------------------------------------------------

TEST(StringsRawStream, SeeksFromTheEndAsSizeMinusOffsetWithinBounds) {
  struct Case { int64_t Start; int64_t Offset; Rtl::TSeekOrigin Origin; int64_t Expected; };
  const int64_t huge = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {0, 3, Rtl::soEnd, 7},          {0, -3, Rtl::soEnd, 10},      {0, 0, Rtl::soEnd, 10},
      {0, 20, Rtl::soEnd, 0},         {0, 4, Rtl::soBeginning, 4},  {0, -1, Rtl::soBeginning, 0},
      {0, 99, Rtl::soBeginning, 10},  {4, 2, Rtl::soCurrent, 6},    {4, -9, Rtl::soCurrent, 0},
      {4, huge, Rtl::soCurrent, 10},  {4, -huge - 1, Rtl::soEnd, 10}, {4, huge, Rtl::soEnd, 0},
  };
  for (const Case& c : cases) {
    auto stream = Rtl::MakeOwned<TXRawStringStream>(QByteArray("0123456789"));
    stream->SetPosition(c.Start);
    EXPECT_EQ(stream->Seek(c.Offset, c.Origin), c.Expected) << c.Start << " " << c.Offset << " " << c.Origin;
    EXPECT_EQ(stream->Position(), c.Expected);
  }
}

TEST(StringsRawStream, WriteEndsTheDataBehindTheWrittenBytes) {
  auto stream = Rtl::MakeOwned<TXRawStringStream>(QByteArray("0123456789"));
  stream->SetPosition(4);
  EXPECT_EQ(stream->Write("xy", 2), 2);
  EXPECT_EQ(stream->Data(), "0123xy");
  EXPECT_EQ(stream->Size(), 6);
  EXPECT_EQ(stream->Position(), 6);

  EXPECT_EQ(stream->Write("abc", 3), 3);
  EXPECT_EQ(stream->Data(), "0123xyabc");
  stream->SetPosition(1);
  EXPECT_EQ(stream->Write("", 0), 0);  // nothing written, nothing dropped
  EXPECT_EQ(stream->Data(), "0123xyabc");
  EXPECT_EQ(stream->Position(), 1);
}

TEST(StringsRawStream, ReadCopiesWhatIsLeft) {
  auto stream = Rtl::MakeOwned<TXRawStringStream>(QByteArray("0123456789"));
  char buffer[8] = {};
  stream->SetPosition(7);
  EXPECT_EQ(stream->Read(buffer, 8), 3);
  EXPECT_EQ(QByteArray(buffer, 3), "789");
  EXPECT_EQ(stream->Read(buffer, 8), 0);
  EXPECT_EQ(stream->Read(buffer, -1), 0);
  stream->SetPosition(0);
  EXPECT_EQ(xStr::UTF8FromStream(stream.get(), 4), "0123");
  EXPECT_THROW(stream->ReadBuffer(buffer, 7), Rtl::EReadError);
}

TEST(StringsRawStream, SetSizeCutsThePositionAndClearEmpties) {
  auto stream = Rtl::MakeOwned<TXRawStringStream>(QByteArray("0123456789"));
  stream->SetPosition(8);
  stream->SetSize(5);
  EXPECT_EQ(stream->Data(), "01234");
  EXPECT_EQ(stream->Position(), 5);
  stream->SetSize(7);
  EXPECT_EQ(stream->Data(), QByteArray("01234\0\0", 7));
  EXPECT_EQ(stream->Position(), 5);
  stream->SetSize(-3);
  EXPECT_EQ(stream->Size(), 0);

  xStr::WriteToStreamA(stream.get(), "abc");
  stream->Clear();
  EXPECT_EQ(stream->Data(), "");
  EXPECT_EQ(stream->Position(), 0);
  EXPECT_TRUE(stream->InheritsFrom(Rtl::TStream::StaticClass()));
  EXPECT_EQ(stream->ClassName(), "TXRawStringStream");
}
