// The XML document: load, walk, build and save element trees. Element and attribute names
// and texts are QString; documents are read from and written to streams as UTF-8. Saving
// writes the declaration (version "1.0", encoding "UTF-8"), a CR LF, the element tree and a
// final CR LF; without indenting the tree has no white space between its tags. Empty
// elements get a start and an end tag.
#pragma once

#include "Rtl.Exceptions.h"
#include "Rtl.Objects.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace Rtl {

class TStream;

RTL_EXCEPTION(EXmlError, Exception)

// An element of a document; valid while its document lives. A null node answers empty.
class TXmlNode {
public:
  TXmlNode() = default;
  explicit TXmlNode(void* Handle) : fHandle(Handle) {}

  bool IsNull() const { return fHandle == nullptr; }
  QString Name() const;
  // The text of the element (its character data and CDATA children joined).
  QString Text() const;
  void SetText(const QString& Value);
  bool HasAttribute(const QString& Name) const;
  QString Attribute(const QString& Name) const;  // empty when absent
  void SetAttribute(const QString& Name, const QString& Value);

  std::vector<TXmlNode> Children() const;          // the child elements, in document order
  TXmlNode FirstChild(const QString& Name) const;  // null when none
  TXmlNode AddChild(const QString& Name);
  // A new element just before the child element Before (a null Before appends it).
  TXmlNode InsertChildBefore(const QString& Name, const TXmlNode& Before);

  bool operator==(const TXmlNode&) const = default;

private:
  void* fHandle = nullptr;
};

class TXmlDocument : public TObject {
  RTL_CLASS(TXmlDocument, TObject)
public:
  TXmlDocument();

  // Replaces the content; raises EXmlError (with the parser's message and offset) when
  // the bytes are no well-formed XML. Line breaks in texts are kept as they stand.
  void LoadFromBytes(const QByteArray& Bytes);
  void LoadFromStream(TStream* Stream);  // from position 0, the whole stream
  QByteArray SaveToBytes(bool Indent = false) const;
  void SaveToStream(TStream* Stream, bool Indent = false) const;

  TXmlNode DocumentElement() const;  // null for an empty document
  // Empties the document and gives it a new root element.
  TXmlNode CreateDocumentElement(const QString& Name);

private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};

}  // namespace Rtl
