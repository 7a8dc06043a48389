// The container filer: a filed object stored in the CRC-guarded container. Every filer
// group is a container group; the group's object is the group's first header, every item
// of its collection or list one further header. Objects are stored in the XML object form,
// extra data (streams, texts, objects) as compressed data blocks named by a data index.
//
// Resources of a group object's header: 0 the object (-3), 1 the data index (-6, empty
// when the group keeps no data blocks), 2 on the data blocks. Of an item's header: 0 its
// name (-1), 1 the item (-4 collection item, -5 component, -3 other object), 2 the data
// index (-6), 3 on the data blocks.
#pragma once

#include "XCore.Formats.XStream.h"
#include "XFiler.h"

namespace XStreamFiler {

using XCore::Formats::XStream::TXRStream;
using XCore::Formats::XStream::TXRStreamType;
using XFiler::TXDataIndexItem;
using XFiler::TXProgress;

class TXRStreamFiler;

class TXRStreamFilerGroup : public XFiler::TXFilerGroup {
  RTL_CLASS(TXRStreamFilerGroup, XFiler::TXFilerGroup)
public:
  // Stores the group object and keeps group and item data in data blocks.
  TXRStreamFilerGroup();
  void Destroy() override;

  // Clear the data index and let DefineData / DefineItemData name the blocks to write.
  bool BeforeSaveObject(bool Raise) override;
  bool BeforeSaveItem(Rtl::TObject* Item, bool Raise) override;

  // Hooks of concrete groups: the blocks to write (entries with a target) and the loaded
  // entries wanted (Load set, target given); they name none here. The other-data hooks
  // write a block whose target is no stream, text item or persistent object; here they
  // refuse it, so that no block index is left unfilled.
  virtual void DefineLoadData() {}
  virtual void DefineData() {}
  virtual bool SaveOtherData(TXDataIndexItem* Entry) { return false; }
  virtual void DefineItemLoadData(Rtl::TObject* Item) {}
  virtual void DefineItemData(Rtl::TObject* Item) {}
  virtual bool SaveOtherItemData(Rtl::TObject* Item, TXDataIndexItem* Entry) { return false; }

  // The group object: its header is header 0 of the container group.
  virtual bool LoadGroup(TXRStream* Container, TXProgress* Progress);
  virtual bool LoadGroupObject(TXRStream* Container, TXProgress* Progress);
  virtual bool LoadData(TXRStream* Container, TXProgress* Progress);
  virtual bool SaveGroupObject(TXRStream* Container, TXProgress* Progress);
  virtual bool SaveData(TXRStream* Container, TXProgress* Progress);
  virtual bool LoadItemData(Rtl::TObject* Item, TXRStream* Container, TXProgress* Progress, int HeaderIndex);
  virtual bool SaveItemData(Rtl::TObject* Item, TXRStream* Container, TXProgress* Progress);

  int32_t GroupKindID = 3;
  int32_t ItemKindID = 4;
  uint16_t GroupIdxBase = 2;
  uint16_t ItemIdxBase = 3;
  uint16_t ResCount = 0;  // the resource count of the header being written
  XFiler::TXDataIndex* DataIndex() const { return fDataIndex; }

private:
  // Fills the data index for a section whose blocks start at IdxBase.
  void PrepareDataIndex(uint16_t IdxBase, bool Enabled, const std::function<void()>& Define);
  bool SaveBlocks(TXRStream* Container, TXProgress* Progress, const std::function<bool(TXDataIndexItem*)>& Other);
  bool LoadBlocks(TXRStream* Container, int HeaderIndex, int IndexResource, const std::function<void()>& Define);
  bool LoadStreamBlock(TXRStream* Container, int HeaderIndex, TXDataIndexItem* Entry, Rtl::TStream* Stream);

  XFiler::TXDataIndex* fDataIndex = nullptr;
};

class TXRStreamFiler : public XFiler::TXFiler {
  RTL_CLASS(TXRStreamFiler, XFiler::TXFiler)
public:
  TXRStreamFiler();

  // Loading and saving answer false when any group failed; the error state holds the
  // cause. A group the container does not hold is left as it is and is no failure.
  bool LoadFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
  bool ImportFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
  bool SaveToStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
  // Adds headers behind those of an existing file (its directory read first); a missing
  // file is made with SaveToFile.
  bool UpdateFile(const QString& FileName, TXProgress* Progress, bool Raise) override;
  // Appends new group records behind an existing file without reading it.
  bool UpdateOrCreateFile(const QString& FileName, TXProgress* Progress, bool Raise) override;

