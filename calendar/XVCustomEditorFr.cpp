#include "XVCustomEditorFr.h"

#include "Rtl.Forms.h"
#include "Rtl.PrintDialogs.h"
#include "Rtl.Streams.h"
#include "XCore.Streams.Containers.h"
#include "XEditorFormatFrD.h"
#include "XEditorFrD.h"
#include "XEngine.RichEdit.h"
#include "XForms.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.RichEdit.h"
#include "XPrint.h"
#include "XStdImageD.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

namespace XVCustomEditorFr {

using XVDataD::LgText;

namespace {

constexpr uint32_t PrintFailedText = 0x30090;
constexpr int32_t PictureSize = 32;

}  // namespace

void TXVCustomEditorFre::InitFrame() {
  inherited::InitFrame();
  fFormatFrame = Part<XEditorFormatFrD::TXEditorFormatFre>("FormatFrame");
  fEditorFrame = Part<XEditorFrD::TXEditorFre>("EditorFrame");
  fPageSetupDlg = Part<Rtl::TPageSetupDialog>("PageSetupDlg");
  fPrintDlg = Part<Rtl::TPrintDialog>("PrintDlg");
}

void TXVCustomEditorFre::SetSkinData(const QString& Name) {
  fSkinData = Name;
  fFormatFrame->SetSkinData(Name);
}

void TXVCustomEditorFre::SetGear(XVDataD::TXVTreeGear* Value) {
  if (Value) {
    Value->OnSelect = Rtl::TNotifyEvent(this, &TXVCustomEditorFre::LoadDataEvent);
    Value->OnStore = Rtl::TNotifyEvent(this, &TXVCustomEditorFre::StoreDataEvent);
    Value->OnChangeIcon = Rtl::TNotifyEvent(this, &TXVCustomEditorFre::ChangeIconEvent);
  }
  inherited::SetGear(Value);
  XEngine::TXRichEditEventNotifier* notifier = fEditorFrame->EditorNotifier();
  fFormatFrame->SetNotifier(notifier);
  const Rtl::TNotifyEvent changed(this, &TXVCustomEditorFre::DataChangedEvent);
  notifier->RemoveEvent(changed);
  notifier->AddEvent(XEngine::TXRichEditEventNotifier::ChangeKind, changed);
  notifier->OnIntCommand = XEngine::TXIntCommandEvent(this, &TXVCustomEditorFre::EditorIntCommand);
  LoadData();
}

void TXVCustomEditorFre::LoadData() {
  XVData::Classes::TXCustomVNoteObject* entry = Gear() ? Gear()->Current() : nullptr;
  if (!entry) fEditorFrame->SetText({});
  else fEditorFrame->LoadFromStream(entry->Description()->DataStream());
  fFormatFrame->UpdateFromEditor();
}

void TXVCustomEditorFre::StoreData() {
  XVData::Classes::TXCustomVNoteObject* entry = Gear() ? Gear()->Current() : nullptr;
  if (!entry || !Gear()->Dirty()) return;
  Rtl::TStrings* lines = fEditorFrame->Editor()->Lines();
  entry->DescriptionTitle = lines->Count() > 0 ? lines->Strings(0) : QString();
  fEditorFrame->SaveToStream(entry->Description()->DataStream());
}

void TXVCustomEditorFre::ChangeIconEvent(Rtl::TObject*) {
  XVData::Classes::TXCustomVNoteObject* entry = Gear() ? Gear()->Current() : nullptr;
  XStdImageD::TXCustomImageDialog* dialog = Gear() ? Gear()->pImageDlg() : nullptr;
  if (!entry || !dialog || !dialog->Execute()) return;
  entry->SetImage(dialog->Image());
  Gear()->SetNodeImage(entry->Image());
  DataChanged();
}

void TXVCustomEditorFre::EditorIntCommand(Rtl::TObject*, int32_t, XEngine::TXHitType, const QString&, int32_t Command,
                                          const QString&) {
  EditorCommand(Command);
}

void TXVCustomEditorFre::EditorCommand(int32_t Command) {
  switch (Command) {
    case XEditorFormatFrD::cmdPrint: Print(); break;
    case XEditorFormatFrD::cmdIcon: InsertPicture(); break;
    case XEditorFormatFrD::cmdColor: ChooseColor(); break;
    default: break;
  }
}

bool TXVCustomEditorFre::AskPrintSettings() {
  XPrint::TXPrintIniObject* settings = Gear() ? Gear()->PrintSettings() : nullptr;
  if (!settings) return false;
  using XPrint::FromDisplayPrintUnits;
  using XPrint::ToDisplayPrintUnits;
  fPageSetupDlg->Units = XPrint::UseInches ? Rtl::pmInches : Rtl::pmMillimeters;
  fPageSetupDlg->PageWidth = ToDisplayPrintUnits(settings->PageWidth);
  fPageSetupDlg->PageHeight = ToDisplayPrintUnits(settings->PageHeight);
  fPageSetupDlg->MarginLeft = ToDisplayPrintUnits(settings->Margins()->Left);
  fPageSetupDlg->MarginTop = ToDisplayPrintUnits(settings->Margins()->Top);
  fPageSetupDlg->MarginRight = ToDisplayPrintUnits(settings->Margins()->Right);
  fPageSetupDlg->MarginBottom = ToDisplayPrintUnits(settings->Margins()->Bottom);
  if (!fPageSetupDlg->Execute() || !fPrintDlg->Execute()) return false;
  settings->Units = XPrint::UseInches ? XCore::Types::TXUnits::muHiEnglish : XCore::Types::TXUnits::muHiMetric;
  settings->PageWidth = FromDisplayPrintUnits(fPageSetupDlg->PageWidth);
  settings->PageHeight = FromDisplayPrintUnits(fPageSetupDlg->PageHeight);
  settings->Margins()->Left = FromDisplayPrintUnits(fPageSetupDlg->MarginLeft);
  settings->Margins()->Top = FromDisplayPrintUnits(fPageSetupDlg->MarginTop);
  settings->Margins()->Right = FromDisplayPrintUnits(fPageSetupDlg->MarginRight);
  settings->Margins()->Bottom = FromDisplayPrintUnits(fPageSetupDlg->MarginBottom);
  return true;
}

void TXVCustomEditorFre::Print() {
  if (AskPrintSettings()) PrintText();
}

void TXVCustomEditorFre::PrintText() {
  XMorel::VCL::RichEdit::TXRichEdit* editor = fEditorFrame->Editor();
  XPrint::TXPrintIniObject* settings = Gear() ? Gear()->PrintSettings() : nullptr;
  if (!settings) return;
  Rtl::TPrinter* printer = Rtl::Printer();
  try {
    XPrint::TXFormatRange range;
    XPrint::BeginPrintJob(Rtl::Application()->Title(), fPrintDlg->Copies, settings->Margins()->Left,
                          settings->Margins()->Top, settings->Margins()->Right, settings->Margins()->Bottom, false,
                          range);
    editor->FormatRange(nullptr, false);
    const int32_t length = editor->GetTextLength();
    const Rtl::TRect page = range.Rc;  // each page is laid out into the whole rectangle
    for (int32_t start = 0;;) {
      range.Rc = page;
      range.Chrg = {start, -1};
      start = editor->FormatRange(&range, true);
      if (start >= length || start == -1) break;
      printer->NewPage();
    }
    printer->EndDoc();
    editor->FormatRange(nullptr, false);
  } catch (...) {
    editor->FormatRange(nullptr, false);
    printer->Abort();
    XForms::ShowWarning(Rtl::WithPrintFailure(LgText(PrintFailedText, "The text could not be printed.")));
  }
}

void TXVCustomEditorFre::InsertPicture() {
  XStdImageD::TXCustomImageDialog* dialog = Gear() ? Gear()->pImageDlg() : nullptr;
  if (!dialog || !dialog->Execute()) return;
  dialog->CopyImageToClipboard(PictureSize, PictureSize, Rtl::clWindow);
  fEditorFrame->Editor()->PasteFromClipboard();
}

void TXVCustomEditorFre::ChooseColor() {
  XStdImageD::TXCustomColorDialog* dialog = Gear() ? Gear()->pColorDlg() : nullptr;
  if (!dialog) return;
  XMorel::VCL::RichEdit::TXTextAttributes* selection = fEditorFrame->Editor()->SelAttributes();
  dialog->SetColor(selection->Color());
  if (dialog->Execute()) selection->SetColor(dialog->GetColor());
}

RTL_CLASS_IMPL(TXVCustomEditorFre)

}  // namespace XVCustomEditorFr
