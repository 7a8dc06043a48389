#include "Rtl.TypInfo.h"

#include "Rtl.Exceptions.h"

#include <QStringList>
#include <map>
#include <mutex>
#include <tuple>

namespace Rtl {

namespace {

// Descriptions made on demand for classes, interfaces and sets, kept for the process's life.
template <class Key>
const TTypeInfo* Cached(const Key& key, const std::function<TTypeInfo()>& make) {
  static std::mutex lock;
  static std::map<Key, std::unique_ptr<TTypeInfo>> cache;
  std::lock_guard guard(lock);
  auto& slot = cache[key];
  if (!slot) slot = std::make_unique<TTypeInfo>(make());
  return slot.get();
}

TTypeInfo Simple(TTypeKind Kind, const char* Name) {
  TTypeInfo info;
  info.Kind = Kind;
  info.Name = QString::fromLatin1(Name);
  return info;
}

[[noreturn]] void ThrowWrongKind(const TPropInfo* Prop) {
  throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(Prop->Name));
}

// The alternative of TPropValue that carries values of a kind.
size_t ValueIndex(TTypeKind Kind) {
  switch (Kind) {
    case tkInteger: case tkEnumeration: case tkSet: case tkWChar: case tkInt64: return 1;
    case tkFloat: return 2;
    case tkUString: return 3;
    case tkClass: return 4;
    case tkMethod: return 5;
    case tkInterface: return 6;
    default: return 0;
  }
}

template <class T>
void CheckKind(const TPropInfo* Prop) {
  if (ValueIndex(Prop->PropType->Kind) != TPropValue(std::in_place_type<T>).index()) ThrowWrongKind(Prop);
}

template <class T>
T GetAs(TObject* Instance, const TPropInfo* Prop) {
  CheckKind<T>(Prop);
  TPropValue value = Prop->Get(Instance);
  if (auto* v = std::get_if<T>(&value)) return *v;
  return T();
}

template <class T>
void SetAs(TObject* Instance, const TPropInfo* Prop, T Value) {
  CheckKind<T>(Prop);
  if (!Prop->Set) throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(Prop->Name));
  Prop->Set(Instance, TPropValue(std::move(Value)));
}

// Raises EPropertyError unless Value lies in the ordinal range of the property's type; a
// set takes only the bits of its elements.
void CheckOrdinalRange(const TPropInfo* Prop, int64_t Value) {
  const TTypeInfo* type = Prop->PropType;
  bool inRange;
  if (type->Kind == tkSet) {
    size_t elements = type->CompType->EnumNames.size();
    inRange = elements >= 64 || (uint64_t(Value) >> elements) == 0;
  } else {
    inRange = Value >= type->MinValue && Value <= type->MaxValue;
  }
  if (!inRange) throw EPropertyError(QStringLiteral("Value %1 is out of range for property %2").arg(Value).arg(Prop->Name));
}

// Raises EPropertyError unless Value (maybe nil) is of the property's class.
void CheckObjectClass(const TPropInfo* Prop, TObject* Value) {
  TClass expected = Prop->PropType->ClassType;
  if (Value && expected && !Value->InheritsFrom(expected))
    throw EPropertyError(QStringLiteral("Invalid property value: %1 is not a %2 for property %3")
                             .arg(Value->ClassName(), expected->Name, Prop->Name));
}

}  // namespace

void ThrowNotAPropertyOf(TObject* Instance, const char* Name, TClass Class) {
  QString instanceClass = Instance ? Instance->ClassName() : QStringLiteral("nil");
  throw EPropertyError(QStringLiteral("Property %1 of %2 used on an instance of %3")
                           .arg(QString::fromLatin1(Name), Class->Name, instanceClass));
}

void ThrowSetElementRange(int64_t Ordinal) {
  throw EPropertyError(QStringLiteral("Set element %1 is out of range (0 to 63)").arg(Ordinal));
}

// ---- Type descriptions ---------------------------------------------------------------

TTypeInfo MakeEnumTypeInfo(const char* Name, const char* Identifiers) {
  TTypeInfo info = Simple(tkEnumeration, Name);
  info.OrdType = otUByte;
  for (const QString& identifier : QString::fromLatin1(Identifiers).split(u',', Qt::SkipEmptyParts))
    info.EnumNames.push_back(identifier.trimmed());
  info.MaxValue = int64_t(info.EnumNames.size()) - 1;
  return info;
}

void ThrowEnumRange(const QString& Name, int64_t Ordinal) {
  throw EArgumentOutOfRangeException(QStringLiteral("Value %1 is out of the range of %2").arg(Ordinal).arg(Name));
}

const TTypeInfo* MakeEnumRangeTypeInfo(const TTypeInfo* Enum, int64_t First, int64_t Last) {
  return Cached<std::tuple<const TTypeInfo*, int64_t, int64_t>>({Enum, First, Last}, [=] {
    TTypeInfo info = *Enum;
    info.MinValue = First;
    info.MaxValue = Last;
    return info;
  });
}

