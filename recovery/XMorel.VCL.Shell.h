// The folder tree of the folder dialog: every folder, hidden ones too, rooted at "/"; it
// tells the path of the folder selected.
#pragma once

#include "Rtl.ShellCtrls.h"

namespace XMorel::VCL::Shell {

using TXPathChangedEvent = Rtl::TEvent<void(Rtl::TObject* Sender, const QString& Path)>;

class TXShellTreeView : public Rtl::TFolderTreeView {
  RTL_CLASS(TXShellTreeView, Rtl::TFolderTreeView)
public:
  using TFolderTreeView::TFolderTreeView;
  void Construct() override;
  // The path of the selected folder; empty when none is selected.
  QString SelectedPath() const;
  // Raised with the folder's path whenever the selection changes.
  TXPathChangedEvent OnPathChanged;

protected:
  void Change(Rtl::TTreeNode* Node) override;
};

}  // namespace XMorel::VCL::Shell
