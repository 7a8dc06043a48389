#include "XMLClasses.h"

using namespace Rtl;

namespace XMLClasses {

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("type");

}  // namespace

QString TXMLPropertyType::Name() const { return fNode.Attribute(NameAttribute); }
void TXMLPropertyType::SetName(const QString& Value) { fNode.SetAttribute(NameAttribute, Value); }
QString TXMLPropertyType::Type() const { return fNode.Attribute(TypeAttribute); }
void TXMLPropertyType::SetType(const QString& Value) { fNode.SetAttribute(TypeAttribute, Value); }

// ---- Element lists -------------------------------------------------------------------

template <class TElement>
TXMLElementList<TElement>::TXMLElementList(TXmlNode Parent, const QString& Tag) : fParent(Parent), fTag(Tag) {
  for (const TXmlNode& child : Parent.Children())
    if (child.Name() == Tag) fElements.emplace_back(child);
}

template <class TElement>
TElement TXMLElementList<TElement>::Item(int Index) const {
  return Index >= 0 && Index < Count() ? fElements[size_t(Index)] : TElement(TXmlNode());
}

template <class TElement>
TElement TXMLElementList<TElement>::Insert(int Index) {
  if (Index < 0 || Index > Count() || fParent.IsNull()) return TElement(TXmlNode());
  TXmlNode before = Index < Count() ? fElements[size_t(Index)].Node() : TXmlNode();
  TElement element(fParent.InsertChildBefore(fTag, before));
  fElements.insert(fElements.begin() + Index, element);
  return element;
}

template class TXMLElementList<TXMLPropertyType>;
template class TXMLElementList<TXMLObjectType>;

// ---- Objects -------------------------------------------------------------------------

QString TXMLObjectType::Name() const { return fNode.Attribute(NameAttribute); }
void TXMLObjectType::SetName(const QString& Value) { fNode.SetAttribute(NameAttribute, Value); }
bool TXMLObjectType::HasName() const { return fNode.HasAttribute(NameAttribute); }
QString TXMLObjectType::Type() const { return fNode.Attribute(TypeAttribute); }
void TXMLObjectType::SetType(const QString& Value) { fNode.SetAttribute(TypeAttribute, Value); }

TXMLPropertyTypeList TXMLObjectType::P() const { return TXMLPropertyTypeList(fNode, PropertyTag); }
TXMLObjectTypeList TXMLObjectType::O() const { return TXMLObjectTypeList(fNode, ObjectTag); }
TXMLObjectTypeList TXMLObjectType::I() const { return TXMLObjectTypeList(fNode, ItemTag); }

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
