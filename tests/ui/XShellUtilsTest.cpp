// Shell utilities: the quoting and absent values of the shell call and its success number,
// the launcher behind it, and the folder nodes under the desktop folder.
#include "XShellUtils.h"

#include "Rtl.StringList.h"

#include "../support/LauncherDouble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XShellUtils;

namespace {

// A shell call that records its arguments and answers a set number.
struct TShellCall {
  static inline QStringList Arguments;
  static inline bool ParametersNull = false, DirectoryNull = false;
  static inline uintptr_t Answer = 33;

  static uintptr_t Record(const QString& Operation, const QString& File, const QString& Parameters,
                          const QString& Directory) {
    Arguments = {Operation, File, Parameters, Directory};
    ParametersNull = Parameters.isNull();
    DirectoryNull = Directory.isNull();
    return Answer;
  }
};

class ShellCallScope {
public:
  ShellCallScope() : fPrevious(ShellExecuteProc) { ShellExecuteProc = TShellCall::Record; }
  ~ShellCallScope() { ShellExecuteProc = fPrevious; }

private:
  TShellExecuteProc fPrevious;
};

}  // namespace

TEST(ShellExecuteFile, QuotesTheFilePassesEmptyValuesAsAbsentAndSucceedsAbove32) {
  ShellCallScope scope;
  const struct {
    const char *File, *Parameters, *Directory;
    uintptr_t Answer;
    const char* Passed;
    bool Result;
  } cases[] = {
      {"/tmp/a b.txt", "", "", 33, "\"/tmp/a b.txt\"", true},
      {"\"/tmp/a b.txt\"", "-x", "/tmp", 42, "\"/tmp/a b.txt\"", true},
      {"\"half", "", "", 33, "\"half", true},
      {"say \"hi\"", "", "", 33, "\"say \"\"hi\"\"\"", true},
      {"", "", "", 33, "", true},
      {"/tmp/x", "", "", 32, "\"/tmp/x\"", false},
      {"/tmp/x", "", "", 0, "\"/tmp/x\"", false},
  };
  for (const auto& c : cases) {
    TShellCall::Answer = c.Answer;
    EXPECT_EQ(ShellExecuteFile(QStringLiteral("open"), QString::fromUtf8(c.File), QString::fromUtf8(c.Parameters),
                               QString::fromUtf8(c.Directory)),
              c.Result)
        << c.File;
    EXPECT_EQ(TShellCall::Arguments[1], QString::fromUtf8(c.Passed));
    EXPECT_EQ(TShellCall::ParametersNull, !*c.Parameters) << c.File;
    EXPECT_EQ(TShellCall::DirectoryNull, !*c.Directory) << c.File;
  }
}

TEST(ShellExecuteFile, DocumentsGoToTheOpenerAndOnlyParametersStartAProgram) {
  TLauncherDouble launcher;
  EXPECT_TRUE(ShellExecuteFile(QStringLiteral("open"), QStringLiteral("/photos/IMG 1.JPG"), {}, QStringLiteral("/photos")));
  EXPECT_TRUE(ShellExecuteFile({}, QStringLiteral("https://example.org/?q=a b"), {}, {}));
  EXPECT_TRUE(ShellExecuteFile(QStringLiteral("open"), QStringLiteral("/usr/bin/tool"), QStringLiteral("-a \"b c\" $(x)"), {}));
  EXPECT_FALSE(ShellExecuteFile(QStringLiteral("open"), {}, {}, {}));
  const std::vector<TLauncherDouble::TRequest> expected = {
      {QStringLiteral("open"), QStringLiteral("/photos/IMG 1.JPG")},
      {QStringLiteral("open"), QStringLiteral("https://example.org/?q=a b")},
      {QStringLiteral("start"), QStringLiteral("/usr/bin/tool"), QStringLiteral("-a"), QStringLiteral("b c"), QStringLiteral("$(x)")}};
  EXPECT_EQ(launcher.Requests, expected);
  EXPECT_EQ(launcher.Folders.front(), QStringLiteral("/photos"));
  launcher.OpenSucceeds = false;
  EXPECT_FALSE(ShellExecuteFile(QStringLiteral("open"), QStringLiteral("/x"), {}, {}));
}

TEST(ShellFolders, NodesStandOnPathsBelowTheDesktopAndCountTheirLevel) {
  TShellFolder* root = RootFolder();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FullPath(), GetDesktopFolder());
  EXPECT_EQ(root->Parent(), nullptr);

  Rtl::TOwned child(Rtl::New<TShellFolder>(root, QStringLiteral("Photos")));
  Rtl::TOwned grandchild(Rtl::New<TShellFolder>(child.get(), QStringLiteral("2024/May")));
  Rtl::TOwned loose(Rtl::New<TShellFolder>(nullptr, QStringLiteral("Notes")));
  EXPECT_EQ(child->Level(), 0);
  EXPECT_EQ(grandchild->Level(), 1);
  EXPECT_EQ(loose->Level(), 0);
  EXPECT_EQ(loose->Parent(), root);
  EXPECT_EQ(grandchild->FullPath(), GetDesktopFolder() + QStringLiteral("/Photos/2024/May"));
  EXPECT_EQ(grandchild->RelativePath(), QStringLiteral("2024/May"));
  EXPECT_EQ(loose->FullPath(), GetDesktopFolder() + QStringLiteral("/Notes"));

  Rtl::TOwned details(Rtl::New<Rtl::TStringList>());
  details->Add(QStringLiteral("Size"));
  child->SetDetails(details.get());
  EXPECT_EQ(child->GetDetails()->Strings(0), QStringLiteral("Size"));
}

// Each verb does its own thing with the launcher; no verb runs a document as a program.
TEST(ShellExecuteFile, VerbsOpenExploreEditOrPrintAndTheRestAreRefused) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("notes.txt"));
  QFile(file).open(QIODevice::WriteOnly);
  const struct {
    const char* Verb;
    QString Target;
    bool Result;
    TLauncherDouble::TRequest Request;  // empty: nothing asked of the launcher
  } cases[] = {
      {"open", file, true, {"open", file}},
      {"OPEN", file, true, {"open", file}},
      {"explore", folder.path(), true, {"open", folder.path()}},
      {"explore", file, false, {}},
      {"edit", file, true, {"open", file}},
      {"print", file, true, {"start", "lp", "--", file}},
      {"print", folder.filePath(QStringLiteral("missing.txt")), false, {}},
      {"runas", file, false, {}},
      {"properties", file, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Verb);
    TLauncherDouble launcher;
    EXPECT_EQ(ShellExecuteFile(QString::fromLatin1(c.Verb), c.Target, {}, {}), c.Result);
    EXPECT_EQ(launcher.Requests.empty() ? TLauncherDouble::TRequest() : launcher.Requests.front(), c.Request);
  }
}
