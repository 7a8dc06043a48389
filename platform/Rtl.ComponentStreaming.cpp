#include "Rtl.ComponentStreaming.h"

#include "Rtl.Graphics.h"
#include "Rtl.Streams.h"

#include <QStringList>
#include <cmath>
#include <cstring>
#include <limits>

namespace Rtl {

RTL_CLASS_IMPL(TFiler)
RTL_CLASS_IMPL(TWriter)
RTL_CLASS_IMPL(TReader)

namespace {

bool IsOrdinalKind(TTypeKind Kind) {
  return Kind == tkInteger || Kind == tkWChar || Kind == tkEnumeration || Kind == tkSet;
}

bool IsStringKind(TTypeKind Kind) {
  return Kind == tkUString;
}

[[noreturn]] void ThrowInvalidValue(const TPropInfo* Prop) {
  throw EReadError(QStringLiteral("Invalid property value: %1").arg(Prop->Name));
}

}  // namespace

// ---- Values shared by every stored form ----------------------------------------------

bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop) {
  TTypeKind kind = Prop->PropType->Kind;
  if (IsOrdinalKind(kind)) return Prop->Default && GetOrdProp(Instance, Prop) == *Prop->Default;
  if (kind == tkInt64) return GetOrdProp(Instance, Prop) == Prop->Default.value_or(0);
  if (kind == tkFloat) return GetFloatProp(Instance, Prop) == double(Prop->Default.value_or(0));
  if (IsStringKind(kind)) return GetStrProp(Instance, Prop).isEmpty();
  if (kind == tkMethod) return GetMethodProp(Instance, Prop).IsEmpty();
  return false;
}

QString FloatToStoredText(double Value) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  QString text = QString::number(Value, 'g', 15);
  qsizetype e = text.indexOf(u'e');
  if (e < 0) return text;
  QString mantissa = text.left(e);
  int exponent = text.mid(e + 1).toInt();
  return mantissa + u'E' + QString::number(exponent);
}

bool StoredTextToFloat(const QString& Text, double& Value) {
  QString text = Text.trimmed();
  if (text.compare(u"NAN", Qt::CaseInsensitive) == 0) return Value = std::numeric_limits<double>::quiet_NaN(), true;
  if (text.compare(u"INF", Qt::CaseInsensitive) == 0) return Value = HUGE_VAL, true;
  if (text.compare(u"-INF", Qt::CaseInsensitive) == 0) return Value = -HUGE_VAL, true;
  bool ok = false;
  double value = text.toDouble(&ok);  // the C locale: "." and an optional exponent
  if (ok) Value = value;
  return ok;
}

// ---- TWriter -------------------------------------------------------------------------

void TWriter::WriteRootComponent(TComponent* Root) {
  fRoot = Root;
  fStream->WriteBuffer(ComponentFormSignature, 4);
  WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
  WriteText(Component->ClassName());
  WriteText(Component->Name());
  WriteProperties(Component);
  WriteListEnd();
  Component->GetChildren([this](TComponent* child) { WriteComponent(child); }, fRoot);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo* prop : GetPropInfos(Instance->ClassType()))
    if (prop->Get && prop->IsStored(Instance)) WriteProperty(Instance, prop);
  Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* Prop) {
  const TTypeInfo* type = Prop->PropType;
  if (type->Kind == tkClass) return WriteObjectProperty(Instance, Prop);
  if (!Prop->IsWritable() || type->Kind == tkInterface || IsDefaultPropValue(Instance, Prop)) return;
  switch (type->Kind) {
    case tkInteger: case tkWChar: case tkInt64:
      WritePropName(Prop->Name);
      return WriteInteger(GetOrdProp(Instance, Prop));
    case tkEnumeration:
      WritePropName(Prop->Name);
      if (type == BooleanTypeInfo()) return WriteBoolean(GetOrdProp(Instance, Prop) != 0);
      return WriteIdent(GetEnumProp(Instance, Prop));
    case tkSet: {
      WritePropName(Prop->Name);
      WriteValueType(vaSet);
      QString names = GetSetProp(Instance, Prop);
      for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) WriteText(name);
      return WriteText(QString());
    }
    case tkFloat:
      WritePropName(Prop->Name);
      return WriteFloat(GetFloatProp(Instance, Prop));
    case tkUString:
      WritePropName(Prop->Name);
      return WriteString(GetStrProp(Instance, Prop));
    case tkMethod:
      WritePropName(Prop->Name);
      return WriteIdent(GetMethodProp(Instance, Prop).Name);
    default:
      return;
  }
}

