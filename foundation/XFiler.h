// The filer framework: a filer reads or writes one object as a list of named groups, in
// the form its concrete class gives; the one-call load and save operations with their
// error codes; the data index, the named extra data blocks a group keeps beside an object.
#pragma once

#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XClasses.h"

#include <bitset>

namespace XCore::Workers {
class TXProgress;
}

namespace XFiler {

using XCore::Workers::TXProgress;

class TXDataIndexItem : public XClasses::TXYCollectionItem {
  RTL_CLASS(TXDataIndexItem, XClasses::TXYCollectionItem)
public:
  using TXYCollectionItem::TXYCollectionItem;
  void Destroy() override;
  void CreateMembers() override;
  // Copies the filter, the index and the load flag (not the bytes nor their target).
  bool AssignFrom(Rtl::TPersistent* Source) override;

  QString XFilter;  // a file-type filter text that describes the block
  int32_t Idx = 0;  // the block's resource index inside its stored section
  bool Load = false;  // the block is wanted when loading
  Rtl::TObject* Target = nullptr;  // receives or supplies the bytes (not owned)
  int64_t MaxBytes = 0;  // a stream target loads a larger block as empty; 0: no bound
  Rtl::TMemoryStream* Stream() const { return fStream; }

private:
  Rtl::TMemoryStream* fStream = nullptr;
};

class TXDataIndexCollection : public XClasses::TXCollection {
  RTL_CLASS(TXDataIndexCollection, XClasses::TXCollection)
public:
  explicit TXDataIndexCollection(Rtl::TPersistent* AOwner);

  TXDataIndexItem* GetItem(int Index) const { return static_cast<TXDataIndexItem*>(TCollection::GetItem(Index)); }
  // Appends a block; its Idx is its index plus IdxBase.
  TXDataIndexItem* AddData(const QString& Name, const QString& XFilter, uint32_t LgID);
  // Idx (low 16 bits) of the block of that name; 0 when there is none.
  int32_t GetIdx(const QString& Name) const;
  // The same for a language: that language, else the owner's, else language 0.
  int32_t GetIdxLg(const QString& Name, uint32_t LgID) const;

  int32_t IdxBase = 0;
};

class TXDataIndex : public XClasses::TXFilerableObject {
  RTL_CLASS(TXDataIndex, XClasses::TXFilerableObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetLgID(uint32_t Value) override;

  TXDataIndexCollection* DataIndex() const { return fDataIndex; }
  bool Enabled = false;  // the group uses data blocks

private:
  TXDataIndexCollection* fDataIndex = nullptr;
};

// ---- Filer framework -----------------------------------------------------------------

class TXFiler;

// The option numbers 0..255 a filer is prepared with.
using TXFilerOptions = std::bitset<256>;

// Elements of a group's LoadOptions and SaveOptions.
constexpr uint32_t OptionBit(int Element) { return uint32_t(1) << Element; }

// One named section of the filed object: its own published properties (Obj) and/or the
// items of one collection, object list or component list (Collection).
class TXFilerGroup : public Rtl::TPersistent {
  RTL_CLASS(TXFilerGroup, Rtl::TPersistent)
public:
  TXFilerGroup();
  void Destroy() override;

  // Hooks of concrete groups; each answers success here. Flag is 0 for the group object
  // and collection items, 1 for listed objects and components.
  virtual bool AfterReadStream(Rtl::TStream* Stream, int Flag) { return true; }
  virtual bool BeforeWriteStream(Rtl::TStream* Stream, int Flag) { return true; }
  virtual void BeforeClear() {}
  virtual bool BeforeLoadObject(bool Raise) { return true; }
  virtual bool ValidateLoad(bool Raise) { return true; }
  virtual bool BeforeSaveObject(bool Raise) { return true; }
  virtual bool AfterLoadItem(Rtl::TObject* Item, bool Raise) { return true; }
  virtual bool BeforeSaveItem(Rtl::TObject* Item, bool Raise) { return true; }
  virtual bool AfterLoadGroup(bool Raise) { return true; }
  virtual bool BeforeSaveGroup(bool Raise) { return true; }
  // The text forms of text filers.
  virtual bool LoadObjectText(const QString& Text, TXProgress* Progress, bool Raise) { return true; }
  virtual bool SaveObjectText(QString& Text, TXProgress* Progress, bool Raise);
  virtual Rtl::TObject* LoadItemText(Rtl::TObject* Source, Rtl::TObject* Collection, bool Raise, TXProgress* Progress) {
    return Source;
  }
  virtual bool SaveItemText(Rtl::TObject* Item, QString& Text, bool Raise, TXProgress* Progress);
  // The raw-text forms of one item; no filer of the library uses them.
  virtual Rtl::TObject* LoadItemRawText(Rtl::TObject* Source, Rtl::TObject* Collection, bool Raise,
                                        TXProgress* Progress) {
    return Source;
  }
  virtual bool SaveItemRawText(Rtl::TObject* Item, QByteArray& Data, bool Raise, TXProgress* Progress);
  virtual bool SaveToString(QString& Text, TXProgress* Progress, bool Raise);
  virtual bool SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise);

  // BeforeClear, then Collection emptied; Obj stays as it is.
  void ClearGroup();

  TXFiler* Filer = nullptr;
  QString Name;
  Rtl::TObject* Obj = nullptr;
  Rtl::TObject* Collection = nullptr;
  Rtl::TStringList* ItemNames() const { return fItemNames; }  // when not empty: the items to load
  uint32_t LoadOptions = OptionBit(1) | OptionBit(2) | OptionBit(3) | OptionBit(4);
  uint32_t SaveOptions = OptionBit(1) | OptionBit(3) | OptionBit(5);

private:
  Rtl::TStringList* fItemNames;
};

using TXFilerGroupClass = Rtl::TClass;

class TXTextFilerGroup : public TXFilerGroup {
  RTL_CLASS(TXTextFilerGroup, TXFilerGroup)
public:
  // The group object's text (SaveOptions 1), then each collection item's.
  bool SaveToString(QString& Text, TXProgress* Progress, bool Raise) override;
  bool SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise) override;
};

