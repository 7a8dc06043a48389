#include "XMorel.VCL.Dlgs.Folder.h"

#include "Rtl.StdCtrls.h"
#include "XCore.Registry.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XMorel.VCL.Shell.h"

#include <QDir>
#include <QFileInfo>

namespace XMorel::VCL::Dlgs::Folder {

using XKest::Gears::Work::I::LgText;

namespace {

template <class C>
C* Place(Rtl::TWinControl* Form, const char* Name, Rtl::TRect Bounds, Rtl::TAnchors Anchors) {
  C* control = Rtl::New<C>(Form);
  control->SetName(QString::fromLatin1(Name));
  control->SetParent(Form);
  control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  control->SetAnchors(Anchors);
  return control;
}

}  // namespace

void TXFolderDialogData::Assign(Rtl::TPersistent* Source) {
  if (auto* data = dynamic_cast<TXFolderDialogData*>(Source)) Folder = data->Folder;
  else inherited::Assign(Source);
}

void TXFolderFrm::Construct() {
  inherited::Construct();
  SetBorderStyle(Rtl::bsSizeable);
  SetPosition(Rtl::poScreenCenter);
  SetClientSize(480, 360);
  // Small enough to shrink, large enough that the buttons never cover one another.
  Constraints()->SetMinWidth(300);
  Constraints()->SetMinHeight(300);
  using Rtl::akBottom, Rtl::akLeft, Rtl::akRight, Rtl::akTop;
  InstructionLabel = Place<Rtl::TLabel>(this, "InstructionLabel", Rtl::Bounds(8, 11, 464, 15), {akLeft, akTop});
  FolderEdit = Place<Rtl::TEdit>(this, "FolderEdit", Rtl::Bounds(8, 30, 464, 21), {akLeft, akTop, akRight});
  FolderTreeView = Place<Shell::TXShellTreeView>(this, "FolderTreeView", Rtl::Bounds(8, 59, 464, 262),
                                                 {akLeft, akTop, akRight, akBottom});
  FolderTreeView->SetHideSelection(false);
  FolderTreeView->SetRightClickSelect(true);
  FolderTreeView->SetShowRoot(false);
  FolderTreeView->OnPathChanged = Shell::TXPathChangedEvent(this, &TXFolderFrm::FolderTreeViewPathChanged);
  NewFolderBtn = Place<Rtl::TButton>(this, "NewFolderBtn", Rtl::Bounds(8, 329, 120, 23), {akLeft, akBottom});
  NewFolderBtn->OnClick = Rtl::TNotifyEvent(this, &TXFolderFrm::NewFolderBtnClick);
  OKBtn = Place<Rtl::TButton>(this, "OKBtn", Rtl::Bounds(316, 329, 75, 23), {akRight, akBottom});
  OKBtn->SetDefault(true);
  OKBtn->OnClick = Rtl::TNotifyEvent(this, &TXFolderFrm::OKBtnClick);
  CancelBtn = Place<Rtl::TButton>(this, "CancelBtn", Rtl::Bounds(397, 329, 75, 23), {akRight, akBottom});
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(2);
  InfoLabel = Place<Rtl::TLabel>(this, "InfoLabel", Rtl::Bounds(136, 333, 170, 15), {akLeft, akBottom});
  InfoLabel->SetVisible(false);
  UpdateLanguage();
}

void TXFolderFrm::UpdateLanguage() {
  if (!OKBtn) return;
  OKBtn->SetCaption(LgText(XKest::Texts::TextOK));
  CancelBtn->SetCaption(LgText(XKest::Texts::TextCancel));
  NewFolderBtn->SetCaption(LgText(XKest::Texts::TextCreateNewFolder));
}

void TXFolderFrm::SetOptions(TXFolderDialogOptions* Value) {
  TXCustomForm::SetCaption(Value->Caption);
  InstructionLabel->SetCaption(Value->Instruction);
}

void TXFolderFrm::SetData(TXFolderDialogData* Value) {
  FolderEdit->SetText(Value->Folder);
  if (!Value->Folder.isEmpty() && QFileInfo(Value->Folder).isDir()) FolderTreeView->SelectPath(Value->Folder);
}

void TXFolderFrm::GetData(TXFolderDialogData* Value) {
  Value->Folder = XCore::Registry::AddPathDelimiter(FolderEdit->Text());
}

void TXFolderFrm::FolderTreeViewPathChanged(Rtl::TObject*, const QString& Path) { FolderEdit->SetText(Path); }

void TXFolderFrm::NewFolderBtnClick(Rtl::TObject*) {
  try {
    Rtl::TTreeNode* node = FolderTreeView->Selected();
    if (!node) return;
    const QString folder = XCore::Registry::NewSubFolder(FolderTreeView->PathOf(node), LgText(XKest::Texts::TextNewFolder));
    if (folder.isEmpty()) return;
    FolderEdit->SetText(folder);
    FolderTreeView->RefreshFolder(node);
    FolderTreeView->SelectPath(folder);
  } catch (...) {
  }
}

void TXFolderFrm::OKBtnClick(Rtl::TObject*) { SetModalResult(1); }

void TXFolderDialog::CreateObjects() {
  fOptions = Rtl::New<TXFolderDialogOptions>(this);
  fData = Rtl::New<TXFolderDialogData>(this);
}

void TXFolderDialog::CreateFormInstance() { fForm = Rtl::New<TXFolderFrm>(nullptr); }

RTL_CLASS_IMPL(TXFolderDialogOptions,
  .Property("Caption", &TXFolderDialogOptions::Caption)
  .Property("Instruction", &TXFolderDialogOptions::Instruction))
RTL_CLASS_IMPL(TXFolderDialogData, .Property("Folder", &TXFolderDialogData::Folder))
RTL_CLASS_IMPL(TXFolderFrm)
RTL_CLASS_IMPL(TXFolderDialog)

}  // namespace XMorel::VCL::Dlgs::Folder
