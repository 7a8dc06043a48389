// The RTF writer: the shape of its output, our own output read and written again byte for
// byte, a document made with Qt surviving write -> read with its formats, the selection-only
// and the "without objects" forms.
#include "Rtl.RichText.h"
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"
#include "RichTextTestSupport.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace RichTextTestSupport;

namespace {

const QString LinkTarget = QString::fromUtf8("https://example.org/ü?a={1}&b=\\2");

// Runs, blocks, lists, a link and a picture, made through the Qt text API.
void MakeDocument(QTextDocument& Document) {
  QTextCursor cursor(&Document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontFamilies({QStringLiteral("DejaVu Serif")});
  bold.setFontPointSize(14);
  QTextCharFormat coloured;
  coloured.setForeground(QColor(10, 20, 30));
  coloured.setBackground(QColor(200, 210, 220));
  coloured.setFontItalic(true);
  coloured.setFontUnderline(true);
  coloured.setFontStrikeOut(true);
  QTextCharFormat superscript;
  superscript.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  QTextCharFormat marked;
  marked.setProperty(RichTextProtected, true);
  marked.setProperty(RichTextHidden, true);
  QTextCharFormat central;
  central.setFontFamilies({QStringLiteral("Arial CE")});
  central.setProperty(RichTextCharset, 238);
  central.setFontFixedPitch(true);
  cursor.insertText(QStringLiteral("Plain "), QTextCharFormat());
  cursor.insertText(QStringLiteral("bold"), bold);
  cursor.insertText(QStringLiteral(" colour"), coloured);
  cursor.insertText(QStringLiteral("2"), superscript);
  cursor.insertText(QString::fromUtf8(" \\{}\t\u2028€漢😀 é\u00A0\u00AD\u2011"), QTextCharFormat());
  cursor.insertText(QStringLiteral("kept"), marked);
  cursor.insertText(QString::fromUtf8("č and é"), central);

  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setLeftMargin(20);
  centred.setRightMargin(10);
  centred.setTextIndent(-5);
  centred.setTopMargin(4);
  centred.setBottomMargin(6);
  centred.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab)});
  cursor.insertBlock(centred);
  cursor.insertText(QStringLiteral("Centred"));

  for (QTextListFormat::Style style : {QTextListFormat::ListDisc, QTextListFormat::ListDecimal}) {
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(style);
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
  }

  cursor.insertBlock(QTextBlockFormat());
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(LinkTarget);
  link.setFontUnderline(true);
  cursor.insertText(QStringLiteral("Go "), QTextCharFormat());
  cursor.insertText(QStringLiteral("there"), link);
  cursor.insertText(QStringLiteral("."), QTextCharFormat());

  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  picture.setPixel(2, 1, qRgb(250, 128, 7));
  Document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("memory:picture")), picture);
  QTextImageFormat image;
  image.setName(QStringLiteral("memory:picture"));
  image.setWidth(30);
  image.setHeight(20);
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertImage(image);
}

// The character properties RTF carries, with Qt's defaults made explicit.
struct TSignature {
  bool Bold, Italic, Underline, Strike, Protected, Hidden, Fixed;
  double Size;
  QString Family;
  QRgb Fore, Back;
  int Vertical, Charset;
  QString Link;
  bool operator==(const TSignature&) const = default;
};

TSignature SignatureOf(const QTextCharFormat& Format, const QTextDocument& Document) {
  QString family = FamilyOf(Format);
  auto colour = [](const QBrush& Brush) { return Brush.style() == Qt::NoBrush ? 0u : Brush.color().rgb(); };
  return {Format.fontWeight() == QFont::Bold,
          Format.fontItalic(),
          Format.fontUnderline(),
          Format.fontStrikeOut(),
          Format.boolProperty(RichTextProtected),
          Format.boolProperty(RichTextHidden),
          Format.fontFixedPitch(),
          Format.fontPointSize() > 0 ? Format.fontPointSize() : Document.defaultFont().pointSizeF(),
          family.isEmpty() ? Document.defaultFont().family() : family,
          colour(Format.foreground()),
          colour(Format.background()),
          int(Format.verticalAlignment()),
          Format.intProperty(RichTextCharset),
          Format.anchorHref()};
}

void ExpectSameBlocks(const QTextBlock& Original, const QTextBlock& Read) {
  QTextBlockFormat a = Original.blockFormat(), b = Read.blockFormat();
  EXPECT_EQ(Original.text(), Read.text());
  EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, b.alignment() & Qt::AlignHorizontal_Mask);
  EXPECT_DOUBLE_EQ(a.leftMargin(), b.leftMargin());
  EXPECT_DOUBLE_EQ(a.rightMargin(), b.rightMargin());
  EXPECT_DOUBLE_EQ(a.textIndent(), b.textIndent());
  EXPECT_DOUBLE_EQ(a.topMargin(), b.topMargin());
  EXPECT_DOUBLE_EQ(a.bottomMargin(), b.bottomMargin());
  EXPECT_EQ(a.tabPositions(), b.tabPositions());
  ASSERT_EQ(Original.textList() != nullptr, Read.textList() != nullptr);
  if (Original.textList()) {
    EXPECT_EQ(Original.textList()->format().style(), Read.textList()->format().style());
  }
}

}  // namespace

