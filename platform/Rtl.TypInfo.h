// Run-time type information: type descriptions, published-property tables, published
// methods, implemented-interface tables and the class info that ties them to a class.
//
// A class declares its reference with RTL_CLASS in its header and describes itself in its
// source file with RTL_CLASS_IMPL, one line per published property, base class first:
//
//   RTL_CLASS_IMPL(TXFoo,
//     .Implements<IXNameable>()
//     .Property("Name", &TXFoo::GetName, &TXFoo::SetName)
//     .Property("Size", &TXFoo::fSize).Default(10)
//     .Property("Kind", &TXFoo::GetKind, &TXFoo::SetKind).Default(fkPlain).Stored(&TXFoo::IsKindStored))
#pragma once

#include "Rtl.DateTime.h"
#include "Rtl.Objects.h"

#include <QString>
#include <any>
#include <array>
#include <cstring>
#include <typeinfo>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace Rtl {

class TCollection;
class TCollectionItem;
class TComponent;

// ---- Type descriptions ---------------------------------------------------------------

enum TTypeKind { tkUnknown, tkInteger, tkEnumeration, tkFloat, tkSet, tkClass, tkMethod, tkWChar, tkInterface, tkInt64, tkUString };
enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  QString Name;
  TOrdType OrdType = otSLong;               // integer, character and enumeration kinds
  int64_t MinValue = 0;                     // the ordinal range of those kinds
  int64_t MaxValue = 0;
  std::vector<QString> EnumNames;           // enumeration identifiers by ordinal
  const TTypeInfo* CompType = nullptr;      // element type of a set
  TClass ClassType = nullptr;               // class of an object property
  const TGUID* Guid = nullptr;              // interface identifier
};

// Enumeration identifiers and set texts.
QString GetEnumName(const TTypeInfo* Info, int64_t Value);
int GetEnumValue(const TTypeInfo* Info, const QString& Name);  // -1 when unknown
QString SetToString(const TTypeInfo* SetInfo, int64_t Value, bool Brackets = false);
int64_t StringToSet(const TTypeInfo* SetInfo, const QString& Value);  // raises EPropertyError

// Builds the description of an enumeration from its identifier list as written in code.
TTypeInfo MakeEnumTypeInfo(const char* Name, const char* Identifiers);

