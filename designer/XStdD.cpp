#include "XStdD.h"

#include "XMorel.Lg.h"
#include "XMorel.VCL.Indicators.h"
#include "XPlatform.System.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.ExtDlgs.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"

namespace XStdD {

using XPlatform::System::ScaleByDPI;

namespace {

constexpr uint32_t TextCancel = 0x00702001;

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

// The window's layout at 96 dpi.
constexpr int32_t WindowWidth = 366;
constexpr int32_t BarLeft = 8, BarTop = 8, BarWidth = 350, BarHeight = 16;
constexpr int32_t CancelLeft = 283, CancelTop = 32, CancelWidth = 75, CancelHeight = 23, Margin = 8;

}  // namespace

// ---- TXStdFileDialog -----------------------------------------------------------------

void TXStdFileDialog::InitDialog() {
  inherited::InitDialog();
  fInner = NewInner();
  fInner->OnCanClose = Rtl::TCloseQueryEvent(this, &TXStdFileDialog::InnerCanClose);
  fInner->OnFolderChange = Rtl::TNotifyEvent(this, &TXStdFileDialog::InnerFolderChange);
  fInner->OnSelectionChange = Rtl::TNotifyEvent(this, &TXStdFileDialog::InnerSelectionChange);
  fInner->OnTypeChange = Rtl::TNotifyEvent(this, &TXStdFileDialog::InnerTypeChange);
  fInner->OnIncludeItem = Rtl::TIncludeItemEvent(this, &TXStdFileDialog::InnerIncludeItem);
  // The inner dialog starts from the component's settings.
  fInner->DefaultExt = DefaultExt();
  fInner->Filter = Filter();
  fInner->InitialDir = InitialDir();
  fInner->Options = Options();
  fInner->OptionsEx = OptionsEx();
}

void TXStdFileDialog::Destroy() {
  Rtl::FreeAndNil(fInner);
  inherited::Destroy();
}

Rtl::TOpenDialog* TXStdFileDialog::NewInner() { return Rtl::New<Rtl::TOpenDialog>(nullptr); }

QString TXStdFileDialog::FileName() {
  if (fInner) inherited::SetFileName(fInner->FileName);
  return inherited::FileName();
}

void TXStdFileDialog::SetFileName(const QString& Value) {
  inherited::SetFileName(Value);
  if (fInner) fInner->FileName = Value;
}

int32_t TXStdFileDialog::FilterIndex() {
  if (fInner) inherited::SetFilterIndex(fInner->FilterIndex);
  return inherited::FilterIndex();
}

void TXStdFileDialog::SetFilterIndex(int32_t Value) {
  inherited::SetFilterIndex(Value);
  if (fInner) fInner->FilterIndex = Value;
}

void TXStdFileDialog::SetDefaultExt(const QString& Value) {
  inherited::SetDefaultExt(Value);
  if (fInner) fInner->DefaultExt = Value;
}

void TXStdFileDialog::SetFilter(const QString& Value) {
  inherited::SetFilter(Value);
  if (fInner) fInner->Filter = Value;
}

void TXStdFileDialog::SetInitialDir(const QString& Value) {
  inherited::SetInitialDir(Value);
  if (fInner) fInner->InitialDir = Value;
}

void TXStdFileDialog::SetOptions(Rtl::TOpenOptions Value) {
  inherited::SetOptions(Value);
  if (fInner) fInner->Options = Value;
}

void TXStdFileDialog::SetOptionsEx(Rtl::TOpenOptionsEx Value) {
  inherited::SetOptionsEx(Value);
  if (fInner) fInner->OptionsEx = Value;
}

void TXStdFileDialog::UpdateCaption() {
  if (fInner) fInner->Title = Caption();
}

int32_t TXStdFileDialog::ShowModalForm() {
  if (!fInner) return 2;
  UpdateCaption();
  DoExecute();
  const bool chosen = fInner->Execute();
  if (chosen) Files()->Assign(fInner->Files());
  fModalResult = chosen ? 1 : 2;
  DoExecuted();
  return fModalResult;
}

void TXStdFileDialog::InnerCanClose(Rtl::TObject*, bool& CanClose) {
  if (OnCanClose) OnCanClose(this, CanClose);
}

void TXStdFileDialog::InnerFolderChange(Rtl::TObject*) {
  if (OnFolderChange) OnFolderChange(this);
}

void TXStdFileDialog::InnerSelectionChange(Rtl::TObject*) {
  if (OnSelectionChange) OnSelectionChange(this);
}

void TXStdFileDialog::InnerTypeChange(Rtl::TObject*) {
  if (OnTypeChange) OnTypeChange(this);
}

void TXStdFileDialog::InnerIncludeItem(Rtl::TObject*, const QString& Path, bool& Include) {
  if (OnIncludeItem) OnIncludeItem(this, Path, Include);
}

// ---- The three file dialogs ----------------------------------------------------------

Rtl::TOpenDialog* TXSaveDialog::NewInner() { return Rtl::New<Rtl::TSaveDialog>(nullptr); }

Rtl::TOpenDialog* TXOpenPictureDialog::NewInner() { return Rtl::New<Rtl::TOpenPictureDialog>(nullptr); }

void TXOpenPictureDialog::InitDialog() {
  inherited::InitDialog();
  SetFilter(Rtl::GraphicFilter(Rtl::TGraphic::StaticClass()));
}

bool TXOpenPictureDialog::IsFilterStored() const {
  return Filter() != Rtl::GraphicFilter(Rtl::TGraphic::StaticClass());
}

// ---- TXProgressDlg -------------------------------------------------------------------

void TXProgressDlg::InitForm() {
  inherited::InitForm();
  SetBorderStyle(Rtl::bsDialog);
  SetPosition(Rtl::poScreenCenter);
  SetCaption(QString());
  SetClientWidth(ScaleByDPI(WindowWidth));
  fProgressBar = Rtl::New<XMorel::VCL::Indicators::TXProgressBar>(this);
  fProgressBar->SetBounds(ScaleByDPI(BarLeft), ScaleByDPI(BarTop), ScaleByDPI(BarWidth), ScaleByDPI(BarHeight));
  fProgressBar->SetMax(1000);
  fProgressBar->SetParent(this);
  fCancelButton = Rtl::New<Rtl::TButton>(this);
  fCancelButton->SetBounds(ScaleByDPI(CancelLeft), ScaleByDPI(CancelTop), ScaleByDPI(CancelWidth),
                           ScaleByDPI(CancelHeight));
  fCancelButton->SetAnchors({Rtl::akTop, Rtl::akRight});
  fCancelButton->SetCancel(true);
  fCancelButton->OnClick = Rtl::TNotifyEvent(this, &TXProgressDlg::CancelClick);
  fCancelButton->SetParent(this);
  ShowCancel(true);
}

void TXProgressDlg::ShowCancel(bool Value) {
  fCancelButton->SetVisible(Value);
  SetClientHeight(Value ? ScaleByDPI(CancelTop + CancelHeight + Margin) : ScaleByDPI(CancelTop));
}

void TXProgressDlg::UpdateLanguage() {
  if (fCancelButton) fCancelButton->SetCaption(LgText(TextCancel));
}

void TXProgressDlg::CancelClick(Rtl::TObject*) {
  if (fOwnerDialog) fOwnerDialog->SetCanceled(true);
  else if (IsModal()) SetModalResult(Rtl::mrCancel);
}

// ---- TXProgressDialog ----------------------------------------------------------------

void TXProgressDialog::InitDialog() {
  inherited::InitDialog();
  fFormClass = TXProgressDlg::StaticClass();
}

void TXProgressDialog::CreateForm() {
  inherited::CreateForm();
  if (TXProgressDlg* window = Window()) {
    window->SetOwnerDialog(this);
    ApplyCanCancel();
  }
}

void TXProgressDialog::Loaded() {
  inherited::Loaded();
  ApplyCanCancel();
}

void TXProgressDialog::SetCanCancel(bool Value) {
  inherited::SetCanCancel(Value);
  ApplyCanCancel();
}

void TXProgressDialog::ApplyCanCancel() {
  if (TXProgressDlg* window = Window()) window->ShowCancel(CanCancel());
}

void TXProgressDialog::SetPosition(int32_t Value) {
  if (TXProgressDlg* window = Window()) window->ProgressBar()->SetPosition(Value);
  inherited::SetPosition(Value);
}

// ---- Registration --------------------------------------------------------------------

namespace {
const std::initializer_list<Rtl::TClass>& Classes() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXStdFileDialog::StaticClass(),  TXOpenDialog::StaticClass(),  TXSaveDialog::StaticClass(),
      TXOpenPictureDialog::StaticClass(), TXProgressDlg::StaticClass(), TXProgressDialog::StaticClass()};
  return classes;
}
}  // namespace

void InitializeStdD() { Rtl::RegisterClasses(Classes()); }
void FinalizeStdD() { Rtl::UnRegisterClasses(Classes()); }

RTL_CLASS_IMPL(TXStdFileDialog)
RTL_CLASS_IMPL(TXOpenDialog)
RTL_CLASS_IMPL(TXSaveDialog)
RTL_CLASS_IMPL(TXOpenPictureDialog,
  .Property("Filter", &TXOpenPictureDialog::Filter, &TXOpenPictureDialog::SetFilter)
      .Stored(&TXOpenPictureDialog::IsFilterStored))
RTL_CLASS_IMPL(TXProgressDlg)
RTL_CLASS_IMPL(TXProgressDialog)

}  // namespace XStdD
