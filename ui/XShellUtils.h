// Opening files, folders, web pages and mail links for the framework, and the nodes of the
// folder tree rooted at the user's desktop folder.
#pragma once

#include "Rtl.Objects.h"

#include <QString>
#include <cstdint>

namespace Rtl {
class TStrings;
class TStringList;
}

namespace XShellUtils {

// The shell's answer: above 32 a start, 32 and below an error number.
using TShellExecuteProc = uintptr_t (*)(const QString& Operation, const QString& File, const QString& Parameters,
                                        const QString& Directory);
// The call ShellExecuteFile makes; by default the platform's launcher (the file unquoted
// again, so that it travels as one argument), by verb: "open" (or none) opens the document
// or, with parameters, starts the program; "explore" opens a folder; "edit" opens the
// document in the desktop's application for it; "print" hands a file to the print spooler
// (lp). A document is never run. Other verbs have no counterpart and answer 31 (no
// association). Tests put their own call in its place.
extern TShellExecuteProc ShellExecuteProc;
uintptr_t LauncherShellExecute(const QString& Operation, const QString& File, const QString& Parameters,
                               const QString& Directory);

// Performs Operation (a verb; empty for the default) on FileName put in double quotes
// unless it begins with one; empty Parameters and Directory are passed as absent. True
// when the answer is above 32. Without Parameters the file goes to the desktop's opener;
// with them the caller asks to run the program FileName.
bool ShellExecuteFile(const QString& Operation, const QString& FileName, const QString& Parameters,
                      const QString& Directory);

// The user's desktop folder; raises when the desktop has none.
QString GetDesktopFolder();

// One folder of the tree: its path relative to its parent and its full path.
class TShellFolder : public Rtl::TObject {
  RTL_CLASS(TShellFolder, Rtl::TObject)
public:
  // Without a parent the node hangs below the root node and its full path starts at the
  // desktop folder (raises when there is none).
  TShellFolder(TShellFolder* Parent, const QString& RelativePath);
  void Destroy() override;

  TShellFolder* Parent() const { return fParent; }
  const QString& RelativePath() const { return fRelativePath; }
  const QString& FullPath() const { return fFullPath; }
  // The number of ancestors above the given parent: a child of the root has level 0.
  int32_t Level() const { return fLevel; }
  Rtl::TStrings* GetDetails() const;
  void SetDetails(Rtl::TStrings* Value);

private:
  TShellFolder* fParent;
  QString fRelativePath;
  QString fFullPath;
  int32_t fLevel = 0;
  Rtl::TStringList* fDetails;
};

// The node of the desktop folder; nil when the desktop has no folder.
TShellFolder* RootFolder();

void InitializeShellUtils();
void FinalizeShellUtils();

}  // namespace XShellUtils
