// Embedded and linked objects in rich text: kept whole through a read and a write, shown by
// their result picture, described from their group, dropped by the without-objects forms.
#include "Rtl.RichText.h"
#include "Rtl.RichTextObject.h"
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"
#include "RichTextTestSupport.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace RichTextTestSupport;

namespace {

// The object groups of RTF in the order they stand, found by their balanced braces.
QList<QByteArray> ObjectGroups(const QByteArray& Rtf) {
  QList<QByteArray> groups;
  for (qsizetype at = Rtf.indexOf("{\\object"); at >= 0; at = Rtf.indexOf("{\\object", at + 1)) {
    int depth = 0;
    for (qsizetype i = at; i < Rtf.size(); ++i) {
      if (Rtf[i] == '\\') ++i;
      else if (Rtf[i] == '{') ++depth;
      else if (Rtf[i] == '}' && --depth == 0) {
        groups.append(Rtf.mid(at, i + 1 - at));
        break;
      }
    }
  }
  return groups;
}

QList<QTextImageFormat> Pictures(const QTextDocument& Document) {
  QList<QTextImageFormat> pictures;
  for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
    for (const TRunView& run : Runs(block))
      if (run.Format.isImageFormat()) pictures.append(run.Format.toImageFormat());
  return pictures;
}

}  // namespace

TEST(RichTextObjects, EmbeddedAndLinkedObjectsAreWrittenBackByteForByte) {
  const QByteArray rtf = Fixture("rtf/objects.rtf");
  const QList<QByteArray> original = ObjectGroups(rtf);
  ASSERT_EQ(original.size(), 2);
  QTextDocument document;
  Read(rtf, document);

  QByteArray written = WriteRichText(document);
  QTextDocument again;
  Read(written, again);

  EXPECT_EQ(ObjectGroups(written), original);
  EXPECT_EQ(ObjectGroups(WriteRichText(again)), original);
  EXPECT_EQ(document.toPlainText(), "Before \uFFFC between\nA link \uFFFC after\n");
  QList<QTextImageFormat> pictures = Pictures(document);
  ASSERT_EQ(pictures.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pictures[i].property(RichTextObject).toByteArray(), original[i]) << i;
    EXPECT_EQ(ImageOf(document, pictures[i]).size(), QSize(4, 2)) << i;  // the result picture shows it
  }
  EXPECT_EQ(pictures[1].width(), 96);  // the result's goal size, 1440 twips
}

TEST(RichTextObjects, GroupsDescribeClassKindSizeAndLinkSource) {
  const QList<QByteArray> groups = ObjectGroups(Fixture("rtf/objects.rtf"));
  ASSERT_EQ(groups.size(), 2);
  struct TCase {
    QByteArray Group;
    QString Class;
    TRichTextObjectKind Kind;
    TRichTextLinkUpdate Update;
    int Width, Height;
    QString LinkSource;
  } const cases[] = {
      {groups[0], "Paint.Picture", TRichTextObjectKind::Embedded, TRichTextLinkUpdate::Manual, 900, 450, ""},
      {groups[1], "Excel.Sheet.8", TRichTextObjectKind::Linked, TRichTextLinkUpdate::Automatic, 1440, 720,
       "C:\\data\\book.xls!Sheet1!R1C1:R2C2"},
      {"{\\object\\objlink{\\*\\objclass Word.Document}{\\*\\objdata 0105}}", "Word.Document",
       TRichTextObjectKind::Linked, TRichTextLinkUpdate::Manual, 0, 0, ""},  // a header cut short
      {"{\\object\\objocx\\objw-5}", "", TRichTextObjectKind::Other, TRichTextLinkUpdate::Manual, 0, 0, ""},
  };
  for (const TCase& c : cases) {
    TRichTextObjectInfo info = RichTextObjectInfo(c.Group);
    EXPECT_EQ(info.Class, c.Class) << c.Group.left(40).data();
    EXPECT_EQ(info.Kind, c.Kind) << c.Class.toStdString();
    EXPECT_EQ(info.Update, c.Update) << c.Class.toStdString();
    EXPECT_EQ(info.Width, c.Width) << c.Class.toStdString();
    EXPECT_EQ(info.Height, c.Height) << c.Class.toStdString();
    EXPECT_EQ(info.LinkSource, c.LinkSource) << c.Class.toStdString();
    EXPECT_TRUE(IsRichTextObjectGroup(c.Group));
  }
  EXPECT_FALSE(IsRichTextObjectGroup("{\\objectx}"));
  EXPECT_FALSE(IsRichTextObjectGroup("{\\pict}"));
}

TEST(RichTextObjects, AnObjectWithoutAResultPictureIsABoxOfItsOwnSize) {
  const QByteArray group = "{\\object\\objemb{\\*\\objclass Package}\\objw600\\objh300{\\*\\objdata 00}{\\result hidden text}}";
  QTextDocument document;
  Read("{\\rtf1 a" + group + "b}", document);

  EXPECT_EQ(document.toPlainText(), "a\uFFFCb");
  QList<QTextImageFormat> pictures = Pictures(document);
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0].width(), 40);
  EXPECT_EQ(pictures[0].height(), 20);
  EXPECT_EQ(ObjectGroups(WriteRichText(document)), QList<QByteArray>{group});
}

TEST(RichTextObjects, TheWithoutObjectsFormsDropObjectsAndTheirResults) {
  const QByteArray rtf = Fixture("rtf/objects.rtf");
  QTextDocument kept, dropped;
  Read(rtf, kept);
  ASSERT_TRUE(ReadRichText(rtf, dropped, TRichTextObjects::Omitted));

  EXPECT_EQ(dropped.toPlainText(), "Before  between\nA link  after\n");
  EXPECT_TRUE(ObjectGroups(WriteRichText(kept, TRichTextObjects::Omitted)).isEmpty());
  EXPECT_FALSE(WriteRichText(kept, TRichTextObjects::Omitted).contains("\\pict"));
}

TEST(RichTextObjects, AnObjectInsideAnotherIsPartOfTheOuterGroup) {
  const QByteArray group = "{\\object\\objemb{\\result x{\\object\\objemb{\\result y}}z}}";
  QTextDocument document;
  Read("{\\rtf1 " + group + "}", document);

  EXPECT_EQ(document.toPlainText(), "\uFFFC");
  EXPECT_EQ(ObjectGroups(WriteRichText(document)).value(0), group);
}

TEST(RichTextObjects, TextBeforeAnObjectInItsGroupIsReadAndWrittenOnce) {
  const QByteArray object = "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result r}}";
  const QByteArray body = object.mid(1);  // the group from its \object on
  struct TCase {
    const char* Name;
    QByteArray Rtf;
    QString Text;
  };
  const TCase cases[] = {
      {"text in the group", "{\\rtf1 a{Before " + body + "c}", "aBefore \uFFFCc"},
      {"formatted text in the group", "{\\rtf1 a{\\b Bold " + body + "c}", "aBold \uFFFCc"},
      {"text in an inner group", "{\\rtf1 a{{Inner}" + body + "c}", "aInner\uFFFCc"},
      {"the group alone", "{\\rtf1 a" + object + "c}", "a\uFFFCc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTextDocument document;
    Read(c.Rtf, document);
    EXPECT_EQ(document.toPlainText(), c.Text);
    const QByteArray written = WriteRichText(document);
    EXPECT_EQ(ObjectGroups(written), QList<QByteArray>{object});
    QTextDocument again;
    Read(written, again);
    EXPECT_EQ(again.toPlainText(), c.Text);
    EXPECT_EQ(WriteRichText(again), written);
  }
}
