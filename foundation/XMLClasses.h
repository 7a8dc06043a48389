// The vocabulary of the XML object form bound to element classes: "objects" (the root),
// "o" and "i" (an object: the root object, an object property, an item) and "p" (one
// property value), with their "name" and "type" attributes.
#pragma once

#include "Rtl.XmlDoc.h"

#include <vector>

namespace XMLClasses {

// A "p" element.
class TXMLPropertyType {
public:
  explicit TXMLPropertyType(Rtl::TXmlNode Node) : fNode(Node) {}
  Rtl::TXmlNode Node() const { return fNode; }
  QString Name() const;
  void SetName(const QString& Value);
  QString Type() const;
  void SetType(const QString& Value);
  QString Text() const { return fNode.Text(); }
  void SetText(const QString& Value) { fNode.SetText(Value); }

private:
  Rtl::TXmlNode fNode;
};

// An "o" or "i" element and its "p", "o" and "i" children.
class TXMLObjectType {
public:
  explicit TXMLObjectType(Rtl::TXmlNode Node) : fNode(Node) {}
  Rtl::TXmlNode Node() const { return fNode; }
  bool IsNull() const { return fNode.IsNull(); }
  QString Name() const;
  void SetName(const QString& Value);
  bool HasName() const;
  QString Type() const;
  void SetType(const QString& Value);

  std::vector<TXMLPropertyType> P() const;
  std::vector<TXMLObjectType> O() const;
  std::vector<TXMLObjectType> I() const;
  TXMLPropertyType AddP(const QString& Name);
  TXMLObjectType AddO(const QString& Name);
  TXMLObjectType AddI();

private:
  Rtl::TXmlNode fNode;
};

// The "objects" root element.
class TXMLObjectsType {
public:
  explicit TXMLObjectsType(Rtl::TXmlNode Node) : fNode(Node) {}
  bool IsNull() const { return fNode.IsNull(); }
  // The first "o" child; null when there is none.
  TXMLObjectType O() const;
  TXMLObjectType AddO();

private:
  Rtl::TXmlNode fNode;
};

// The element names.
inline const QString ObjectsTag = QStringLiteral("objects");
inline const QString ObjectTag = QStringLiteral("o");
inline const QString PropertyTag = QStringLiteral("p");
inline const QString ItemTag = QStringLiteral("i");

// The document's root as "objects"; null when the root has another name or is missing.
TXMLObjectsType GetObjects(Rtl::TXmlDocument* Document);
// Empties the document and gives it a new "objects" root.
TXMLObjectsType NewObjects(Rtl::TXmlDocument* Document);

}  // namespace XMLClasses
