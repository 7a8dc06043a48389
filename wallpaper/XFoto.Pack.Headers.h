// The list of installed packs: the headers of every pack file under the pack folders,
// newest first, with the photo navigation across all packs, the identifier list for server
// requests and the publishers of packs that show client ads.
#pragma once

#include "Rtl.Classes.h"
#include "XFoto.Pack.h"

#include <QString>
#include <vector>

namespace Rtl {
class TStringList;
}
namespace XCore::Workers {
class TXProgress;
}
namespace XCore::Collections {
class TXCustomCollection;
}
namespace XAdv::Classes {
class TXAdvData;
}

namespace XFoto::Pack::Headers {

using XCore::Workers::TXProgress;

// A photograph's place in the list: header index, photo index.
struct TXFotoPosition {
  int Pack = 0;
  int Foto = 0;
  bool operator==(const TXFotoPosition&) const = default;
};

// The header order: newer day first, then the title without regard to case.
int ComparePackHeaders(const TXFotoPackHeader* A, const TXFotoPackHeader* B);

// A file's path with symbolic links resolved; packs are told apart by it, exactly.
QString CanonicalPackPath(const QString& FileName);

class TXFotoPackHeaders : public Rtl::TComponent {
  RTL_CLASS(TXFotoPackHeaders, Rtl::TComponent)
public:
  explicit TXFotoPackHeaders(Rtl::TComponent* AOwner);
  void Destroy() override;

  // Empties the list and scans every folder; a folder already scanned in this run (the
  // same canonical folder) is skipped, and so is every sub-folder entered before.
  void ScanAll(TXProgress* Progress);
  // Adds the packs of one folder (in macro form), then sorts the list.
  void ScanFolder(const QString& Folder, TXProgress* Progress);
  void Clear();
  // Appends a header the list then owns (the list is not sorted again).
  void Add(TXFotoPackHeader* Header);
  // Frees the header at Index.
  void Delete(int Index);
  int Count() const { return int(fEntries.size()); }
  TXFotoPackHeader* Items(int Index) const { return fEntries[size_t(Index)].Header; }

  int IndexOfFile(const QString& FullPath) const;
  int IndexOfPack(const QString& PackPath) const;
  TXFotoPackHeader* FindByAddress(const QString& Address) const;
  TXFotoName AddressAt(TXFotoPosition Position) const;
  TXFotoPosition PositionOf(const QString& Address) const;
  TXFotoPosition RandomPosition() const;
  bool PriorPosition(TXFotoPosition& Position) const;
  bool NextPosition(TXFotoPosition& Position) const;
  QString PriorAddress(const QString& Address) const;
  QString NextAddress(const QString& Address) const;
  bool ForceCopyrightOf(const QString& Address) const;
  // Adds one image item per photograph of a listed pack: its thumbnail, named with its
  // photo address.
  void LoadThumbnails(const QString& FullPath, XMedia::Graphics::Containers::TXImageCollection* Images) const;
  // The identifiers for server requests, each followed by ";".
  QString PackIDList() const;
  // Adds the publisher of every listed pack in a client ads mode, once.
  void AddAdvClients(XCore::Collections::TXCustomCollection* Clients) const;

  TXFotoPackTypes Types;
  Rtl::TStringList* Folders() const { return fFolders; }
  // The pack files that the scans since the last Clear could not read, in scan order.
  const QStringList& Unreadable() const { return fUnreadable; }

private:
  struct TEntry {
    TXFotoPackHeader* Header;
    QString Canonical;
  };
  // Adds the listed pack files of a folder whose expanded form is Root.
  void AddPacks(const QString& Folder, const QString& Root, const QStringList& Files, TXProgress* Progress);
  void Sort();
  int PhotoCount(int Pack) const { return Items(Pack)->FotoNameCount(); }

  std::vector<TEntry> fEntries;
  Rtl::TStringList* fFolders;
  QStringList fVisited;  // canonical folders entered in this scan
  QStringList fUnreadable;
};

// The ads chosen for a shown photograph: the client whose ads are asked for, the chosen
// ads data and, in the client modes, the pack's own (references, not owned).
struct TXFotoPackAdvData {
  QString ClientID;
  XAdv::Classes::TXAdvData* Data = nullptr;
  XAdv::Classes::TXAdvData* PackData = nullptr;
};

// The ads for the current photograph of Pack on the wallpaper (its display records) and
// in the information dialog (its information records); ProgramAds may be nil.
TXFotoPackAdvData ChoosePackDisplayAds(TXFotoPack* Pack, XAdv::Classes::TXAdvData* ProgramAds);
TXFotoPackAdvData ChoosePackInfoAds(TXFotoPack* Pack, XAdv::Classes::TXAdvData* ProgramAds);

void InitializePackHeaders();
void FinalizePackHeaders();

}  // namespace XFoto::Pack::Headers