void TWriter::WriteObjectProperty(TPersistent* Instance, const TPropInfo* Prop) {
  TObject* value = GetObjectProp(Instance, Prop);
  if (!value) return;
  if (auto* component = dynamic_cast<TComponent*>(value)) {
    if (!Prop->IsWritable() || component->Name().isEmpty()) return;
    WritePropName(Prop->Name);
    return WriteIdent(component->Name());
  }
  if (auto* collection = dynamic_cast<TCollection*>(value)) {
    WritePropName(Prop->Name);
    return WriteCollection(collection);
  }
  // An object already being written (a reference back up the tree) is not written again.
  auto* nested = dynamic_cast<TPersistent*>(value);
  if (!nested || std::find(fNested.begin(), fNested.end(), nested) != fNested.end()) return;
  QString saved = fPropPath;
  fPropPath += Prop->Name + u'.';
  fNested.push_back(nested);
  WriteProperties(nested);
  fNested.pop_back();
  fPropPath = saved;
}

void TWriter::WriteCollection(TCollection* Collection) {
  WriteValueType(vaCollection);
  QString saved = std::exchange(fPropPath, QString());
  for (int i = 0; i < Collection->Count(); ++i) {
    WriteListBegin();
    WriteProperties(Collection->GetItem(i));
    WriteListEnd();
  }
  fPropPath = saved;
  WriteListEnd();
}

void TWriter::DefineProperty(const QString& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const QString& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  TOwned<TBytesStream> data = MakeOwned<TBytesStream>();
  WriteData(data.get());
  WriteValueType(vaBinary);
  WriteBytes(data->Bytes());
}

void TWriter::WritePropName(const QString& Name) { WriteText(fPropPath + Name); }

void TWriter::WriteListBegin() { WriteValueType(vaList); }
void TWriter::WriteListEnd() { WriteValueType(vaNull); }

void TWriter::WriteInteger(int64_t Value) {
  auto put = [this](TValueType type, auto value) {
    WriteValueType(type);
    fStream->WriteBuffer(&value, int32_t(sizeof(value)));
  };
  if (Value >= INT8_MIN && Value <= INT8_MAX) put(vaInt8, int8_t(Value));
  else if (Value >= INT16_MIN && Value <= INT16_MAX) put(vaInt16, int16_t(Value));
  else if (Value >= INT32_MIN && Value <= INT32_MAX) put(vaInt32, int32_t(Value));
  else put(vaInt64, Value);
}

void TWriter::WriteFloat(double Value) {
  WriteValueType(vaDouble);
  fStream->WriteBuffer(&Value, 8);
}

void TWriter::WriteBoolean(bool Value) { WriteValueType(Value ? vaTrue : vaFalse); }

void TWriter::WriteString(const QString& Value) {
  WriteValueType(vaString);
  WriteBytes(Value.toUtf8());
}

void TWriter::WriteIdent(const QString& Value) {
  if (Value.compare(u"False", Qt::CaseInsensitive) == 0) return WriteValueType(vaFalse);
  if (Value.compare(u"True", Qt::CaseInsensitive) == 0) return WriteValueType(vaTrue);
  if (Value.compare(u"nil", Qt::CaseInsensitive) == 0) return WriteValueType(vaNil);
  WriteValueType(vaIdent);
  WriteText(Value);
}

void TWriter::WriteValueType(TValueType Value) { fStream->WriteBuffer(&Value, 1); }

void TWriter::WriteText(const QString& Value) {
  QByteArray bytes = Value.toUtf8();
  if (bytes.size() > 255) throw EWriteError(QStringLiteral("Name too long: %1").arg(Value.left(64)));
  uint8_t size = uint8_t(bytes.size());
  fStream->WriteBuffer(&size, 1);
  fStream->WriteBuffer(bytes.constData(), size);
}

void TWriter::WriteBytes(const QByteArray& Value) {
  int32_t size = int32_t(Value.size());
  fStream->WriteBuffer(&size, 4);
  fStream->WriteBuffer(Value.constData(), size);
}

TNestingLevel::TNestingLevel(int& Depth) : fDepth(Depth) {
  if (++fDepth <= MaxNestingDepth) return;
  --fDepth;
  throw EParserError(QStringLiteral("Nesting deeper than %1 levels").arg(MaxNestingDepth));
}

