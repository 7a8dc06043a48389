// The filers of the calendar files: each kind of calendar object in its own CRC-guarded
// container (stream type 3000, 0, 0, 0, 0 and the kind's name) with the header group "XXL"
// and the kind's group; entries add the data blocks "Description" and "Image".
#pragma once

#include "XCore.Data.Tribune.h"
#include "XStreamFiler.h"

#include <QString>

namespace XVData::Filer {

// The kind's group: the object's published properties; id 3, named after the kind.
class TXVDataObjectFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXVDataObjectFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXVDataObjectFilerGroup();
};

// An entry's group: also the blocks "Description" (read only with option 0) and "Image".
class TXCustomVNoteObjectFilerGroup : public TXVDataObjectFilerGroup {
  RTL_CLASS(TXCustomVNoteObjectFilerGroup, TXVDataObjectFilerGroup)
public:
  void DefineData() override;
  void DefineLoadData() override;

private:
  void WantBlock(const QString& Name, Rtl::TStream* Target);
};

#define XV_DECLARE_GROUP(Cls, Base) \
  class Cls : public Base {         \
    RTL_CLASS(Cls, Base)            \
  public:                           \
    Cls();                          \
  };

XV_DECLARE_GROUP(TXVQuickNoteObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
XV_DECLARE_GROUP(TXVJournalObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
XV_DECLARE_GROUP(TXVEventObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
XV_DECLARE_GROUP(TXVHolidayObjectFilerGroup, TXCustomVNoteObjectFilerGroup)
XV_DECLARE_GROUP(TXVTabObjectFilerGroup, TXVDataObjectFilerGroup)
XV_DECLARE_GROUP(TXVNotebookObjectFilerGroup, TXVDataObjectFilerGroup)
XV_DECLARE_GROUP(TXVVolumeObjectFilerGroup, TXVDataObjectFilerGroup)
#undef XV_DECLARE_GROUP

class TXVDataObjectFiler : public XCore::Data::Tribune::TXRLStreamFiler {
  RTL_CLASS(TXVDataObjectFiler, XCore::Data::Tribune::TXRLStreamFiler)
public:
  // Binds the object's header record ("XXL") and adds one group of GetGroupClass for the
  // object; an object that is no calendar object gets neither.
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
  virtual Rtl::TClass GetGroupClass() const { return TXVDataObjectFilerGroup::StaticClass(); }

protected:
  void DeclareKind(const QString& Name);
};

#define XV_DECLARE_FILER(Cls, Group)                                                   \
  class Cls : public TXVDataObjectFiler {                                              \
    RTL_CLASS(Cls, TXVDataObjectFiler)                                                 \
  public:                                                                              \
    Cls();                                                                             \
    Rtl::TClass GetGroupClass() const override { return Group::StaticClass(); }        \
  };

XV_DECLARE_FILER(TXVQuickNoteFiler, TXVQuickNoteObjectFilerGroup)
XV_DECLARE_FILER(TXVJournalFiler, TXVJournalObjectFilerGroup)
XV_DECLARE_FILER(TXVEventFiler, TXVEventObjectFilerGroup)
XV_DECLARE_FILER(TXVHolidayFiler, TXVHolidayObjectFilerGroup)
XV_DECLARE_FILER(TXVTabFiler, TXVTabObjectFilerGroup)
XV_DECLARE_FILER(TXVNotebookFiler, TXVNotebookObjectFilerGroup)
XV_DECLARE_FILER(TXVVolumeFiler, TXVVolumeObjectFilerGroup)
#undef XV_DECLARE_FILER

// The value "Class" of the header record of a calendar file; empty when it cannot be read.
QString ReadHeaderClassName(const QString& FileName);

void InitializeFiler();
void FinalizeFiler();

}  // namespace XVData::Filer
