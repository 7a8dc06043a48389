// The RTF reader: a sample typed in the shape the system's rich edit writes, single
// constructs, pictures, and input that is not or no longer RTF.
#include "Rtl.RichText.h"
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"
#include "RichTextTestSupport.h"
#include "../support/RichTextDamage.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>

using namespace Rtl;
using namespace RichTextTestSupport;

TEST(RichTextSample, ReadsRunsBlocksListLinkAndPicture) {
  QTextDocument document;
  Read(Fixture("rtf/sample.rtf"), document);

  ASSERT_EQ(document.blockCount(), 8);
  std::vector<TRunView> first = Runs(BlockAt(document, 0));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].Text, QString::fromUtf8("Café "));
  EXPECT_EQ(first[0].Format.fontWeight(), QFont::Bold);
  EXPECT_FALSE(first[0].Format.fontItalic());
  EXPECT_EQ(first[0].Format.fontPointSize(), 11);
  EXPECT_EQ(FamilyOf(first[0].Format), "Tahoma");
  EXPECT_EQ(first[1].Text, "menu");
  EXPECT_TRUE(first[1].Format.fontItalic());
  EXPECT_EQ(first[1].Format.fontWeight(), QFont::Bold);
  EXPECT_EQ(first[2].Text, QString::fromUtf8(" € 12"));
  EXPECT_NE(first[2].Format.fontWeight(), QFont::Bold);
  EXPECT_NEAR(BlockAt(document, 0).blockFormat().bottomMargin(), 200 / 15.0, 1e-9);

  QTextBlock centred = BlockAt(document, 1);
  EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(centred.text(), "Centred red");
  EXPECT_EQ(Runs(centred)[0].Format.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(Runs(centred)[0].Format.fontPointSize(), 14);

  QTextBlock justified = BlockAt(document, 2);
  EXPECT_EQ(justified.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_EQ(justified.blockFormat().leftMargin(), 48);
  EXPECT_EQ(justified.blockFormat().rightMargin(), 24);
  EXPECT_EQ(justified.blockFormat().textIndent(), -24);
  EXPECT_EQ(justified.text(), QString::fromUtf8("Justified and indented č done."));
  EXPECT_EQ(FamilyOf(Runs(justified)[1].Format), "Tahoma CE");

  QTextBlock bulletOne = BlockAt(document, 3), bulletTwo = BlockAt(document, 4);
  ASSERT_NE(bulletOne.textList(), nullptr);
  EXPECT_EQ(bulletOne.textList(), bulletTwo.textList());
  EXPECT_EQ(bulletOne.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(bulletOne.text(), "first");
  EXPECT_TRUE(Runs(bulletOne)[0].Format.fontUnderline());
  EXPECT_EQ(bulletOne.blockFormat().leftMargin(), 48);
  EXPECT_EQ(bulletTwo.text(), "second");
  EXPECT_FALSE(Runs(bulletTwo)[0].Format.fontUnderline());

  QTextBlock linked = BlockAt(document, 5);
  EXPECT_EQ(linked.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(linked.text(), "Visit the site now.");
  std::vector<TRunView> linkRuns = Runs(linked);
  ASSERT_EQ(linkRuns.size(), 3u);
  EXPECT_FALSE(linkRuns[0].Format.isAnchor());
  EXPECT_EQ(linkRuns[1].Text, "the site");
  EXPECT_EQ(linkRuns[1].Format.anchorHref(), "https://example.org/a?b=1");
  EXPECT_EQ(linkRuns[1].Format.foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(linkRuns[1].Format.fontUnderline());
  EXPECT_FALSE(linkRuns[2].Format.isAnchor());

  std::vector<TRunView> pictureRuns = Runs(BlockAt(document, 6));
  ASSERT_EQ(pictureRuns.size(), 1u);
  ASSERT_TRUE(pictureRuns[0].Format.isImageFormat());
  QTextImageFormat picture = pictureRuns[0].Format.toImageFormat();
  EXPECT_EQ(picture.width(), 60);
  EXPECT_EQ(picture.height(), 30);
  QImage image = ImageOf(document, picture);
  EXPECT_EQ(image.size(), QSize(4, 2));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 128));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 128));

  EXPECT_TRUE(BlockAt(document, 7).text().isEmpty());
}