// Declares an enumeration together with the names of its identifiers.
#define RTL_ENUM(Name, ...)                                                             \
  enum Name : uint8_t { __VA_ARGS__ };                                                  \
  inline const ::Rtl::TTypeInfo* TypeInfoOf(Name*) {                                    \
    static const ::Rtl::TTypeInfo info = ::Rtl::MakeEnumTypeInfo(#Name, #__VA_ARGS__); \
    return &info;                                                                       \
  }

// Raises EArgumentOutOfRangeException: Ordinal lies outside First..Last of the range type Name.
[[noreturn]] void ThrowEnumRange(const QString& Name, int64_t Ordinal);
// The description of the values First..Last of the enumeration Enum: its identifiers, that range.
const TTypeInfo* MakeEnumRangeTypeInfo(const TTypeInfo* Enum, int64_t First, int64_t Last);

// A subrange First..Last of an enumeration: it converts to the enumeration, refuses any other
// value, and a published property of this type takes only the identifiers of the range.
template <class E, E First, E Last>
class TEnumRange {
public:
  constexpr TEnumRange() = default;
  constexpr TEnumRange(E Value) : fValue(Value) {
    if (Value < First || Value > Last) ThrowEnumRange(TypeInfoOf(static_cast<E*>(nullptr))->Name, int64_t(Value));
  }
  constexpr operator E() const { return fValue; }

private:
  E fValue = First;
};

template <class E, E First, E Last>
const TTypeInfo* TypeInfoOf(TEnumRange<E, First, Last>*) {
  static const TTypeInfo* info = MakeEnumRangeTypeInfo(TypeInfoOf(static_cast<E*>(nullptr)), First, Last);
  return info;
}

// Raises EPropertyError for a set element whose ordinal is above 63.
[[noreturn]] void ThrowSetElementRange(int64_t Ordinal);

// A set of enumeration values (ordinals 0 to 63), one bit per ordinal; Include refuses
// ordinals above 63, which no set holds.
template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Elements) {
    for (E e : Elements) Include(e);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet s;
    s.fBits = Bits;
    return s;
  }
  constexpr uint64_t Bits() const { return fBits; }
  constexpr bool Contains(E e) const { return InRange(e) && ((fBits >> unsigned(e)) & 1u); }
  constexpr bool IsEmpty() const { return fBits == 0; }
  constexpr TSet& Include(E e) {
    if (!InRange(e)) ThrowSetElementRange(int64_t(e));
    fBits |= uint64_t(1) << unsigned(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    if (InRange(e)) fBits &= ~(uint64_t(1) << unsigned(e));
    return *this;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(fBits | o.fBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(fBits & ~o.fBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(fBits & o.fBits); }
  constexpr bool operator==(const TSet&) const = default;

private:
  static constexpr bool InRange(E e) { return int64_t(e) >= 0 && int64_t(e) < 64; }
  uint64_t fBits = 0;
};

const TTypeInfo* MakeSetTypeInfo(const TTypeInfo* Elements);

template <class E>
const TTypeInfo* TypeInfoOf(TSet<E>*) {
  static const TTypeInfo* info = MakeSetTypeInfo(TypeInfoOf(static_cast<E*>(nullptr)));
  return info;
}

// Descriptions of the built-in types.
const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* DoubleTypeInfo();
const TTypeInfo* SingleTypeInfo();
const TTypeInfo* DateTimeTypeInfo();
const TTypeInfo* UnicodeStringTypeInfo();
const TTypeInfo* CharTypeInfo();
const TTypeInfo* MethodTypeInfo();
const TTypeInfo* IntegerTypeInfo(TOrdType OrdType);
const TTypeInfo* Int64TypeInfo();
const TTypeInfo* ClassTypeInfo(TClass Class);
const TTypeInfo* InterfaceTypeInfo(const TGUID* Guid);

// ---- Published methods and events ----------------------------------------------------

// A method as it is stored: the object it runs on and its published name.
struct TMethod {
  TObject* Data = nullptr;
  QString Name;
  bool IsEmpty() const { return Data == nullptr || Name.isEmpty(); }
  bool operator==(const TMethod&) const = default;
};

// The code of a method: the type and the bytes of its member-function pointer, so that two
// methods of one object are told apart whether they are published or not.
class TMethodCode {
public:
  TMethodCode() = default;
  template <class P>
    requires std::is_member_function_pointer_v<P>
  explicit TMethodCode(P Member) : fType(&typeid(P)) {
    static_assert(sizeof(P) <= sizeof(fBytes));
    std::memcpy(fBytes.data(), &Member, sizeof(P));
  }
  bool operator==(const TMethodCode& Other) const {
    const bool sameType = fType == Other.fType || (fType && Other.fType && *fType == *Other.fType);
    return sameType && fBytes == Other.fBytes;
  }

private:
  const std::type_info* fType = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> fBytes{};
};

struct TMethodEntry {
  QString Name;
  std::any Member;   // the member-function pointer
  std::any Invoker;  // std::function<R(TObject*, Args...)>
  TMethodCode Code;
};

const TMethodEntry* FindMethodEntry(TClass Class, const QString& Name);
// The published method whose member pointer Matches accepts; nil when none.
const TMethodEntry* FindMethodEntry(TClass Class, const std::function<bool(const std::any& Member)>& Matches);
[[noreturn]] void ThrowMethodNotFound(const QString& Name);

// An event property: a method bound to an object, by code or by its published name.
template <class Signature>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
public:
  using Invoker = std::function<R(TObject*, A...)>;

  TEvent() = default;
  template <class C, class M>
  TEvent(C* Data, R (M::*Member)(A...)) : fData(Data) {
    static_assert(std::is_base_of_v<M, C>);
    fInvoke = [Member](TObject* self, A... args) -> R { return (static_cast<M*>(static_cast<C*>(self))->*Member)(args...); };
    fName = NameOf(Data, Member);
    fCode = TMethodCode(Member);
  }

  explicit operator bool() const { return bool(fInvoke); }
  R operator()(A... args) const { return fInvoke(fData, args...); }
  TObject* Data() const { return fData; }
  const QString& MethodName() const { return fName; }
  const TMethodCode& Code() const { return fCode; }
  // The same method: the same object and the same code.
  bool operator==(const TEvent& Other) const { return fData == Other.fData && fCode == Other.fCode; }
  void Clear() { *this = TEvent(); }

  TMethod AsMethod() const { return fInvoke ? TMethod{fData, fName} : TMethod{}; }
  // Binds to the published method of that name on Method.Data; false when there is none
  // with this event's signature. An empty method clears the event.
  bool SetMethod(const TMethod& Method) {
    if (Method.IsEmpty()) {
      Clear();
      return true;
    }
    const TMethodEntry* entry = FindMethodEntry(Method.Data->ClassType(), Method.Name);
    const Invoker* invoke = entry ? std::any_cast<Invoker>(&entry->Invoker) : nullptr;
    if (!invoke) return false;
    fData = Method.Data;
    fName = entry->Name;
    fCode = entry->Code;
    fInvoke = *invoke;
    return true;
  }

private:
  template <class C, class M>
  static QString NameOf(C* Data, R (M::*Member)(A...)) {
    const TMethodEntry* entry = FindMethodEntry(Data->ClassType(), [Member](const std::any& m) {
      auto* member = std::any_cast<R (M::*)(A...)>(&m);
      return member && *member == Member;
    });
    return entry ? entry->Name : QString();
  }

  TObject* fData = nullptr;
  QString fName;
  TMethodCode fCode;
  Invoker fInvoke;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// ---- Published properties ------------------------------------------------------------

using TPropValue = std::variant<std::monostate, int64_t, double, QString, TObject*, TMethod, TIntf<IInterface>>;

struct TPropInfo {
  QString Name;
  TClass (*DeclaredIn)() = nullptr;  // the class whose table declares the property
  const TTypeInfo* PropType = nullptr;
  std::function<TPropValue(TObject*)> Get;
  std::function<void(TObject*, const TPropValue&)> Set;  // empty for a read-only property
  std::optional<int64_t> Default;                          // ordinal default, when declared
  bool StoredConst = true;
  std::function<bool(TObject*)> StoredFn;                  // the stored rule, when a method decides
  bool Hidden = false;                                     // a base class's property no longer published

  bool IsWritable() const { return bool(Set); }
  bool IsStored(TObject* Instance) const { return StoredFn ? StoredFn(Instance) : StoredConst; }
};

// Raises EPropertyError: Instance (maybe nil) is not of the class that declares property Name.
[[noreturn]] void ThrowNotAPropertyOf(TObject* Instance, const char* Name, TClass Class);

// Property access by description (the published properties of Instance's class). Every
// access raises EPropertyError for an instance of a class without the property, for a value
// of the wrong kind, an object of the wrong class and an ordinal outside the type's range.
std::vector<const TPropInfo*> GetPropInfos(TClass Class);  // inherited first, declaration order
const TPropInfo* GetPropInfo(TClass Class, const QString& Name);  // case-insensitive; nil when none
bool IsPublishedProp(TObject* Instance, const QString& Name);

int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop);
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value);
double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value);
QString GetStrProp(TObject* Instance, const TPropInfo* Prop);
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const QString& Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);
TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop);
void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Value);
TIntf<IInterface> GetInterfaceProp(TObject* Instance, const TPropInfo* Prop);
void SetInterfaceProp(TObject* Instance, const TPropInfo* Prop, const TIntf<IInterface>& Value);
QString GetEnumProp(TObject* Instance, const TPropInfo* Prop);
void SetEnumProp(TObject* Instance, const TPropInfo* Prop, const QString& Value);
QString GetSetProp(TObject* Instance, const TPropInfo* Prop, bool Brackets = false);
void SetSetProp(TObject* Instance, const TPropInfo* Prop, const QString& Value);

