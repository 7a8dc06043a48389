// The records every stage of the recovery passes around: found files with their extents,
// status, dates, picture size and thumbnail; the collection the scan fills; the user's
// choice of file types; and the aspects these records travel in.
#pragma once

#include "XCore.Collections.h"
#include "XCore.Engine.Aspects.Recovery.h"
#include "XCore.Streams.Containers.Recovery.h"
#include "XMedia.Types.h"

#include <QStringList>
#include <array>

namespace Rtl {
class TStringList;
class TStrings;
}

namespace XCore::Streams::Containers {
class TXCustomSizeStreamObject;
}

namespace XKest::Classes {

RTL_ENUM(TXKestFileStatusValue, ksValidated, ksThnValidated, ksThnError, ksEntry, ksDeletedEntry, ksScanValid,
         ksScanError)

// A set of status values in one byte: bit n for ordinal n.
using TXKestFileStatusSet = uint8_t;

inline constexpr TXKestFileStatusSet StatusBit(TXKestFileStatusValue Value) { return uint8_t(1u << Value); }

// The thumbnail of a found file: a picture held in a stream object with its size.
using TXKestThumbnail = XCore::Streams::Containers::TXCustomSizeStreamObject;

class TXKestFileItem : public XCore::Streams::Containers::TXSplitItem {
  RTL_CLASS(TXKestFileItem, XCore::Streams::Containers::TXSplitItem)
public:
  using TXSplitItem::TXSplitItem;
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXKestFileStatusSet Status = 0;
  bool Checked = true;
  QString Name;  // with its extension, without folder
  QString Ext;   // with its dot
  Rtl::TDateTime Created;
  Rtl::TDateTime Modified;
  Rtl::TDateTime Accessed;
  int32_t LargeImageIndex = -1;
  int32_t SmallImageIndex = -1;
  XMedia::Types::TXSize ImageSize{0, 0};
  TXKestThumbnail* Thumbnail() const { return fThumbnail; }

  bool Has(TXKestFileStatusValue Value) const { return Status & StatusBit(Value); }
  void SetThumbnailResult(bool Valid);
  void SetEntry();
  void SetDeletedEntry();
  void SetScanValid();
  bool IsDeletedEntry() const { return Has(ksDeletedEntry); }

  // Whether Text is the extension, ignoring case.
  bool HasExt(const QString& Text) const;
  bool HasAnyExt(const QStringList& Texts) const;
  // The item's lines for the trace list.
  void TraceInfo(Rtl::TStrings* Lines) const;

private:
  void SetPaired(TXKestFileStatusValue On, TXKestFileStatusValue Off);

  TXKestThumbnail* fThumbnail = nullptr;
};

class TXKestFileCollection : public XCore::Streams::Containers::TXSplitCollection<TXKestFileItem> {
  RTL_CLASS(TXKestFileCollection, XCore::Streams::Containers::TXSplitCollection<TXKestFileItem>)
public:
  explicit TXKestFileCollection(Rtl::TPersistent* Owner, Rtl::TClass ItemClass = nullptr)
      : TXSplitCollection(Owner, ItemClass) {}
  // Makes the comparer of extent lists.
  void AfterConstruction() override;

  bool AnyChecked() const;
  bool AnyCheckedWithExt(const QStringList& Texts) const;
  void SetCheckedWhereExt(const QStringList& Texts, bool Value);
  // The bytes of the checked items' extents.
  int64_t CheckedSize() const;
  // The first item whose extents equal Blocks extent by extent; -1 when none.
  int IndexOfExtents(const XCore::Intervals::TXBlocks& Blocks) const;

private:
  Rtl::TComparerRef<XCore::Intervals::TXBlocks> fBlocksComparer;
};

// The extension tables, in their order; each has a Boolean property of TXKestFileTypes
// named by the extension with "_" for the dot.
#define XKEST_IMAGE_EXTENSIONS(X)                                                                                     \
  X(jpg) X(arw) X(cr2) X(dng) X(nef) X(orf) X(pef) X(raf) X(raw) X(tif) X(3fr) X(ari) X(bay) X(bmp) X(cap) X(crw)      \
  X(dcr) X(dcs) X(drf) X(eip) X(erf) X(fff) X(gif) X(iiq) X(jp2) X(jps) X(k25) X(kdc) X(mef) X(mos) X(mpo) X(mrw)      \
  X(nrw) X(pcd) X(png) X(pns) X(psd) X(ptx) X(pxn) X(r3d) X(rw1) X(rw2) X(rwz) X(srf) X(sr2) X(x3f)
#define XKEST_VIDEO_EXTENSIONS(X)                                                                                     \
  X(avi) X(mov) X(mp4) X(mpg) X(3g2) X(3gp) X(cam) X(flv) X(m1v) X(m2t) X(m2v) X(m4v) X(mpe) X(mts) X(rm) X(qt) X(wmv)
#define XKEST_AUDIO_EXTENSIONS(X) X(mp3) X(wma) X(aif) X(amr) X(m4a) X(m4b) X(mid) X(mp2) X(ra) X(wav)

#define XKEST_EXTENSION_TEXT(E) "." #E,
inline constexpr std::array ImageExtensions{XKEST_IMAGE_EXTENSIONS(XKEST_EXTENSION_TEXT)};
inline constexpr std::array VideoExtensions{XKEST_VIDEO_EXTENSIONS(XKEST_EXTENSION_TEXT)};
inline constexpr std::array AudioExtensions{XKEST_AUDIO_EXTENSIONS(XKEST_EXTENSION_TEXT)};
#undef XKEST_EXTENSION_TEXT

// The user's choice of file types; stored with the settings. A cleared object has every
// type chosen.
class TXKestFileTypes : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXKestFileTypes, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override { SelectAll(); }
  void SetDefaults() override;