const TTypeInfo* MakeSetTypeInfo(const TTypeInfo* Elements) {
  return Cached<const TTypeInfo*>(Elements, [Elements] {
    TTypeInfo info = Simple(tkSet, "");
    info.Name = QStringLiteral("set of ") + Elements->Name;
    info.OrdType = otULong;
    info.CompType = Elements;
    return info;
  });
}

QString GetEnumName(const TTypeInfo* Info, int64_t Value) {
  if (Value < 0 || Value >= int64_t(Info->EnumNames.size())) return QString::number(Value);
  return Info->EnumNames[size_t(Value)];
}

int GetEnumValue(const TTypeInfo* Info, const QString& Name) {
  for (size_t i = 0; i < Info->EnumNames.size(); ++i)
    if (Info->EnumNames[i].compare(Name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString SetToString(const TTypeInfo* SetInfo, int64_t Value, bool Brackets) {
  QStringList names;
  const auto& elements = SetInfo->CompType->EnumNames;
  for (size_t i = 0; i < elements.size() && i < 64; ++i)
    if ((uint64_t(Value) >> i) & 1u) names << elements[i];
  QString text = names.join(u',');
  return Brackets ? u'[' + text + u']' : text;
}

int64_t StringToSet(const TTypeInfo* SetInfo, const QString& Value) {
  QString text = Value.trimmed();
  if (text.startsWith(u'[')) text.remove(0, 1);
  if (text.endsWith(u']')) text.chop(1);
  uint64_t bits = 0;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    int element = GetEnumValue(SetInfo->CompType, part.trimmed());
    if (element < 0) throw EPropertyError(QStringLiteral("Invalid property element: %1").arg(part.trimmed()));
    if (element >= 64) ThrowSetElementRange(element);
    bits |= uint64_t(1) << element;
  }
  return int64_t(bits);
}

const TTypeInfo* BooleanTypeInfo() {
  static const TTypeInfo info = [] {
    TTypeInfo i = MakeEnumTypeInfo("Boolean", "False, True");
    return i;
  }();
  return &info;
}

const TTypeInfo* DoubleTypeInfo() {
  static const TTypeInfo info = Simple(tkFloat, "Double");
  return &info;
}

const TTypeInfo* SingleTypeInfo() {
  static const TTypeInfo info = Simple(tkFloat, "Single");
  return &info;
}

const TTypeInfo* DateTimeTypeInfo() {
  static const TTypeInfo info = Simple(tkFloat, "TDateTime");
  return &info;
}

const TTypeInfo* UnicodeStringTypeInfo() {
  static const TTypeInfo info = Simple(tkUString, "string");
  return &info;
}

const TTypeInfo* CharTypeInfo() {
  static const TTypeInfo info = [] {
    TTypeInfo i = Simple(tkWChar, "Char");
    i.OrdType = otUWord;
    i.MaxValue = 0xFFFF;
    return i;
  }();
  return &info;
}

const TTypeInfo* MethodTypeInfo() {
  static const TTypeInfo info = Simple(tkMethod, "TMethod");
  return &info;
}

const TTypeInfo* Int64TypeInfo() {
  static const TTypeInfo info = [] {
    TTypeInfo i = Simple(tkInt64, "Int64");
    i.MinValue = std::numeric_limits<int64_t>::min();
    i.MaxValue = std::numeric_limits<int64_t>::max();
    return i;
  }();
  return &info;
}

const TTypeInfo* IntegerTypeInfo(TOrdType OrdType) {
  struct Range { const char* Name; int64_t Min; int64_t Max; };
  static const Range ranges[] = {
      {"ShortInt", -128, 127},      {"Byte", 0, 255},
      {"SmallInt", -32768, 32767},  {"Word", 0, 65535},
      {"Integer", INT32_MIN, INT32_MAX}, {"Cardinal", 0, UINT32_MAX},
  };
  static const std::vector<TTypeInfo> infos = [] {
    std::vector<TTypeInfo> list;
    for (int ord = otSByte; ord <= otULong; ++ord) {
      TTypeInfo i = Simple(tkInteger, ranges[ord].Name);
      i.OrdType = TOrdType(ord);
      i.MinValue = ranges[ord].Min;
      i.MaxValue = ranges[ord].Max;
      list.push_back(i);
    }
    return list;
  }();
  return &infos[size_t(OrdType)];
}

void FillClassInfo(TClassInfo& Info, std::atomic<bool>& Ready, const char* Name, TClassInfo (*Fill)()) {
  static std::recursive_mutex filling;
  std::lock_guard<std::recursive_mutex> guard(filling);
  // Filled already, or being filled further up this thread's stack.
  if (Ready.load(std::memory_order_relaxed) || !Info.Name.isEmpty()) return;
  Info.Name = QString::fromLatin1(Name);
  try {
    Info = Fill();
  } catch (...) {
    Info = TClassInfo();
    throw;
  }
  Ready.store(true, std::memory_order_release);
}

const TTypeInfo* ClassTypeInfo(TClass Class) {
  return Cached<TClass>(Class, [Class] {
    TTypeInfo info = Simple(tkClass, "");
    info.Name = Class->Name;
    info.ClassType = Class;
    return info;
  });
}

const TTypeInfo* InterfaceTypeInfo(const TGUID* Guid) {
  return Cached<const TGUID*>(Guid, [Guid] {
    TTypeInfo info = Simple(tkInterface, "IInterface");
    info.Guid = Guid;
    return info;
  });
}

// ---- Class info ----------------------------------------------------------------------

bool TClassInfo::InheritsFrom(TClass Class) const {
  for (TClass c = this; c; c = c->Parent)
    if (c == Class) return true;
  return false;
}

const TMethodEntry* FindMethodEntry(TClass Class, const QString& Name) {
  for (TClass c = Class; c; c = c->Parent)
    for (const TMethodEntry& entry : c->Methods)
      if (entry.Name.compare(Name, Qt::CaseInsensitive) == 0) return &entry;
  return nullptr;
}

const TMethodEntry* FindMethodEntry(TClass Class, const std::function<bool(const std::any& Member)>& Matches) {
  for (TClass c = Class; c; c = c->Parent)
    for (const TMethodEntry& entry : c->Methods)
      if (Matches(entry.Member)) return &entry;
  return nullptr;
}

void ThrowMethodNotFound(const QString& Name) {
  throw EPropertyError(QStringLiteral("Method %1 not found").arg(Name));
}

// ---- Properties ----------------------------------------------------------------------

std::vector<const TPropInfo*> GetPropInfos(TClass Class) {
  if (!Class) return {};
  std::vector<const TPropInfo*> list = GetPropInfos(Class->Parent);
  for (const TPropInfo& prop : Class->Properties) {
    // A property declared again in a descendant (for a new default) keeps its place.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const TPropInfo* p) { return p->Name.compare(prop.Name, Qt::CaseInsensitive) == 0; });
    if (prop.Hidden) {
      if (same != list.end()) list.erase(same);
    } else if (same != list.end()) {
      *same = &prop;
    } else {
      list.push_back(&prop);
    }
  }
  return list;
}

const TPropInfo* GetPropInfo(TClass Class, const QString& Name) {
  for (TClass c = Class; c; c = c->Parent)
    for (const TPropInfo& prop : c->Properties)
      if (prop.Name.compare(Name, Qt::CaseInsensitive) == 0) return prop.Hidden ? nullptr : &prop;
  return nullptr;
}

bool IsPublishedProp(TObject* Instance, const QString& Name) {
  return Instance && GetPropInfo(Instance->ClassType(), Name);
}

int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop) { return GetAs<int64_t>(Instance, Prop); }
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value) {
  CheckKind<int64_t>(Prop);
  CheckOrdinalRange(Prop, Value);
  SetAs<int64_t>(Instance, Prop, Value);
}
double GetFloatProp(TObject* Instance, const TPropInfo* Prop) { return GetAs<double>(Instance, Prop); }
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value) { SetAs<double>(Instance, Prop, Value); }
QString GetStrProp(TObject* Instance, const TPropInfo* Prop) { return GetAs<QString>(Instance, Prop); }
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const QString& Value) { SetAs<QString>(Instance, Prop, Value); }
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) { return GetAs<TObject*>(Instance, Prop); }
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
  CheckKind<TObject*>(Prop);
  CheckObjectClass(Prop, Value);
  SetAs<TObject*>(Instance, Prop, Value);
}
TIntf<IInterface> GetInterfaceProp(TObject* Instance, const TPropInfo* Prop) {
  return GetAs<TIntf<IInterface>>(Instance, Prop);
}
void SetInterfaceProp(TObject* Instance, const TPropInfo* Prop, const TIntf<IInterface>& Value) {
  SetAs<TIntf<IInterface>>(Instance, Prop, Value);
}

TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop) { return GetAs<TMethod>(Instance, Prop); }
void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Value) { SetAs<TMethod>(Instance, Prop, Value); }

QString GetEnumProp(TObject* Instance, const TPropInfo* Prop) {
  return GetEnumName(Prop->PropType, GetOrdProp(Instance, Prop));
}

void SetEnumProp(TObject* Instance, const TPropInfo* Prop, const QString& Value) {
  int ordinal = GetEnumValue(Prop->PropType, Value);
  if (ordinal < 0) throw EPropertyError(QStringLiteral("Invalid property value: %1").arg(Value));
  SetOrdProp(Instance, Prop, ordinal);
}

QString GetSetProp(TObject* Instance, const TPropInfo* Prop, bool Brackets) {
  return SetToString(Prop->PropType, GetOrdProp(Instance, Prop), Brackets);
}

void SetSetProp(TObject* Instance, const TPropInfo* Prop, const QString& Value) {
  SetOrdProp(Instance, Prop, StringToSet(Prop->PropType, Value));
}

}  // namespace Rtl
