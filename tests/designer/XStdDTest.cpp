// The designer's dialogs offscreen: file dialogs answered and cancelled from their loop,
// the stored filter of the picture dialog, the progress window's size and Cancel button,
// and the one-line text dialog's OK button.
#include "XEditFrD.h"
#include "XStdD.h"

#include "XCommandFr.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Indicators.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.ExtDlgs.h"
#include "Rtl.GroupBoxes.h"
#include "Rtl.ObjectText.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Streams.h"
#include "Rtl.StringList.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The object text of a component as a form file stores it.
QByteArray StoredText(Rtl::TComponent* Component) {
  Rtl::TOwned<Rtl::TMemoryStream> binary = Rtl::MakeOwned<Rtl::TMemoryStream>();
  Rtl::WriteComponentBinary(binary.get(), Component);
  return Rtl::ObjectBinaryToText(QByteArray(static_cast<const char*>(binary->Memory()), int(binary->Size())));
}

// Runs Hook once the next common dialog is open; the hook is gone afterwards.
struct TDialogHook {
  explicit TDialogHook(Rtl::TCommonDialogHook Hook) { Rtl::SetCommonDialogHook(std::move(Hook)); }
  ~TDialogHook() { Rtl::SetCommonDialogHook({}); }
};

TEST(FileDialogs, ACancelledDialogGivesTwoAndKeepsTheFileName) {
  for (Rtl::TClass dialogClass : {XStdD::TXOpenDialog::StaticClass(), XStdD::TXSaveDialog::StaticClass(),
                                  XStdD::TXOpenPictureDialog::StaticClass()}) {
    Rtl::TOwned<XStdD::TXStdFileDialog> dialog(
        static_cast<XStdD::TXStdFileDialog*>(dialogClass->NewComponent(nullptr)));
    dialog->SetFileName(QStringLiteral("/sets/Summer.prj"));
    TDialogHook hook(Rtl::CancelCommonDialog);
    EXPECT_EQ(dialog->ExecuteModal(), 2) << dialogClass->Name.toStdString();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), QStringLiteral("/sets/Summer.prj"));
  }
}

TEST(FileDialogs, AChoiceGivesOneWithTheFileAndTheSettingsReachTheInnerDialog) {
  QTemporaryDir folder;
  Rtl::TOwned<XStdD::TXOpenDialog> dialog = Rtl::MakeOwned<XStdD::TXOpenDialog>(nullptr);
  dialog->SetCaption(QStringLiteral("Open a set"));
  dialog->SetFilter(QStringLiteral("Project File (*.prj)|*.prj"));
  dialog->SetDefaultExt(QStringLiteral("prj"));
  dialog->SetInitialDir(folder.path());
  dialog->SetOptions({Rtl::ofAllowMultiSelect, Rtl::ofFileMustExist});
  const QString chosen = folder.filePath(QStringLiteral("a.prj"));
  QFile(chosen).open(QIODevice::WriteOnly);
  QString title;
  TDialogHook hook([&](QDialog& Dialog) {
    title = Dialog.windowTitle();
    Rtl::AnswerFileDialog(Dialog, chosen);
  });
  EXPECT_EQ(dialog->ExecuteModal(), 1);
  EXPECT_EQ(title, QStringLiteral("Open a set"));
  EXPECT_EQ(dialog->FileName(), chosen);
  ASSERT_EQ(dialog->Files()->Count(), 1);
  EXPECT_EQ(dialog->Files()->Strings(0), chosen);
  EXPECT_EQ(dialog->Inner()->Filter, QStringLiteral("Project File (*.prj)|*.prj"));
  EXPECT_EQ(dialog->Inner()->InitialDir, folder.path());
  EXPECT_TRUE(dialog->Inner()->Options.Contains(Rtl::ofAllowMultiSelect));
}

TEST(FileDialogs, ThePictureDialogStoresItsFilterOnlyWhenItDiffersFromTheGraphicFormats) {
  Rtl::TOwned<XStdD::TXOpenPictureDialog> dialog = Rtl::MakeOwned<XStdD::TXOpenPictureDialog>(nullptr);
  const QString formats = Rtl::GraphicFilter(Rtl::TGraphic::StaticClass());
  EXPECT_EQ(dialog->Filter(), formats);
  for (const char* mask : {"*.jpg", "*.png", "*.bmp"}) EXPECT_TRUE(formats.contains(QLatin1String(mask))) << mask;
  EXPECT_FALSE(StoredText(dialog.get()).contains("Filter"));
  dialog->SetFilter(QStringLiteral("JPEG|*.jpg"));
  EXPECT_TRUE(StoredText(dialog.get()).contains("Filter = 'JPEG|*.jpg'"));
}