// How a C++ value type is described and carried in a TPropValue.
template <class T, class = void>
struct TPropTraits;

template <class T>
struct TPropTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const TTypeInfo* Info() {
    if constexpr (sizeof(T) == 8) return Int64TypeInfo();
    else if constexpr (sizeof(T) == 1) return IntegerTypeInfo(std::is_signed_v<T> ? otSByte : otUByte);
    else if constexpr (sizeof(T) == 2) return IntegerTypeInfo(std::is_signed_v<T> ? otSWord : otUWord);
    else return IntegerTypeInfo(std::is_signed_v<T> ? otSLong : otULong);
  }
  static TPropValue To(T v) { return int64_t(v); }
  static T From(const TPropValue& v) { return T(std::get<int64_t>(v)); }
};

template <>
struct TPropTraits<bool> {
  static const TTypeInfo* Info() { return BooleanTypeInfo(); }
  static TPropValue To(bool v) { return int64_t(v); }
  static bool From(const TPropValue& v) { return std::get<int64_t>(v) != 0; }
};

template <class E>
struct TPropTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const TTypeInfo* Info() { return TypeInfoOf(static_cast<E*>(nullptr)); }
  static TPropValue To(E v) { return int64_t(v); }
  static E From(const TPropValue& v) { return E(std::get<int64_t>(v)); }
};

