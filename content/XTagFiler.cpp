#include "XTagFiler.h"

#include "Rtl.Streams.h"
#include "XClasses.h"
#include "XCore.Errors.h"
#include "XCore.Strings.h"
#include "XCore.Workers.h"

namespace XTagFiler {

using XCore::Errors::ErrorReportFirst;
using XCore::Strings::xStr;
using XFiler::OptionBit;
using XFiler::TXProgress;

namespace {

constexpr int32_t LoadFailed = 44;
constexpr int32_t SaveFailed = 45;
const QByteArray CrLf = "\r\n";

bool Report(bool Success, int32_t Code, bool Raise) {
  ErrorReportFirst(Success, Code, 0, QString(), Raise);
  return Success;
}

void Finish(TXProgress* Progress) {
  if (Progress) Progress->Finish();
}

[[noreturn]] void Fail(const QString& Why) { throw XCore::Errors::EXError(Why); }

}  // namespace

QByteArray PlainElement(const QByteArray& Tag, const QByteArray& Content) {
  return "<" + Tag + ">" + CrLf + Content + CrLf + "</" + Tag + ">";
}

QByteArray NamedElement(const QByteArray& Tag, const QByteArray& Name, const QByteArray& Content) {
  if (Name.isEmpty()) return PlainElement(Tag, Content);
  return "<" + Tag + " name=\"" + Name + "\">" + CrLf + Content + CrLf + "</" + Tag + ">";
}

QByteArray ElementContent(const QByteArray& Tag, const QByteArray& Text) {
  return xStr::BetweenA("<" + Tag + ">", "</" + Tag + ">", Text);
}

QByteArray ElementBody(const QByteArray& Tag, const QByteArray& Text) {
  QByteArray content = ElementContent(Tag, Text);
  if (!content.startsWith(CrLf)) return content;
  content.remove(0, CrLf.size());
  if (content.endsWith(CrLf)) content.chop(CrLf.size());
  return content;
}

// ---- TXTagFilerGroup -----------------------------------------------------------------

RTL_CLASS_IMPL(TXTagFilerGroup)

QByteArray TXTagFilerGroup::ObjectText() { return {}; }
QByteArray TXTagFilerGroup::ItemText(Rtl::TObject*) { return {}; }

QByteArray TXTagFilerGroup::ItemElement(Rtl::TObject* Item) {
  if (auto* item = dynamic_cast<Rtl::TCollectionItem*>(Item))
    return NamedElement(ItemTag, item->GetDisplayName().toUtf8(), ItemText(Item)) + CrLf;
  if (auto* object = dynamic_cast<XClasses::TXFilerableObject*>(Item))
    return NamedElement(ItemTag, object->GetName().toUtf8(), ItemText(Item)) + CrLf;
  return PlainElement(ItemTag, ItemText(Item));
}

QByteArray TXTagFilerGroup::GroupText() {
  QByteArray text;
  if (Obj && !ObjectTag.isEmpty() && (SaveOptions & OptionBit(1)))
    text = PlainElement(ObjectTag, ObjectText()) + CrLf;
  if (auto* collection = dynamic_cast<Rtl::TCollection*>(Collection)) {
    for (int i = 0; i < collection->Count(); ++i) text += ItemElement(collection->GetItem(i));
  } else if (auto* list = dynamic_cast<Rtl::TObjectList*>(Collection)) {
    for (int i = 0; i < list->Count(); ++i) text += ItemElement(list->GetItem(i));
  }
  if (Name.isEmpty()) return text;
  return PlainElement(Name.toUtf8(), text) + CrLf;
}

void TXTagFilerGroup::ReadGroup(const QByteArray& Text) {
  const QByteArray groupText = Name.isEmpty() ? Text : ElementContent(Name.toUtf8(), Text);
  if (Obj && !ObjectTag.isEmpty() && !ReadObjectText(ElementContent(ObjectTag, groupText)))
    Fail(QStringLiteral("The object of %1 cannot be read").arg(Name));
  if (!Name.isEmpty() && Collection && !ItemTag.isEmpty()) ReadItems(groupText);
}

void TXTagFilerGroup::ReadItems(const QByteArray& Text) {
  const QByteArray start = "<" + ItemTag;
  const QByteArray end = "</" + ItemTag + ">";
  qsizetype position = 0;
  while (true) {
    const qsizetype found = Text.indexOf(start, position);
    if (found < 0) return;
    const qsizetype after = found + start.size();
    // A longer tag that begins with the same letters is another element.
    if (after >= Text.size() || (Text[after] != ' ' && Text[after] != '>')) {
      position = after;
      continue;
    }
    const qsizetype close = Text.indexOf(end, after);
    // Without an end tag no later element can be closed either.
    if (close < 0) return;
    ReadItem(Text.mid(after, close - after));
    position = close + end.size();
  }
}

void TXTagFilerGroup::ReadItem(const QByteArray& Element) {
  const QString name = QString::fromUtf8(xStr::BetweenA("name=\"", "\"", Element));
  if (auto* collection = dynamic_cast<Rtl::TCollection*>(Collection)) {
    Rtl::TCollectionItem* item = collection->Add();
    item->SetDisplayName(name);
    ReadItemText(item, Element);
    return;
  }
  auto* list = dynamic_cast<Rtl::TObjectList*>(Collection);
  if (!list) return;
  Rtl::TObject* object = NewListItem(Element);
  if (!object) return;
  Rtl::TObject* read = nullptr;
  try {
    read = ReadItemText(object, Element);
  } catch (...) {
    object->Free();
    throw;
  }
  if (read != object) object->Free();
  if (!read) return;
  if (auto* filerable = dynamic_cast<XClasses::TXFilerableObject*>(read)) filerable->SetName(name);
  if (list->IndexOf(read) < 0) list->Add(read);
}

Rtl::TObject* TXTagFilerGroup::NewListItem(const QByteArray& Element) {
  auto* typed = dynamic_cast<XClasses::TXTypedObjectList*>(Collection);
  const QByteArray className = xStr::XmlDecodeA(ElementContent("class", Element)).trimmed();
  if (className.isEmpty()) {
    auto* own = dynamic_cast<XClasses::TXObjectList*>(Collection);
    if (!own) return nullptr;
    // NewItem adds the item itself; it is taken out again and added once read.
    Rtl::TObject* item = own->NewItem();
    if (item) own->Extract(item);
    return item;
  }
  // A class named by the text is made only when it is of the list's own kind.
  Rtl::TClass cls = Rtl::GetClass(QString::fromUtf8(className));
  if (!cls || !typed || !typed->ItemClass() || !cls->InheritsFrom(typed->ItemClass()) || !cls->NewObject)
    Fail(QStringLiteral("No item class %1").arg(QString::fromUtf8(className)));
  return cls->NewObject();
}

// ---- TXTagFiler ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXTagFiler)

bool TXTagFiler::LoadFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) {
  bool ok = false;
  try {
    if (RootTag.isEmpty() || Data.contains(RootTag)) {
      for (int i = 0; i < Groups()->Count(); ++i)
        if (auto* group = dynamic_cast<TXTagFilerGroup*>(Groups()->Group(i))) group->ReadGroup(Data);
      ok = true;
    }
  } catch (const std::exception&) {
  }
  Finish(Progress);
  return Report(ok, LoadFailed, Raise);
}

