// The folder tree: folders read when opened, paths selected through their parents.
#include "Rtl.ShellCtrls.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

QStringList ChildrenOf(TTreeNode* Node) {
  QStringList names;
  for (int i = 0; i < Node->Count(); ++i) names << Node->Item(i)->Text();
  return names;
}

}  // namespace

TEST(FolderTreeView, StartsAtTheRootOfTheFileSystem) {
  auto tree = MakeOwned<TFolderTreeView>(nullptr);
  ASSERT_EQ(tree->NodeCount(), 1);
  EXPECT_EQ(tree->Nodes(0)->Text(), QStringLiteral("/"));
  EXPECT_EQ(tree->PathOf(tree->Nodes(0)), QStringLiteral("/"));
  EXPECT_TRUE(tree->ReadOnly()) << "a folder's name is not edited in the tree";
}

TEST(FolderTreeView, OpensFoldersOnceAndSelectsPathsBelowTheRoot) {
  QTemporaryDir dir;
  for (const char* folder : {"b/inner", "a", ".hidden"}) ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
  QFile file(dir.filePath(QStringLiteral("file.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("link"))));
  auto tree = MakeOwned<TFolderTreeView>(nullptr);
  tree->SetRoot(dir.path());
  TTreeNode* root = tree->Nodes(0);
  tree->OpenFolder(root);
  tree->OpenFolder(root);
  EXPECT_EQ(ChildrenOf(root), QStringList({"a", "b"})) << "no files, hidden folders or links";
  ASSERT_TRUE(tree->SelectPath(dir.filePath(QStringLiteral("b/inner"))));
  EXPECT_EQ(tree->Selected()->Text(), QStringLiteral("inner"));
  EXPECT_EQ(tree->PathOf(tree->Selected()), dir.filePath(QStringLiteral("b/inner")));
  EXPECT_FALSE(tree->SelectPath(dir.filePath(QStringLiteral("b/missing"))));
  EXPECT_FALSE(tree->SelectPath(dir.path() + QStringLiteral("-other/b")));
}
