// Delivered packs: the server's "zgp" reply that brings pack files, the pending and
// installed pack names, the remembered editions, and the timed packs (".zgt") that become
// active packs (".zgp") from the day their header names.
#pragma once

#include "XCore.Collections.h"
#include "XTagFiler.h"

#include <QString>

namespace Rtl {
class TStringList;
}
namespace XToc::Classes {
class TXTocCollection;
class TXTocIniCollection;
}  // namespace XToc::Classes
namespace XFoto::Pack::Headers {
class TXFotoPackHeaders;
}
namespace XNet::Engine {
class TXNetEngine;
class TXNetWrapper;
}  // namespace XNet::Engine
namespace XNet::Servers {
class TXServerCollection;
}

namespace XFoto::Pack::NetFiler {

// One delivered pack: its name and the file it was saved to (in macro form; empty when
// its name was refused).
class TXZgpItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXZgpItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  QString Name() const { return GetDisplayName(); }
  void SetName(const QString& Value) { SetDisplayName(Value); }
  QString FileName;
};

using TXZgpCollection = XCore::Collections::TXCollection<TXZgpItem>;

// "zgp_item" elements: "file" names the pack, "bin" holds its bytes. A plain name's bytes
// are saved as "<data>Pictures/" + name + ".zgt", whole or not at all; any other name
// (empty, ".", "..", a path, a macro mark, a control character) saves nothing.
class TXZgpItemTagFilerGroup : public XTagFiler::TXTagFilerGroup {
  RTL_CLASS(TXZgpItemTagFilerGroup, XTagFiler::TXTagFilerGroup)
public:
  TXZgpItemTagFilerGroup();
  Rtl::TObject* ReadItemText(Rtl::TObject* Item, const QByteArray& Text) override;
};

// The reply of a pack delivery, root "zgp", read into a TXZgpCollection.
class TXZgpItemTagFiler : public XTagFiler::TXTagFiler {
  RTL_CLASS(TXZgpItemTagFiler, XTagFiler::TXTagFiler)
public:
  TXZgpItemTagFiler();
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
};

// ---- Requests ------------------------------------------------------------------------

// What every pack and editions request sends and where: the engine, the server list (nil:
// the engine's own), the program's application and release codes, the ads client list.
struct TXPackRequestContext {
  XNet::Engine::TXNetEngine* Engine = nullptr;
  XNet::Servers::TXServerCollection* Servers = nullptr;
  QString App;
  QString Release;
  QString ClientIDs;
};

using TXPackRequestEvent = Rtl::TEvent<void(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper)>;

// The script paths of the pack services; placeholders (the real ones are not published),
// kept beside the built-in server list they go with.
extern const QString FotoCgiPath;
extern const QString EditionsCgiPath;

// Each starts one request; a download dialog when bit 0 of Flags is set. The reply lands
// in the request's target: a sorted string list, or for RequestFotoPack a TXZgpCollection.
// Failures while starting are swallowed; the completion handler hears the result.
void RequestEditionsTest(const TXPackRequestContext& Context, uint8_t Flags, const QString& RequestName,
                         const TXPackRequestEvent& OnComplete);
void RequestFotoList(const TXPackRequestContext& Context, const QString& EditionIDs, uint8_t Flags,
                     const QString& RequestName, const TXPackRequestEvent& OnComplete);
// The table of packs on offer ("fototoc"): "ids" the ads client list, "idw" the identifiers
// of the listed packs (PackIDList). The editions table ("fotoeditions") sends no "idw".
// Both read the reply into a TXTocCollection; nil when the request did not start.
XNet::Engine::TXNetWrapper* RequestFotoToc(const TXPackRequestContext& Context, const QString& PackIDs, uint8_t Flags,
                                           const QString& RequestName, const TXPackRequestEvent& OnComplete);
XNet::Engine::TXNetWrapper* RequestFotoEditions(const TXPackRequestContext& Context, uint8_t Flags,
                                                const QString& RequestName, const TXPackRequestEvent& OnComplete);
// Asks for the first name of Pending; nothing when it is empty.
void RequestFotoPack(const TXPackRequestContext& Context, Rtl::TStringList* Pending, const QString& RequestName,
                     const TXPackRequestEvent& OnComplete);

// True for a delivered pack name that may become a file name of the pictures folder.
bool IsPlainPackName(const QString& Name);

// Gives every edition of the table a ticked check box "check" as its first action, and
// its "info" and "read" links without a caption the words for reading more.
void PrepareEditionItems(XToc::Classes::TXTocCollection* Editions);
// The names of the subscribed editions (action "check" ticked), joined with ";".
QString CheckedEditionIDs(XToc::Classes::TXTocIniCollection* Editions);
// Compares the server's editions (its lines holding "group" left out) with the remembered
// ones as "name_edition" lines; true when they differ.
bool EditionListChanged(Rtl::TStringList* ServerLines, XToc::Classes::TXTocIniCollection* Editions);
// Deletes the entries named (without regard to case) as the ID of a listed pack.
void RemoveInstalledPacks(XToc::Classes::TXTocCollection* Entries, XFoto::Pack::Headers::TXFotoPackHeaders* Packs);

// Deletes from Names (last to first) every name that Folder holds as ".zgp" or ".zgt";
// true when names remain.
bool DropPresentPacks(const QString& Folder, Rtl::TStringList* Names);

// Gives every timed pack of "<data>Pictures/" whose pack day is today or earlier (by the
// runtime's clock) the extension ".zgp", replacing an active pack of that name. Each pack
// so changed is added to Activated as "<data>Pictures/" + its file name; true when any
// was. A timed pack whose header cannot be read stays as it is.
bool ActivateTimedPacks(Rtl::TStringList* Activated);

}  // namespace XFoto::Pack::NetFiler
