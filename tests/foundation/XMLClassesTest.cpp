// The element lists of the XML object form: item by index, adding and inserting keep the
// document in the order the list shows, and the lists see only their own tag.
#include "XMLClasses.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Rtl;
using namespace XMLClasses;

namespace {

QStringList NamesOf(const TXMLObjectTypeList& List) {
  QStringList names;
  for (const TXMLObjectType& element : List) names << element.Name();
  return names;
}

}  // namespace

TEST(XMLElementLists, InsertAndAddPlaceChildrenWhereTheListSays) {
  TOwned<TXmlDocument> document = MakeOwned<TXmlDocument>();
  TXMLObjectType root = NewObjects(document.get()).AddO();
  root.AddP(QStringLiteral("Count")).SetText(QStringLiteral("2"));
  root.AddI().SetName(QStringLiteral("b"));
  root.AddI().SetName(QStringLiteral("d"));

  TXMLObjectTypeList items = root.I();
  ASSERT_EQ(items.Count(), 2);
  items.Insert(0).SetName(QStringLiteral("a"));
  items.Insert(2).SetName(QStringLiteral("c"));
  items.Add().SetName(QStringLiteral("e"));
  EXPECT_TRUE(items.Insert(6).IsNull());
  EXPECT_TRUE(items.Insert(-1).IsNull());
  EXPECT_EQ(NamesOf(items), QStringList({"a", "b", "c", "d", "e"}));
  EXPECT_EQ(NamesOf(root.I()), QStringList({"a", "b", "c", "d", "e"}));  // the document holds the same order
  EXPECT_EQ(items.Item(3).Name(), QStringLiteral("d"));
  EXPECT_TRUE(items.Item(5).IsNull());

  // Inserting an item in front of the first one leaves the property before it.
  EXPECT_EQ(document->SaveToBytes(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<objects><o><p name=\"Count\">2</p><i name=\"a\"></i>"
            "<i name=\"b\"></i><i name=\"c\"></i><i name=\"d\"></i><i name=\"e\"></i></o></objects>\r\n");
  TXMLPropertyTypeList properties = root.P();
  ASSERT_EQ(properties.Count(), 1);
  EXPECT_EQ(properties.Item(0).Text(), QStringLiteral("2"));
  EXPECT_EQ(root.O().Count(), 0);
}

TEST(XMLElementLists, AnInterfaceReachesTheSameElements) {
  TOwned<TXmlDocument> document = MakeOwned<TXmlDocument>();
  TXMLObjectsType objects = NewObjects(document.get());
  IXMLObjectsType& root = objects;
  TXMLObjectType object = root.AddO();
  IXMLObjectType& asInterface = object;
  TXMLPropertyTypeList properties = asInterface.P();
  IXMLPropertyTypeList& list = properties;
  list.Add().SetName(QStringLiteral("Title"));
  EXPECT_EQ(GetObjects(document.get()).O().P().Item(0).Name(), QStringLiteral("Title"));
}
