#include "XMorel.VCL.OLE.h"

#include "Rtl.Forms.h"
#include "XForms.h"
#include "XMorel.VCL.RichEdit.h"

namespace XMorel::VCL::OLE {

using namespace Rtl;

namespace {

constexpr uintptr_t TheLink = 1;
constexpr uint16_t IconError = 0x7F01;

}  // namespace

QString OleObjectUserType(const TRichTextObjectInfo& Object) {
  return QStringLiteral("%1 Object").arg(OleObjectShortUserType(Object));
}

QString OleObjectShortUserType(const TRichTextObjectInfo& Object) {
  return Object.Class.isEmpty() ? QStringLiteral("Unknown") : Object.Class;
}

QString LinkSourceName(const TRichTextObjectInfo& Object) { return Object.LinkSource; }

int LinkFileNameLength(const TRichTextObjectInfo& Object) {
  qsizetype item = Object.LinkSource.indexOf(u'!');
  return int(item < 0 ? Object.LinkSource.size() : item);
}

void LinkError(const QString& Text) {
  if (XForms::MessageDlgProc) XForms::MessageDlgProc(Text, QStringLiteral("Link Properties"), IconError, 0, nullptr);
}

// ---- Links

TXOleUILinkInfo::TXOleUILinkInfo(const TRichTextObjectInfo& Object)
    : fObject(Object),
      fUpdateOptions(Object.Update == TRichTextLinkUpdate::Automatic ? OLEUPDATE_ALWAYS : OLEUPDATE_ONCALL) {}

uintptr_t TXOleUILinkInfo::GetNextLink(uintptr_t Link) const { return Link == 0 ? TheLink : 0; }

HRESULT TXOleUILinkInfo::SetLinkUpdateOptions(uintptr_t Link, uint32_t Options) {
  if (Link != TheLink || (Options != OLEUPDATE_ALWAYS && Options != OLEUPDATE_ONCALL)) return E_FAIL;
  fUpdateOptions = Options;
  Changed();
  return S_OK;
}

HRESULT TXOleUILinkInfo::GetLinkUpdateOptions(uintptr_t Link, uint32_t& Options) const {
  if (Link != TheLink) return E_FAIL;
  Options = fUpdateOptions;
  return S_OK;
}

// The source of a kept link cannot be changed without rewriting its data: a source that
// was not validated is refused as the dialog expects, any other as failed.
HRESULT TXOleUILinkInfo::SetLinkSource(uintptr_t, const QString&, bool Validate) {
  if (!Validate) LinkError(QStringLiteral("Cannot link to an invalid source."));
  return E_FAIL;
}

HRESULT TXOleUILinkInfo::GetLinkSource(uintptr_t Link, QString& DisplayName, int& FileNameLength, QString& FullType,
                                       QString& ShortType) const {
  if (Link != TheLink) return E_FAIL;
  DisplayName = LinkSourceName(fObject);
  FileNameLength = LinkFileNameLength(fObject);
  FullType = OleObjectUserType(fObject);
  ShortType = OleObjectShortUserType(fObject);
  return S_OK;
}

HRESULT TXOleUILinkInfo::OpenLinkSource(uintptr_t) { return E_NOTIMPL; }

HRESULT TXOleUILinkInfo::UpdateLink(uintptr_t) { return E_NOTIMPL; }

HRESULT TXOleUILinkInfo::CancelLink(uintptr_t) {
  LinkError(QStringLiteral("Break link operation is not supported."));
  return E_NOTIMPL;
}

// ---- Objects

HRESULT TXOleUIObjInfo::GetObjectInfo(int32_t& Size, QString& Label, QString& Type, QString& ShortType,
                                      QString& Location) {
  Size = GetObjectSize();
  Label = Type = OleObjectUserType(fObject);
  ShortType = OleObjectShortUserType(fObject);
  Location = GetObjectLocation();
  return S_OK;
}

HRESULT TXOleUIObjInfo::GetConvertInfo(QString& Class) const {
  Class = fObject.Class;
  return S_OK;
}

HRESULT TXOleUIObjInfo::GetViewInfo(uint32_t& Aspect) {
  Aspect = GetDrawAspect();
  return S_OK;
}

// The icon aspect is iconic, content is not; any other keeps what the object shows now.
HRESULT TXOleUIObjInfo::SetViewInfo(uint32_t Aspect) {
  bool iconic = Aspect == DVASPECT_ICON || (Aspect != DVASPECT_CONTENT && GetDrawAspect() == DVASPECT_ICON);
  SetDrawAspect(iconic ? DVASPECT_ICON : DVASPECT_CONTENT);
  return S_OK;
}

void TXRichEditOleUILinkInfo::Changed() {
  const auto update = UpdateOptions() == OLEUPDATE_ALWAYS ? TRichTextLinkUpdate::Automatic : TRichTextLinkUpdate::Manual;
  fRichEdit->ReplaceSelectedObject(WithLinkUpdate(fRichEdit->SelectedObject(), update));
  fRichEdit->SetModified(true);
}

void TXRichEditOleUIObjInfo::SetDrawAspect(uint32_t Aspect) {
  inherited::SetDrawAspect(Aspect);
  fRichEdit->ReplaceSelectedObject(WithIconView(fRichEdit->SelectedObject(), Aspect == DVASPECT_ICON));
}

QString TXRichEditOleUIObjInfo::GetObjectLocation() {
  QString application = Application() ? Application()->Title() : QString();
  QString title = fRichEdit->Title().trimmed();
  return title.isEmpty() ? application : QStringLiteral("%1 - %2").arg(fRichEdit->Title(), application);
}

RTL_CLASS_IMPL(TXOleUILinkInfo)
RTL_CLASS_IMPL(TXOleUIObjInfo)
RTL_CLASS_IMPL(TXRichEditOleUILinkInfo)
RTL_CLASS_IMPL(TXRichEditOleUIObjInfo)

}  // namespace XMorel::VCL::OLE
