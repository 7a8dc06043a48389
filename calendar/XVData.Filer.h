// The filers of the calendar files: each kind of calendar object in its own CRC-guarded
// container (stream type 3000, 0, 0, 0, 0 and the kind's name) with the header group "XXL"
// and the kind's group; entries add the data blocks "Description" and "Image".
#pragma once

#include "XCore.Containers.h"
#include "XCore.Filer.h"
#include "XCore.Formats.XStream.h"
#include "XFiler.h"

#include <QString>

namespace XCore::Formats::XStream {
class TXRStream;
}

namespace XVData::Filer {

using XCore::Formats::XStream::TXRStream;
using XCore::Formats::XStream::TXRStreamType;

// The header record of a stored data file: name-value pairs such as "Class", "UID" and
// "ParentUID"; the file's path is kept but not stored.
class TXL : public XCore::Filer::TXFilerablePersistent {
  RTL_CLASS(TXL, XCore::Filer::TXFilerablePersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  XCore::Containers::TXNameValueCollection* Info() const { return fInfo; }
  QString Path;

private:
  XCore::Containers::TXNameValueCollection* fInfo = nullptr;
};

// One group of a calendar file: its object's published properties (resource 0), the data
// index (resource 1) and the named data blocks that follow.
class TXVDataObjectFilerGroup : public XFiler::TXFilerGroup {
  RTL_CLASS(TXVDataObjectFilerGroup, XFiler::TXFilerGroup)
public:
  TXVDataObjectFilerGroup();
  void Destroy() override;

  // The blocks written with the object, each with its source stream.
  virtual void DefineData() {}
  // Marks the blocks to read (their Load flag) and gives each its target stream.
  virtual void DefineLoadData() {}

  bool SaveTo(TXRStream* Container);
  bool LoadFrom(TXRStream* Container);

  int32_t GroupKindID = 3;
  XFiler::TXDataIndex* DataIndex() const { return fDataIndex; }

protected:
  void AddBlock(const QString& Name, Rtl::TStream* Source);
  void WantBlock(const QString& Name, Rtl::TStream* Target);

private:
  bool LoadBlocks(TXRStream* Container);
  XFiler::TXDataIndex* fDataIndex;
};

// The header group "XXL" of the object's header record.
class TXVHeaderFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXVHeaderFilerGroup, TXVDataObjectFilerGroup)
public:
  TXVHeaderFilerGroup();
};

class TXCustomVNoteObjectFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXCustomVNoteObjectFilerGroup, TXVDataObjectFilerGroup)
public:
  void DefineData() override;
  void DefineLoadData() override;
};

class TXVQuickNoteObjectFilerGroup : public TXCustomVNoteObjectFilerGroup {
  RTL_CLASS(TXVQuickNoteObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
public:
  TXVQuickNoteObjectFilerGroup();
};
class TXVJournalObjectFilerGroup : public TXCustomVNoteObjectFilerGroup {
  RTL_CLASS(TXVJournalObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
public:
  TXVJournalObjectFilerGroup();
};
class TXVEventObjectFilerGroup : public TXCustomVNoteObjectFilerGroup {
  RTL_CLASS(TXVEventObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
public:
  TXVEventObjectFilerGroup();
};
class TXVHolidayObjectFilerGroup : public TXCustomVNoteObjectFilerGroup {
  RTL_CLASS(TXVHolidayObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
public:
  TXVHolidayObjectFilerGroup();
};
class TXVTabObjectFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXVTabObjectFilerGroup, TXVDataObjectFilerGroup)
public:
  TXVTabObjectFilerGroup();
};
class TXVNotebookObjectFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXVNotebookObjectFilerGroup, TXVDataObjectFilerGroup)
public:
  TXVNotebookObjectFilerGroup();
};
class TXVVolumeObjectFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXVVolumeObjectFilerGroup, TXVDataObjectFilerGroup)
public:
  TXVVolumeObjectFilerGroup();
};

// The filer of one stored header record: the group "XXL" of a container of any type.
class TXVHeaderFiler : public XFiler::TXFiler {
  RTL_CLASS(TXVHeaderFiler, XFiler::TXFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  bool LoadFromStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;
  bool SaveToStream(Rtl::TStream* Stream, XFiler::TXProgress* Progress, bool Raise) override;

  TXRStreamType StreamType;  // empty: any container is read
};

class TXVDataObjectFiler : public TXVHeaderFiler {
  RTL_CLASS(TXVDataObjectFiler, TXVHeaderFiler)
public:
  // Binds the object's header record ("XXL") and adds one group of GetGroupClass for the
  // object; an object that is no calendar object gets neither.
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  virtual Rtl::TClass GetGroupClass() const { return TXVDataObjectFilerGroup::StaticClass(); }

protected:
  void DeclareKind(const QString& Name);
};

class TXVQuickNoteFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVQuickNoteFiler, TXVDataObjectFiler)
public:
  TXVQuickNoteFiler();
  Rtl::TClass GetGroupClass() const override { return TXVQuickNoteObjectFilerGroup::StaticClass(); }
};
class TXVJournalFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVJournalFiler, TXVDataObjectFiler)
public:
  TXVJournalFiler();
  Rtl::TClass GetGroupClass() const override { return TXVJournalObjectFilerGroup::StaticClass(); }
};
class TXVEventFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVEventFiler, TXVDataObjectFiler)
public:
  TXVEventFiler();
  Rtl::TClass GetGroupClass() const override { return TXVEventObjectFilerGroup::StaticClass(); }
};
class TXVHolidayFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVHolidayFiler, TXVDataObjectFiler)
public:
  TXVHolidayFiler();
  Rtl::TClass GetGroupClass() const override { return TXVHolidayObjectFilerGroup::StaticClass(); }
};
class TXVTabFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVTabFiler, TXVDataObjectFiler)
public:
  TXVTabFiler();
  Rtl::TClass GetGroupClass() const override { return TXVTabObjectFilerGroup::StaticClass(); }
};
class TXVNotebookFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVNotebookFiler, TXVDataObjectFiler)
public:
  TXVNotebookFiler();
  Rtl::TClass GetGroupClass() const override { return TXVNotebookObjectFilerGroup::StaticClass(); }
};
class TXVVolumeFiler : public TXVDataObjectFiler {
  RTL_CLASS(TXVVolumeFiler, TXVDataObjectFiler)
public:
  TXVVolumeFiler();
  Rtl::TClass GetGroupClass() const override { return TXVVolumeObjectFilerGroup::StaticClass(); }
};

// The value "Class" of the header record of a calendar file; empty when it cannot be read.
QString ReadHeaderClassName(const QString& FileName);

void InitializeFiler();
void FinalizeFiler();

}  // namespace XVData::Filer
