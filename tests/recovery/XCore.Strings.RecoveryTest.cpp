// The small text routines: size texts, entity replacement, tag lines and numbers, hex.
#include "XCore.Strings.Recovery.h"

#include <gtest/gtest.h>

using namespace XCore::Strings;

TEST(SmallRoutines, FormatByteSizePicksTheUnit) {
  struct Case {
    int64_t Size;
    const char* Text;
  };
  const Case cases[] = {{0, "0 bytes"},        {1023, "1023 bytes"},          {1024, "1.00 KB"},
                        {1536, "1.50 KB"},     {1048575, "1024.00 KB"},       {1048576, "1.00 MB"},
                        {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"}, {int64_t(5) << 40, "5120.00 GB"}};
  for (const Case& c : cases) EXPECT_EQ(FormatByteSize(c.Size), c.Text) << c.Size;
  EXPECT_EQ(FormatRatio(1, 3), "0.33");
}

TEST(SmallRoutines, ReplaceStringsScansLeftToRightFirstPatternWins) {
  EXPECT_EQ(XmlUnescape("a &lt;b&gt; &amp;lt; & &quot;q&apos;"), "a <b> &lt; & \"q'");
  EXPECT_EQ(XmlEscape("<a & 'b'>\""), "&lt;a &amp; &apos;b&apos;&gt;&quot;");
  EXPECT_EQ(ReplaceStrings("abcab", {"ab", "a", "bc"}, {"1", "2", "3"}), "1c1");
  EXPECT_EQ(ReplaceStrings("abc", {"bc", "b"}, {"X"}), "aX");
}

TEST(SmallRoutines, TagLinesAndTagNumbers) {
  EXPECT_EQ(TagLine("volume_name", "A<B"), "<volume_name>A&lt;B</volume_name>");
  EXPECT_EQ(TagLineInt64("free_clusters", -5), "<free_clusters>-5</free_clusters>");
  EXPECT_EQ(TagLineUInt("volume_serial", 4294967295u), "<volume_serial>4294967295</volume_serial>");
  EXPECT_EQ(TagInt64("n", "<n>9000000000</n>"), 9000000000LL);
  EXPECT_EQ(TagInt64("n", "<n>12x</n>"), 0);
  EXPECT_EQ(TagInt64("n", "<m>12</m>"), 0);
  EXPECT_EQ(TagInt64("n", "<n>12"), 0);
}

TEST(SmallRoutines, BytesAndHex) {
  const char buffer[] = {'\x00', '\xAB', '\x7F'};
  EXPECT_EQ(HexBytes(buffer, 2, " "), "00 AB 7F ");
  EXPECT_EQ(BytesOfBuffer(buffer, 1), QByteArray("\x00\xAB", 2));
  TXByteStrings strings;
  AddByteString(buffer, 0, strings);
  AddByteString("RIFF", 3, strings);
  EXPECT_EQ(strings, (TXByteStrings{QByteArray(1, 0), "RIFF"}));
  EXPECT_EQ(BytesOfString("II*"), QByteArray("II*"));
  EXPECT_EQ(JoinStrings({"a", "", "c"}), "a||c");
}