namespace {

struct TConstructCase {
  const char* Name;
  QByteArray Rtf;
  QString Text;
};

QByteArray Hex(const QByteArray& Bytes) { return Bytes.toHex(); }

// A 2 x 1 bitmap, blue then red, as a DIB (no file header), 24 bits per pixel.
QByteArray TwoPixelDib() {
  QByteArray header(40, '\0');
  header[0] = 40;
  header[4] = 2;   // width
  header[8] = 1;   // height
  header[12] = 1;  // planes
  header[14] = 24; // bits per pixel
  return header + QByteArray("\xff\x00\x00\x00\x00\xff\x00\x00", 8);
}

}  // namespace

TEST(RichTextConstructs, ReadToTheirText) {
  const QString object = QString(QChar(0xFFFC));
  const TConstructCase cases[] = {
      {"uc1 skips one fallback character", "{\\rtf1\\uc1 a\\u8364?b}", QString::fromUtf8("a€b")},
      {"uc2 skips two fallback bytes", "{\\rtf1\\uc2 a\\u8364\\'80\\'80b}", QString::fromUtf8("a€b")},
      {"uc0 skips nothing", "{\\rtf1\\uc0 a\\u8364 b}", QString::fromUtf8("a€b")},
      {"uc is restored with its group", "{\\rtf1\\uc1{\\uc2 \\u8364??}\\u8364?b}", QString::fromUtf8("€€b")},
      {"skipping ends at a group", "{\\rtf1\\uc3 \\u8364{x}y}", QString::fromUtf8("€xy")},
      {"surrogate pair through negative values", "{\\rtf1\\uc1 \\u-10179?\\u-8704?}", QString::fromUtf8("😀")},
      {"hex byte in the page of the current font",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}{\\f2\\fcharset204 Arial Cyr;}}"
       "\\f0\\'e8\\f1\\'e8\\f2\\'e8\\f0\\'e8}",
       QString::fromUtf8("èčиè")},
      {"double-byte characters", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0\\'93\\'fa\\'96\\'7b}",
       QString::fromUtf8("日本")},
      {"code pages through iconv",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset134 A;}{\\f1\\fcharset136 B;}{\\f2\\fcharset129 C;}{\\f3\\fcharset222 D;}"
       "{\\f4\\fcharset161 E;}}\\f0\\'d6\\'d0\\f1\\'a4\\'a4\\f2\\'c7\\'d1\\f3\\'a1\\f4\\'e1}",
       QString::fromUtf8("中中한กα")},
      {"bytes that are no character of the page",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset134 A;}}\\f0\\'ff a\\'d6}", QString::fromUtf8("\uFFFD a\uFFFD")},
      {"document code page for a font without a charset", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\'e8}",
       QString::fromUtf8("и")},
      {"unknown destinations and words skipped",
       "{\\rtf1 a{\\*\\unknowndest hidden}b{\\stylesheet{\\s0 Normal;}}c{\\info{\\title T}}d\\unknownword e}", "abcde"},
      {"special characters",
       "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\-\\_\\\\\\{\\}}",
       QString::fromUtf8("—–•‘’“”\u00A0\u00AD\u2011\\{}")},
      {"line and tab", "{\\rtf1 a\\line b\\tab c}", QString::fromUtf8("a\u2028b\tc")},
      {"object is one character in place of its result",
       "{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result b}}c}", "a\uFFFCc"},
      {"binary data skipped by count", "{\\rtf1 a{\\*\\x\\bin4 }}}}}b}", "ab"},
      {"binary count beyond the input", "{\\rtf1 a{\\*\\x\\bin99999999 bc}}", "a"},
      {"text after the document ignored", "{\\rtf1 a}b", "a"},
      {"metafile keeps its place", "{\\rtf1 a{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal1500\\pichgoal750 0102}b}",
       "a" + object + "b"},
      {"damaged picture without size dropped", "{\\rtf1 a{\\pict\\pngblip 0102}b}", "ab"},
      {"picture inside a list mark dropped", "{\\rtf1 {\\pntext{\\pict\\pngblip\\picwgoal15\\pichgoal15 00}}a}", "a"},
      {"field without link keeps its result", "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", "7"},
      {"unclosed document", "{\\rtf1 a{\\b b", "ab"},
  };
  for (const TConstructCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTextDocument document;
    Read(c.Rtf, document);
    EXPECT_EQ(document.toRawText(), c.Text);  // keeps no-break spaces and line separators
  }
}

