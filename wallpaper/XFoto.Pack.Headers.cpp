#include "XFoto.Pack.Headers.h"

#include "Rtl.StringList.h"
#include "Rtl.Text.h"
#include "XAdv.Classes.h"
#include "XCore.Collections.h"
#include "XCore.Locale.h"
#include "XCore.Registry.h"
#include "XCore.Workers.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Rtl;
using XFoto::Pack::Filer::TXFotoPackFiler;

namespace XFoto::Pack::Headers {

namespace {

constexpr int MaxIDListLength = 16384;
const QStringList PackMasks = {QStringLiteral("*.zgp"), QStringLiteral("*.zgl")};

// Every pack file under Root, entering each canonical folder once (so a link loop ends).
QStringList ListPackFiles(const QString& Root, QSet<QString>& Visited) {
  QStringList files;
  QStringList pending = {Root};
  while (!pending.isEmpty()) {
    const QString folder = pending.takeLast();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || Visited.contains(canonical)) continue;
    Visited.insert(canonical);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(PackMasks, QDir::Files | QDir::Hidden)) files << folder + name;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
      pending << folder + name + u'/';
  }
  std::sort(files.begin(), files.end(), [](const QString& A, const QString& B) {
    const int byText = CompareText(A, B);
    return byText != 0 ? byText < 0 : A < B;
  });
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

double Day(TDateTime Value) { return std::floor(double(Value)); }

// The pack path without its macro blocks ("<" to the next ">") and its extension.
QString PlainPackName(const QString& PackPath) {
  QString text;
  for (qsizetype i = 0; i < PackPath.size(); ++i) {
    const qsizetype close = PackPath[i] == u'<' ? PackPath.indexOf(u'>', i) : -1;
    if (close >= 0) i = close;
    else text += PackPath[i];
  }
  const qsizetype dot = text.lastIndexOf(u'.');
  return dot > text.lastIndexOf(u'/') ? text.left(dot) : text;
}

bool IsClientMode(TXFotoPackUseAdv Mode) {
  return Mode == fpaClient || Mode == fpaForceClient || Mode == fpaClientXX || Mode == fpaForceClientXX;
}

void Step(TXProgress* Progress) {
  if (Progress) Progress->Step();
}

}  // namespace

int ComparePackHeaders(const TXFotoPackHeader* A, const TXFotoPackHeader* B) {
  const double dayA = Day(A->PackDate), dayB = Day(B->PackDate);
  if (dayA != dayB) return dayA > dayB ? -1 : 1;
  return CompareText(A->TitleText, B->TitleText);
}

QString CanonicalPackPath(const QString& FileName) {
  const QFileInfo info(FileName);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

RTL_CLASS_IMPL(TXFotoPackHeaders,
  .Property("Types", &TXFotoPackHeaders::Types)
      .Default(TXFotoPackTypes{fpFolder, fpList, fpDFoto, fpFoto, fpVorn, fpCustomVorn}))

TXFotoPackHeaders::TXFotoPackHeaders(TComponent* AOwner)
    : TComponent(AOwner), Types{fpFolder, fpList, fpDFoto, fpFoto, fpVorn, fpCustomVorn}, fFolders(New<TStringList>()) {
  for (const char* folder : {"<exe>Pictures/", "<data>Pictures/", "<data>MyPictures/"}) fFolders->Add(folder);
}

void TXFotoPackHeaders::Destroy() {
  Clear();
  FreeAndNil(fFolders);
  inherited::Destroy();
}

void TXFotoPackHeaders::Clear() {
  for (TEntry& entry : fEntries) entry.Header->Free();
  fEntries.clear();
  fUnreadable.clear();
}

void TXFotoPackHeaders::Add(TXFotoPackHeader* Header) {
  fEntries.push_back({Header, CanonicalPackPath(Header->FullPath)});
}

void TXFotoPackHeaders::Delete(int Index) {
  fEntries[size_t(Index)].Header->Free();
  fEntries.erase(fEntries.begin() + Index);
}

void TXFotoPackHeaders::ScanAll(TXProgress* Progress) {
  Clear();
  QSet<QString> visited;
  if (Progress) Progress->SetMax(uint32_t(std::max(fFolders->Count(), 1)));
  for (int i = 0; i < fFolders->Count(); ++i) {
    const QString folder = fFolders->Strings(i);
    const QString root = XCore::Registry::AddPathDelimiter(XCore::Registry::ExpandMacros(folder));
    AddPacks(folder, root, ListPackFiles(root, visited), nullptr);
    Step(Progress);
  }
  Sort();
}

void TXFotoPackHeaders::ScanFolder(const QString& Folder, TXProgress* Progress) {
  QSet<QString> visited;
  const QString root = XCore::Registry::AddPathDelimiter(XCore::Registry::ExpandMacros(Folder));
  AddPacks(Folder, root, ListPackFiles(root, visited), Progress);
  Sort();
}

void TXFotoPackHeaders::AddPacks(const QString& Folder, const QString& Root, const QStringList& Files,
                                 TXProgress* Progress) {
  if (Progress) Progress->SetMax(uint32_t(std::max<qsizetype>(Files.size(), 1)));
  try {
    TOwned<TXFotoPack> scratch(New<TXFotoPack>(nullptr));
    const uint32_t language = XCore::Locale::LocaleLangID();
    for (const QString& file : Files) {
      scratch->Header()->Clear();
      const bool read = XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), scratch.get(),
                                                   Filer::PartHeader, {}, nullptr, false);
      if (!read) fUnreadable << file;
      if (read && Types.Contains(scratch->Header()->FotoPackType)) {
        auto* header = New<TXFotoPackHeader>();
        header->Assign(scratch->Header());
        header->PackPath = Folder + file.mid(Root.size());
        header->FullPath = file;
        header->SetLanguage(language);
        fEntries.push_back({header, CanonicalPackPath(file)});
      }
      Step(Progress);
    }
  } catch (const std::exception&) {
    // What was added stays listed.
  }
}

