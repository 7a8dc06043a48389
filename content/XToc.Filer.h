// Table-of-contents entries as files and as tag text: one entry per ".toc" container file,
// a folder of them, the list of entries a server sends, and the two filters a fresh table
// goes through (updates that do not apply, downloads sized for other screens).
#pragma once

#include "XImageFiler.h"
#include "XTagFiler.h"

namespace XToc::Classes {
class TXTocItem;
class TXTocCollection;
}  // namespace XToc::Classes

namespace XToc::Filer {

using XToc::Classes::TXTocCollection;
using XToc::Classes::TXTocItem;

// The entry's published properties and its image bytes as the group "TocItem" (id 250).
class TXTocItemFilerGroup : public XImageFiler::TXRImageItemFilerGroup {
  RTL_CLASS(TXTocItemFilerGroup, XImageFiler::TXRImageItemFilerGroup)
public:
  TXTocItemFilerGroup();
};

// One entry in a container of stream type (250, 250, 0, 0, 0, "TocItem").
class TXTocItemFiler : public XStreamFiler::TXRStreamFiler {
  RTL_CLASS(TXTocItemFiler, XStreamFiler::TXRStreamFiler)
public:
  TXTocItemFiler();
  // Only an entry gets the group.
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
};

// The group "toc" of "toc_item" elements; an element's "bin" holds the bytes of one entry file.
class TXTocItemTagFilerGroup : public XTagFiler::TXTagFilerGroup {
  RTL_CLASS(TXTocItemTagFilerGroup, XTagFiler::TXTagFilerGroup)
public:
  TXTocItemTagFilerGroup();
  // An entry whose "bin" cannot be read keeps only its name.
  Rtl::TObject* ReadItemText(Rtl::TObject* Item, const QByteArray& Text) override;
};

class TXTocItemTagFiler : public XTagFiler::TXTagFiler {
  RTL_CLASS(TXTocItemTagFiler, XTagFiler::TXTagFiler)
public:
  // Only an entry list gets the group.
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
};

bool LoadTocItemFile(const QString& FileName, TXTocItem* Entry);
// Empties Entries and loads every "*.toc" file of the folder (not its subfolders); an
// entry whose file does not load is left out.
void LoadTocFolder(const QString& Folder, TXTocCollection* Entries);
// Writes every entry to Folder + name + ".toc" (making the folder), going on after a
// failure; an entry whose name is not one plain file name is not written and counts as
// failed. False when any failed.
bool SaveTocFolder(const QString& Folder, TXTocCollection* Entries);
// Whether a name can be a file name in a folder without leaving it.
bool IsPlainFileName(const QString& Name);

// Which update elements decide.
enum class TXUpdateFilter {
  VersionRange,  // "fversion" to "tversion" when given, else "version"
  VersionOnly    // "version" alone
};

// True for the entry "update" when it does not apply to the running version.
bool IsUpdateInapplicable(TXTocItem* Entry, const QString& RunningVersion,
                          TXUpdateFilter Filter = TXUpdateFilter::VersionRange);
void RemoveInapplicableUpdates(TXTocCollection* Entries, const QString& RunningVersion,
                               TXUpdateFilter Filter = TXUpdateFilter::VersionRange);
// With the running program's version.
void RemoveInapplicableUpdates(TXTocCollection* Entries, TXUpdateFilter Filter = TXUpdateFilter::VersionRange);

// Keeps, of each entry's downloads sized for a screen, the one that fits the screen best.
void PickScreenSizeDownloads(TXTocCollection* Entries, int32_t ScreenWidth, int32_t ScreenHeight);
// For the primary screen.
void PickScreenSizeDownloads(TXTocCollection* Entries);

}  // namespace XToc::Filer
