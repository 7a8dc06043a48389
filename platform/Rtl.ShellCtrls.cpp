#include "Rtl.ShellCtrls.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace Rtl {

void TFolderTreeView::Construct() {
  inherited::Construct();
  SetReadOnly(true);  // a node's text is its folder's name
  SetRoot(QStringLiteral("/"));
}

void TFolderTreeView::SetRoot(const QString& Value) {
  ClearNodes();
  fOpened.clear();
  fRoot = QDir::cleanPath(Value);
  AddChild(nullptr, fRoot);
}

QString TFolderTreeView::PathOf(const TTreeNode* Node) const {
  QStringList names;
  for (; Node && Node->Parent(); Node = Node->Parent()) names.prepend(Node->Text());
  return QDir::cleanPath(fRoot + u'/' + names.join(u'/'));
}

QFileInfoList TFolderTreeView::SubFolders(TTreeNode* Node) const {
  QFileInfoList folders;
  const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | (ShowHidden ? QDir::Hidden : QDir::Filters());
  for (const QFileInfo& folder : QDir(PathOf(Node)).entryInfoList(filters, QDir::Name | QDir::IgnoreCase))
    if (!folder.isSymLink()) folders.append(folder);
  return folders;
}

void TFolderTreeView::OpenFolder(TTreeNode* Node) {
  if (std::find(fOpened.begin(), fOpened.end(), Node) != fOpened.end()) return;
  fOpened.push_back(Node);
  for (const QFileInfo& folder : SubFolders(Node)) AddChild(Node, folder.fileName());
}

void TFolderTreeView::RefreshFolder(TTreeNode* Node) {
  if (std::find(fOpened.begin(), fOpened.end(), Node) == fOpened.end()) return OpenFolder(Node);
  for (const QFileInfo& folder : SubFolders(Node)) {
    bool known = false;
    for (int i = 0; i < Node->Count() && !known; ++i) known = Node->Item(i)->Text() == folder.fileName();
    if (!known) AddChild(Node, folder.fileName());
  }
}

bool TFolderTreeView::SelectPath(const QString& Path) {
  const QString clean = QDir::cleanPath(Path);
  const QString prefix = fRoot == QStringLiteral("/") ? fRoot : fRoot + u'/';
  if (clean != fRoot && !clean.startsWith(prefix)) return false;
  TTreeNode* node = Nodes(0);
  const QStringList names = clean.mid(fRoot.size()).split(u'/', Qt::SkipEmptyParts);
  for (const QString& name : names) {
    OpenFolder(node);
    TTreeNode* next = nullptr;
    for (int i = 0; i < node->Count() && !next; ++i)
      if (node->Item(i)->Text() == name) next = node->Item(i);
    if (!next) return false;
    node = next;
  }
  SetSelected(node);
  return true;
}

RTL_CLASS_IMPL(TFolderTreeView)

}  // namespace Rtl
