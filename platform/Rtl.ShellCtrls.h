// A tree view of the folders of the file system, rooted at "/": a folder's sub-folders are
// read when the folder is opened (or when a path below it is selected).
#pragma once

#include "Rtl.ComCtrls.h"

#include <QFileInfoList>

namespace Rtl {

class TFolderTreeView : public TCustomTreeView {
  RTL_CLASS(TFolderTreeView, TCustomTreeView)
public:
  using TCustomTreeView::TCustomTreeView;
  void Construct() override;

  const QString& Root() const { return fRoot; }
  // Starts the tree anew with the one node of Value (a folder path).
  void SetRoot(const QString& Value);
  // The folder a node stands for.
  QString PathOf(const TTreeNode* Node) const;
  // Reads the sub-folders of a node once (links to folders left out, hidden ones too unless
  // ShowHidden is set).
  void OpenFolder(TTreeNode* Node);
  // Adds the sub-folders made since an opened node was read.
  void RefreshFolder(TTreeNode* Node);
  bool ShowHidden = false;
  // Opens the folders down to Path and selects its node; false when Path is not below the
  // root or not there.
  bool SelectPath(const QString& Path);

private:
  QFileInfoList SubFolders(TTreeNode* Node) const;

  QString fRoot;
  std::vector<const TTreeNode*> fOpened;
};

}  // namespace Rtl