void TXFotoPackHeaders::Sort() {
  std::stable_sort(fEntries.begin(), fEntries.end(),
                   [](const TEntry& A, const TEntry& B) { return ComparePackHeaders(A.Header, B.Header) < 0; });
}

int TXFotoPackHeaders::IndexOfFile(const QString& FullPath) const {
  const QString canonical = CanonicalPackPath(FullPath);
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (fEntries[i].Canonical == canonical) return int(i);
  return -1;
}

int TXFotoPackHeaders::IndexOfPack(const QString& PackPath) const {
  if (PackPath.isEmpty()) return -1;
  return IndexOfFile(XCore::Registry::ExpandMacros(PackPath));
}

TXFotoPackHeader* TXFotoPackHeaders::FindByAddress(const QString& Address) const {
  const int index = IndexOfPack(SplitFotoAddress(Address).PackPath);
  return index >= 0 ? Items(index) : nullptr;
}

TXFotoName TXFotoPackHeaders::AddressAt(TXFotoPosition Position) const {
  if (Position.Pack < 0 || Position.Pack >= Count()) return {};
  TXFotoPackHeader* header = Items(Position.Pack);
  if (Position.Foto < 0 || Position.Foto >= header->FotoNameCount()) return {};
  return {header->PackPath, header->FotoNames()->Strings(Position.Foto)};
}

TXFotoPosition TXFotoPackHeaders::PositionOf(const QString& Address) const {
  if (Count() == 0) return {};
  const TXFotoName name = SplitFotoAddress(Address);
  const int pack = std::max(IndexOfPack(name.PackPath), 0);
  // The photo name must match exactly; the list's own look-up ignores case.
  for (int i = 0; i < PhotoCount(pack); ++i)
    if (Items(pack)->FotoNames()->Strings(i) == name.FotoName) return {pack, i};
  return {pack, 0};
}

TXFotoPosition TXFotoPackHeaders::RandomPosition() const {
  if (Count() == 0) return {};
  const int pack = int(QRandomGenerator::global()->bounded(Count()));
  const int photos = PhotoCount(pack);
  return {pack, photos > 0 ? int(QRandomGenerator::global()->bounded(photos)) : 0};
}

bool TXFotoPackHeaders::PriorPosition(TXFotoPosition& Position) const {
  const int p = Position.Pack;
  if (p >= 0 && p < Count() && Position.Foto > 0 && Position.Foto < PhotoCount(p)) {
    --Position.Foto;
    return true;
  }
  auto lastOf = [&](int Pack) {
    if (PhotoCount(Pack) == 0) return false;
    Position = {Pack, PhotoCount(Pack) - 1};
    return true;
  };
  for (int pack = std::min(p, Count()) - 1; pack >= 0; --pack)
    if (lastOf(pack)) return true;
  for (int pack = Count() - 1; pack >= std::max(p, 0); --pack)
    if (lastOf(pack)) return true;
  return false;
}

bool TXFotoPackHeaders::NextPosition(TXFotoPosition& Position) const {
  const int p = Position.Pack;
  if (p >= 0 && p < Count() && Position.Foto + 1 < PhotoCount(p) && Position.Foto >= -1) {
    ++Position.Foto;
    return true;
  }
  auto firstOf = [&](int Pack) {
    if (PhotoCount(Pack) == 0) return false;
    Position = {Pack, 0};
    return true;
  };
  for (int pack = std::max(p + 1, 0); pack < Count(); ++pack)
    if (firstOf(pack)) return true;
  for (int pack = 0; pack < std::min(p, Count()); ++pack)
    if (firstOf(pack)) return true;
  return false;
}

QString TXFotoPackHeaders::PriorAddress(const QString& Address) const {
  TXFotoPosition position = PositionOf(Address);
  if (Count() == 0 || !PriorPosition(position)) return {};
  return MakeFotoAddress(AddressAt(position));
}