  bool Images = true;
  bool Video = true;
  bool Audio = true;
#define XKEST_EXTENSION_FIELD(E) bool _##E = true;
  XKEST_IMAGE_EXTENSIONS(XKEST_EXTENSION_FIELD)
  XKEST_VIDEO_EXTENSIONS(XKEST_EXTENSION_FIELD)
  XKEST_AUDIO_EXTENSIONS(XKEST_EXTENSION_FIELD)
#undef XKEST_EXTENSION_FIELD

  // The chosen extensions, sorted; the list stays owned by the object.
  Rtl::TStringList* GetExtensions();
  void SelectAll();

private:
  void AddChosen(bool Group, const char* const* Extensions, size_t Count);
  void SetGroup(const char* const* Extensions, size_t Count, size_t ChosenCount);

  Rtl::TStringList* fExtensions = nullptr;
};

// A date-time as the trace lists write it: "dd.mm.yyyy hh:nn:ss".
QString TraceDateTime(Rtl::TDateTime Value);

// ---- Aspects -------------------------------------------------------------------------

// A found file, made and owned by the aspect, on its way from the finder to the scan thread.
class TXKestFoundFileAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXKestFoundFileAspect, XCore::Engine::Aspects::TXCustomAspect)
public:
  void CreateMembers() override;
  void Destroy() override;
  TXKestFileItem* Item() const { return fItem; }

private:
  TXKestFileItem* fItem = nullptr;
};

// An item of the engine's collection (not owned) for the found-files page.
class TXKestAddFileAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXKestAddFileAspect, XCore::Engine::Aspects::TXCustomAspect)
public:
  explicit TXKestAddFileAspect(TXKestFileItem* Item = nullptr) : Item(Item) {}
  TXKestFileItem* Item;
};

class TXKestRefreshSelectedFilesAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXKestRefreshSelectedFilesAspect, XCore::Engine::Aspects::TXCustomAspect)
};

// 0 recover from a card or drive, 1 create a card image, 2 parse a card image.
class TXKestSelectedActionAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXKestSelectedActionAspect, XCore::Engine::Aspects::TXCustomAspect)
public:
  explicit TXKestSelectedActionAspect(uint8_t Action = 0) : Action(Action) {}
  bool AssignFrom(Rtl::TObject* Source) override;
  uint8_t Action;
};

// Whether the found-files page shows its preview pane.
class TXKestDialogInitPageDataPreviewAspect : public XCore::Engine::Aspects::TXDialogInitPageDataAspect {
  RTL_CLASS(TXKestDialogInitPageDataPreviewAspect, XCore::Engine::Aspects::TXDialogInitPageDataAspect)
public:
  explicit TXKestDialogInitPageDataPreviewAspect(bool Flag = false) : Flag(Flag) {}
  bool Flag;
};

// The card-image page's stage: 0 while a card image is being written, 1 on the finish page.
class TXKestDialogInitPageDataSaveAspect : public XCore::Engine::Aspects::TXDialogInitPageDataAspect {
  RTL_CLASS(TXKestDialogInitPageDataSaveAspect, XCore::Engine::Aspects::TXDialogInitPageDataAspect)
public:
  explicit TXKestDialogInitPageDataSaveAspect(uint8_t Stage = 0) : Stage(Stage) {}
  uint8_t Stage;
};

// Work commands of the page states to the engine: the card copy, the scan, the restore.
class TXKestAction : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXKestAction, XCore::Engine::Aspects::TXCustomAspect)
};

class TXKestActionImageFile : public TXKestAction {
  RTL_CLASS(TXKestActionImageFile, TXKestAction)
};

class TXKestActionDeepScan : public TXKestAction {
  RTL_CLASS(TXKestActionDeepScan, TXKestAction)
};

class TXKestActionRestoreFiles : public TXKestAction {
  RTL_CLASS(TXKestActionRestoreFiles, TXKestAction)
};

}  // namespace XKest::Classes
