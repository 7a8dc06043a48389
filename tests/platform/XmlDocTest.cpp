// The XML document: the exact saved layout, escaping, walking a loaded tree, bad input.
#include "Rtl.Streams.h"
#include "Rtl.XmlDoc.h"

#include <gtest/gtest.h>

using namespace Rtl;

TEST(XmlDoc, SavesDeclarationLineBreakAndTheTreeWithoutWhiteSpace) {
  TOwned<TXmlDocument> doc = MakeOwned<TXmlDocument>();
  TXmlNode root = doc->CreateDocumentElement(QStringLiteral("objects"));
  TXmlNode o = root.AddChild(QStringLiteral("o"));
  o.SetAttribute(QStringLiteral("name"), QString());
  TXmlNode p = o.AddChild(QStringLiteral("p"));
  p.SetAttribute(QStringLiteral("name"), QStringLiteral("Text"));
  p.SetText(QString::fromUtf8("a<b & \"c\" \u00e9"));
  EXPECT_EQ(doc->SaveToBytes(),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<objects><o name=\"\"><p name=\"Text\">a&lt;b &amp; \"c\" \xc3\xa9</p></o></objects>\r\n"));
}

TEST(XmlDoc, ReadsBackTextsAndAttributesUnchanged) {
  const QString texts[] = {QStringLiteral("two\r\nlines\r\n"), QStringLiteral("<&>\"'"), QStringLiteral("  padded  "),
                           QString::fromUtf8("\u20ac\U0001F600"), QString()};
  for (const QString& text : texts) {
    TOwned<TXmlDocument> doc = MakeOwned<TXmlDocument>();
    TXmlNode root = doc->CreateDocumentElement(QStringLiteral("r"));
    root.AddChild(QStringLiteral("p")).SetText(text);
    root.SetAttribute(QStringLiteral("a"), text);

    TOwned<TXmlDocument> back = MakeOwned<TXmlDocument>();
    back->LoadFromBytes(doc->SaveToBytes());
    EXPECT_EQ(back->DocumentElement().FirstChild(QStringLiteral("p")).Text(), text);
    EXPECT_EQ(back->DocumentElement().Attribute(QStringLiteral("a")), text);
  }
}

TEST(XmlDoc, WalksChildElementsInDocumentOrder) {
  TOwned<TXmlDocument> doc = MakeOwned<TXmlDocument>();
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(QByteArray(
      "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- c --><r><a n=\"1\"/>text<b><![CDATA[x<y]]></b><a/></r>"));
  stream->SetPosition(5);  // loading always starts at the beginning
  doc->LoadFromStream(stream.get());
  TXmlNode root = doc->DocumentElement();
  EXPECT_EQ(root.Name(), QStringLiteral("r"));
  std::vector<TXmlNode> children = root.Children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].Name(), QStringLiteral("a"));
  EXPECT_TRUE(children[0].HasAttribute(QStringLiteral("n")));
  EXPECT_FALSE(children[2].HasAttribute(QStringLiteral("n")));
  EXPECT_EQ(children[1].Text(), QStringLiteral("x<y"));
  EXPECT_EQ(root.FirstChild(QStringLiteral("a")), children[0]);
  EXPECT_TRUE(root.FirstChild(QStringLiteral("none")).IsNull());
  EXPECT_TRUE(root.FirstChild(QStringLiteral("none")).Children().empty());
}

TEST(XmlDoc, RaisesOnTextThatIsNoWellFormedXmlAndLeavesTheDocumentEmpty) {
  const char* bad[] = {"", "<a>", "<a></b>", "no xml", "<a x=1/>"};
  for (const char* text : bad) {
    TOwned<TXmlDocument> doc = MakeOwned<TXmlDocument>();
    doc->CreateDocumentElement(QStringLiteral("old"));
    EXPECT_THROW(doc->LoadFromBytes(text), EXmlError) << text;
    EXPECT_TRUE(doc->DocumentElement().IsNull());
  }
}
