#include "XVEventSummaryFr.h"

#include "Rtl.Memos.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Images.h"
#include "XStdImageD.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

namespace XVEventSummaryFr {

void TXVEventSummaryFre::InitFrame() {
  inherited::InitFrame();
  fEventImage = Part<XMorel::VCL::Images::TXImage>("EventImage");
  fSummaryMemo = Part<Rtl::TCustomMemo>("SummaryMemo");
  fPicture = Rtl::New<XMedia::Graphics::Containers::TXImageObject>();
}

void TXVEventSummaryFre::Destroy() {
  if (fEventImage) fEventImage->SetImage(nullptr);
  Rtl::FreeAndNil(fPicture);
  inherited::Destroy();
}

XVData::Classes::TXCustomVNoteObject* TXVEventSummaryFre::Entry() const {
  if (!Gear()) return nullptr;
  if (Gear()->CurrentEvent()) return Gear()->CurrentEvent();
  return Gear()->CurrentJournal();
}

void TXVEventSummaryFre::LoadData() {
  XVData::Classes::TXCustomVNoteObject* entry = Entry();
  SetEnabled(entry != nullptr);
  if (entry) fPicture->Assign(entry->Image());
  else fPicture->Clear();
  fEventImage->SetImage(fPicture->IsEmpty() ? nullptr : fPicture);
  fSummaryMemo->SetText(entry ? entry->Summary : QString());
}

void TXVEventSummaryFre::StoreData() {
  XVData::Classes::TXCustomVNoteObject* entry = Entry();
  if (!entry) return;
  entry->SetImage(fPicture);
  entry->Summary = fSummaryMemo->Text();
}

void TXVEventSummaryFre::SummaryMemoChange(Rtl::TObject*) {
  XVData::Classes::TXCustomVNoteObject* entry = Entry();
  if (!entry) return;
  entry->Summary = fSummaryMemo->Text();
  Gear()->SetNodeText(entry->GetCaption());
  DataChanged();
}

void TXVEventSummaryFre::EventImageClick(Rtl::TObject*) {
  XStdImageD::TXCustomImageDialog* dialog = Gear() ? Gear()->pImageDlg() : nullptr;
  if (!Entry() || !dialog || !dialog->Execute()) return;
  fPicture->Assign(dialog->Image());
  fEventImage->SetImage(fPicture);
  Gear()->SetNodeImage(fPicture);
  DataChanged();
}

RTL_CLASS_IMPL(TXVEventSummaryFre,
  .Method("SummaryMemoChange", &TXVEventSummaryFre::SummaryMemoChange)
  .Method("EventImageClick", &TXVEventSummaryFre::EventImageClick))

}  // namespace XVEventSummaryFr
