// The light tagged text of server lists: elements with a start tag, an end tag and an
// optional name attribute, found by plain text search. A group writes and reads an
// optional object and the items of a collection or object list as elements; descendants
// decide what goes inside them.
//
// Reading is bounded by the text: elements do not nest (the first end tag closes one),
// every item consumes its own stretch of the text, and the search never goes back.
#pragma once

#include "XFiler.h"

#include <QByteArray>

namespace XTagFiler {

// "<Tag>" CR LF Content CR LF "</Tag>".
QByteArray PlainElement(const QByteArray& Tag, const QByteArray& Content);
// As PlainElement with ' name="Name"' in the start tag; the plain form for an empty name.
QByteArray NamedElement(const QByteArray& Tag, const QByteArray& Name, const QByteArray& Content);
// The text between the first "<Tag>" and the next "</Tag>" after it; empty when either is missing.
QByteArray ElementContent(const QByteArray& Tag, const QByteArray& Text);
// The content of the first element of Tag in either layout: written inline ("<bin>data</bin>")
// or as the plain element form, with a line break after the start tag and one before the end
// tag, which are no part of the content.
QByteArray ElementBody(const QByteArray& Tag, const QByteArray& Text);

class TXTagFilerGroup : public XFiler::TXTextFilerGroup {
  RTL_CLASS(TXTagFilerGroup, XFiler::TXTextFilerGroup)
public:
  // The text inside the object's element and inside an item's element; empty here.
  virtual QByteArray ObjectText();
  virtual QByteArray ItemText(Rtl::TObject* Item);
  // Reads the object from its element's content; nothing to do here.
  virtual bool ReadObjectText(const QByteArray& Text) { return true; }
  // Reads an item from its element text (the start tag's attributes and ">" first); answers
  // the object to keep, the item itself here.
  virtual Rtl::TObject* ReadItemText(Rtl::TObject* Item, const QByteArray& Text) { return Item; }

  // The group's text as the filer writes it.
  QByteArray GroupText();
  // Fills the object and the items from the filer's whole text; raises on failure.
  void ReadGroup(const QByteArray& Text);

  QByteArray ObjectTag;
  QByteArray ItemTag;

private:
  QByteArray ItemElement(Rtl::TObject* Item);
  void ReadItems(const QByteArray& Text);
  void ReadItem(const QByteArray& Element);
  Rtl::TObject* NewListItem(const QByteArray& Element);
};

class TXTagFiler : public XFiler::TXTextFiler {
  RTL_CLASS(TXTagFiler, XFiler::TXTextFiler)
public:
  // The bytes are the tagged text; names and texts in it are UTF-8. False with 44 when the
  // root tag is missing or a group cannot be read.
  bool LoadFromRawString(const QByteArray& Data, XFiler::TXProgress* Progress, bool Raise) override;
  bool LoadFromString(const QString& Text, XFiler::TXProgress* Progress, bool Raise) override;
  bool LoadFromStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;
  // False with 45 when a group cannot be written.
  bool SaveToRawString(QByteArray& Data, XFiler::TXProgress* Progress, bool Raise) override;
  bool SaveToString(QString& Text, XFiler::TXProgress* Progress, bool Raise) override;
  bool SaveToStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;

  // The element that wraps the whole text; none when empty.
  QByteArray RootTag;
};

}  // namespace XTagFiler
