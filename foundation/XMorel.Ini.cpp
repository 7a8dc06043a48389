#include "XMorel.Ini.h"

#include "Rtl.Classes.h"
#include "Rtl.StringList.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Registry.h"
#include "XMLFiler.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

using namespace Rtl;

namespace XMorel::Ini {

namespace {

bool HasTextForm(TTypeKind Kind) {
  switch (Kind) {
    case tkInteger: case tkEnumeration: case tkFloat: case tkSet: case tkWChar: case tkInt64: case tkUString:
      return true;
    default:
      return false;
  }
}

// The published object property Name of Obj; nil when there is none or it holds none.
TObject* ObjectPropertyValue(TObject* Obj, const QString& Name) {
  const TPropInfo* prop = GetPropInfo(Obj->ClassType(), Name);
  return prop && prop->PropType->Kind == tkClass ? GetObjectProp(Obj, prop) : nullptr;
}

// One step "Name" or "Name[Index]" of a path.
TObject* StepInto(TObject* Current, const QString& Step) {
  const qsizetype bracket = Step.indexOf(u'[');
  if (bracket < 0) return ObjectPropertyValue(Current, Step);
  auto* collection = dynamic_cast<TCollection*>(ObjectPropertyValue(Current, Step.left(bracket)));
  if (!collection) return nullptr;
  const qsizetype close = Step.indexOf(u']', bracket);
  const int index = Step.mid(bracket + 1, close < 0 ? -1 : close - bracket - 1).trimmed().toInt();
  return index >= 0 && index < collection->Count() ? collection->GetItem(index) : nullptr;
}

QStringList Lines(TStrings* Strings) {
  QStringList result;
  for (int i = 0; i < Strings->Count(); ++i) result.append(Strings->Strings(i));
  return result;
}

// Item sub-keys in the order of their numbers ("Item2" before "Item10"), other names after
// them in the order listed: the registry lists names alphabetically.
QStringList ItemKeysInOrder(QStringList Names) {
  static const QRegularExpression itemName(QStringLiteral("^Item(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
  auto number = [](const QString& Name) {
    const QRegularExpressionMatch match = itemName.match(Name);
    return match.hasMatch() ? match.captured(1).toLongLong() : std::numeric_limits<qlonglong>::max();
  };
  std::stable_sort(Names.begin(), Names.end(), [&](const QString& A, const QString& B) { return number(A) < number(B); });
  return Names;
}

// The text of a registry value: integers in decimal, anything else as text.
bool ReadValueText(XCore::Registry::TXRegistry* Registry, const QString& Name, QString& Text) {
  try {
    Text = Registry->GetDataType(Name) == rdInteger ? QString::number(Registry->ReadInteger(Name)) : Registry->ReadString(Name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void SubscribeActionAspect(XCore::Engine::Interfaces::IXObservable* Observable, const XCore::Engine::Interfaces::TXNotificationMethod& Method) {
  Observable->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(), Method);
}

bool ListStoredProps(TObject* Instance, TStrings* SimpleNames, TStrings* ObjectNames) {
  try {
    SimpleNames->Clear();
    ObjectNames->Clear();
    for (const TPropInfo* prop : GetPropInfos(Instance->ClassType())) {
      if (!prop->Get || !prop->IsStored(Instance)) continue;
      if (HasTextForm(prop->PropType->Kind)) SimpleNames->Add(prop->Name);
      else if (prop->PropType->Kind == tkClass) ObjectNames->Add(prop->Name);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TObject* ResolvePropertyPath(TObject* Root, QString& Path) {
  try {
    TObject* current = Root;
    const qsizetype colon = Path.indexOf(u':');
    if (colon >= 0) {
      auto* owner = dynamic_cast<TComponent*>(Root);
      current = owner ? owner->FindComponent(Path.left(colon)) : nullptr;
      Path.remove(0, colon + 1);
    }
    for (qsizetype dot = Path.indexOf(u'.'); current && dot >= 0; dot = Path.indexOf(u'.')) {
      current = StepInto(current, Path.left(dot));
      Path.remove(0, dot + 1);
    }
    return current;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool GetPropertyText(TObject* Root, const QString& Path, QString& Text) {
  Text.clear();
  try {
    QString name = Path;
    TObject* owner = ResolvePropertyPath(Root, name);
    const TPropInfo* prop = owner ? GetPropInfo(owner->ClassType(), name) : nullptr;
    if (!prop || !prop->Get || !HasTextForm(prop->PropType->Kind)) return false;
    Text = XMLFiler::PropertyValueText(owner, prop);
    return true;
  } catch (const std::exception&) {
    Text.clear();
    return false;
  }
}

bool SetPropertyText(TObject* Root, const QString& Path, const QString& Text) {
  try {
    QString name = Path;
    TObject* owner = ResolvePropertyPath(Root, name);
    const TPropInfo* prop = owner ? GetPropInfo(owner->ClassType(), name) : nullptr;
    if (!prop || !prop->IsWritable()) return false;
    XMLFiler::SetPropertyFromText(owner, prop, Text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SetEventProperty(TObject* Root, const QString& Path, const TMethod& Method) {
  try {
    QString name = Path;
    TObject* owner = ResolvePropertyPath(Root, name);
    const TPropInfo* prop = owner ? GetPropInfo(owner->ClassType(), name) : nullptr;
    if (!prop || prop->PropType->Kind != tkMethod) return false;
    SetMethodProp(owner, prop, Method);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The values of Obj under Key, its objects and items under sub-keys.
bool SavePropsUnder(TObject* Obj, const QString& Key) {
  try {
    TOwned<TStringList> simple = MakeOwned<TStringList>(), objects = MakeOwned<TStringList>();
    ListStoredProps(Obj, simple.get(), objects.get());
    {
      TOwned<XCore::Registry::TXRegistry> registry = MakeOwned<XCore::Registry::TXRegistry>();
      if (!registry->OpenKey(u'\\' + Key, true)) return false;
      for (const QString& name : Lines(simple.get())) {
        QString text;
        try {
          if (GetPropertyText(Obj, name, text)) registry->WriteString(name, text);
        } catch (const std::exception&) {
          // a value that cannot be written is left out
        }
      }
    }
    for (const QString& name : Lines(objects.get())) {
      TObject* value = ObjectPropertyValue(Obj, name);
      if (!value) continue;
      const QString subKey = Key + name + u'\\';
      SavePropsUnder(value, subKey);
      auto* collection = dynamic_cast<TCollection*>(value);
      if (!collection) continue;
      MakeOwned<XCore::Registry::TXRegistry>()->DeleteKey(u'\\' + Key + name);
      for (int i = 0; i < collection->Count(); ++i)
        SavePropsUnder(collection->GetItem(i), subKey + QStringLiteral("Item%1\\").arg(i));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool SavePropsToRegistry(TObject* Obj, const QString& Key) {
  // One save is one replacement of the store, however many values it writes.
  try {
    Rtl::TRegistry::BeginUpdate();
  } catch (const std::exception&) {
    return false;
  }
  bool saved = SavePropsUnder(Obj, Key);
  try {
    Rtl::TRegistry::EndUpdate();
  } catch (const std::exception&) {
    saved = false;
  }
  return saved;
}

bool LoadPropsFromRegistry(TObject* Obj, const QString& Key) {
  try {
    TOwned<XCore::Registry::TXRegistry> registry = MakeOwned<XCore::Registry::TXRegistry>();
    if (!registry->OpenKeyReadOnly(u'\\' + Key)) return false;
    TOwned<TStringList> names = MakeOwned<TStringList>();
    registry->GetValueNames(names.get());
    for (const QString& name : Lines(names.get())) {
      QString text;
      if (ReadValueText(registry.get(), name, text)) SetPropertyText(Obj, name, text);
    }
    registry->GetKeyNames(names.get());
    registry->CloseKey();
    if (auto* collection = dynamic_cast<TCollection*>(Obj)) {
      for (const QString& name : ItemKeysInOrder(Lines(names.get())))
        LoadPropsFromRegistry(collection->Add(), Key + name + u'\\');
    } else {
      for (const QString& name : Lines(names.get()))
        if (TObject* value = ObjectPropertyValue(Obj, name)) LoadPropsFromRegistry(value, Key + name + u'\\');
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace XMorel::Ini
