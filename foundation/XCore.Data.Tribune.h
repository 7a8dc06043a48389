// The header record of a stored data file (name-value pairs such as "Class", "UID" and
// "ParentUID"), the component that carries one, and the container filer that stores it
// as the group "XXL".
#pragma once

#include "XCore.Classes.h"
#include "XCore.Containers.h"
#include "XCore.Filer.h"
#include "XStreamFiler.h"

#include <QString>

namespace XCore::Data::Tribune {

class TXL : public Filer::TXFilerablePersistent {
  RTL_CLASS(TXL, Filer::TXFilerablePersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  // Empties Info and the path.
  void Clear() override;
  // From another record: Info, and its path when this one has none.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Containers::TXNameValueCollection* Info() const { return fInfo; }
  // Where the record's file lies; not stored.
  QString FilePath;

private:
  Containers::TXNameValueCollection* fInfo = nullptr;
};

// A component that owns one header record; stored objects derive from it so that the
// filer finds their record.
class TXLC : public Classes::TXComponent {
  RTL_CLASS(TXLC, Classes::TXComponent)
public:
  using TComponentKind = void;
  explicit TXLC(Rtl::TComponent* AOwner);
  void Destroy() override;

  TXL* XL() const { return fXL; }

private:
  TXL* fXL;
};

// The group "XXL" whose object is the header record.
class TXRLStreamFilerGroup : public XStreamFiler::TXRStreamFilerGroup {
  RTL_CLASS(TXRLStreamFilerGroup, XStreamFiler::TXRStreamFilerGroup)
public:
  TXRLStreamFilerGroup();
};

// Stores the header record of a TXLC or a TXL; any other object gets no group.
class TXRLStreamFiler : public XStreamFiler::TXRStreamFiler {
  RTL_CLASS(TXRLStreamFiler, XStreamFiler::TXRStreamFiler)
public:
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;
};

}  // namespace XCore::Data::Tribune