// The groups of a filer, owned.
class TXFilerGroupList : public XClasses::TXObjectList {
  RTL_CLASS(TXFilerGroupList, XClasses::TXObjectList)
public:
  TXFilerGroup* Group(int Index) const { return static_cast<TXFilerGroup*>(GetItem(Index)); }
  TXFilerGroup* AddNamedGroup(TXFiler* Filer, TXFilerGroupClass GroupClass, Rtl::TObject* Collection,
                              Rtl::TObject* Obj, const QString& Name);
  TXFilerGroup* AddGroup(TXFiler* Filer, TXFilerGroupClass GroupClass, Rtl::TObject* Collection, Rtl::TObject* Obj);
};

// Reads or writes one object as a list of named groups. Used as: create, Prepare, BeginLoad
// or BeginSave, one operation, EndLoad or EndSave after success, free.
class TXFiler : public Rtl::TPersistent {
  RTL_CLASS(TXFiler, Rtl::TPersistent)
public:
  TXFiler();
  void Destroy() override;

  virtual bool BeginLoad() { return true; }
  virtual bool EndLoad() { return true; }
  virtual bool BeginSave() { return true; }
  virtual bool EndSave() { return true; }
  // Binds the object and empties the group list; concrete filers then add their groups.
  virtual void Prepare(Rtl::TObject* AObj, int32_t AMode, const TXFilerOptions& AOptions);

  // Text is UTF-8 text (its bytes are the stored form); raw data is taken unchanged.
  virtual bool LoadFromString(const QString& Text, TXProgress* Progress, bool Raise);
  virtual bool LoadFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise);
  virtual bool LoadFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
  virtual bool ImportFromString(const QString& Text, TXProgress* Progress, bool Raise);
  virtual bool ImportFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise);
  virtual bool ImportFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
  virtual bool LoadAutoFromString(const QString& Text, TXProgress* Progress, bool Raise);
  virtual bool LoadAutoFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise);
  virtual bool SaveToString(QString& Text, TXProgress* Progress, bool Raise);
  virtual bool SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise);
  virtual bool SaveToStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
  virtual bool UpdateFile(const QString& FileName, TXProgress* Progress, bool Raise);
  virtual bool UpdateOrCreateFile(const QString& FileName, TXProgress* Progress, bool Raise);

  void ClearGroups();
  // By LoadMode: 0 clear the groups and load, 1 load, 2 import; any other fails (44).
  bool LoadAutoFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise);
  bool LoadFromFile(const QString& FileName, TXProgress* Progress, bool Raise);
  bool SaveToFile(const QString& FileName, TXProgress* Progress, bool Raise);

  Rtl::TObject* Obj = nullptr;
  TXFilerGroupList* Groups() const { return fGroups; }
  uint8_t LoadMode = 0;
  int32_t Mode = 0;
  TXFilerOptions Options;

private:
  TXFilerGroupList* fGroups;
};

using TXFilerClass = Rtl::TClass;

// A filer whose primary form is text.
class TXTextFiler : public TXFiler {
  RTL_CLASS(TXTextFiler, TXFiler)
public:
  bool LoadFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
  bool ImportFromStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
  bool LoadFromString(const QString& Text, TXProgress* Progress, bool Raise) override;
  bool LoadFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) override;
  bool ImportFromString(const QString& Text, TXProgress* Progress, bool Raise) override;
  bool ImportFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) override;
  bool LoadAutoFromString(const QString& Text, TXProgress* Progress, bool Raise) override;
  bool LoadAutoFromRawString(const QByteArray& Data, TXProgress* Progress, bool Raise) override;
  bool SaveToString(QString& Text, TXProgress* Progress, bool Raise) override;
  bool SaveToRawString(QByteArray& Data, TXProgress* Progress, bool Raise) override;
  bool SaveToStream(Rtl::TStream* Stream, TXProgress* Progress, bool Raise) override;
};

// A text filer of a string list.
class TXStringsFiler : public TXTextFiler {
  RTL_CLASS(TXStringsFiler, TXTextFiler)
public:
  bool LoadFromString(const QString& Text, TXProgress* Progress, bool Raise) override;
  bool SaveToString(QString& Text, TXProgress* Progress, bool Raise) override;
};

// One-call operations: a filer of FilerClass runs the whole sequence on Obj.
bool LoadObjectFromRawString(const QByteArray& Data, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                             const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
bool LoadObjectFromStream(Rtl::TStream* Stream, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                          const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
bool SaveObjectToStream(Rtl::TStream* Stream, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                        const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
bool SaveObjectToRawString(QByteArray& Data, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                           const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
// 31 (with the file name as text) when the file does not exist.
bool LoadObjectFromFile(const QString& FileName, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                        const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
bool SaveObjectToFile(const QString& FileName, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                      const TXFilerOptions& Options, TXProgress* Progress, bool Raise);
// Saves to a temporary file beside FileName, then puts it in FileName's place with one
// rename; on any failure the old file stays as it was and no temporary file remains.
bool SaveObjectToFileSafe(const QString& FileName, TXFilerClass FilerClass, Rtl::TObject* Obj, int32_t Mode,
                          const TXFilerOptions& Options, TXProgress* Progress, bool Raise);

void InitializeFiler();
void FinalizeFiler();

}  // namespace XFiler
