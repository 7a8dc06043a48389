#include "XMLFiler.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Lists.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "XCore.Classes.h"
#include "XCore.Errors.h"
#include "XCore.Workers.h"
#include "XMLClasses.h"
#include "XObjectFiler.h"

#include <algorithm>
#include <cctype>
#include <map>

using namespace Rtl;
using namespace XMLClasses;

namespace XMLFiler {

namespace {

// A decimal integer as the property keeps it: a Cardinal stored as its signed 32-bit
// value gets its bits back. Not a number gives 0.
int64_t OrdinalFromText(const TPropInfo* Prop, const QString& Text) {
  bool ok = false;
  int64_t value = Text.trimmed().toLongLong(&ok);
  if (!ok) return 0;
  if (Prop->PropType->OrdType == otULong && value < 0 && value >= INT32_MIN) value += int64_t(1) << 32;
  return value;
}

}  // namespace

void SetPropertyFromText(TObject* Obj, const TPropInfo* Prop, const QString& Text) {
  switch (Prop->PropType->Kind) {
    case tkInteger: case tkInt64: return SetOrdProp(Obj, Prop, OrdinalFromText(Prop, Text));
    case tkEnumeration: return SetEnumProp(Obj, Prop, Text.trimmed());
    case tkFloat: {
      double value = 0;
      if (!StoredTextToFloat(Text, value)) value = 0;
      return SetFloatProp(Obj, Prop, value);
    }
    case tkSet: return SetSetProp(Obj, Prop, Text);
    case tkWChar: return SetOrdProp(Obj, Prop, Text.isEmpty() ? 0 : Text[0].unicode());
    case tkUString: return SetStrProp(Obj, Prop, Text);
    case tkClass:
      if (auto* strings = dynamic_cast<TStrings*>(GetObjectProp(Obj, Prop))) strings->SetText(Text);
      return;
    default:
      return;
  }
}

QString PropertyValueText(TObject* Obj, const TPropInfo* Prop) {
  switch (Prop->PropType->Kind) {
    case tkInteger: return QString::number(int32_t(GetOrdProp(Obj, Prop)));
    case tkInt64: return QString::number(GetOrdProp(Obj, Prop));
    case tkEnumeration: return GetEnumProp(Obj, Prop);
    case tkFloat: return FloatToStoredText(GetFloatProp(Obj, Prop));
    case tkSet: return GetSetProp(Obj, Prop, true);
    case tkWChar: return QString(QChar(char16_t(GetOrdProp(Obj, Prop))));
    default: return GetStrProp(Obj, Prop);
  }
}

namespace {

// The object behind an object or interface property; nil when there is none.
TObject* HeldObject(TObject* Obj, const TPropInfo* Prop) {
  if (Prop->PropType->Kind == tkClass) return GetObjectProp(Obj, Prop);
  TIntf<IInterface> intf = GetInterfaceProp(Obj, Prop);
  return intf ? dynamic_cast<TObject*>(intf.get()) : nullptr;
}

bool IsSimpleKind(TTypeKind Kind) {
  switch (Kind) {
    case tkInteger: case tkInt64: case tkEnumeration: case tkFloat: case tkSet:
    case tkWChar: case tkUString:
      return true;
    default:
      return false;
  }
}

// The data an object streams beyond its published properties (the bytes of a stream
// object): each block of bytes becomes a "p" element holding them in hexadecimal. Values
// written by value procedures have no place in this form and are left out.
class TXmlDataWriter : public TFiler {
  RTL_CLASS(TXmlDataWriter, TFiler)
public:
  explicit TXmlDataWriter(TXMLObjectType Node) : TFiler(nullptr), fNode(Node) {}

  void DefineProperty(const QString&, const TReaderProc&, const TWriterProc&, bool) override {}
  void DefineBinaryProperty(const QString& Name, const TStreamProc&, const TStreamProc& WriteData,
                            bool HasData) override {
    if (!HasData) return;
    TOwned<TBytesStream> bytes = MakeOwned<TBytesStream>();
    WriteData(bytes.get());
    fNode.AddP(Name).SetText(QString::fromLatin1(bytes->Bytes().toHex().toUpper()));
  }

private:
  TXMLObjectType fNode;
};

// Hands the "p" texts that named no published property to the object's blocks of bytes of
// those names; a text that is no hexadecimal byte sequence is skipped.
class TXmlDataReader : public TFiler {
  RTL_CLASS(TXmlDataReader, TFiler)
public:
  explicit TXmlDataReader(std::map<QString, QString> Texts) : TFiler(nullptr), fTexts(std::move(Texts)) {}