// ---- TReader -------------------------------------------------------------------------

void TReader::ReadRootComponent(TComponent* Root) {
  char signature[4];
  fStream->ReadBuffer(signature, 4);
  if (std::memcmp(signature, ComponentFormSignature, 4) != 0) throw EReadError(QStringLiteral("Invalid stream format"));
  fRoot = Root;
  fLoaded = {Root};
  fFixups.clear();
  try {
    SetLoading(Root, true);
    ReadText();  // the stored class: the root keeps its own
    QString name = ReadText();
    if (!name.isEmpty() && name != Root->Name()) SetRootName(name);
    ReadComponentBody(Root);
    ResolveFixups();
  } catch (...) {
    for (TComponent* component : fLoaded) SetLoading(component, false);
    throw;
  }
  for (TComponent* component : fLoaded) {
    SetLoading(component, false);
    component->Loaded();
  }
}

void TReader::SetRootName(const QString& Name) {
  try {
    fRoot->SetName(Name);
  } catch (const std::exception& e) {
    Error(QString::fromUtf8(e.what()));
  }
}

void TReader::ReadComponentBody(TComponent* Component) {
  while (!EndOfList()) ReadProperty(Component);
  ReadListEnd();
  while (!EndOfList()) ReadChild(Component);
  ReadListEnd();
}

void TReader::ReadChild(TComponent* Parent) {
  TNestingLevel level(fDepth);
  int64_t start = fStream->Position();
  QString className = ReadText();
  QString name = ReadText();
  TComponent* child = fRoot->FindComponent(name);
  bool created = false;
  if (!child) {
    TClass cls = GetClass(className);
    if (!cls || !cls->NewComponent) {
      fStream->SetPosition(start);
      SkipComponent();
      return Error(QString::fromLatin1(Messages::ClassNotFound).arg(className));
    }
    child = cls->NewComponent(fRoot);
    created = true;
  }
  try {
    if (created) child->SetName(name);
    SetLoading(child, true);
    fLoaded.push_back(child);
    child->SetParentComponent(Parent);
    ReadComponentBody(child);
  } catch (...) {
    if (created) {
      std::erase(fLoaded, child);
      child->Free();
    }
    throw;
  }
}

void TReader::SkipComponent() {
  TNestingLevel level(fDepth);
  ReadText();
  ReadText();
  while (!EndOfList()) {
    ReadText();
    SkipValue();
  }
  ReadListEnd();
  while (!EndOfList()) SkipComponent();
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent* Instance) {
  QString path = ReadText();
  int64_t start = fStream->Position();
  try {
    ReadPropertyValue(Instance, path);
  } catch (const std::exception& e) {
    fStream->SetPosition(start);
    SkipValue();
    Error(QString::fromUtf8(e.what()));
  }
}

void TReader::ReadPropertyValue(TPersistent* Instance, const QString& Path) {
  QStringList parts = Path.split(u'.');
  TPersistent* target = Instance;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const TPropInfo* prop = GetPropInfo(target->ClassType(), parts[i]);
    TObject* nested = prop && prop->PropType->Kind == tkClass ? GetObjectProp(target, prop) : nullptr;
    target = dynamic_cast<TPersistent*>(nested);
    if (!target) throw EReadError(QStringLiteral("Property %1 does not exist").arg(Path));
  }
  if (const TPropInfo* prop = GetPropInfo(target->ClassType(), parts.back())) return ReadPropValue(target, prop);
  fDefinedName = parts.back();
  fDefinedFound = false;
  target->DefineProperties(this);
  if (!fDefinedFound) throw EReadError(QStringLiteral("Property %1 does not exist").arg(Path));
}

