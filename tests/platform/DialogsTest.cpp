#include "Rtl.Dialogs.h"
#include "Rtl.FontDialogs.h"
#include "Rtl.Graphics.h"
#include "Rtl.StringList.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QFontDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Rtl;

class TCloseAsker : public TComponent {
  RTL_CLASS(TCloseAsker, TComponent)
public:
  using TComponent::TComponent;
  void CanClose(TObject* Sender, bool& CanClose) {
    Seen << static_cast<TOpenDialog*>(Sender)->FileName;
    CanClose = Allow;
  }
  QStringList Seen;
  bool Allow = false;
};

RTL_CLASS_IMPL(TCloseAsker)

// Leaves out the files whose names end in ".tmp" and notes what it was asked.
class TIncludeAsker : public TComponent {
  RTL_CLASS(TIncludeAsker, TComponent)
public:
  using TComponent::TComponent;
  void IncludeItem(TObject*, const QString& Path, bool& Include) {
    Asked << QFileInfo(Path).fileName();
    Include = !Path.endsWith(QStringLiteral(".tmp"));
  }
  QStringList Asked;
};

RTL_CLASS_IMPL(TIncludeAsker)

namespace {

TEST(FileDialogNameFilters, TurnsDescriptionMaskPairsIntoToolkitFilters) {
  const struct {
    const char* Filter;
    QStringList Expected;
  } cases[] = {
    {"Text (*.txt)|*.txt", {"Text (*.txt)"}},
    {"Card images|*.bin", {"Card images (*.bin)"}},
    {"Pictures|*.jpg;*.png|All files (*.*)|*.*", {"Pictures (*.jpg *.png)", "All files (*)"}},
    {"Pictures (*.jpg;*.png)|*.jpg;*.png", {"Pictures (*.jpg *.png)"}},
    {"Notes (see below)|*.txt", {"Notes (see below) (*.txt)"}},
    {"dangling description", {}},
    {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDialogNameFilters(QString::fromUtf8(c.Filter)), c.Expected) << c.Filter;
}

// Every dialog runs offscreen and is answered through the seam.
class CommonDialogs : public testing::Test {
protected:
  void TearDown() override { SetCommonDialogHook({}); }

  QString PathOf(const QString& Name) const { return QDir(fFolder.path()).filePath(Name); }
  void Touch(const QString& Name) const {
    QFile file(PathOf(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Answers the next dialog with a typed name, first arming the answer to a prompt.
  static void Answer(const QString& Typed, std::optional<bool> Prompt = {}) {
    SetCommonDialogHook([=](QDialog& dialog) {
      if (Prompt) AnswerNextPrompt(*Prompt);
      AnswerFileDialog(dialog, Typed);
      if (dialog.isVisible()) CancelCommonDialog(dialog);  // the prompt or the name was refused
    });
  }

  QTemporaryDir fFolder;
};

TEST_F(CommonDialogs, SaveAppendsTheDefaultExtensionToATypedNameWithoutOne) {
  TOwned<TSaveDialog> dialog = MakeOwned<TSaveDialog>(nullptr);
  dialog->InitialDir = fFolder.path();
  dialog->DefaultExt = QStringLiteral("bin");
  dialog->Filter = QStringLiteral("Card images (*.bin)|*.bin|All (*.*)|*.*");
  Answer(QStringLiteral("card"));
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, PathOf("card.bin"));
  ASSERT_EQ(dialog->Files()->Count(), 1);
  EXPECT_EQ(dialog->Files()->Strings(0), PathOf("card.bin"));
  Answer(QStringLiteral("card.img"));
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, PathOf("card.img"));
}

// An initial folder that is missing opens its nearest existing parent.
TEST_F(CommonDialogs, StartsInTheFolderOfItsFileNameOrItsInitialFolderWithTheChosenFilter) {
  ASSERT_TRUE(QDir(fFolder.path()).mkdir(QStringLiteral("sub")));
  const struct {
    QString InitialDir, FileName, Folder, Typed;
  } cases[] = {
    {fFolder.path(), QStringLiteral("log.txt"), fFolder.path(), QStringLiteral("log.txt")},
    {fFolder.path(), PathOf("sub/old.txt"), PathOf("sub"), QStringLiteral("old.txt")},
    {PathOf("missing/deeper/"), QStringLiteral("log.txt"), fFolder.path(), QStringLiteral("log.txt")},
    {PathOf("sub/gone"), QString(), PathOf("sub"), QString()},
  };
  for (const auto& c : cases) {
    TOwned<TSaveDialog> dialog = MakeOwned<TSaveDialog>(nullptr);
    dialog->InitialDir = c.InitialDir;
    dialog->FileName = c.FileName;
    dialog->Filter = QStringLiteral("Text (*.txt)|*.txt|All (*.*)|*.*");
    dialog->FilterIndex = 2;
    QString seenFolder, seenName, seenFilter;
    SetCommonDialogHook([&](QDialog& shown) {
      auto& files = static_cast<QFileDialog&>(shown);
      seenFolder = files.directory().absolutePath();
      seenName = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      seenFilter = files.selectedNameFilter();
      CancelCommonDialog(shown);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(seenFolder, QDir(c.Folder).absolutePath());
    EXPECT_EQ(seenName, c.Typed);
    EXPECT_EQ(seenFilter, QStringLiteral("All (*)"));
    EXPECT_EQ(dialog->FileName, c.FileName) << "a cancelled dialog keeps its name";
  }
}

TEST_F(CommonDialogs, IncludeItemDecidesWhichFilesTheDialogListsWhenAskedFor) {
  for (const char* name : {"keep.txt", "drop.tmp"}) Touch(QString::fromLatin1(name));
  for (bool notify : {true, false}) {
    TOwned<TOpenDialog> dialog = MakeOwned<TOpenDialog>(nullptr);
    TOwned<TIncludeAsker> asker = MakeOwned<TIncludeAsker>(nullptr);
    dialog->InitialDir = fFolder.path();
    if (notify) dialog->Options.Include(ofEnableIncludeNotify);
    dialog->OnIncludeItem = TIncludeItemEvent(asker.get(), &TIncludeAsker::IncludeItem);
    QStringList listed;
    SetCommonDialogHook([&](QDialog& shown) {
      auto& files = static_cast<QFileDialog&>(shown);
      QAbstractItemModel* view = files.proxyModel();
      auto* model = shown.findChild<QFileSystemModel*>();
      ASSERT_NE(model, nullptr);
      const QModelIndex folder = model->index(fFolder.path());
      QTest::qWaitFor([&] { return model->rowCount(folder) == 2; }, 10000);
      for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex entry = model->index(row, 0, folder);
        if (!view || static_cast<QSortFilterProxyModel*>(view)->mapFromSource(entry).isValid())
          listed << model->fileName(entry);
      }
      CancelCommonDialog(shown);
    });
    EXPECT_FALSE(dialog->Execute());
    listed.sort();
    EXPECT_EQ(listed, notify ? QStringList({"keep.txt"}) : QStringList({"drop.tmp", "keep.txt"})) << notify;
    EXPECT_EQ(asker->Asked.contains(QStringLiteral("drop.tmp")), notify) << "asked only with the option";
  }
}

TEST_F(CommonDialogs, OverwritePromptDecidesWhetherAnExistingFileIsChosen) {
  Touch(QStringLiteral("taken.txt"));
  const struct {
    bool Prompt;
    std::optional<bool> Answer;
    bool Chosen;
  } cases[] = {{true, false, false}, {true, true, true}, {false, std::nullopt, true}};
  for (const auto& c : cases) {
    TOwned<TSaveDialog> dialog = MakeOwned<TSaveDialog>(nullptr);
    dialog->InitialDir = fFolder.path();
    if (c.Prompt) dialog->Options.Include(ofOverwritePrompt);
    Answer(QStringLiteral("taken.txt"), c.Answer);
    EXPECT_EQ(dialog->Execute(), c.Chosen);
    EXPECT_EQ(dialog->FileName, c.Chosen ? PathOf("taken.txt") : QString());
  }
}

TEST_F(CommonDialogs, OpenWithMustExistRefusesAMissingName) {
  Touch(QStringLiteral("here.txt"));
  const struct {
    bool MustExist;
    const char* Typed;
    bool Chosen;
  } cases[] = {{true, "gone.txt", false}, {true, "here.txt", true}, {false, "gone.txt", true}};
  for (const auto& c : cases) {
    TOwned<TOpenDialog> dialog = MakeOwned<TOpenDialog>(nullptr);
    dialog->InitialDir = fFolder.path();
    if (c.MustExist) dialog->Options.Include(ofFileMustExist);
    Answer(QString::fromUtf8(c.Typed), true);
    EXPECT_EQ(dialog->Execute(), c.Chosen) << c.Typed;
    if (c.Chosen) {
      EXPECT_EQ(dialog->FileName, PathOf(QString::fromUtf8(c.Typed)));
    }
  }
}

TEST_F(CommonDialogs, MultipleSelectionListsEveryChosenFile) {
  Touch(QStringLiteral("a.jpg"));
  Touch(QStringLiteral("b.jpg"));
  TOwned<TOpenDialog> dialog = MakeOwned<TOpenDialog>(nullptr);
  dialog->InitialDir = fFolder.path();
  dialog->Options = {ofAllowMultiSelect, ofFileMustExist};
  Answer(QStringLiteral("\"a.jpg\" \"b.jpg\""));
  ASSERT_TRUE(dialog->Execute());
  ASSERT_EQ(dialog->Files()->Count(), 2);
  EXPECT_EQ(dialog->Files()->Strings(0), PathOf("a.jpg"));
  EXPECT_EQ(dialog->Files()->Strings(1), PathOf("b.jpg"));
  EXPECT_EQ(dialog->FileName, PathOf("a.jpg"));
}

TEST_F(CommonDialogs, CanCloseSeesTheChosenNameAndMayKeepTheDialogOpen) {
  TOwned<TCloseAsker> owned = MakeOwned<TCloseAsker>(nullptr);
  TCloseAsker& asker = *owned;
  TOwned<TSaveDialog> dialog = MakeOwned<TSaveDialog>(nullptr);
  dialog->InitialDir = fFolder.path();
  dialog->OnCanClose = TCloseQueryEvent(&asker, &TCloseAsker::CanClose);
  Answer(QStringLiteral("refused.txt"));
  EXPECT_FALSE(dialog->Execute());
  asker.Allow = true;
  Answer(QStringLiteral("allowed.txt"));
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(asker.Seen, QStringList({PathOf("refused.txt"), PathOf("allowed.txt")}));
  EXPECT_EQ(dialog->FileName, PathOf("allowed.txt"));
}

TEST_F(CommonDialogs, ColourDialogStartsWithItsColourAndKeepsItWhenCancelled) {
  TOwned<TColorDialog> dialog = MakeOwned<TColorDialog>(nullptr);
  dialog->Color = 0x336699;  // B=33 G=66 R=99
  QColor shown;
  SetCommonDialogHook([&](QDialog& d) {
    auto& chooser = static_cast<QColorDialog&>(d);
    shown = chooser.currentColor();
    chooser.setCurrentColor(QColor(0x10, 0x20, 0x30));
    CancelCommonDialog(d);
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(shown, QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(dialog->Color, 0x336699);
}

TEST_F(CommonDialogs, ColourDialogAnswersTheChosenColourAndItsCustomColours) {
  TOwned<TColorDialog> dialog = MakeOwned<TColorDialog>(nullptr);
  dialog->Color = clSilver;
  dialog->CustomColors()->Add(QStringLiteral("ColorB=0000FF"));
  QColor customB, customC;
  SetCommonDialogHook([&](QDialog& d) {
    customB = QColorDialog::customColor(1);
    customC = QColorDialog::customColor(2);
    static_cast<QColorDialog&>(d).setCurrentColor(QColor(0x10, 0x20, 0x30));
    d.accept();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->Color, 0x302010);
  EXPECT_EQ(customB, QColor(0xFF, 0, 0));
  EXPECT_EQ(customC, QColor(Qt::white));
  EXPECT_EQ(dialog->CustomColors()->Values(QStringLiteral("ColorB")), QStringLiteral("0000FF"));
  EXPECT_EQ(dialog->CustomColors()->Count(), 16);
}

TEST_F(CommonDialogs, FontDialogShowsItsFontAndTakesTheChosenFaceSizeAndStyleOnlyWhenConfirmed) {
  TOwned<TFontDialog> dialog = MakeOwned<TFontDialog>(nullptr);
  dialog->Font()->SetName(QStringLiteral("DejaVu Sans"));
  dialog->Font()->SetSize(12);
  dialog->Font()->SetColor(clRed);
  dialog->Font()->SetCharset(238);
  QFont shown;
  for (bool confirm : {false, true}) {
    SetCommonDialogHook([&](QDialog& d) {
      auto& chooser = static_cast<QFontDialog&>(d);
      shown = chooser.currentFont();
      QFont chosen(QStringLiteral("DejaVu Serif"), 20);
      chosen.setBold(true);
      chosen.setItalic(true);
      chooser.setCurrentFont(chosen);
      if (confirm) d.accept();
      else CancelCommonDialog(d);
    });
    EXPECT_EQ(dialog->Execute(), confirm);
  }
  EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Sans")) << "the second run starts from the first run's font";
  EXPECT_EQ(shown.pointSize(), 12);
  EXPECT_EQ(dialog->Font()->Name(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(dialog->Font()->Size(), 20);
  EXPECT_EQ(dialog->Font()->Style(), TFontStyles({fsBold, fsItalic}));
  EXPECT_EQ(dialog->Font()->Color(), clRed) << "the colour is not the dialog's";
  EXPECT_EQ(dialog->Font()->Charset(), 238);
}

}  // namespace