bool TXTagFiler::LoadFromString(const QString& Text, TXProgress* Progress, bool Raise) {
  return LoadFromRawString(Text.toUtf8(), Progress, Raise);
}

bool TXTagFiler::LoadFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) {
  QByteArray data;
  try {
    Stream->SetPosition(0);
    data = xStr::UTF8FromStream(Stream, -1);
  } catch (const std::exception&) {
    Finish(Progress);
    return Report(false, LoadFailed, Raise);
  }
  return LoadFromRawString(data, Progress, Raise);
}

bool TXTagFiler::SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise) {
  Data.clear();
  bool ok = true;
  try {
    for (int i = 0; i < Groups()->Count(); ++i)
      if (auto* group = dynamic_cast<TXTagFilerGroup*>(Groups()->Group(i))) Data += group->GroupText();
    if (!RootTag.isEmpty()) Data = PlainElement(RootTag, Data);
  } catch (const std::exception&) {
    Data.clear();
    ok = false;
  }
  Finish(Progress);
  return Report(ok, SaveFailed, Raise);
}

bool TXTagFiler::SaveToString(QString& Text, TXProgress* Progress, bool Raise) {
  QByteArray data;
  const bool ok = SaveToRawString(data, Progress, Raise);
  Text = QString::fromUtf8(data);
  return ok;
}

bool TXTagFiler::SaveToStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) {
  QByteArray data;
  if (!SaveToRawString(data, Progress, Raise)) return false;
  try {
    Stream->WriteBuffer(data.constData(), int32_t(data.size()));
    return true;
  } catch (const std::exception&) {
    return Report(false, SaveFailed, Raise);
  }
}

}  // namespace XTagFiler
