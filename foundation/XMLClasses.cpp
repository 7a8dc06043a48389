#include "XMLClasses.h"

using namespace Rtl;

namespace XMLClasses {

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("type");

template <class T>
std::vector<T> ChildrenNamed(const TXmlNode& Node, const QString& Tag) {
  std::vector<T> result;
  for (const TXmlNode& child : Node.Children())
    if (child.Name() == Tag) result.emplace_back(child);
  return result;
}

}  // namespace

QString TXMLPropertyType::Name() const { return fNode.Attribute(NameAttribute); }
void TXMLPropertyType::SetName(const QString& Value) { fNode.SetAttribute(NameAttribute, Value); }
QString TXMLPropertyType::Type() const { return fNode.Attribute(TypeAttribute); }
void TXMLPropertyType::SetType(const QString& Value) { fNode.SetAttribute(TypeAttribute, Value); }

QString TXMLObjectType::Name() const { return fNode.Attribute(NameAttribute); }
void TXMLObjectType::SetName(const QString& Value) { fNode.SetAttribute(NameAttribute, Value); }
bool TXMLObjectType::HasName() const { return fNode.HasAttribute(NameAttribute); }
QString TXMLObjectType::Type() const { return fNode.Attribute(TypeAttribute); }
void TXMLObjectType::SetType(const QString& Value) { fNode.SetAttribute(TypeAttribute, Value); }

std::vector<TXMLPropertyType> TXMLObjectType::P() const { return ChildrenNamed<TXMLPropertyType>(fNode, PropertyTag); }
std::vector<TXMLObjectType> TXMLObjectType::O() const { return ChildrenNamed<TXMLObjectType>(fNode, ObjectTag); }
std::vector<TXMLObjectType> TXMLObjectType::I() const { return ChildrenNamed<TXMLObjectType>(fNode, ItemTag); }

TXMLPropertyType TXMLObjectType::AddP(const QString& Name) {
  TXMLPropertyType p(fNode.AddChild(PropertyTag));
  p.SetName(Name);
  return p;
}

TXMLObjectType TXMLObjectType::AddO(const QString& Name) {
  TXMLObjectType o(fNode.AddChild(ObjectTag));
  o.SetName(Name);
  return o;
}

TXMLObjectType TXMLObjectType::AddI() { return TXMLObjectType(fNode.AddChild(ItemTag)); }

TXMLObjectType TXMLObjectsType::O() const { return TXMLObjectType(fNode.FirstChild(ObjectTag)); }
TXMLObjectType TXMLObjectsType::AddO() { return TXMLObjectType(fNode.AddChild(ObjectTag)); }

TXMLObjectsType GetObjects(TXmlDocument* Document) {
  TXmlNode root = Document->DocumentElement();
  return TXMLObjectsType(root.Name() == ObjectsTag ? root : TXmlNode());
}

TXMLObjectsType NewObjects(TXmlDocument* Document) {
  return TXMLObjectsType(Document->CreateDocumentElement(ObjectsTag));
}

}  // namespace XMLClasses
