// The folder dialog: a caption, an instruction, the folder's path in an edit, the folder
// tree and a button that makes a new folder under the selected one.
#pragma once

#include "XMorel.Dlgs.h"

namespace Rtl {
class TButton;
class TEdit;
class TLabel;
}

namespace XMorel::VCL::Shell {
class TXShellTreeView;
}

namespace XMorel::VCL::Dlgs::Folder {

class TXFolderDialogOptions : public XMorel::Dlgs::TXDialogData {
  RTL_CLASS(TXFolderDialogOptions, XMorel::Dlgs::TXDialogData)
public:
  using TXDialogData::TXDialogData;
  QString Caption;
  QString Instruction;
};

class TXFolderDialogData : public XMorel::Dlgs::TXDialogData {
  RTL_CLASS(TXFolderDialogData, XMorel::Dlgs::TXDialogData)
public:
  using TXDialogData::TXDialogData;
  void Assign(Rtl::TPersistent* Source) override;
  QString Folder;  // after OK with a trailing "/"
};

class TXFolderFrm : public XMorel::VCL::Forms::TXCustomForm,
                    public virtual XMorel::Interfaces::IXOptions<TXFolderDialogOptions>,
                    public virtual XMorel::Interfaces::IXData<TXFolderDialogData> {
  RTL_CLASS(TXFolderFrm, XMorel::VCL::Forms::TXCustomForm)
public:
  using TXCustomForm::TXCustomForm;
  void Construct() override;

  void SetOptions(TXFolderDialogOptions* Value) override;
  // An existing folder is selected in the tree.
  void SetData(TXFolderDialogData* Value) override;
  void GetData(TXFolderDialogData* Value) override;

  Rtl::TLabel* InstructionLabel = nullptr;
  Rtl::TEdit* FolderEdit = nullptr;
  Shell::TXShellTreeView* FolderTreeView = nullptr;
  Rtl::TButton* NewFolderBtn = nullptr;
  Rtl::TButton* OKBtn = nullptr;
  Rtl::TButton* CancelBtn = nullptr;
  Rtl::TLabel* InfoLabel = nullptr;

  void FolderTreeViewPathChanged(Rtl::TObject* Sender, const QString& Path);
  // A new folder (the language's name, then with 1, 2 ...) under the selected one, selected.
  void NewFolderBtnClick(Rtl::TObject* Sender);
  void OKBtnClick(Rtl::TObject* Sender);

protected:
  void UpdateLanguage() override;
};

using TXFolderDialogBase = XMorel::Dlgs::TXDialog<TXFolderDialogOptions, TXFolderDialogData, TXFolderFrm>;

class TXFolderDialog : public TXFolderDialogBase {
  RTL_CLASS(TXFolderDialog, TXFolderDialogBase)
public:
  using TXFolderDialogBase::TXFolderDialogBase;
  TXFolderDialogOptions* Options() const { return fOptions; }
  TXFolderDialogData* Data() const { return fData; }

protected:
  void CreateObjects() override;
  void CreateFormInstance() override;
};

}  // namespace XMorel::VCL::Dlgs::Folder
