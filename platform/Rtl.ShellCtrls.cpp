#include "Rtl.ShellCtrls.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace Rtl {

void TFolderTreeView::Construct() {
  inherited::Construct();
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

void TFolderTreeView::OpenFolder(TTreeNode* Node) {
  if (std::find(fOpened.begin(), fOpened.end(), Node) != fOpened.end()) return;
  fOpened.push_back(Node);
  const QFileInfoList folders =
      QDir(PathOf(Node)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& folder : folders)
    if (!folder.isSymLink()) AddChild(Node, folder.fileName());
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