TEST(RichTextConstructs, NestedGroupsRestoreFormatsAndPlainResets) {
  QTextDocument document;
  Read("{\\rtf1 a{\\b b{\\i\\fs40 c}d}e\\b\\i\\ul\\strike\\super\\fs40 f\\plain g}", document);

  ASSERT_EQ(document.toPlainText(), "abcdefg");
  struct Expected { bool Bold, Italic; double Size; };
  const Expected expected[] = {{false, false, 12}, {true, false, 12}, {true, true, 20}, {true, false, 12},
                               {false, false, 12}, {true, true, 20},  {false, false, 12}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    QTextCharFormat format = FormatAt(document, i);
    EXPECT_EQ(format.fontWeight() == QFont::Bold, expected[i].Bold);
    EXPECT_EQ(format.fontItalic(), expected[i].Italic);
    EXPECT_EQ(format.fontPointSize(), expected[i].Size);
  }
  QTextCharFormat f = FormatAt(document, 5), g = FormatAt(document, 6);
  EXPECT_TRUE(f.fontUnderline() && f.fontStrikeOut());
  EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_FALSE(g.fontUnderline() || g.fontStrikeOut());
  EXPECT_EQ(g.verticalAlignment(), QTextCharFormat::AlignNormal);
}

TEST(RichTextConstructs, ParagraphInsideALinkResultKeepsTheLinkOnBothParagraphs) {
  QTextDocument document;
  Read("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt one\\par two}} three}", document);

  ASSERT_EQ(document.blockCount(), 2);
  EXPECT_EQ(BlockAt(document, 0).text(), "one");
  EXPECT_EQ(BlockAt(document, 1).text(), "two three");
  EXPECT_EQ(FormatAt(document, 0).anchorHref(), "http://x.test/");
  EXPECT_EQ(FormatAt(document, 4).anchorHref(), "http://x.test/");
  EXPECT_FALSE(FormatAt(document, 8).isAnchor());
}

TEST(RichTextConstructs, BitmapsAreDecodedAndSized) {
  struct Case { const char* Name; QByteArray Rtf; QSizeF Shown; };
  const Case cases[] = {
      {"device-independent bitmap", "{\\rtf1{\\pict\\dibitmap0\\picw2\\pich1 " + Hex(TwoPixelDib()) + "}}", {2, 1}},
      {"device-dependent bitmap scaled",
       "{\\rtf1{\\pict\\wbitmap0\\picw2\\pich1\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8\\picscalex200\\picscaley300 "
       "ff00000000ff0000}}",
       {4, 3}},
      {"bitmap given as binary", "{\\rtf1{\\pict\\dibitmap0\\picw2\\pich1\\bin48 " + TwoPixelDib() + "}}", {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QTextDocument document;
    Read(c.Rtf, document);
    std::vector<TRunView> runs = Runs(document.firstBlock());
    ASSERT_EQ(runs.size(), 1u);
    QTextImageFormat format = runs[0].Format.toImageFormat();
    EXPECT_EQ(QSizeF(format.width(), format.height()), c.Shown);
    QImage image = ImageOf(document, format);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
  }
}

TEST(RichTextBadInput, TextThatIsNotRtfFailsAndLeavesTheDocumentAlone) {
  for (const char* text : {"", "Hello", " {\\rtf1 a}", "{\\rt", "{rtf1 a}"}) {
    SCOPED_TRACE(text);
    QTextDocument document(QStringLiteral("kept"));
    EXPECT_FALSE(IsRichText(text));
    EXPECT_FALSE(ReadRichText(text, document));
    EXPECT_EQ(document.toPlainText(), "kept");
  }
}

TEST(RichTextBadInput, PicturesTooLargeToDecodeAreNotDecoded) {
  QImage big(64, 64, QImage::Format_RGB32);
  big.fill(Qt::red);
  QByteArray png = EncodeRichTextPicture(big);
  // The header claims 100000 x 100000 pixels; the chunk checksum is made to match.
  QByteArray header = png.mid(12, 17);
  header.replace(4, 8, QByteArray("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
  png.replace(12, 17, header);
  quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(header.constData()), uInt(header.size())));
  for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));

  EXPECT_TRUE(DecodeRichTextPicture(png).isNull());
  QTextDocument document;
  Read("{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png.toHex() + "}b}", document);
  EXPECT_EQ(document.toPlainText(), "a" + QString(QChar(0xFFFC)) + "b");  // an empty box of the goal size
}