  void DefineProperty(const QString&, const TReaderProc&, const TWriterProc&, bool) override {}
  void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc&, bool) override {
    auto text = fTexts.find(Name);
    if (text == fTexts.end()) return;
    const QByteArray hex = text->second.trimmed().toLatin1();
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
      return;
    TOwned<TBytesStream> bytes = MakeOwned<TBytesStream>(QByteArray::fromHex(hex));
    try {
      ReadData(bytes.get());
    } catch (const std::exception&) {
      // bytes the object does not take are skipped like any other value
    }
  }

private:
  std::map<QString, QString> fTexts;
};

class TXmlObjectWriter {
public:
  void Write(TObject* Obj, TXMLObjectType Node) {
    // An object already being written (a reference back up the tree) is not written again.
    if (std::find(fPath.begin(), fPath.end(), Obj) != fPath.end()) return;
    fPath.push_back(Obj);
    for (const TPropInfo* prop : GetPropInfos(Obj->ClassType())) {
      try {
        WriteProperty(Obj, prop, Node);
      } catch (const std::exception&) {
        // one property that cannot be written is left out
      }
    }
    WriteDefinedData(Obj, Node);
    WriteItems(Obj, Node);
    fPath.pop_back();
  }

private:
  void WriteProperty(TObject* Obj, const TPropInfo* Prop, TXMLObjectType Node) {
    if (!Prop->Get || !Prop->IsStored(Obj)) return;
    TTypeKind kind = Prop->PropType->Kind;
    if (kind == tkClass || kind == tkInterface) return WriteObjectProperty(Obj, Prop, Node);
    if (IsSimpleKind(kind) && !IsDefaultPropValue(Obj, Prop)) Node.AddP(Prop->Name).SetText(PropertyValueText(Obj, Prop));
  }

  void WriteObjectProperty(TObject* Obj, const TPropInfo* Prop, TXMLObjectType Node) {
    TObject* held = HeldObject(Obj, Prop);
    if (!held) return;
    if (auto* strings = dynamic_cast<TStrings*>(held)) return Node.AddP(Prop->Name).SetText(strings->Text());
    Write(held, Node.AddO(Prop->Name));
  }

  void WriteDefinedData(TObject* Obj, TXMLObjectType Node) {
    auto* persistent = dynamic_cast<TPersistent*>(Obj);
    if (!persistent) return;
    try {
      TOwned<TXmlDataWriter> writer = MakeOwned<TXmlDataWriter>(Node);
      persistent->DefineProperties(writer.get());
    } catch (const std::exception&) {
      // data that cannot be written is left out like a property
    }
  }

  void WriteItems(TObject* Obj, TXMLObjectType Node) {
    if (auto* collection = dynamic_cast<TCollection*>(Obj)) {
      for (int i = 0; i < collection->Count(); ++i) {
        TXMLObjectType item = Node.AddI();
        item.SetName(collection->GetItem(i)->DisplayName());
        Write(collection->GetItem(i), item);
      }
    } else if (auto* list = dynamic_cast<TObjectList*>(Obj)) {
      for (int i = 0; i < list->Count(); ++i) {
        TObject* listed = list->GetItem(i);
        if (!listed) continue;
        TXMLObjectType item = Node.AddI();
        item.SetType(listed->ClassName());
        Write(listed, item);
      }
    }
  }

  std::vector<TObject*> fPath;
};

// One child element into the property it names; a "p" that names no published property is
// kept in DataTexts for the object's blocks of bytes.
void ReadChild(TObject* Obj, const TXmlNode& Child, std::map<QString, QString>& DataTexts) {
  const QString name = Child.Attribute(QStringLiteral("name"));
  const TPropInfo* prop = GetPropInfo(Obj->ClassType(), name);
  if (!prop) {
    if (Child.Name() == PropertyTag) DataTexts.emplace(name, Child.Text());
    return;
  }
  if (Child.Name() != ObjectTag) return SetPropertyFromText(Obj, prop, Child.Text());
  TTypeKind kind = prop->PropType->Kind;
  if (kind != tkClass && kind != tkInterface) return;
  if (TObject* held = HeldObject(Obj, prop)) ReadObjectXML(held, Child);
}

void ReadItems(TObject* Obj, TXMLObjectType Node) {
  if (auto* collection = dynamic_cast<TCollection*>(Obj)) {
    collection->Clear();
    for (const TXMLObjectType& child : Node.I()) {
      TCollectionItem* item = collection->Add();
      item->SetDisplayName(child.Name());
      ReadObjectXML(item, child.Node());
    }
  } else if (auto* list = dynamic_cast<TObjectList*>(Obj)) {
    for (const TXMLObjectType& child : Node.I()) {
      TObject* listed = XCore::Classes::CreateObjectOfClass(GetClass(child.Type()));
      if (!listed) continue;
      list->Add(listed);
      ReadObjectXML(listed, child.Node());
    }
  }
}

void ReadDefinedData(TObject* Obj, std::map<QString, QString> DataTexts) {
  auto* persistent = dynamic_cast<TPersistent*>(Obj);
  if (!persistent || DataTexts.empty()) return;
  TOwned<TXmlDataReader> reader = MakeOwned<TXmlDataReader>(std::move(DataTexts));
  persistent->DefineProperties(reader.get());
}

bool IsContentTag(const QString& Tag) { return Tag == PropertyTag || Tag == ObjectTag || Tag == ItemTag; }

}  // namespace

