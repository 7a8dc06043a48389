#include "XToc.Filer.h"

#include "Rtl.Screen.h"
#include "Rtl.Text.h"
#include "XCore.App.Info.h"
#include "XCore.Formats.XStream.h"
#include "XCore.Strings.h"
#include "XCore.Version.h"
#include "XMorel.Lg.h"
#include "XNet.Classes.h"
#include "XToc.Classes.h"

#include <QDir>

namespace XToc::Filer {

using namespace XToc::Classes;
using XCore::Strings::xStr;
using namespace XCore::Version;

namespace {

const QString TocExtension = QStringLiteral(".toc");

}  // namespace

// ---- Entry files ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXTocItemFilerGroup)

TXTocItemFilerGroup::TXTocItemFilerGroup() {
  Name = QStringLiteral("TocItem");
  GroupKindID = 250;
}

RTL_CLASS_IMPL(TXTocItemFiler)

TXTocItemFiler::TXTocItemFiler() {
  XCore::Formats::XStream::InitStreamType(StreamType, 250, 250, 0, 0, 0, QStringLiteral("TocItem"));
}

void TXTocItemFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (dynamic_cast<TXTocItem*>(AObj)) Groups()->AddGroup(this, TXTocItemFilerGroup::StaticClass(), nullptr, AObj);
}

// ---- Tag text ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXTocItemTagFilerGroup)

TXTocItemTagFilerGroup::TXTocItemTagFilerGroup() {
  Name = QStringLiteral("toc");
  ItemTag = "toc_item";
}

Rtl::TObject* TXTocItemTagFilerGroup::ReadItemText(Rtl::TObject* Item, const QByteArray& Text) {
  auto* entry = dynamic_cast<TXTocItem*>(Item);
  const QByteArray bytes = XTagFiler::ElementBody("bin", Text);
  if (!entry || bytes.isEmpty()) return Item;
  const QString name = entry->GetDisplayName();
  if (!XFiler::LoadObjectFromRawString(bytes, TXTocItemFiler::StaticClass(), entry, 0, {}, nullptr, false)) {
    entry->Clear();
    entry->SetDisplayName(name);
  }
  return Item;
}

RTL_CLASS_IMPL(TXTocItemTagFiler)

void TXTocItemTagFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (dynamic_cast<TXTocCollection*>(AObj))
    Groups()->AddNamedGroup(this, TXTocItemTagFilerGroup::StaticClass(), AObj, nullptr, QStringLiteral("toc"));
}

// ---- Folders -------------------------------------------------------------------------

bool LoadTocItemFile(const QString& FileName, TXTocItem* Entry) {
  return XFiler::LoadObjectFromFile(FileName, TXTocItemFiler::StaticClass(), Entry, 0, {}, nullptr, false);
}

void LoadTocFolder(const QString& Folder, TXTocCollection* Entries) {
  Entries->Clear();
  const QDir folder(Folder);
  for (const QString& file : folder.entryList({QStringLiteral("*") + TocExtension}, QDir::Files, QDir::Name)) {
    TXTocItem* entry = Entries->Add();
    if (!LoadTocItemFile(folder.filePath(file), entry)) Entries->Delete(entry->Index());
  }
}