template <class E, E First, E Last>
struct TPropTraits<TEnumRange<E, First, Last>> {
  static const TTypeInfo* Info() { return TypeInfoOf(static_cast<TEnumRange<E, First, Last>*>(nullptr)); }
  static TPropValue To(TEnumRange<E, First, Last> v) { return int64_t(E(v)); }
  static TEnumRange<E, First, Last> From(const TPropValue& v) { return E(std::get<int64_t>(v)); }
};

template <class E>
struct TPropTraits<TSet<E>> {
  static const TTypeInfo* Info() { return TypeInfoOf(static_cast<TSet<E>*>(nullptr)); }
  static TPropValue To(TSet<E> v) { return int64_t(v.Bits()); }
  static TSet<E> From(const TPropValue& v) { return TSet<E>::FromBits(uint64_t(std::get<int64_t>(v))); }
};

template <class T>
struct TPropTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const TTypeInfo* Info() { return sizeof(T) == 4 ? SingleTypeInfo() : DoubleTypeInfo(); }
  static TPropValue To(T v) { return double(v); }
  static T From(const TPropValue& v) { return T(std::get<double>(v)); }
};

template <>
struct TPropTraits<TDateTime> {
  static const TTypeInfo* Info() { return DateTimeTypeInfo(); }
  static TPropValue To(TDateTime v) { return double(v); }
  static TDateTime From(const TPropValue& v) { return TDateTime(std::get<double>(v)); }
};

template <>
struct TPropTraits<QChar> {
  static const TTypeInfo* Info() { return CharTypeInfo(); }
  static TPropValue To(QChar v) { return int64_t(v.unicode()); }
  static QChar From(const TPropValue& v) { return QChar(char16_t(std::get<int64_t>(v))); }
};

template <>
struct TPropTraits<QString> {
  static const TTypeInfo* Info() { return UnicodeStringTypeInfo(); }
  static TPropValue To(const QString& v) { return v; }
  static QString From(const TPropValue& v) { return std::get<QString>(v); }
};

template <class T>
struct TPropTraits<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static const TTypeInfo* Info() { return ClassTypeInfo(T::StaticClass()); }
  static TPropValue To(T* v) { return static_cast<TObject*>(v); }
  static T* From(const TPropValue& v) { return dynamic_cast<T*>(std::get<TObject*>(v)); }
};

template <class Signature>
struct TPropTraits<TEvent<Signature>> {
  static const TTypeInfo* Info() { return MethodTypeInfo(); }
  static TPropValue To(const TEvent<Signature>& v) { return v.AsMethod(); }
};

template <class I>
struct TPropTraits<TIntf<I>> {
  static const TTypeInfo* Info() { return InterfaceTypeInfo(&I::IID); }
  static TPropValue To(const TIntf<I>& v) { return TIntf<IInterface>(v); }
  static TIntf<I> From(const TPropValue& v) { return QueryIntf<I>(std::get<TIntf<IInterface>>(v).get()); }
};

// ---- Class info ----------------------------------------------------------------------

struct TInterfaceEntry {
  const TGUID* IID = nullptr;
  IInterface* (*AsInterface)(TObject*) = nullptr;
  void* (*AsExact)(TObject*) = nullptr;
};