void TReader::ReadPropValue(TObject* Instance, const TPropInfo* Prop) {
  const TTypeInfo* type = Prop->PropType;
  switch (type->Kind) {
    case tkInteger: case tkWChar: case tkInt64: {
      int64_t value = NextValue() == vaIdent ? ReadColorIdent(Prop) : ReadInteger();
      if (type->Kind != tkInt64 && (value < type->MinValue || value > type->MaxValue)) ThrowInvalidValue(Prop);
      return SetOrdProp(Instance, Prop, value);
    }
    case tkEnumeration: {
      TValueType next = NextValue();
      if (next == vaFalse || next == vaTrue || next == vaIdent) return SetEnumProp(Instance, Prop, ReadIdent());
      int64_t value = ReadInteger();
      if (value < 0 || value > type->MaxValue) ThrowInvalidValue(Prop);
      return SetOrdProp(Instance, Prop, value);
    }
    case tkSet:
      return SetOrdProp(Instance, Prop, ReadSetBits(type));
    case tkFloat:
      return SetFloatProp(Instance, Prop, ReadFloat());
    case tkUString:
      return SetStrProp(Instance, Prop, ReadString());
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValueType();
        return SetMethodProp(Instance, Prop, TMethod{});
      }
      QString name = ReadIdent();
      return SetMethodProp(Instance, Prop, TMethod{MethodHolder(name), name});
    }
    case tkClass:
      return ReadObjectValue(Instance, Prop);
    default:
      throw EReadError(QStringLiteral("Invalid property type: %1").arg(Prop->Name));
  }
}

void TReader::ReadObjectValue(TObject* Instance, const TPropInfo* Prop) {
  switch (NextValue()) {
    case vaNil:
      ReadValueType();
      return SetObjectProp(Instance, Prop, nullptr);
    case vaCollection: {
      auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, Prop));
      if (!collection) ThrowInvalidValue(Prop);
      return ReadCollection(collection);
    }
    case vaIdent:
      fFixups.push_back({Instance, Prop, ReadIdent()});
      return;
    default:
      ThrowInvalidValue(Prop);
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  TNestingLevel level(fDepth);
  Expect(vaCollection);
  Collection->BeginUpdate();
  try {
    Collection->Clear();
    while (!EndOfList()) {
      ReadListBegin();
      TCollectionItem* item = Collection->Add();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

int64_t TReader::ReadSetBits(const TTypeInfo* SetType) {
  Expect(vaSet);
  uint64_t bits = 0;
  bool valid = true;
  for (QString name = ReadText(); !name.isEmpty(); name = ReadText()) {
    int element = GetEnumValue(SetType->CompType, name);
    if (element < 0) valid = false;
    else bits |= uint64_t(1) << element;
  }
  if (!valid) throw EReadError(QStringLiteral("Invalid set element in %1").arg(SetType->Name));
  return int64_t(bits);
}

TObject* TReader::MethodHolder(const QString& MethodName) const {
  if (FindMethodEntry(fRoot->ClassType(), MethodName) || !fRoot->Owner()) return fRoot;
  return fRoot->Owner();
}

void TReader::ResolveFixups() {
  std::vector<TFixup> fixups = std::exchange(fFixups, {});
  for (const TFixup& fixup : fixups) {
    TComponent* target = fixup.Name.compare(fRoot->Name(), Qt::CaseInsensitive) == 0
                             ? fRoot
                             : fRoot->FindComponent(fixup.Name);
    try {
      if (!target || !target->InheritsFrom(fixup.Prop->PropType->ClassType))
        throw EReadError(QStringLiteral("Invalid property value: %1").arg(fixup.Name));
      SetObjectProp(fixup.Instance, fixup.Prop, target);
    } catch (const std::exception& e) {
      Error(QString::fromUtf8(e.what()));
    }
  }
}

void TReader::DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  if (fDefinedFound || !ReadData || Name.compare(fDefinedName, Qt::CaseInsensitive) != 0) return;
  fDefinedFound = true;
  ReadData(this);
}

void TReader::DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (fDefinedFound || !ReadData || Name.compare(fDefinedName, Qt::CaseInsensitive) != 0) return;
  fDefinedFound = true;
  Expect(vaBinary);
  TOwned<TBytesStream> data = MakeOwned<TBytesStream>(ReadBytes());
  ReadData(data.get());
}

void TReader::Error(const QString& Message) {
  bool handled = false;
  if (OnError) OnError(this, Message, handled);
  if (!handled) throw EReadError(Message);
}

bool TReader::EndOfList() {
  uint8_t next;
  fStream->ReadBuffer(&next, 1);
  fStream->Seek(-1, soCurrent);
  return next == vaNull;
}

TValueType TReader::NextValue() {
  TValueType type = ReadValueType();
  fStream->Seek(-1, soCurrent);
  return type;
}