bool WriteObjectXML(TObject* Obj, TXmlNode Node) {
  if (!Obj || Node.IsNull()) return true;
  try {
    TXmlObjectWriter().Write(Obj, TXMLObjectType(Node));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadObjectXML(TObject* Obj, TXmlNode Node) {
  if (!Obj || Node.IsNull()) return false;
  try {
    std::map<QString, QString> dataTexts;
    for (const TXmlNode& child : Node.Children()) {
      if (!IsContentTag(child.Name())) continue;
      try {
        ReadChild(Obj, child, dataTexts);
      } catch (const std::exception&) {
        // a value the property does not take is skipped
      }
    }
    ReadDefinedData(Obj, std::move(dataTexts));
    ReadItems(Obj, TXMLObjectType(Node));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void WriteXMLToStream(TObject* Obj, TStream* Stream, bool Indent) {
  TOwned<TXmlDocument> document = MakeOwned<TXmlDocument>();
  TXMLObjectType root = NewObjects(document.get()).AddO();
  if (auto* component = dynamic_cast<TComponent*>(Obj)) root.SetName(component->Name());
  WriteObjectXML(Obj, root.Node());
  document->SaveToStream(Stream, Indent);
}

void WriteXMLToString(TObject* Obj, bool Indent, QString& Text) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  WriteXMLToStream(Obj, stream.get(), Indent);
  Text = FromAnsi(stream->Bytes());
}

void ReadXMLFromStream(TObject* Obj, TStream* Stream) {
  if (Stream->Size() == 0) return;
  TOwned<TXmlDocument> document = MakeOwned<TXmlDocument>();
  document->LoadFromStream(Stream);
  TXMLObjectsType objects = GetObjects(document.get());
  TXMLObjectType root = objects.O();
  if (!objects.IsNull() && !root.IsNull()) ReadObjectXML(Obj, root.Node());
}

void ReadXMLFromString(TObject* Obj, const QString& Text) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ToAnsi(Text));
  ReadXMLFromStream(Obj, stream.get());
}

RTL_CLASS_IMPL(TXmlDataWriter)
RTL_CLASS_IMPL(TXmlDataReader)

// ---- XML filer -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomXMLFilerGroup)
RTL_CLASS_IMPL(TXCustomXMLFiler)
RTL_CLASS_IMPL(TXMLFiler)

namespace {

TObject* FirstGroupObject(XFiler::TXFiler* Filer) {
  return Filer->Groups()->Count() > 0 ? Filer->Groups()->Group(0)->Obj : nullptr;
}

void Finish(XFiler::TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

}  // namespace

bool TXCustomXMLFiler::LoadFromStream(TStream* Stream, XFiler::TXProgress* Progress, bool Raise) {
  bool ok = true;
  try {
    Stream->SetPosition(0);
    if (TObject* obj = FirstGroupObject(this)) ReadXMLFromStream(obj, Stream);
  } catch (const std::exception&) {
    ok = false;
  }
  Finish(Progress);
  XCore::Errors::ErrorReportFirst(ok, 44, 0, QString(), Raise);
  return ok;
}

bool TXCustomXMLFiler::ImportFromStream(TStream* Stream, XFiler::TXProgress* Progress, bool Raise) {
  return LoadFromStream(Stream, Progress, Raise);
}

bool TXCustomXMLFiler::SaveToStream(TStream* Stream, XFiler::TXProgress* Progress, bool Raise) {
  bool ok = true;
  try {
    if (TObject* obj = FirstGroupObject(this)) WriteXMLToStream(obj, Stream, false);
  } catch (const std::exception&) {
    ok = false;
  }
  Finish(Progress);
  XCore::Errors::ErrorReportFirst(ok, 45, 0, QString(), Raise);
  return ok;
}

void TXMLFiler::Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  Groups()->AddGroup(this, TXCustomXMLFilerGroup::StaticClass(), nullptr, AObj);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeXMLFiler() {
  XObjectFiler::ComponentHooks() = {
      [](TComponent* Component, QString& Text) { WriteXMLToString(Component, false, Text); },
      [](const QString& Text, TComponent* Component) {
        ReadXMLFromString(Component, Text);
        return Component;
      },
      [](TComponent* Component, TStream* Stream) { WriteXMLToStream(Component, Stream, false); },
      [](TStream* Stream, TComponent* Component) {
        ReadXMLFromStream(Component, Stream);
        return Component;
      },
  };
}

void FinalizeXMLFiler() { XObjectFiler::ComponentHooks() = XObjectFiler::ObjectTextHooks(); }

}  // namespace XMLFiler