  // True for an empty StreamType; else the container's type must match (42 otherwise), by
  // the whole record when FormatName is set, by the five numbers when it is not.
  virtual bool CheckStreamType(TXRStream* Container);
  // Gives a container about to be created the filer's stream type.
  virtual bool SetStreamType(TXRStream* Container);
  virtual bool LoadGroups(TXRStream* Container, TXProgress* Progress);
  virtual bool SaveGroups(TXRStream* Container, TXProgress* Progress);

  virtual bool LoadStreamGroup(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress);
  virtual bool SaveStreamGroup(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress);
  // The item of header HeaderIndex added to the group's list; false with -1 when the name
  // filter leaves it out, with 44 when it cannot be read (no item is left behind).
  virtual bool LoadCollectionItem(TXRStreamFilerGroup* Group, TXRStream* Container, TXProgress* Progress,
                                  int HeaderIndex);
  virtual bool SaveStreamItem(TXRStreamFilerGroup* Group, Rtl::TObject* Item, TXRStream* Container,
                              TXProgress* Progress);

  Rtl::TClass ContainerClass = nullptr;  // made for each operation; TXQStream
  TXRStreamType StreamType;
  int64_t Base = 0;  // where the container begins in the streams given

private:
  // A new container of ContainerClass; the caller frees it.
  TXRStream* NewContainer() const;
  // Saves the groups into an existing file opened with Flags; a missing file is made.
  bool UpdateWith(const QString& FileName, uint8_t Flags, bool Append, TXProgress* Progress, bool Raise);
  // Opens a container with Open, runs Work on it, frees it.
  bool WithContainer(const std::function<bool(TXRStream*)>& Open, const std::function<bool(TXRStream*)>& Work);
};

// Reads resource ResIndex of the header when it is a data index (-6) into DataIndex.
bool LoadDataIndex(XFiler::TXDataIndex* DataIndex, TXRStream* Container, const QString& GroupName, int HeaderIndex,
                   int ResIndex);
// The object stored in a resource as a new object the caller owns; nil and 44 on failure.
Rtl::TObject* LoadObjectResource(TXRStream* Container, const QString& GroupName, int HeaderIndex, int ResIndex,
                                 TXProgress* Progress, bool Raise);
// Obj in the XML object form as the next resource of the header being written, with ID.
bool SaveObjectResource(Rtl::TObject* Obj, TXRStream* Container, int32_t ID, bool Raise, TXProgress* Progress);

// ---- Stream items and stream objects -------------------------------------------------

// Names the stream as the block Name to write (no filter text, language 0).
void DefineBlock(XFiler::TXDataIndex* Index, const QString& Name, Rtl::TStream* Stream);
// Marks the loaded block Name, when the index has it, for reading into the emptied stream.
// With MaxBytes, a block that would grow past it is read no further and left empty, and the
// blocks after it are still read.
void WantBlock(XFiler::TXDataIndex* Index, const QString& Name, Rtl::TMemoryStream* Stream, int64_t MaxBytes = 0);

// The group "Streams" of stream items: each item's bytes as its block "Data".
class TXRStreamItemsFilerGroup : public TXRStreamFilerGroup {
  RTL_CLASS(TXRStreamItemsFilerGroup, TXRStreamFilerGroup)
public:
  TXRStreamItemsFilerGroup();
  void DefineItemLoadData(Rtl::TObject* Item) override;
  void DefineItemData(Rtl::TObject* Item) override;
};

// The group "Data" whose object is a stream object: its bytes as the block "Data".
class TXRStreamObjectFilerGroup : public TXRStreamFilerGroup {
  RTL_CLASS(TXRStreamObjectFilerGroup, TXRStreamFilerGroup)
public:
  TXRStreamObjectFilerGroup();
  void DefineLoadData() override;
  void DefineData() override;
};

// The filer of stored stream objects: stream type (3000, 0, 0, 0, 0, "Data"). Its
// descendants add one TXRStreamObjectFilerGroup for their object in Prepare.
class TXRStreamObjectFiler : public TXRStreamFiler {
  RTL_CLASS(TXRStreamObjectFiler, TXRStreamFiler)
public:
  TXRStreamObjectFiler();
};

}  // namespace XStreamFiler
