#include "XFotoPackE.h"

#include "Rtl.StringList.h"
#include "XCore.Registry.h"
#include "XDesignDef.h"
#include "XFiler.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.Headers.h"

#include <QFileInfo>

using namespace Rtl;
using namespace XFoto::Pack;
using namespace XFoto::Pack::Filer;

namespace XFotoPackE {

// ---- Initial packs -------------------------------------------------------------------

RTL_CLASS_IMPL(TXInitFotoPacks)

RTL_CLASS_IMPL(TXWInitFotoPacks)

TXWInitFotoPacks::TXWInitFotoPacks(TComponent* AOwner)
    : TXInitFotoPacks(AOwner), fListPack(New<TXFotoPack>(this)), fImagePack(New<TXFotoPack>(this)) {}

TXFotoPack* TXWInitFotoPacks::Items(int Kind) const {
  if (Kind < fpNone || Kind > fpCustomVornP) return nullptr;
  return Kind <= fpList ? fListPack : fImagePack;
}

// ---- Pack engine ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomFotoPackEngine,
  .Property("Headers", &TXCustomFotoPackEngine::Headers, &TXCustomFotoPackEngine::SetHeaders)
  .Property("InitFotoPacks", &TXCustomFotoPackEngine::InitFotoPacks, &TXCustomFotoPackEngine::SetInitFotoPacks))

void TXCustomFotoPackEngine::Construct() {
  inherited::Construct();
  fLiveImageDefaults = New<XDesignDef::TXDDefaultList>();
  fMonthColorDefaults = New<XDesignDef::TXDDefaultList>();
}

void TXCustomFotoPackEngine::Destroy() {
  ClosePack();
  FreeAndNil(fLiveImageDefaults);
  FreeAndNil(fMonthColorDefaults);
  SetHeaders(nullptr);
  SetInitFotoPacks(nullptr);
  inherited::Destroy();
}

void TXCustomFotoPackEngine::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fHeaders) fHeaders = nullptr;
  if (AComponent == fInitFotoPacks) fInitFotoPacks = nullptr;
}

void TXCustomFotoPackEngine::SetHeaders(TXFotoPackHeaders* Value) {
  if (fHeaders == Value) return;
  if (fHeaders) fHeaders->RemoveFreeNotification(this);
  fHeaders = Value;
  if (fHeaders) fHeaders->FreeNotification(this);
}

void TXCustomFotoPackEngine::SetInitFotoPacks(TXInitFotoPacks* Value) {
  if (fInitFotoPacks == Value) return;
  if (fInitFotoPacks) fInitFotoPacks->RemoveFreeNotification(this);
  fInitFotoPacks = Value;
  if (fInitFotoPacks) fInitFotoPacks->FreeNotification(this);
}

void TXCustomFotoPackEngine::ClosePack() {
  FreeAndNil(fPack);
  fPackIndex = -1;
}

void TXCustomFotoPackEngine::OpenPack(int Index) {
  if (fPack || Index < 0 || !fHeaders || Index >= fHeaders->Count() || !fInitFotoPacks) return;
  TXFotoPackHeader* header = fHeaders->Items(Index);
  TXFotoPack* templatePack = fInitFotoPacks->Items(header->FotoPackType);
  if (!templatePack) return;
  auto* pack = dynamic_cast<TXFotoPack*>(templatePack->ClassType()->NewComponent(this));
  if (!pack) return;
  pack->Assign(templatePack);
  pack->Header()->Assign(header);
  fPack = pack;
  fPackIndex = Index;
}

int TXCustomFotoPackEngine::SelectPack(const QString& PackPath, int32_t PartCode) {
  const int index = fHeaders ? fHeaders->IndexOfPack(PackPath) : -1;
  if (index < 0) {
    ClosePack();
    return -1;
  }
  if (fPack) {
    const bool sameFile = fHeaders->IndexOfFile(XCore::Registry::ExpandMacros(fPack->Header()->PackPath)) == index;
    const bool loaded = PartCode >= 0 && PartCode <= 255 && (fPack->LoadedParts.test(0) || fPack->LoadedParts.test(size_t(PartCode)));
    if (!sameFile || !loaded) ClosePack();
  }
  return index;
}