TEST(RichTextBadInput, PicturesPastTheDocumentsBudgetKeepTheirPlaceAndTheirBytes) {
  // Two pictures fill the budget; the third and a fourth of one pixel stay undecoded.
  const int side = int(std::sqrt(double(MaxRichTextDocumentPixels / 2)));
  QImage large(side, side, QImage::Format_RGB32);
  large.fill(Qt::red);
  QImage small(1, 1, QImage::Format_RGB32);
  small.fill(Qt::blue);
  auto group = [](const QImage& Image) {
    return "{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + EncodeRichTextPicture(Image).toHex() + "}";
  };
  const QByteArray largeGroup = group(large), smallGroup = group(small);
  QTextDocument document;
  Read("{\\rtf1 " + largeGroup + largeGroup + largeGroup + "a" + smallGroup + "}", document);

  ASSERT_EQ(document.toPlainText(), QString(3, QChar(0xFFFC)) + "a" + QChar(0xFFFC));
  qint64 decodedPixels = 0;
  QList<QByteArray> kept;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (const TRunView& run : Runs(block)) {
      if (!run.Format.isImageFormat()) continue;
      const QImage image = ImageOf(document, run.Format.toImageFormat());
      if (image.size() == QSize(side, side)) decodedPixels += qint64(side) * side;
      else kept.append(run.Format.property(RichTextPictureGroup).toByteArray());
      EXPECT_EQ(run.Format.toImageFormat().width(), 20);  // the goal size, 300 twips
    }
  EXPECT_EQ(decodedPixels, 2 * qint64(side) * side);
  EXPECT_LE(decodedPixels, MaxRichTextDocumentPixels);
  EXPECT_EQ(kept, (QList<QByteArray>{largeGroup, smallGroup}));
  // Written back as they were, and so again after another read.
  const QByteArray written = WriteRichText(document);
  EXPECT_EQ(written.count(largeGroup), 1);
  EXPECT_EQ(written.count(smallGroup), 1);
  QTextDocument again;
  Read(written, again);
  EXPECT_EQ(WriteRichText(again), written);
}

// An object's result takes its place's paragraphs away, and with them a list that held only
// those: the document deletes that list, and the next bulleted paragraph starts a new one.
TEST(RichTextBadInput, AListThatAnObjectsResultTookAwayIsNotAddedTo) {
  for (const char* rtf : {"{\\rtf\\pnlvlblt{\\object\\result\\par}",
                          "{\\rtf1\\pnlvlblt{\\object\\result a\\par}b\\par c\\par}"}) {
    SCOPED_TRACE(rtf);
    QTextDocument document;
    ASSERT_TRUE(ReadRichText(rtf, document));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
      if (QTextList* list = block.textList()) {
        EXPECT_GE(list->itemNumber(block), 0) << block.text().toStdString();
        EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
      }
  }
}

TEST(RichTextBadInput, DamagedFixturesGiveADocumentOrTheError) {
  QTextDocument sample, objects;
  Read(Fixture("rtf/sample.rtf"), sample);
  Read(Fixture("rtf/objects.rtf"), objects);
  const QByteArray fixtures[] = {Fixture("rtf/sample.rtf"), WriteRichText(sample), Fixture("rtf/objects.rtf"),
                                 WriteRichText(objects)};
  std::mt19937 random(18);
  for (int i = 0; i < 4000; ++i) {
    QByteArray rtf = fixtures[i % 4];
    RichTextDamage::DamageSome(rtf, random);
    QTextDocument document;
    bool read = ReadRichText(rtf, document);
    ASSERT_EQ(read, IsRichText(rtf)) << i;
    if (read) WriteRichText(document);
  }
}

TEST(RichTextBadInput, HundredThousandNestedGroupsAreReadWithoutRecursion) {
  constexpr int depth = 100000;
  const QByteArray opening(depth, '{'), closing(depth, '}');
  QTextDocument closed, unclosed, skipped;

  Read("{\\rtf1 " + opening + "\\b x" + closing + "y}", closed);
  Read("{\\rtf1 " + opening + "x", unclosed);
  Read("{\\rtf1 a{\\*\\unknown " + opening + "x" + closing + "}b}", skipped);

  EXPECT_EQ(closed.toPlainText(), "xy");
  EXPECT_EQ(FormatAt(closed, 0).fontWeight(), QFont::Bold);
  EXPECT_NE(FormatAt(closed, 1).fontWeight(), QFont::Bold);
  EXPECT_EQ(unclosed.toPlainText(), "x");
  EXPECT_EQ(skipped.toPlainText(), "ab");
}
