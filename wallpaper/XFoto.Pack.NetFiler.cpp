#include "XFoto.Pack.NetFiler.h"

#include "Rtl.SafeSave.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "Rtl.Text.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <filesystem>

using namespace Rtl;

namespace XFoto::Pack::NetFiler {

namespace {

const QString PicturesFolder = QStringLiteral("<data>Pictures/");

bool Present(const QString& Folder, const QString& Name) {
  return QFileInfo::exists(Folder + Name + QStringLiteral(".zgp")) ||
         QFileInfo::exists(Folder + Name + QStringLiteral(".zgt"));
}

// True when the timed pack's header reads and its day has come.
bool IsDue(const QString& FileName, TXFotoPack* Scratch, double Today) {
  Scratch->Header()->Clear();
  return XFiler::LoadObjectFromFile(FileName, Filer::TXFotoPackFiler::StaticClass(), Scratch, Filer::PartHeader, {},
                                    nullptr, false) &&
         std::floor(double(Scratch->Header()->PackDate)) <= Today;
}

// Renames the timed pack to ".zgp" in one step, an active pack of that name replaced.
bool Activate(const QString& FileName, const QString& Active) {
  std::error_code error;
  std::filesystem::rename(FileName.toStdString(), Active.toStdString(), error);
  return !error;
}

// Saves the delivered bytes whole under the item's file name; a failure leaves no file.
void SavePack(const QString& FileName, const QByteArray& Bytes) {
  const QString path = XCore::Registry::ExpandMacros(FileName);
  if (!XCore::Registry::ForceFolder(XCore::Registry::ExtractFolder(path))) return;
  Rtl::SaveBytesSafely(path, Rtl::TSaveKind::Document, Bytes);
}

}  // namespace

// ---- Delivered packs -----------------------------------------------------------------

RTL_CLASS_IMPL(TXZgpItem,
  .Property("Name", &TXZgpItem::Name, &TXZgpItem::SetName)
  .Property("FileName", &TXZgpItem::FileName))

bool TXZgpItem::AssignFrom(TPersistent* Source) {
  if (auto* item = dynamic_cast<TXZgpItem*>(Source)) FileName = item->FileName;
  return inherited::AssignFrom(Source);
}

bool IsPlainPackName(const QString& Name) {
  return XToc::Filer::IsPlainFileName(Name) && !Name.contains(u'<') && !Name.contains(u'>');
}

RTL_CLASS_IMPL(TXZgpItemTagFilerGroup)

TXZgpItemTagFilerGroup::TXZgpItemTagFilerGroup() {
  Name = QStringLiteral("zgp");
  ItemTag = "zgp_item";
}

TObject* TXZgpItemTagFilerGroup::ReadItemText(TObject* Item, const QByteArray& Text) {
  auto* item = dynamic_cast<TXZgpItem*>(Item);
  if (!item) return Item;
  try {
    const QString name = QString::fromUtf8(XTagFiler::ElementContent("file", Text)).trimmed();
    item->FileName = IsPlainPackName(name) ? PicturesFolder + name + QStringLiteral(".zgt") : QString();
    const QByteArray bytes = XTagFiler::ElementContent("bin", Text);
    if (!item->FileName.isEmpty() && !bytes.isEmpty()) SavePack(item->FileName, bytes);
  } catch (const std::exception&) {
    // The item stays; its pack stays pending.
  }
  return Item;
}

RTL_CLASS_IMPL(TXZgpItemTagFiler)

TXZgpItemTagFiler::TXZgpItemTagFiler() { RootTag = "zgp"; }

void TXZgpItemTagFiler::Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (dynamic_cast<TXZgpCollection*>(AObj))
    Groups()->AddNamedGroup(this, TXZgpItemTagFilerGroup::StaticClass(), AObj, nullptr, QStringLiteral("zgp"));
}

// ---- Editions ------------------------------------------------------------------------

QString CheckedEditionIDs(XToc::Classes::TXTocIniCollection* Editions) {
  QStringList names;
  for (int i = 0; i < Editions->Count(); ++i) {
    XToc::Classes::TXTocIniItem* edition = Editions->GetItem(i);
    if (edition->Actions()->GetChecked(QStringLiteral("check"))) names << edition->GetDisplayName();
  }
  return names.join(u';');
}

bool EditionListChanged(TStringList* ServerLines, XToc::Classes::TXTocIniCollection* Editions) {
  for (int i = ServerLines->Count() - 1; i >= 0; --i)
    if (ServerLines->Strings(i).contains(QStringLiteral("group"))) ServerLines->Delete(i);
  TOwned<TStringList> remembered(New<TStringList>());
  remembered->SetSorted(true);
  for (int i = 0; i < Editions->Count(); ++i) {
    XToc::Classes::TXTocIniItem* edition = Editions->GetItem(i);
    const QString value = XCore::Strings::xStr::Between(QStringLiteral("<edition>"), QStringLiteral("</edition>"), edition->TocData());
    remembered->Add(edition->GetDisplayName() + u'_' + value);
  }
  return ServerLines->Text() != remembered->Text();
}

void RemoveInstalledPacks(XToc::Classes::TXTocCollection* Entries, XFoto::Pack::Headers::TXFotoPackHeaders* Packs) {
  for (int p = 0; p < Packs->Count(); ++p) {
    const QString& id = Packs->Items(p)->ID;
    if (id.isEmpty()) continue;
    for (int i = Entries->Count() - 1; i >= 0; --i)
      if (Rtl::SameText(Entries->GetItem(i)->GetDisplayName(), id)) Entries->Delete(i);
  }
}

// ---- Timed packs ---------------------------------------------------------------------

bool DropPresentPacks(const QString& Folder, TStringList* Names) {
  for (int i = Names->Count() - 1; i >= 0; --i)
    if (Present(Folder, Names->Strings(i))) Names->Delete(i);
  return Names->Count() > 0;
}

bool ActivateTimedPacks(TStringList* Activated) {
  const QString folder = XCore::Registry::ExpandMacros(PicturesFolder);
  const double today = std::floor(double(Rtl::Date()));
  TOwned<TXFotoPack> scratch(New<TXFotoPack>(nullptr));
  bool changed = false;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.zgt")}, QDir::Files | QDir::Hidden)) {
    if (!name.endsWith(QStringLiteral(".zgt"), Qt::CaseInsensitive)) continue;
    const QString activeName = name.chopped(4) + QStringLiteral(".zgp");
    if (!IsDue(folder + name, scratch.get(), today) || !Activate(folder + name, folder + activeName)) continue;
    Activated->Add(PicturesFolder + activeName);
    changed = true;
  }
  return changed;
}

}  // namespace XFoto::Pack::NetFiler
