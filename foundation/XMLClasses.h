// The vocabulary of the XML object form bound to element classes: "objects" (the root),
// "o" and "i" (an object: the root object, an object property, an item) and "p" (one
// property value), with their "name" and "type" attributes, and the lists of an object's
// "p", "o" and "i" children. The element classes are values bound to an element of a
// document; they stay valid while the document lives.
#pragma once

#include "Rtl.XmlDoc.h"

#include <vector>

namespace XMLClasses {

class TXMLPropertyType;
class TXMLObjectType;

// The children of one tag: item by index (a null element out of range), appended at the
// end, inserted before the child at an index (a null element when Index is out of 0..Count).
template <class TElement>
class IXMLElementList {
public:
  virtual int Count() const = 0;
  virtual TElement Item(int Index) const = 0;
  virtual TElement Add() = 0;
  virtual TElement Insert(int Index) = 0;

protected:
  ~IXMLElementList() = default;
};

// The children of Parent named Tag, as they were when the list was taken (and as it adds
// or inserts them).
template <class TElement>
class TXMLElementList : public IXMLElementList<TElement> {
public:
  TXMLElementList(Rtl::TXmlNode Parent, const QString& Tag);
  int Count() const override { return int(fElements.size()); }
  TElement Item(int Index) const override;
  TElement Add() override { return Insert(Count()); }
  TElement Insert(int Index) override;

  auto begin() const { return fElements.begin(); }
  auto end() const { return fElements.end(); }

private:
  Rtl::TXmlNode fParent;
  QString fTag;
  std::vector<TElement> fElements;
};

using IXMLPropertyTypeList = IXMLElementList<TXMLPropertyType>;
using IXMLObjectTypeList = IXMLElementList<TXMLObjectType>;
using TXMLPropertyTypeList = TXMLElementList<TXMLPropertyType>;
using TXMLObjectTypeList = TXMLElementList<TXMLObjectType>;

// ---- Interfaces of the element classes -----------------------------------------------

class IXMLPropertyType {
public:
  virtual QString Name() const = 0;
  virtual void SetName(const QString& Value) = 0;
  virtual QString Type() const = 0;
  virtual void SetType(const QString& Value) = 0;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& Value) = 0;

protected:
  ~IXMLPropertyType() = default;
};

class IXMLObjectType {
public:
  virtual QString Name() const = 0;
  virtual void SetName(const QString& Value) = 0;
  virtual bool HasName() const = 0;
  virtual QString Type() const = 0;
  virtual void SetType(const QString& Value) = 0;
  virtual TXMLPropertyTypeList P() const = 0;
  virtual TXMLObjectTypeList O() const = 0;
  virtual TXMLObjectTypeList I() const = 0;

protected:
  ~IXMLObjectType() = default;
};

class IXMLObjectsType {
public:
  virtual TXMLObjectType O() const = 0;
  virtual TXMLObjectType AddO() = 0;

protected:
  ~IXMLObjectsType() = default;
};

// ---- Element classes -----------------------------------------------------------------

// A "p" element.
class TXMLPropertyType : public IXMLPropertyType {
public:
  explicit TXMLPropertyType(Rtl::TXmlNode Node) : fNode(Node) {}
  Rtl::TXmlNode Node() const { return fNode; }
  bool IsNull() const { return fNode.IsNull(); }
  QString Name() const override;
  void SetName(const QString& Value) override;
  QString Type() const override;
  void SetType(const QString& Value) override;
  QString Text() const override { return fNode.Text(); }
  void SetText(const QString& Value) override { fNode.SetText(Value); }

private:
  Rtl::TXmlNode fNode;
};

// An "o" or "i" element and its "p", "o" and "i" children.
class TXMLObjectType : public IXMLObjectType {
public:
  explicit TXMLObjectType(Rtl::TXmlNode Node) : fNode(Node) {}
  Rtl::TXmlNode Node() const { return fNode; }
  bool IsNull() const { return fNode.IsNull(); }
  QString Name() const override;
  void SetName(const QString& Value) override;
  bool HasName() const override;
  QString Type() const override;
  void SetType(const QString& Value) override;

  TXMLPropertyTypeList P() const override;
  TXMLObjectTypeList O() const override;
  TXMLObjectTypeList I() const override;
  // A new "p" or "o" child with that name, a new "i" child, each at the end.
  TXMLPropertyType AddP(const QString& Name);
  TXMLObjectType AddO(const QString& Name);
  TXMLObjectType AddI();

private:
  Rtl::TXmlNode fNode;
};

// The "objects" root element.
class TXMLObjectsType : public IXMLObjectsType {
public:
  explicit TXMLObjectsType(Rtl::TXmlNode Node) : fNode(Node) {}
  bool IsNull() const { return fNode.IsNull(); }
  // The first "o" child; null when there is none.
  TXMLObjectType O() const override;
  TXMLObjectType AddO() override;

private:
  Rtl::TXmlNode fNode;
};

extern template class TXMLElementList<TXMLPropertyType>;
extern template class TXMLElementList<TXMLObjectType>;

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
