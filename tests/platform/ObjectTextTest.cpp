// Object text: the parser's accepted forms and its errors, and text → binary → text.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.ObjectText.h"

#include <gtest/gtest.h>

using namespace Rtl;

namespace {

QByteArray Normalised(const QByteArray& Text) { return ObjectBinaryToText(ObjectTextToBinary(Text)); }

}  // namespace

TEST(ObjectText, ReadsTheFreerFormsAndWritesTheOneForm) {
  struct Case {
    const char* In;
    const char* Out;
  };
  const Case cases[] = {
      // line breaks, blanks and the case of keywords are free
      {"OBJECT a : TX\n  P=1 END", "object a: TX\r\n  P = 1\r\nend\r\n"},
      // strings joined with +, #n and #$n characters; an empty string
      {"object TX\n  S = 'a' +\n    'b'#9#$41''\n  E = ''\nend", "object TX\r\n  S = 'ab'#9'A'\r\n  E = ''\r\nend\r\n"},
      // hexadecimal and negative integers, floats with exponent
      {"object TX\n A = $FF\n B = -$10\n C = -2.50\n D = 1e3\nend",
       "object TX\r\n  A = 255\r\n  B = -16\r\n  C = -2.5\r\n  D = 1000\r\nend\r\n"},
      // identifiers, the literal words, sets with or without blanks, empty set, list
      {"object TX\n A = x\n B = true\n C = nil\n D = [a,b]\n E = []\n F = ( 1 'x' (2) )\nend",
       "object TX\r\n  A = x\r\n  B = True\r\n  C = nil\r\n  D = [a, b]\r\n  E = []\r\n  F = (\r\n    1\r\n    'x'\r\n"
       "    (\r\n      2))\r\nend\r\n"},
      // binary data over several lines, empty binary data, empty list
      {"object TX\n D = {0a 0B\n 0c}\n E = {}\n F = ()\nend", "object TX\r\n  D = {\r\n    0A0B0C}\r\n  E = {}\r\n  F = ()\r\nend\r\n"},
      // items and nested objects
      {"object TX\n I = < item end item A = 1 end >\n object C: TY object D: TZ end end\nend",
       "object TX\r\n  I = <\r\n    item\r\n    end\r\n    item\r\n      A = 1\r\n    end>\r\n  object C: TY\r\n"
       "    object D: TZ\r\n    end\r\n  end\r\nend\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalised(c.In), QByteArray(c.Out)) << c.In;
}

TEST(ObjectText, KeepsAnsiAndUnicodeCharactersThroughTheirCodes) {
  QByteArray text = "object TX\r\n  S = 'caf'#233#8364\r\nend\r\n";
  EXPECT_EQ(Normalised(text), text);
  // An ANSI byte in a quoted run is read in the ANSI code page.
  EXPECT_EQ(Normalised("object TX\n S = '\x80'\nend"), QByteArray("object TX\r\n  S = #8364\r\nend\r\n"));
}

TEST(ObjectText, ReportsTheLineOfAnError) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  const Case cases[] = {
      {"thing TX end", "'object' expected on line 1"},
      {"object TX\n  A = 'open\nend", "Unterminated string on line 2"},
      {"object TX\n\n  A = ]\nend", "Invalid property value on line 3"},
      {"object TX\n  A = [x y]\nend", "',' or ']' expected on line 2"},
      {"object TX\n  A = {0G}\nend", "Invalid binary value on line 2"},
      {"object TX\n  A = {ABC}\nend", "Invalid binary value on line 2"},
      {"object TX\n  A = 99999999999999999999\nend", "Invalid integer on line 2"},
      {"object TX\n  A = 1\n", "Identifier expected on line 3"},
      {"object TX\nend\nend", "End of text expected on line 3"},
      {"object TX\n  A = < item\n", "Identifier expected on line 3"},
  };
  for (const Case& c : cases) {
    try {
      ObjectTextToBinary(c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), QLatin1String(c.Message)) << c.Text;
    }
  }
}