TEST(ProgressDialog, TheWindowIsShorterWithoutCancelAndCancelClosesIt) {
  Rtl::TOwned<XStdD::TXProgressDialog> dialog = Rtl::MakeOwned<XStdD::TXProgressDialog>(nullptr);
  dialog->SetCanCancel(true);
  ASSERT_TRUE(dialog->Show());
  XStdD::TXProgressDlg* window = dialog->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ClientWidth(), 366);
  EXPECT_EQ(window->ClientHeight(), 63);
  EXPECT_TRUE(window->CancelButton()->Visible());
  dialog->SetCanCancel(false);
  EXPECT_EQ(window->ClientHeight(), 32);
  EXPECT_FALSE(window->CancelButton()->Visible());

  dialog->SetPosition(250);
  EXPECT_EQ(window->ProgressBar()->Position(), 250);
  EXPECT_EQ(window->ProgressBar()->Max(), 1000);

  dialog->SetCanCancel(true);
  window->CancelButton()->Click();
  EXPECT_TRUE(dialog->Canceled());
  EXPECT_EQ(dialog->ModalResult(), 2);
  EXPECT_FALSE(dialog->IsVisible());
}

TEST(EditDialog, OkNeedsMoreThanBlanks) {
  const struct {
    const char* Text;
    bool Acceptable;
  } cases[] = {{"", false}, {"   ", false}, {" \t\r\n ", false}, {"a", true}, {"  Summer 2026  ", true}};
  for (const auto& c : cases)
    EXPECT_EQ(XEditFrD::TXEditDialog::IsAcceptable(QString::fromLatin1(c.Text)), c.Acceptable) << '"' << c.Text << '"';
}

// The OK button of the dialog's command frame.
Rtl::TControl* OkButton(XEditFrD::TXEditDialog* Dialog) {
  XCommandFr::TXCommandFrame* frame = Dialog->CommandFrame();
  for (int i = 0; frame && i < frame->ComponentCount(); ++i)
    if (auto* button = dynamic_cast<XCommandFr::TXButton*>(frame->Components(i)); button && button->Tag() == 1)
      return button;
  return nullptr;
}

TEST(EditDialog, TheTextIsKeptAsTypedAndOkFollowsIt) {
  Rtl::TOwned<XEditFrD::TXEditDialog> dialog = Rtl::MakeOwned<XEditFrD::TXEditDialog>(nullptr);
  dialog->EditCaption = QStringLiteral("Title");
  dialog->EditText.clear();
  QList<bool> enabled;
  QString caption;
  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<XEditFrD::TXEditFre*>(dialog->ContentFrame());
    Rtl::TControl* ok = OkButton(dialog.get());
    if (!frame || !ok) return dialog->Close(2), void();
    caption = frame->EditGroupBox()->Caption();
    enabled << ok->Enabled();
    frame->Edit()->SetText(QStringLiteral("    "));
    enabled << ok->Enabled();
    frame->Edit()->SetText(QStringLiteral("  Summer  "));
    enabled << ok->Enabled();
    dialog->Close(1);
  });
  EXPECT_EQ(dialog->ExecuteModal(), 1);
  EXPECT_EQ(caption, QStringLiteral("Title"));
  EXPECT_EQ(enabled, (QList<bool>{false, false, true})) << "empty start, spaces only, a word in spaces";
  EXPECT_EQ(dialog->EditText, QStringLiteral("  Summer  "));

  QTimer::singleShot(0, [&] {
    auto* frame = dynamic_cast<XEditFrD::TXEditFre*>(dialog->ContentFrame());
    if (frame) frame->Edit()->SetText(QStringLiteral("Winter"));
    dialog->Close(2);
  });
  EXPECT_EQ(dialog->ExecuteModal(), 2);
  EXPECT_EQ(dialog->EditText, QStringLiteral("  Summer  ")) << "a cancelled dialog keeps the text";
}

}  // namespace