QString TXFotoPackHeaders::NextAddress(const QString& Address) const {
  TXFotoPosition position = PositionOf(Address);
  if (Count() == 0 || !NextPosition(position)) return {};
  return MakeFotoAddress(AddressAt(position));
}

bool TXFotoPackHeaders::ForceCopyrightOf(const QString& Address) const {
  TXFotoPackHeader* header = FindByAddress(Address);
  return header && header->ForceCopyright;
}

void TXFotoPackHeaders::LoadThumbnails(const QString& FullPath,
                                       XMedia::Graphics::Containers::TXImageCollection* Images) const {
  const int index = IndexOfFile(FullPath);
  if (index < 0) return;
  try {
    TOwned<TXFotoPack> pack(New<TXFotoPack>(nullptr));
    if (!XFiler::LoadObjectFromFile(FullPath, TXFotoPackFiler::StaticClass(), pack.get(), Filer::PartThumbnails, {},
                                    nullptr, false))
      return;
    const QString packPath = Items(index)->PackPath;
    for (int i = 0; i < pack->Fotos()->Count(); ++i) {
      TXFotoItem* photo = pack->Fotos()->GetItem(i);
      auto* image = Images->Add();
      image->SetDisplayName(MakeFotoAddress({packPath, photo->GetDisplayName()}));
      image->Data()->Assign(photo->Thn());
    }
  } catch (const std::exception&) {
    // The thumbnails added so far stay.
  }
}

QString TXFotoPackHeaders::PackIDList() const {
  QString text;
  bool full = false;
  auto add = [&](const QString& Entry) {
    if (full) return;
    text += Entry + u';';
    full = text.size() > MaxIDListLength;
  };
  for (const TEntry& entry : fEntries) {
    const TXFotoPackType kind = entry.Header->FotoPackType;
    if (kind >= fpFoto && kind <= fpCustomVornP)
      add(entry.Header->ID.isEmpty() ? PlainPackName(entry.Header->PackPath) : entry.Header->ID);
  }
  for (const TEntry& entry : fEntries) {
    const TXFotoPackType kind = entry.Header->FotoPackType;
    if (kind == fpDFoto || kind == fpDFotoP) add(entry.Header->ID);
  }
  return text;
}

void TXFotoPackHeaders::AddAdvClients(XCore::Collections::TXCustomCollection* Clients) const {
  for (const TEntry& entry : fEntries) {
    const QString& id = entry.Header->PublisherID;
    if (!IsClientMode(entry.Header->UseAdv) || id.isEmpty() || Clients->IndexOfName(id) >= 0) continue;
    Clients->Add()->SetDisplayName(id);
  }
}

namespace {

bool EligibleWithoutProgramAds(TXFotoPackUseAdv Mode) {
  return Mode == fpaUnknown || Mode == fpaForceDefault || Mode == fpaForceFotoPack || Mode == fpaForceClient ||
         Mode == fpaForceClientXX;
}

// The choice for a pack whose own ads for the photo are PackAds.
TXFotoPackAdvData ChooseAds(TXFotoPack* Pack, XAdv::Classes::TXAdvData* PackAds, XAdv::Classes::TXAdvData* ProgramAds) {
  TXFotoPackAdvData choice;
  const TXFotoPackUseAdv mode = Pack->GetUseAdv();
  if (!ProgramAds && !EligibleWithoutProgramAds(mode)) return choice;
  switch (mode) {
    case fpaNone: break;
    case fpaFotoPack:
    case fpaForceFotoPack: choice.Data = PackAds; break;
    case fpaClient:
    case fpaForceClient:
    case fpaClientXX:
    case fpaForceClientXX:
      choice.ClientID = Pack->Header()->PublisherID;
      choice.Data = choice.PackData = PackAds;
      if (ProgramAds && ProgramAds->HasClientAds(choice.ClientID)) choice.Data = ProgramAds;
      break;
    default: choice.Data = ProgramAds; break;
  }
  return choice;
}

}  // namespace

TXFotoPackAdvData ChoosePackDisplayAds(TXFotoPack* Pack, XAdv::Classes::TXAdvData* ProgramAds) {
  if (!Pack) return {};
  TXFotoDisplayObject* own = Pack->CurrentFoto()->Display();
  return ChooseAds(Pack, own && !own->AdvEmpty ? own->AdvData() : Pack->Display()->AdvData(), ProgramAds);
}

TXFotoPackAdvData ChoosePackInfoAds(TXFotoPack* Pack, XAdv::Classes::TXAdvData* ProgramAds) {
  if (!Pack) return {};
  TXFotoInfoObject* own = Pack->CurrentFoto()->Info();
  return ChooseAds(Pack, own && !own->AdvEmpty ? own->AdvData() : Pack->Info()->AdvData(), ProgramAds);
}

void InitializePackHeaders() { RegisterClass(TXFotoPackHeaders::StaticClass()); }
void FinalizePackHeaders() { UnRegisterClass(TXFotoPackHeaders::StaticClass()); }

}  // namespace XFoto::Pack::Headers
