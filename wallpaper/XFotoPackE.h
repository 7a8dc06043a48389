// The pack engine: holds the one open pack and loads its photographs, one at a time, into
// the pack's current photograph; reopens only for another file or a part not loaded. The
// initial packs give, per pack kind, the template an opened pack is made from.
#pragma once

#include "XEngine.h"
#include "XFoto.Pack.h"

#include <QString>

namespace XFoto::Pack::Headers {
class TXFotoPackHeaders;
}
namespace XDesignDef {
class TXDDefaultList;
}

namespace XFotoPackE {

using XFoto::Pack::TXFotoPack;
using XFoto::Pack::TXFotoPackHeader;
using XFoto::Pack::Headers::TXFotoPackHeaders;

// One template pack per pack kind (ordinals 0 to 10).
class TXInitFotoPacks : public Rtl::TComponent {
  RTL_CLASS(TXInitFotoPacks, Rtl::TComponent)
public:
  using TComponent::TComponent;
  // The template of a kind; nil for an ordinal outside 0 to 10.
  virtual TXFotoPack* Items(int Kind) const { return nullptr; }
};

// Two templates: one for the kinds without image data of their own (none, folder, list),
// one for the others.
class TXWInitFotoPacks : public TXInitFotoPacks {
  RTL_CLASS(TXWInitFotoPacks, TXInitFotoPacks)
public:
  explicit TXWInitFotoPacks(Rtl::TComponent* AOwner);
  TXFotoPack* Items(int Kind) const override;

private:
  TXFotoPack* fListPack;
  TXFotoPack* fImagePack;
};

class TXCustomFotoPackEngine : public XEngine::TXEngine {
  RTL_CLASS(TXCustomFotoPackEngine, XEngine::TXEngine)
public:
  using TXEngine::TXEngine;
  void Construct() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXFotoPackHeaders* Headers() const { return fHeaders; }
  virtual void SetHeaders(TXFotoPackHeaders* Value);
  TXInitFotoPacks* InitFotoPacks() const { return fInitFotoPacks; }
  void SetInitFotoPacks(TXInitFotoPacks* Value);

  virtual void ClosePack();
  // Makes the pack of header Index current from its kind's template; reads nothing.
  virtual void OpenPack(int Index);
  // The header index of the pack path (-1: none, and the open pack is closed); the open
  // pack stays open only for the same file with part 0 or PartCode loaded.
  int SelectPack(const QString& PackPath, int32_t PartCode);
  bool OpenPackPart(const QString& PackPath, int32_t PartCode);
  // Loads photograph Position of the current pack into its current photograph.
  bool LoadFoto(int Position, int32_t PartCode);
  bool LoadFotoByAddress(const QString& Address, int32_t PartCode);

  TXFotoPack* CurrentPack() const { return fPack; }
  int PackIndex() const { return fPackIndex; }
  // The defaults the desktop engine fills from the current photograph: its images and ads,
  // and its month colours.
  XDesignDef::TXDDefaultList* LiveImageDefaults() const { return fLiveImageDefaults; }
  XDesignDef::TXDDefaultList* MonthColorDefaults() const { return fMonthColorDefaults; }

private:
  TXFotoPackHeaders* fHeaders = nullptr;
  XDesignDef::TXDDefaultList* fLiveImageDefaults = nullptr;
  XDesignDef::TXDDefaultList* fMonthColorDefaults = nullptr;
  TXInitFotoPacks* fInitFotoPacks = nullptr;
  TXFotoPack* fPack = nullptr;
  int fPackIndex = -1;
};

// Called after each pack's thumbnails: Value as given, the position of the pack's first
// thumbnail, the pack's header.
using TXPackThumbnailsEvent = Rtl::TEvent<void(int32_t Value, int32_t Position, TXFotoPackHeader* Header)>;

class TXCustomFotoPacksEngine : public TXCustomFotoPackEngine {
  RTL_CLASS(TXCustomFotoPacksEngine, TXCustomFotoPackEngine)
public:
  using TXCustomFotoPackEngine::TXCustomFotoPackEngine;
  void Construct() override;
  void Destroy() override;

  // One thumbnail per photograph of every listed pack, named with its photo address. A
  // pack that cannot be opened adds none; Callback still follows it.
  virtual void LoadAllThumbnails(int32_t Value, const TXPackThumbnailsEvent& Callback);
  XMedia::Graphics::Containers::TXThnImageCollection* Thumbnails() const { return fThumbnails; }

private:
  XMedia::Graphics::Containers::TXThnImageCollection* fThumbnails = nullptr;
};

void InitializeFotoPackE();
void FinalizeFotoPackE();

}  // namespace XFotoPackE