TValueType TReader::ReadValueType() {
  uint8_t type;
  fStream->ReadBuffer(&type, 1);
  if (type > vaCollection) throw EReadError(QStringLiteral("Invalid value type %1").arg(type));
  return TValueType(type);
}

void TReader::Expect(TValueType Type) {
  if (ReadValueType() != Type) throw EReadError(QStringLiteral("Invalid property value"));
}

void TReader::ReadListBegin() { Expect(vaList); }
void TReader::ReadListEnd() { Expect(vaNull); }

int64_t TReader::ReadInteger() {
  auto get = [this](auto value) {
    fStream->ReadBuffer(&value, int32_t(sizeof(value)));
    return int64_t(value);
  };
  switch (ReadValueType()) {
    case vaInt8: return get(int8_t());
    case vaInt16: return get(int16_t());
    case vaInt32: return get(int32_t());
    case vaInt64: return get(int64_t());
    default: throw EReadError(QStringLiteral("Invalid property value"));
  }
}

double TReader::ReadFloat() {
  if (NextValue() != vaDouble) return double(ReadInteger());
  ReadValueType();
  double value;
  fStream->ReadBuffer(&value, 8);
  return value;
}

bool TReader::ReadBoolean() {
  TValueType type = ReadValueType();
  if (type != vaFalse && type != vaTrue) throw EReadError(QStringLiteral("Invalid property value"));
  return type == vaTrue;
}

QString TReader::ReadString() {
  Expect(vaString);
  return QString::fromUtf8(ReadBytes());
}

int64_t TReader::ReadColorIdent(const TPropInfo* Prop) {
  TColor color = 0;
  if (!IdentToColor(ReadIdent(), color)) ThrowInvalidValue(Prop);
  return color;
}

QString TReader::ReadIdent() {
  switch (ReadValueType()) {
    case vaIdent: return ReadText();
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNil: return QStringLiteral("nil");
    default: throw EReadError(QStringLiteral("Invalid property value"));
  }
}

void TReader::SkipValue() {
  TNestingLevel level(fDepth);
  switch (ReadValueType()) {
    case vaList:
      while (!EndOfList()) SkipValue();
      return ReadListEnd();
    case vaInt8: fStream->Seek(1, soCurrent); return;
    case vaInt16: fStream->Seek(2, soCurrent); return;
    case vaInt32: fStream->Seek(4, soCurrent); return;
    case vaInt64: case vaDouble: fStream->Seek(8, soCurrent); return;
    case vaString: case vaBinary: fStream->Seek(ReadCount(), soCurrent); return;
    case vaIdent: ReadText(); return;
    case vaSet:
      while (!ReadText().isEmpty()) {}
      return;
    case vaCollection:
      while (!EndOfList()) SkipValue();
      return ReadListEnd();
    default:
      return;
  }
}

QString TReader::ReadText() {
  uint8_t size;
  fStream->ReadBuffer(&size, 1);
  QByteArray bytes(size, Qt::Uninitialized);
  if (size > 0) fStream->ReadBuffer(bytes.data(), size);
  return QString::fromUtf8(bytes);
}

QByteArray TReader::ReadBytes() {
  int64_t size = ReadCount();
  QByteArray bytes(size, Qt::Uninitialized);
  if (size > 0) fStream->ReadBuffer(bytes.data(), int32_t(size));
  return bytes;
}

// A length that fits what is left of the stream.
int64_t TReader::ReadCount() {
  int32_t size;
  fStream->ReadBuffer(&size, 4);
  if (size < 0 || size > fStream->Size() - fStream->Position()) throw EReadError(QString::fromLatin1(Messages::ReadError));
  return size;
}

void TReader::SetLoading(TComponent* Component, bool Loading) {
  TComponentState state = Component->ComponentState();
  if (Loading) state = state + TComponentState{csLoading, csReading};
  else state = state - TComponentState{csLoading, csReading};
  Component->SetComponentState(state);
}

// ---- Stream level --------------------------------------------------------------------

void WriteComponentBinary(TStream* Stream, TComponent* Component) {
  TOwned<TWriter> writer = MakeOwned<TWriter>(Stream);
  writer->WriteRootComponent(Component);
}

void ReadComponentBinary(TStream* Stream, TComponent* Root, const TReaderError& OnError) {
  TOwned<TReader> reader = MakeOwned<TReader>(Stream);
  reader->OnError = OnError;
  reader->ReadRootComponent(Root);
}

}  // namespace Rtl