bool IsPlainFileName(const QString& Name) {
  if (Name.isEmpty() || Name == u'.' || Name.contains(QStringLiteral(".."))) return false;
  for (QChar c : Name)
    if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

bool SaveTocFolder(const QString& Folder, TXTocCollection* Entries) {
  QDir().mkpath(Folder);
  const QDir folder(Folder);
  bool all = true;
  for (int i = 0; i < Entries->Count(); ++i) {
    TXTocItem* entry = Entries->GetItem(i);
    const QString name = entry->GetDisplayName();
    const bool saved = IsPlainFileName(name) &&
                       XFiler::SaveObjectToFileSafe(folder.filePath(name + TocExtension), TXTocItemFiler::StaticClass(),
                                                    entry, 0, {}, nullptr, false);
    all = all && saved;
  }
  return all;
}

// ---- Updates -------------------------------------------------------------------------

namespace {

// The element's version with the third component taken from Running, so that it never
// decides; a missing element gives the empty version.
TXVersionRec ElementVersion(const QString& TocData, const QString& Element, const TXVersionRec& Running) {
  const QString text = xStr::Between(QStringLiteral("<%1>").arg(Element), QStringLiteral("</%1>").arg(Element), TocData);
  TXVersionRec version;
  if (text.isEmpty()) return version;
  ParseVersion(text, version);
  version.Release = Running.Release;
  return version;
}

}  // namespace

bool IsUpdateInapplicable(TXTocItem* Entry, const QString& RunningVersion, TXUpdateFilter Filter) {
  if (Entry->GetDisplayName() != QStringLiteral("update")) return false;
  TXVersionRec running;
  ParseVersion(RunningVersion, running);
  const QString& data = Entry->TocData();
  const TXVersionRec version = ElementVersion(data, QStringLiteral("version"), running);
  if (Filter == TXUpdateFilter::VersionRange) {
    TXVersionRange range;
    range.Min = ElementVersion(data, QStringLiteral("fversion"), running);
    range.Max = ElementVersion(data, QStringLiteral("tversion"), running);
    if (!VersionIsEmpty(range.Min) || !VersionIsEmpty(range.Max)) return !VersionRangeContains(range, running);
  }
  if (!VersionIsEmpty(version)) return VersionAtLeast(running, version);
  return false;
}

void RemoveInapplicableUpdates(TXTocCollection* Entries, const QString& RunningVersion, TXUpdateFilter Filter) {
  for (int i = Entries->Count() - 1; i >= 0; --i)
    if (IsUpdateInapplicable(Entries->GetItem(i), RunningVersion, Filter)) Entries->Delete(i);
}

void RemoveInapplicableUpdates(TXTocCollection* Entries, TXUpdateFilter Filter) {
  RemoveInapplicableUpdates(Entries, XCore::App::Info::ThisApp()->Version(), Filter);
}

// ---- Screen sizes --------------------------------------------------------------------

namespace {

struct TSizedAction {
  int Index;
  int32_t Width, Height, Aspect;
};

int32_t NumberOr0(const QString& Text) { return Rtl::StrToIntDef(Text, 0); }

QList<TSizedAction> SizedActions(TXTocItem* Entry) {
  QList<TSizedAction> sized;
  const uint32_t language = XMorel::Lg::CurrentLgID();
  for (int i = 0; i < Entry->Actions()->Count(); ++i) {
    const QString data = Entry->Actions()->GetItem(i)->ActionData()->GetText(language, true);
    const int32_t aspect = NumberOr0(xStr::Between(QStringLiteral("<scrr>"), QStringLiteral("</scrr>"), data));
    if (aspect <= 0) continue;
    const QString size = xStr::Between(QStringLiteral("<scr>"), QStringLiteral("</scr>"), data);
    sized.append({i, NumberOr0(xStr::Before(size, QStringLiteral("x"))), NumberOr0(xStr::After(size, QStringLiteral("x"))),
                  aspect});
  }
  return sized;
}

// The sized action that fits: of the same aspect and large enough, else large enough (each
// the last such), else the first sized action.
int ChosenAction(const QList<TSizedAction>& Sized, int32_t Width, int32_t Height, int32_t Aspect) {
  const auto fits = [&](const TSizedAction& s) { return s.Width >= Width && s.Height >= Height; };
  for (qsizetype r = Sized.size() - 1; r >= 0; --r)
    if (Sized[r].Aspect == Aspect && fits(Sized[r])) return Sized[r].Index;
  for (qsizetype r = Sized.size() - 1; r >= 0; --r)
    if (fits(Sized[r])) return Sized[r].Index;
  return Sized.first().Index;
}

}  // namespace

void PickScreenSizeDownloads(TXTocCollection* Entries, int32_t ScreenWidth, int32_t ScreenHeight) {
  const int32_t aspect = XNet::Classes::AspectCode(ScreenWidth, ScreenHeight).toInt();
  for (int e = 0; e < Entries->Count(); ++e) {
    TXTocItem* entry = Entries->GetItem(e);
    const QList<TSizedAction> sized = SizedActions(entry);
    if (sized.isEmpty()) continue;
    const int chosen = ChosenAction(sized, ScreenWidth, ScreenHeight, aspect);
    // Only the other sized actions go; actions without a size (such as "hide") stay.
    for (qsizetype r = sized.size() - 1; r >= 0; --r)
      if (sized[r].Index != chosen) entry->Actions()->Delete(sized[r].Index);
  }
}

void PickScreenSizeDownloads(TXTocCollection* Entries) {
  PickScreenSizeDownloads(Entries, Rtl::Screen()->Width(), Rtl::Screen()->Height());
}

}  // namespace XToc::Filer
