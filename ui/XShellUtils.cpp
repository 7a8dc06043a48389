#include "XShellUtils.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Shell.h"
#include "Rtl.StringList.h"
#include "XCore.Strings.h"
#include "XPlatform.System.h"

#include <QDir>
#include <QFileInfo>

namespace XShellUtils {

using XCore::Strings::xStr;

namespace {

// Numbers of the shell's answer: a start, and the error of a file it could not open.
constexpr uintptr_t ShellStarted = 42;
constexpr uintptr_t ShellFileNotFound = 2;
constexpr uintptr_t ShellNoAssociation = 31;  // no application for that verb

TShellFolder* Root = nullptr;

QString JoinPath(const QString& Folder, const QString& Relative) {
  return Relative.isEmpty() ? Folder : QDir::cleanPath(Folder + u'/' + Relative);
}

}  // namespace

TShellExecuteProc ShellExecuteProc = LauncherShellExecute;

uintptr_t LauncherShellExecute(const QString& Operation, const QString& File, const QString& Parameters,
                               const QString& Directory) {
  const QString target = xStr::Dequoted(File, u'"');
  const QString verb = Operation.toLower();
  bool started = false;
  if (verb.isEmpty() || verb == u"open") {
    started = Rtl::ShellExecute(target, Parameters, Directory);
  } else if (verb == u"explore") {
    // A folder shown in the file manager; a file has no such verb.
    if (!QFileInfo(target).isDir()) return ShellNoAssociation;
    started = Rtl::Launcher().OpenDocument(target, Directory);
  } else if (verb == u"edit") {
    // The desktop's application for the document, which never runs it.
    started = Rtl::Launcher().OpenDocument(target, Directory);
  } else if (verb == u"print") {
    // The document handed to the print spooler as data.
    if (!QFileInfo(target).isFile()) return ShellFileNotFound;
    started = Rtl::Launcher().StartProgram(QStringLiteral("lp"), {QStringLiteral("--"), target}, Directory);
  } else {
    return ShellNoAssociation;  // no counterpart: "runas", "properties", "find" and the rest
  }
  return started ? ShellStarted : ShellFileNotFound;
}

bool ShellExecuteFile(const QString& Operation, const QString& FileName, const QString& Parameters,
                      const QString& Directory) {
  const auto absentWhenEmpty = [](const QString& Text) { return Text.isEmpty() ? QString() : Text; };
  return ShellExecuteProc(Operation, xStr::Quoted(FileName, u'"'), absentWhenEmpty(Parameters),
                          absentWhenEmpty(Directory)) > 32;
}

QString GetDesktopFolder() {
  XPlatform::System::TXBVSystem* system = XPlatform::System::BVSystem();
  const QString folder = system ? system->DesktopFolder() : QString();
  if (folder.isEmpty()) throw Rtl::Exception(QStringLiteral("The desktop has no folder"));
  return QDir::cleanPath(folder);
}

// ---- TShellFolder --------------------------------------------------------------------

RTL_CLASS_IMPL(TShellFolder)

TShellFolder::TShellFolder(TShellFolder* Parent, const QString& RelativePath)
    : fParent(Parent ? Parent : Root), fRelativePath(RelativePath), fDetails(nullptr) {
  fFullPath = JoinPath(Parent ? Parent->FullPath() : GetDesktopFolder(), RelativePath);
  for (TShellFolder* ancestor = Parent ? Parent->Parent() : nullptr; ancestor; ancestor = ancestor->Parent()) ++fLevel;
  fDetails = Rtl::New<Rtl::TStringList>();
}

void TShellFolder::Destroy() {
  Rtl::FreeAndNil(fDetails);
  inherited::Destroy();
}

Rtl::TStrings* TShellFolder::GetDetails() const { return fDetails; }

void TShellFolder::SetDetails(Rtl::TStrings* Value) { fDetails->Assign(Value); }

TShellFolder* RootFolder() { return Root; }

void InitializeShellUtils() {
  try {
    Root = Rtl::New<TShellFolder>(nullptr, QString());
  } catch (const Rtl::Exception&) {
    Root = nullptr;  // a desktop without a folder leaves the tree without its root
  }
}

void FinalizeShellUtils() { Rtl::FreeAndNil(Root); }

}  // namespace XShellUtils