TEST(RichTextWriter, WritesTheShapeOfTheSystemsRichEdit) {
  QTextDocument document;
  MakeDocument(document);

  QByteArray rtf = WriteRichText(document);

  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "));
  EXPECT_TRUE(rtf.endsWith("}\r\n"));
  for (const char* part : {"{\\colortbl ;\\red10\\green20\\blue30;\\red200\\green210\\blue220;}", "\\viewkind4\\uc1",
                           "\\b bold", "\\'80\\u28450?\\u-10179?\\u-8704? \\'e9\\~\\-\\_", "\\{\\}\\tab\\line",
                           "\\fprq1\\fcharset238 Arial CE;", "\\u269? and \\u233?",
                           "{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent0{\\pntxtb\\'b7}}",
                           "{\\pntext\\f0 2.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}",
                           "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\\'fc?a=\\{1\\}&b=\\\\2\"}}{\\fldrslt{",
                           "\\qc\\fi-75\\li300\\ri150\\sb60\\sa90\\tx1500", "{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300\r\n89504e47"}) {
    EXPECT_TRUE(rtf.contains(part)) << part << "\n" << rtf.constData();
  }
}

TEST(RichTextWriter, OwnOutputReadAndWrittenAgainIsByteIdentical) {
  QTextDocument made;
  MakeDocument(made);
  for (const QByteArray& source : {Fixture("rtf/sample.rtf"), WriteRichText(made)}) {
    QTextDocument first;
    Read(source, first);
    QByteArray written = WriteRichText(first);
    QTextDocument second;
    Read(written, second);
    EXPECT_EQ(WriteRichText(second), written);
  }
}

TEST(RichTextWriter, QtDocumentSurvivesWriteAndReadWithItsFormats) {
  QTextDocument original;
  MakeDocument(original);

  QTextDocument read;
  Read(WriteRichText(original), read);

  ASSERT_EQ(read.blockCount(), original.blockCount());
  for (int i = 0; i < original.blockCount(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameBlocks(BlockAt(original, i), BlockAt(read, i));
  }
  EXPECT_EQ(BlockAt(read, 2).textList(), BlockAt(read, 3).textList());
  EXPECT_NE(BlockAt(read, 3).textList(), BlockAt(read, 4).textList());
  EXPECT_EQ(BlockAt(read, 4).textList(), BlockAt(read, 5).textList());
  for (int position = 0; position < original.characterCount() - 1; ++position) {
    SCOPED_TRACE(position);
    EXPECT_TRUE(SignatureOf(FormatAt(original, position), original) == SignatureOf(FormatAt(read, position), read));
  }
  std::vector<TRunView> pictureRuns = Runs(read.lastBlock());
  ASSERT_EQ(pictureRuns.size(), 1u);
  QTextImageFormat picture = pictureRuns[0].Format.toImageFormat();
  EXPECT_EQ(QSizeF(picture.width(), picture.height()), QSizeF(30, 20));
  QImage image = ImageOf(read, picture);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(2, 1), qRgb(250, 128, 7));
  EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(RichTextWriter, SelectionFormWritesOnlyTheSelection) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("Hello "));
  cursor.insertText(QStringLiteral("world"), bold);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("Second line"), QTextCharFormat());
  cursor.setPosition(3);
  cursor.setPosition(15, QTextCursor::KeepAnchor);

  QTextDocument read;
  Read(WriteRichTextSelection(cursor), read);

  EXPECT_EQ(read.toPlainText(), "lo world\nSec");
  EXPECT_NE(FormatAt(read, 1).fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(read, 3).fontWeight(), QFont::Bold);
  EXPECT_NE(FormatAt(read, 9).fontWeight(), QFont::Bold);
}

TEST(RichTextWriter, FormWithoutObjectsLeavesThePicturesOut) {
  QTextDocument document;
  MakeDocument(document);

  QByteArray with = WriteRichText(document), without = WriteRichText(document, TRichTextObjects::Omitted);

  EXPECT_TRUE(with.contains("\\pict"));
  EXPECT_FALSE(without.contains("\\pict"));
  QTextDocument read;
  Read(without, read);
  EXPECT_EQ(read.blockCount(), document.blockCount());
  EXPECT_FALSE(read.toPlainText().contains(QChar(0xFFFC)));
}

TEST(RichTextWriter, ReadingAtACursorInsertsIntoTheDocument) {
  QTextDocument document(QStringLiteral("ab"));
  QTextCursor cursor(&document);
  cursor.setPosition(1);

  ASSERT_TRUE(ReadRichText("{\\rtf1 {\\b X}Y}", cursor));

  EXPECT_EQ(document.toPlainText(), "aXYb");
  EXPECT_EQ(FormatAt(document, 1).fontWeight(), QFont::Bold);
}