struct TClassInfo {
  QString Name;
  TClass Parent = nullptr;
  TObject* (*NewObject)() = nullptr;                           // parameterless constructor
  TCollectionItem* (*NewItem)(TCollection* Collection) = nullptr;  // collection-item constructor
  TComponent* (*NewComponent)(TComponent* Owner) = nullptr;    // component constructor
  std::vector<TPropInfo> Properties;                           // this class's own, in order
  std::vector<TInterfaceEntry> Interfaces;
  std::vector<TMethodEntry> Methods;

  bool InheritsFrom(TClass Class) const;
};

// Fills a class info for class Cls; see the top of this file.
template <class Cls>
class TClassBuilder {
public:
  explicit TClassBuilder(const char* Name) {
    fInfo.Name = QString::fromLatin1(Name);
    if constexpr (!std::is_same_v<Cls, TObject>) fInfo.Parent = Cls::inherited::StaticClass();
    // The constructor a class reference calls: collection items get their collection,
    // components their owner, every other class none.
    if constexpr (std::is_abstract_v<Cls>) {
    } else if constexpr (requires { typename Cls::TCollectionItemKind; }) {
      if constexpr (ConstructibleWith<TCollection*>)
        fInfo.NewItem = [](TCollection* c) { return static_cast<TCollectionItem*>(New<Cls>(c)); };
    } else if constexpr (requires { typename Cls::TComponentKind; }) {
      if constexpr (ConstructibleWith<TComponent*>)
        fInfo.NewComponent = [](TComponent* o) { return static_cast<TComponent*>(New<Cls>(o)); };
    } else if constexpr (ConstructibleWith<>) {
      fInfo.NewObject = [] { return static_cast<TObject*>(New<Cls>()); };
    }
  }

  operator TClassInfo() const { return fInfo; }

  template <class I>
  TClassBuilder& Implements() {
    fInfo.Interfaces.push_back({&I::IID,
                                [](TObject* o) -> IInterface* { return static_cast<I*>(static_cast<Cls*>(o)); },
                                [](TObject* o) -> void* { return static_cast<I*>(static_cast<Cls*>(o)); }});
    return *this;
  }

  // A property read and written through a field.
  template <class T, class C>
    requires(!std::is_function_v<T>)
  TClassBuilder& Property(const char* Name, T C::*Field) {
    static_assert(std::is_base_of_v<C, Cls>);
    TPropInfo& p = Add(Name, TPropTraits<T>::Info());
    p.Get = [Field, Name](TObject* o) { return TPropTraits<T>::To(Self(o, Name)->*Field); };
    if constexpr (requires { TPropTraits<T>::From(TPropValue()); })
      p.Set = [Field, Name](TObject* o, const TPropValue& v) { Self(o, Name)->*Field = TPropTraits<T>::From(v); };
    return *this;
  }

  // A property read through a getter and written through a setter (nullptr: read-only).
  template <class Getter, class Setter>
    requires std::is_member_function_pointer_v<Getter>
  TClassBuilder& Property(const char* Name, Getter Get, Setter Set) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter, Cls*>>;
    TPropInfo& p = Add(Name, TPropTraits<T>::Info());
    p.Get = [Get, Name](TObject* o) { return TPropTraits<T>::To(std::invoke(Get, Self(o, Name))); };
    if constexpr (!std::is_null_pointer_v<Setter>)
      p.Set = [Set, Name](TObject* o, const TPropValue& v) { std::invoke(Set, Self(o, Name), TPropTraits<T>::From(v)); };
    return *this;
  }

  // An event property: a TEvent field, bound by published method name when it is set.
  template <class Signature, class C>
  TClassBuilder& Property(const char* Name, TEvent<Signature> C::*Field) {
    TPropInfo& p = Add(Name, MethodTypeInfo());
    p.Get = [Field, Name](TObject* o) { return TPropValue((Self(o, Name)->*Field).AsMethod()); };
    p.Set = [Field, Name](TObject* o, const TPropValue& v) {
      if (!(Self(o, Name)->*Field).SetMethod(std::get<TMethod>(v))) ThrowMethodNotFound(std::get<TMethod>(v).Name);
    };
    return *this;
  }

  // Modifiers of the property declared last.
  template <class V>
  TClassBuilder& Default(V Value) {
    if constexpr (requires { Value.Bits(); }) Last().Default = int64_t(Value.Bits());
    else Last().Default = int64_t(Value);
    return *this;
  }
  TClassBuilder& Stored(bool Value) {
    Last().StoredConst = Value;
    return *this;
  }
  template <class Rule>
    requires std::is_member_function_pointer_v<Rule>
  TClassBuilder& Stored(Rule IsStored) {
    Last().StoredFn = [IsStored, Name = fLastName](TObject* o) { return bool(std::invoke(IsStored, Self(o, Name))); };
    return *this;
  }
  TClassBuilder& OfType(const TTypeInfo* Type) {
    Last().PropType = Type;
    return *this;
  }

  // A property a base class publishes that this class and its descendants do not.
  TClassBuilder& Unpublished(const char* Name) {
    Add(Name, nullptr).Hidden = true;
    return *this;
  }

  // A published method, found by name when an event is bound from a stored form.
  template <class R, class C, class... A>
  TClassBuilder& Method(const char* Name, R (C::*Member)(A...)) {
    std::function<R(TObject*, A...)> invoke = [Member, Name](TObject* o, A... args) -> R {
      return (Self(o, Name)->*Member)(args...);
    };
    fInfo.Methods.push_back({QString::fromLatin1(Name), Member, invoke, TMethodCode(Member)});
    return *this;
  }