bool TXCustomFotoPackEngine::OpenPackPart(const QString& PackPath, int32_t PartCode) {
  try {
    const int index = SelectPack(PackPath, PartCode);
    if (!fPack) {
      OpenPack(index);
      if (!fPack) return false;
      const QString file = XCore::Registry::ExpandMacros(fPack->Header()->PackPath);
      if (!XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), fPack, PartCode, {}, nullptr, false)) {
        ClosePack();
        return false;
      }
    }
    fPack->LoadedParts.reset();
    if (PartCode >= 0 && PartCode <= 255) fPack->LoadedParts.set(size_t(PartCode));
    return true;
  } catch (const std::exception&) {
    ClosePack();
    return false;
  }
}

bool TXCustomFotoPackEngine::LoadFoto(int Position, int32_t PartCode) {
  if (!fPack) return false;
  bool result = false;
  try {
    TXFotoItem* current = fPack->CurrentFoto();
    current->Clear();
    current->DropRecords();
    current->NewDisplay();
    current->Clear();
    const bool whole = PartCode == PartAll || PartCode == PartInfo || PartCode == PartVorn;
    const TClass filer = whole ? TXFotoPackImageFiler::StaticClass() : TXFotoPackDisplayImageFiler::StaticClass();
    TOwned<TXtmpFotoCollection> fotos(New<TXtmpFotoCollection>(nullptr));
    const QString file = XCore::Registry::ExpandMacros(fPack->Header()->PackPath);
    result = XFiler::LoadObjectFromFile(file, filer, fotos.get(), Position, {}, nullptr, false) && fotos->Count() == 1;
    if (result) current->Assign(fotos->GetItem(0));
    const TXFotoPackType kind = fPack->Header()->FotoPackType;
    if (kind == fpFolder || kind == fpList) {
      TStringList* names = fPack->Header()->FotoNames();
      // Only a regular file is read: a pack may name a device or a pipe, which never ends.
      const QString image = Position >= 0 && Position < names->Count() ? names->Strings(Position) : QString();
      const bool regular = QFileInfo(image).isFile();
      if (!regular) current->Data()->Clear();
      result = regular && current->Data()->LoadFromFile(image, false);
      current->UseInfo = false;
    }
  } catch (const std::exception&) {
    // The result stays what it was.
  }
  return result;
}

bool TXCustomFotoPackEngine::LoadFotoByAddress(const QString& Address, int32_t PartCode) {
  try {
    const TXFotoName name = SplitFotoAddress(Address);
    if (!OpenPackPart(name.PackPath, PartCode)) return false;
    TStringList* names = fPack->Header()->FotoNames();
    for (int i = 0; i < names->Count(); ++i)
      if (names->Strings(i) == name.FotoName) return LoadFoto(i, PartCode);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- Packs engine --------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomFotoPacksEngine)

void TXCustomFotoPacksEngine::Construct() {
  inherited::Construct();
  fThumbnails = New<XMedia::Graphics::Containers::TXThnImageCollection>(this);
}

void TXCustomFotoPacksEngine::Destroy() {
  FreeAndNil(fThumbnails);
  inherited::Destroy();
}

void TXCustomFotoPacksEngine::LoadAllThumbnails(int32_t Value, const TXPackThumbnailsEvent& Callback) {
  fThumbnails->Clear();
  for (int i = 0; Headers() && i < Headers()->Count(); ++i) {
    TXFotoPackHeader* header = Headers()->Items(i);
    const int32_t first = fThumbnails->Count();
    if (OpenPackPart(header->PackPath, PartThumbnails)) {
      TXFotoCollection* fotos = CurrentPack()->Fotos();
      for (int f = 0; f < fotos->Count(); ++f) {
        auto* thumbnail = fThumbnails->Add();
        thumbnail->Assign(fotos->GetItem(f));
        thumbnail->SetDisplayName(MakeFotoAddress({header->PackPath, fotos->GetItem(f)->GetDisplayName()}));
      }
    }
    if (Callback) Callback(Value, first, header);
  }
}

void InitializeFotoPackE() {
  RegisterClasses({TXWInitFotoPacks::StaticClass(), TXCustomFotoPackEngine::StaticClass(),
                   TXCustomFotoPacksEngine::StaticClass()});
}

void FinalizeFotoPackE() {
  UnRegisterClasses({TXWInitFotoPacks::StaticClass(), TXCustomFotoPackEngine::StaticClass(),
                     TXCustomFotoPacksEngine::StaticClass()});
}

}  // namespace XFotoPackE
