#include "XFoto.Pack.NetFiler.h"

#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "XCore.Registry.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"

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

}  // namespace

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