private:
  // Whether Cls has a public constructor taking Args (its destructor is protected, so the
  // standard traits, which also ask for destruction, do not tell).
  template <class... Args>
  static constexpr bool ConstructibleWith = requires(void* Memory, Args... args) { ::new (Memory) Cls(args...); };

  // The instance as this class, checked before the cast: a property or method of another
  // class's table raises instead of reaching into an object of the wrong layout.
  static Cls* Self(TObject* o, const char* Name) {
    if (!o || !o->InheritsFrom(Cls::StaticClass())) ThrowNotAPropertyOf(o, Name, Cls::StaticClass());
    return static_cast<Cls*>(o);
  }
  TPropInfo& Add(const char* Name, const TTypeInfo* Type) {
    fLastName = Name;
    fInfo.Properties.push_back({});
    TPropInfo& p = fInfo.Properties.back();
    p.Name = QString::fromLatin1(Name);
    p.DeclaredIn = &Cls::StaticClass;
    p.PropType = Type;
    return p;
  }
  TPropInfo& Last() { return fInfo.Properties.back(); }

  TClassInfo fInfo;
  const char* fLastName = nullptr;
};

// Fills a class info on its first use. A table that names its own class (a property of
// the class's own type) asks for the info while it is being filled: that call answers the
// info with its name at once, the rest follows.
void FillClassInfo(TClassInfo& Info, std::atomic<bool>& Ready, const char* Name, TClassInfo (*Fill)());

// Defines the class info of a class declared with RTL_CLASS.
#define RTL_CLASS_IMPL(Cls, ...)                                                               \
  ::Rtl::TClass Cls::StaticClass() {                                                           \
    static_assert(std::is_base_of_v<Cls::inherited, Cls>);                                     \
    static ::Rtl::TClassInfo info;                                                             \
    static std::atomic<bool> ready{false};                                                     \
    if (!ready.load(std::memory_order_acquire))                                                \
      ::Rtl::FillClassInfo(info, ready, #Cls,                                                  \
                           [] { return ::Rtl::TClassInfo(::Rtl::TClassBuilder<Cls>(#Cls) __VA_ARGS__); }); \
    return &info;                                                                              \
  }

// The same inside a class template's body, with the class info defined in place.
#define RTL_TEMPLATE_CLASS(Cls, Base, ...)                                                     \
public:                                                                                        \
  using inherited = Base;                                                                      \
  static ::Rtl::TClass StaticClass() {                                                         \
    static ::Rtl::TClassInfo info;                                                             \
    static std::atomic<bool> ready{false};                                                     \
    if (!ready.load(std::memory_order_acquire))                                                \
      ::Rtl::FillClassInfo(info, ready, #Cls,                                                  \
                           [] { return ::Rtl::TClassInfo(::Rtl::TClassBuilder<Cls>(#Cls) __VA_ARGS__); }); \
    return &info;                                                                              \
  }                                                                                            \
  ::Rtl::TClass ClassType() const override { return StaticClass(); }                           \
                                                                                               \
protected:                                                                                     \
  ~Cls() override = default;                                                                   \
                                                                                               \
private:

}  // namespace Rtl
