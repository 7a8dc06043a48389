// The XML object form: an object's published properties (then its collection items or
// listed objects) as "p", "o" and "i" elements under the "objects" root; reading it back
// into existing objects. Failures on one property are skipped in both directions.
#pragma once

#include "Rtl.XmlDoc.h"
#include "XFiler.h"

#include <QString>

namespace Rtl {
class TObject;
class TStream;
}  // namespace Rtl

namespace Rtl {
struct TPropInfo;
}

namespace XMLFiler {

// A simple property's value as the XML form writes it (enumerations and sets by name),
// and set from such a text (a string list property takes it as its lines); both raise
// when the property cannot take or give a text.
QString PropertyValueText(Rtl::TObject* Obj, const Rtl::TPropInfo* Prop);
void SetPropertyFromText(Rtl::TObject* Obj, const Rtl::TPropInfo* Prop, const QString& Text);

// The object's content into an "o" or "i" element; true unless an exception escaped.
bool WriteObjectXML(Rtl::TObject* Obj, Rtl::TXmlNode Node);
// An element's content into an existing object; false for no object or no element.
bool ReadObjectXML(Rtl::TObject* Obj, Rtl::TXmlNode Node);

// A whole document holding Obj (its "o" named after it when it is a component). Document
// failures raise.
void WriteXMLToStream(Rtl::TObject* Obj, Rtl::TStream* Stream, bool Indent);
void WriteXMLToString(Rtl::TObject* Obj, bool Indent, QString& Text);  // the bytes in the ANSI code page
// Nothing happens for an empty stream; otherwise the stream from position 0 is read as a
// document whose "objects" root holds the object's "o".
void ReadXMLFromStream(Rtl::TObject* Obj, Rtl::TStream* Stream);
void ReadXMLFromString(Rtl::TObject* Obj, const QString& Text);

// A group of an XML filer.
class TXCustomXMLFilerGroup : public XFiler::TXFilerGroup {
  RTL_CLASS(TXCustomXMLFilerGroup, XFiler::TXFilerGroup)
};

// Loads and saves the object of its first group as a whole XML document.
class TXCustomXMLFiler : public XFiler::TXFiler {
  RTL_CLASS(TXCustomXMLFiler, XFiler::TXFiler)
public:
  bool LoadFromStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;
  bool ImportFromStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;
  bool SaveToStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;
};

// The XML filer of one object: one group for the filed object.
class TXMLFiler : public TXCustomXMLFiler {
  RTL_CLASS(TXMLFiler, TXCustomXMLFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
};

// Installs the XML routines as the object component's non-text forms (and, at the end,
// the object-text routines again).
void InitializeXMLFiler();
void FinalizeXMLFiler();

}  // namespace XMLFiler
