// The ANSI code page: every byte survives bytes -> text -> bytes, the letters of 0x80-0x9F,
// and characters the code page lacks.
#include "Rtl.Text.h"

#include <gtest/gtest.h>

using namespace Rtl;

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
  QByteArray everyByte(256, '\0');
  for (int i = 0; i < 256; ++i) everyByte[i] = char(i);

  QString text = FromAnsi(everyByte);

  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToAnsi(text), everyByte);
}

TEST(AnsiText, BytesAndCharactersCorrespondBothWays) {
  struct Case { uint8_t Byte; char16_t Char; };
  const Case cases[] = {
      {0x41, u'A'},     {0x80, u'\u20AC'}, {0x85, u'\u2026'}, {0x8A, u'\u0160'}, {0x8C, u'\u0152'},
      {0x93, u'\u201C'}, {0x99, u'\u2122'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'},
      {0xFF, u'\u00FF'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'},
      {0x9D, u'\u009D'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Byte);
    EXPECT_EQ(FromAnsi(QByteArray(1, char(c.Byte))), QString(QChar(c.Char)));
    EXPECT_EQ(ToAnsi(QString(QChar(c.Char))), QByteArray(1, char(c.Byte)));
  }
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  struct Case { QString Text; QByteArray Ansi; };
  const Case cases[] = {
      {QString::fromUtf8("漢"), "?"},
      {QString::fromUtf8("a€漢字b"), "a\x80??b"},
      {QString(QChar(0x0080)), "?"},  // a control character the code page replaced by the euro
      {QString(QChar(0x0100)), "?"},
      {QString::fromUtf8("x😀y"), "x?y"},  // a pair of surrogates is one character
      {QString(QChar(0xD800)), "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(ToAnsi(c.Text), c.Ansi);
  }
}

TEST(TextComparison, CompareTextFoldsAsciiLettersOnly) {
  struct Case { QString Left; QString Right; int Sign; bool AnsiSame; };
  const Case cases[] = {
      {"Item", "ITEM", 0, true},
      {"abc", "abd", -1, false},
      {"abc", "ab", 1, false},
      {"", "", 0, true},
      {QString::fromUtf8("äpfel"), QString::fromUtf8("ÄPFEL"), 1, true},  // ä is no ASCII letter
      {"[", "a", 1, false},  // letters fold to upper case: '[' (0x5B) sorts after 'A' (0x41)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.Left + " / " + c.Right).toStdString());
    int result = CompareText(c.Left, c.Right);
    EXPECT_EQ((result > 0) - (result < 0), c.Sign);
    EXPECT_EQ(SameText(c.Left, c.Right), c.Sign == 0);
    EXPECT_EQ(UpperCase(c.Left) == UpperCase(c.Right), c.Sign == 0) << "a key of the same equality";
    EXPECT_EQ(AnsiSameText(c.Left, c.Right), c.AnsiSame);
  }
}
