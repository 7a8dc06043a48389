#include "XFoto.Pack.NetFiler.Wallpaper.h"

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
#include "XFoto.Pack.NetFiler.h"
#include "XMorel.Lg.h"
#include "XNet.Cgi.h"
#include "XNet.Classes.h"
#include "XNet.Engine.h"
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

// The words of the editions table: the subscription check box, the links to read more.
constexpr uint32_t TextSubscribe = 0x00510601, TextReadMore = 0x00510602;

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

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

// ---- Requests ------------------------------------------------------------------------

const QString FotoCgiPath = QStringLiteral("/cgi-bin/ffoto.cgi");
const QString EditionsCgiPath = QStringLiteral("/cgi-bin/fotoeditions.cgi");

// The string list filer of the replies that are lists of names: the reply's bytes are
// UTF-8 text.
class TXNameListFiler : public XFiler::TXStringsFiler {
  RTL_CLASS(TXNameListFiler, XFiler::TXStringsFiler)
public:
  bool LoadFromRawString(const QByteArray& Data, XFiler::TXProgress* Progress, bool Raise) override {
    return LoadFromString(QString::fromUtf8(Data), Progress, Raise);
  }
};
RTL_CLASS_IMPL(TXNameListFiler)

namespace {

using TFields = QList<std::pair<QString, QString>>;

// Starts a tag-text CGI request: Fields in order, then the standard fields.
void StartPackRequest(const TXPackRequestContext& Context, const QString& Cgi, const QString& CgiPath,
                      const TFields& Fields, XFiler::TXFiler* Filer, TObject* Target, uint8_t Flags,
                      const QString& RequestName, const TXPackRequestEvent& OnComplete) {
  TOwned<XFiler::TXFiler> filer(Filer);
  TOwned<TObject> target(Target);
  try {
    if (!Context.Engine) return;
    const uint8_t kind = Context.Servers ? 3 : 1;
    XNet::Engine::TXNetWrapper* wrapper = Context.Engine->AddWrapper(
        &XNet::Engine::NetThreadOf<XNet::Cgi::TXSimpleTagCgiNetFilerThread>, Flags & 1, kind, QString(), RequestName,
        OnComplete);
    XNet::Engine::TXInternetDataFiler* request = wrapper->Pending;
    request->CallerServers = Context.Servers;
    request->CgiPath = CgiPath;
    TIntf<XNet::Classes::IXHTTPParamsWriter> params = XNet::Classes::AppendPostParamsWriter(request->Params);
    for (const auto& [name, value] : Fields) params->Add(name, value);
    params->AddScreen()->AddLanguage()->AddVersion();
    XNet::Classes::AppendPostParamsWriter(request->RefreshParams)->AddApp(Context.App, Context.Release, Cgi);
    request->SetTarget(filer.release(), target.release());
    wrapper->Start();
  } catch (const std::exception&) {
    // The completion handler hears of failures; starting reports nothing.
  }
}

TStringList* NewSortedList() {
  auto* list = New<TStringList>();
  list->SetSorted(true);
  return list;
}

}  // namespace

void RequestEditionsTest(const TXPackRequestContext& Context, uint8_t Flags, const QString& RequestName,
                         const TXPackRequestEvent& OnComplete) {
  StartPackRequest(Context, QStringLiteral("fotoeditions"), EditionsCgiPath,
                   {{"app", Context.App}, {"ids", Context.ClientIDs}, {"test", "test"}}, New<TXNameListFiler>(),
                   NewSortedList(), Flags, RequestName, OnComplete);
}

void RequestFotoList(const TXPackRequestContext& Context, const QString& EditionIDs, uint8_t Flags,
                     const QString& RequestName, const TXPackRequestEvent& OnComplete) {
  StartPackRequest(Context, QStringLiteral("ffoto"), FotoCgiPath,
                   {{"app", Context.App}, {"ids", Context.ClientIDs}, {"edids", EditionIDs}},
                   New<TXNameListFiler>(), NewSortedList(), Flags, RequestName, OnComplete);
}

XNet::Engine::TXNetWrapper* RequestFotoToc(const TXPackRequestContext& Context, const QString& PackIDs, uint8_t Flags,
                                           const QString& RequestName, const TXPackRequestEvent& OnComplete) {
  if (!Context.Engine) return nullptr;
  return ExecuteTocRequest(Context.Engine, Context.Servers, QStringLiteral("fototoc"), RequestName, Flags,
                           Context.ClientIDs, PackIDs, OnComplete);
}

XNet::Engine::TXNetWrapper* RequestFotoEditions(const TXPackRequestContext& Context, uint8_t Flags,
                                                const QString& RequestName, const TXPackRequestEvent& OnComplete) {
  if (!Context.Engine) return nullptr;
  return ExecuteTocRequest(Context.Engine, Context.Servers, QStringLiteral("fotoeditions"), RequestName, Flags,
                           Context.ClientIDs, QString(), OnComplete);
}

void RequestFotoPack(const TXPackRequestContext& Context, TStringList* Pending, const QString& RequestName,
                     const TXPackRequestEvent& OnComplete) {
  if (!Pending || Pending->Count() == 0) return;
  StartPackRequest(Context, QStringLiteral("ffoto"), FotoCgiPath,
                   {{"app", Context.App}, {"ids", Context.ClientIDs}, {"idw", Pending->Strings(0)}},
                   New<TXZgpItemTagFiler>(), New<TXZgpCollection>(nullptr), 0, RequestName, OnComplete);
}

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
    const QString name = QString::fromUtf8(XTagFiler::ElementBody("file", Text)).trimmed();
    item->FileName = IsPlainPackName(name) ? PicturesFolder + name + QStringLiteral(".zgt") : QString();
    const QByteArray bytes = XTagFiler::ElementBody("bin", Text);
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

void PrepareEditionItems(XToc::Classes::TXTocCollection* Editions) {
  const QString subscribe = LgText(TextSubscribe);
  const QString readMore = LgText(TextReadMore);
  for (int i = 0; i < Editions->Count(); ++i) {
    XToc::Classes::TXTocActionCollection* actions = Editions->GetItem(i)->Actions();
    auto* check = static_cast<XToc::Classes::TXTocActionItem*>(actions->Insert(0));
    check->SetDisplayName(QStringLiteral("check"));
    check->SetControlType(1);
    check->SetChecked(true);
    check->Caption()->SetText(0, subscribe);
    actions->SetArgument(QStringLiteral("info"), readMore);
    actions->SetArgument(QStringLiteral("read"), readMore);
  }
}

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
