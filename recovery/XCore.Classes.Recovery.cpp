#include "XCore.Classes.Recovery.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Text.h"
#include "Rtl.TypInfo.h"

namespace XCore::Classes {

namespace {

const Rtl::TPropInfo* PropOf(Rtl::TObject* Component, const QString& Name) {
  return Component ? Rtl::GetPropInfo(Component->ClassType(), Name) : nullptr;
}

QString ReadText(Rtl::TObject* Component, const Rtl::TPropInfo* Prop) {
  switch (Prop->PropType->Kind) {
    case Rtl::tkInteger:
    case Rtl::tkWChar:
    case Rtl::tkInt64: return QString::number(Rtl::GetOrdProp(Component, Prop));
    case Rtl::tkEnumeration: return Rtl::GetEnumProp(Component, Prop);
    case Rtl::tkSet: return Rtl::GetSetProp(Component, Prop);
    case Rtl::tkFloat: return QString::number(Rtl::GetFloatProp(Component, Prop), 'g', 17);
    case Rtl::tkUString: return Rtl::GetStrProp(Component, Prop);
    default: throw Rtl::EPropertyError("Property " + Prop->Name + " has no text form");
  }
}

[[noreturn]] void NoValue(const Rtl::TPropInfo* Prop, const QString& Text) {
  throw Rtl::EConvertError("'" + Text + "' is no value of property " + Prop->Name);
}

void WriteText(Rtl::TObject* Component, const Rtl::TPropInfo* Prop, const QString& Text) {
  bool ok = false;
  switch (Prop->PropType->Kind) {
    case Rtl::tkInteger:
    case Rtl::tkWChar:
    case Rtl::tkInt64: {
      const int64_t value = Text.toLongLong(&ok);
      if (!ok) NoValue(Prop, Text);
      Rtl::SetOrdProp(Component, Prop, value);
      break;
    }
    case Rtl::tkEnumeration: Rtl::SetEnumProp(Component, Prop, Text); break;
    case Rtl::tkSet: Rtl::SetSetProp(Component, Prop, Text); break;
    case Rtl::tkFloat: {
      const double value = Text.toDouble(&ok);
      if (!ok) NoValue(Prop, Text);
      Rtl::SetFloatProp(Component, Prop, value);
      break;
    }
    case Rtl::tkUString: Rtl::SetStrProp(Component, Prop, Text); break;
    default: NoValue(Prop, Text);
  }
}

}  // namespace

bool GetPropText(Rtl::TObject* Component, const QString& Name, QString& Text) {
  Text.clear();
  try {
    const Rtl::TPropInfo* prop = PropOf(Component, Name);
    if (!prop) return false;
    Text = ReadText(Component, prop);
    return true;
  } catch (...) {
    Text.clear();
    return false;
  }
}

bool GetPropBool(Rtl::TObject* Component, const QString& Name, bool& Value) {
  QString text;
  bool found = GetPropText(Component, Name, text);
  bool isNumber = false;
  const int64_t number = text.toLongLong(&isNumber);
  Value = Rtl::SameText(text, "True") || (isNumber && number != 0);
  return found;
}

bool SetPropText(Rtl::TObject* Component, const QString& Name, const QString& Text) {
  try {
    const Rtl::TPropInfo* prop = PropOf(Component, Name);
    if (!prop || !prop->IsWritable()) return false;
    WriteText(Component, prop, Text);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace XCore::Classes
