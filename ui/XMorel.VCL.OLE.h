// What the link and object dialogs learn of one object of a rich text control: its type names,
// size, location and view (object information), and for a link its source and update options
// (link information); the view and the update option can be changed and are kept in the
// object. The objects are kept whole in the text and never run, so nothing here opens,
// updates, converts or re-links an object: those requests are answered as refused.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.RichTextObject.h"

namespace XMorel::VCL::RichEdit {
class TXCustomRichEdit;
}

namespace XMorel::VCL::OLE {

inline constexpr Rtl::HRESULT E_NOTIMPL = static_cast<Rtl::HRESULT>(0x80004001u);
inline constexpr Rtl::HRESULT E_FAIL = static_cast<Rtl::HRESULT>(0x80004005u);

// Link update options.
inline constexpr uint32_t OLEUPDATE_ALWAYS = 1;
inline constexpr uint32_t OLEUPDATE_ONCALL = 3;

// Draw aspects.
inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t DVASPECT_ICON = 4;

// The full and short user type names of an object ("<class> Object", "<class>").
QString OleObjectUserType(const Rtl::TRichTextObjectInfo& Object);
QString OleObjectShortUserType(const Rtl::TRichTextObjectInfo& Object);
// The display name of a link's source; the length of its file part.
QString LinkSourceName(const Rtl::TRichTextObjectInfo& Object);
int LinkFileNameLength(const Rtl::TRichTextObjectInfo& Object);
// Shows a refusal of the links dialog: the text with the caption "Link Properties" and the
// error icon.
void LinkError(const QString& Text);

class TXOleUILinkInfo : public Rtl::TObject {
  RTL_CLASS(TXOleUILinkInfo, Rtl::TObject)
public:
  explicit TXOleUILinkInfo(const Rtl::TRichTextObjectInfo& Object);

  // One link per object: 0 gives its id, its id gives 0.
  uintptr_t GetNextLink(uintptr_t Link) const;
  // The options are kept as data: the link is never updated from its source.
  Rtl::HRESULT SetLinkUpdateOptions(uintptr_t Link, uint32_t Options);
  Rtl::HRESULT GetLinkUpdateOptions(uintptr_t Link, uint32_t& Options) const;
  Rtl::HRESULT SetLinkSource(uintptr_t Link, const QString& DisplayName, bool Validate);
  Rtl::HRESULT GetLinkSource(uintptr_t Link, QString& DisplayName, int& FileNameLength, QString& FullType,
                             QString& ShortType) const;
  Rtl::HRESULT OpenLinkSource(uintptr_t Link);
  Rtl::HRESULT UpdateLink(uintptr_t Link);
  Rtl::HRESULT CancelLink(uintptr_t Link);

  const Rtl::TRichTextObjectInfo& Object() const { return fObject; }
  uint32_t UpdateOptions() const { return fUpdateOptions; }

protected:
  virtual void Changed() {}

private:
  Rtl::TRichTextObjectInfo fObject;
  uint32_t fUpdateOptions;
};

class TXOleUIObjInfo : public Rtl::TObject {
  RTL_CLASS(TXOleUIObjInfo, Rtl::TObject)
public:
  explicit TXOleUIObjInfo(const Rtl::TRichTextObjectInfo& Object)
      : fObject(Object), fAspect(Object.Iconic ? DVASPECT_ICON : DVASPECT_CONTENT) {}

  // Size (-1: none), label and type (the full user type name), short type and location.
  Rtl::HRESULT GetObjectInfo(int32_t& Size, QString& Label, QString& Type, QString& ShortType,
                             QString& Location);
  // The object's class; no conversion is offered.
  Rtl::HRESULT GetConvertInfo(QString& Class) const;
  Rtl::HRESULT ConvertObject() { return E_NOTIMPL; }
  Rtl::HRESULT GetViewInfo(uint32_t& Aspect);
  Rtl::HRESULT SetViewInfo(uint32_t Aspect);

  const Rtl::TRichTextObjectInfo& Object() const { return fObject; }

  virtual int32_t GetObjectSize() { return -1; }
  virtual QString GetObjectLocation() { return {}; }
  virtual uint32_t GetDrawAspect() { return fAspect; }
  virtual void SetDrawAspect(uint32_t Aspect) { fAspect = Aspect; }

private:
  Rtl::TRichTextObjectInfo fObject;
  uint32_t fAspect;
};

// The rich text control's versions, on the object it has selected.
class TXRichEditOleUILinkInfo : public TXOleUILinkInfo {
  RTL_CLASS(TXRichEditOleUILinkInfo, TXOleUILinkInfo)
public:
  TXRichEditOleUILinkInfo(RichEdit::TXCustomRichEdit* Edit, const Rtl::TRichTextObjectInfo& Object)
      : TXOleUILinkInfo(Object), fRichEdit(Edit) {}

protected:
  // A changed link is written into the selected object, and the text marked modified.
  void Changed() override;

private:
  RichEdit::TXCustomRichEdit* fRichEdit;
};

class TXRichEditOleUIObjInfo : public TXOleUIObjInfo {
  RTL_CLASS(TXRichEditOleUIObjInfo, TXOleUIObjInfo)
public:
  TXRichEditOleUIObjInfo(RichEdit::TXCustomRichEdit* Edit, const Rtl::TRichTextObjectInfo& Object)
      : TXOleUIObjInfo(Object), fRichEdit(Edit) {}

  // "<Title> - <application title>", or the application title without a title.
  QString GetObjectLocation() override;
  // The view is written into the selected object, which then shows it.
  void SetDrawAspect(uint32_t Aspect) override;

private:
  RichEdit::TXCustomRichEdit* fRichEdit;
};

}  // namespace XMorel::VCL::OLE
