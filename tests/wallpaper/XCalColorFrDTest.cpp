// The calendar colours dialog offscreen (its rows, the default choice, OK and Cancel, the
// file buttons) and colour files: their exact shape, both readable forms, and files that
// must change nothing.
#include "../support/ByteMutation.h"
#include "Rtl.Dialogs.h"
#include "Rtl.StdCtrls.h"
#include "WallpaperTestSupport.h"
#include "XCalColorFrD.h"
#include "XCommandFr.h"
#include "XGraphicCtrls.h"
#include "XMedia.Colors.Containers.h"
#include "XMorel.VCL.Colors.h"
#include "XObjectFiler.h"
#include "XPlatform.System.h"

#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XCalColorFrD;

namespace {

using Rtl::clNone;

// What OnColorChanged reported, one line per call: the first colour and the default choice.
class TChanges : public Rtl::TObject {
  RTL_CLASS(TChanges, Rtl::TObject)
public:
  void Changed(Rtl::TObject*, TXCalendarColors* Colors, bool UseDefault) {
    Lines << QStringLiteral("%1 %2").arg(Colors->BgColor()).arg(UseDefault);
  }
  QStringList Lines;
};
RTL_CLASS_IMPL(TChanges)

Rtl::TOwned<TXCalendarColors> ColorsOf(std::initializer_list<std::pair<int, Rtl::TColor>> Values) {
  Rtl::TOwned<TXCalendarColors> colors = Rtl::MakeOwned<TXCalendarColors>();
  for (const auto& [index, color] : Values) colors->SetColor(index, color);
  return colors;
}

QList<Rtl::TColor> AllOf(const TXCalendarColors* Colors) {
  QList<Rtl::TColor> all;
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) all << Colors->Color(i);
  return all;
}

QByteArray ReadBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ColorFiles : public WallpaperTest::DataFolderTest {};

TEST_F(ColorFiles, ATwoColourFileHasTheXmlShapeAndReadsBackWithTheRestUnset) {
  Rtl::TOwned<TXCalendarColors> colors = ColorsOf({{0, 3355443}, {10, 255}});
  const QString path = data + "two.dcl";
  ASSERT_TRUE(SaveColorsFile(path, colors.get()));
  EXPECT_EQ(ReadBytes(path),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<objects><o name=\"\"><p name=\"ObjClassName\">TXCalendarColors</p>"
                       "<o name=\"Obj\"><p name=\"BgColor\">3355443</p><p name=\"GridColor\">255</p></o></o></objects>\r\n"));
  Rtl::TOwned<TXCalendarColors> read = ColorsOf({{3, 7}});
  ASSERT_TRUE(LoadColorsFile(path, read.get()));
  EXPECT_EQ(AllOf(read.get()), AllOf(colors.get()));
  EXPECT_EQ(read->HolidayBgColor(), clNone);
}

TEST_F(ColorFiles, ObjectTextAndTheDesignersFormLoadAndOtherFilesChangeNothing) {
  const struct {
    const char* Name;
    QByteArray Text;
    bool Reads;
  } cases[] = {
      {"object text",
       "object TXObjectComponent\r\n  ObjClassName = 'TXCalendarColors'\r\n  Obj.BgColor = 3355443\r\n"
       "  Obj.GridColor = 255\r\nend\r\n",
       true},
      {"with a tag",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<objects><o name=\"\"><p name=\"Tag\">0</p>"
       "<p name=\"ObjClassName\">TXCalendarColors</p><o name=\"Obj\"><p name=\"BgColor\">3355443</p>"
       "<p name=\"GridColor\">255</p></o></o></objects>\r\n",
       true},
      {"another class",
       "<?xml version=\"1.0\"?>\r\n<objects><o name=\"\"><p name=\"ObjClassName\">TStringList</p>"
       "<o name=\"Obj\"><p name=\"BgColor\">1</p></o></o></objects>",
       false},
      {"another class as text", "object TXObjectComponent\r\n  ObjClassName = 'TXCalendarColorsDialog'\r\nend\r\n", false},
      {"no class", "<objects><o name=\"\"><o name=\"Obj\"><p name=\"BgColor\">1</p></o></o></objects>", false},
      {"empty", "", false},
      {"not a colour file", "\x89PNG\r\n\x1a\n", false},
  };
  for (const auto& c : cases) {
    WriteFile("c.dcl", c.Text);
    Rtl::TOwned<TXCalendarColors> colors = ColorsOf({{4, 99}});
    EXPECT_EQ(LoadColorsFile(data + "c.dcl", colors.get()), c.Reads) << c.Name;
    if (c.Reads) {
      EXPECT_EQ(colors->BgColor(), 3355443) << c.Name;
      EXPECT_EQ(colors->GridColor(), 255) << c.Name;
      EXPECT_EQ(colors->DayColor(), clNone) << c.Name;
    } else {
      EXPECT_EQ(AllOf(colors.get()), AllOf(ColorsOf({{4, 99}}).get())) << c.Name;
    }
  }
}

TEST_F(ColorFiles, AFileLargerThanAnyColourFileIsNotRead) {
  QByteArray text = "object TXObjectComponent\r\n  ObjClassName = 'TXCalendarColors'\r\n  Obj.BgColor = 1\r\n";
  text += QByteArray(MaxColorFileSize, ' ') + "end\r\n";
  WriteFile("big.dcl", text);
  Rtl::TOwned<TXCalendarColors> colors = Rtl::MakeOwned<TXCalendarColors>();
  EXPECT_FALSE(LoadColorsFile(data + "big.dcl", colors.get()));
  EXPECT_EQ(colors->BgColor(), clNone);
  EXPECT_FALSE(LoadColorsFile(data + "missing.dcl", colors.get()));
}

// Damaged colour files, object text and XML: reading always ends, and a file either reads
// or leaves the colours as they were.
TEST(ColorFileMutation, DamagedFilesReadOrChangeNothing) {
  Rtl::TOwned<TXCalendarColors> source = ColorsOf({{0, 3355443}, {5, 0xFF}, {10, 255}});
  QString xml, text;
  ASSERT_TRUE(XObjectFiler::ObjectToText(source.get(), xml, false, false, nullptr));
  ASSERT_TRUE(XObjectFiler::ObjectToText(source.get(), text, true, false, nullptr));
  std::mt19937 random(4108);
  for (const QString& seed : {xml, text}) {
    for (int round = 0; round < 1500; ++round) {
      const QByteArray damaged = ByteMutation::MutateBytes(Rtl::ToAnsi(seed), random,
                                                           {"<o name=\"Obj\">", "</o>", "<p name=\"", "object ", "end\r\n", "'"});
      Rtl::TOwned<TXCalendarColors> colors = ColorsOf({{1, 42}});
      if (!ReadColorsText(Rtl::FromAnsi(damaged), colors.get())) {
        ASSERT_EQ(AllOf(colors.get()), AllOf(ColorsOf({{1, 42}}).get())) << damaged.toStdString();
      }
    }
  }
}

// ---- Frame and dialog ----------------------------------------------------------------

class ColorsDialog : public WallpaperTest::DataFolderTest {
protected:
  void TearDown() override {
    Rtl::SetCommonDialogHook(nullptr);
    DataFolderTest::TearDown();
  }
  // Runs the dialog; once its loop runs, Steps runs on its frame and the dialog closes with
  // Result.
  bool Run(TXCalendarColorsDialog* Dialog, int32_t Result, const std::function<void(TXCalendarColorsFre*)>& Steps) {
    QTimer::singleShot(0, [=] {
      Steps(Dialog->Frame());
      Dialog->PostIntCommand(nullptr, 0, XEngine::xhtNone, QString(), XDlg::CloseDialogCommand, QString::number(Result));
    });
    return Dialog->Execute();
  }
  Rtl::TOwned<TXCalendarColorsDialog> NewDialog() {
    Rtl::TOwned<TXCalendarColorsDialog> dialog = Rtl::MakeOwned<TXCalendarColorsDialog>(nullptr);
    dialog->SetCalendarColors(ColorsOf({{0, 0x111111}, {1, 0x222222}}).get());
    dialog->SetDefaultColors(ColorsOf({{0, 0xAAAAAA}}).get());
    dialog->OnColorChanged = TXCalendarColorsEvent(changes.get(), &TChanges::Changed);
    dialog->optDefaultColors = true;
    return dialog;
  }
  Rtl::TOwned<TChanges> changes = Rtl::MakeOwned<TChanges>();
};

TEST_F(ColorsDialog, WithoutTheDefaultChoiceTheRowsSitOneScaledRowHigher) {
  const struct {
    int32_t DPI;
    int32_t Shift;
  } cases[] = {{96, 24}, {144, 36}};
  for (const auto& c : cases) {
    XPlatform::System::SetScreenDPI(c.DPI, c.DPI);
    Rtl::TOwned<TXCalendarColorsFre> frame = Rtl::MakeOwned<TXCalendarColorsFre>(nullptr);
    const int32_t cellTop = frame->Cell(0)->Top(), pickerTop = frame->Picker()->Top();
    const int32_t checkTop = frame->DefaultChk()->Top();
    frame->SetColors(nullptr, nullptr, {}, false, false);
    EXPECT_FALSE(frame->DefaultChk()->Visible());
    EXPECT_EQ(frame->Cell(0)->Top(), cellTop - c.Shift) << c.DPI;
    EXPECT_EQ(frame->Picker()->Top(), pickerTop - c.Shift) << c.DPI;
    EXPECT_EQ(frame->DefaultChk()->Top(), checkTop) << c.DPI;
    frame->SetColors(nullptr, nullptr, {}, false, false);
    EXPECT_EQ(frame->Cell(0)->Top(), cellTop - c.Shift) << "hiding twice moves once";
    frame->SetColors(nullptr, nullptr, {}, false, true);
    EXPECT_EQ(frame->Cell(0)->Top(), cellTop) << c.DPI;
  }
  XPlatform::System::SetScreenDPI(96, 96);
}

TEST_F(ColorsDialog, PickingColoursTheSelectedEntryAndTheDefaultChoiceDisablesTheEntries) {
  Rtl::TOwned<TXCalendarColorsFre> frame = Rtl::MakeOwned<TXCalendarColorsFre>(nullptr);
  Rtl::TOwned<TXCalendarColors> defaults = ColorsOf({{0, 0xAAAAAA}});
  frame->SetColors(ColorsOf({{0, 0x111111}, {6, 0x0000FF}}).get(), defaults.get(),
                   TXCalendarColorsEvent(changes.get(), &TChanges::Changed), false, true);
  EXPECT_EQ(frame->SelectedIndex(), 0);
  EXPECT_EQ(frame->Picker()->GetColor(), 0x111111);
  EXPECT_TRUE(changes->Lines.isEmpty()) << "filling the frame reports nothing";

  frame->Cell(6)->Perform(Rtl::WM_LBUTTONDOWN, 0, Rtl::PointToLParam(4, 4));
  frame->Cell(6)->Perform(Rtl::WM_LBUTTONUP, 0, Rtl::PointToLParam(4, 4));
  EXPECT_EQ(frame->SelectedIndex(), 6);
  EXPECT_EQ(frame->Picker()->GetColor(), 0x0000FF);
  frame->Picker()->SetColor(0x00FF00);
  EXPECT_EQ(frame->Colors()->SundayColor(), 0x00FF00);
  EXPECT_EQ(frame->Cell(6)->BgColor(), 0x00FF00);
  EXPECT_EQ(frame->Colors()->BgColor(), 0x111111);

  frame->DefaultChk()->SetChecked(true);
  EXPECT_FALSE(frame->Cell(3)->Enabled());
  EXPECT_FALSE(frame->Button(3)->Enabled());
  EXPECT_FALSE(frame->Picker()->Enabled());
  EXPECT_EQ(changes->Lines, QStringList({"1118481 0", "11184810 1"}));
  Rtl::TOwned<TXCalendarColors> out = Rtl::MakeOwned<TXCalendarColors>();
  EXPECT_TRUE(frame->GetColors(out.get()));
  EXPECT_EQ(out->SundayColor(), 0x00FF00);
}

TEST_F(ColorsDialog, CancelKeepsTheColoursThatOKTakes) {
  for (int32_t result : {2, 1}) {
    changes->Lines.clear();
    Rtl::TOwned<TXCalendarColorsDialog> dialog = NewDialog();
    Run(dialog.get(), result, [](TXCalendarColorsFre* Frame) {
      Frame->Picker()->SetColor(0x123456);
      Frame->DefaultChk()->SetChecked(true);
    });
    EXPECT_EQ(changes->Lines.size(), 2) << result;
    EXPECT_EQ(dialog->CalendarColors()->BgColor(), result == 1 ? 0x123456 : 0x111111);
    EXPECT_EQ(dialog->UseDefaultColors, result == 1);
    EXPECT_EQ(dialog->CalendarColors()->SaturdayBgColor(), 0x222222);
  }
}

TEST_F(ColorsDialog, FileButtonsOnlyWhenFilesAreAllowedAndSavingTheDefaultsWhenChosen) {
  for (bool files : {false, true}) {
    Rtl::TOwned<TXCalendarColorsDialog> dialog = NewDialog();
    dialog->optAllowFiles = files;
    Run(dialog.get(), 2, [&](TXCalendarColorsFre*) {
      EXPECT_EQ(dialog->CommandFrame()->ClassType(),
                files ? XCommandFr::TXCmdOpenSaveOKCancel::StaticClass() : XCommandFr::TXCmdOKCancel::StaticClass());
    });
  }
  Rtl::TOwned<TXCalendarColorsDialog> dialog = NewDialog();
  dialog->optAllowFiles = true;
  dialog->UseDefaultColors = true;
  const QString path = data + "saved.dcl";
  Run(dialog.get(), 2, [&](TXCalendarColorsFre* Frame) {
    Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, path); });
    // The Save button: the frame answers the click itself, so the dialog stays open.
    EXPECT_EQ(Frame->Perform(XCommandFr::XM_CMDCLICK, Rtl::WPARAM(intptr_t(-13)), 0), -1);
    EXPECT_TRUE(dialog->IsVisible());
  });
  Rtl::TOwned<TXCalendarColors> saved = Rtl::MakeOwned<TXCalendarColors>();
  ASSERT_TRUE(LoadColorsFile(path, saved.get()));
  EXPECT_EQ(AllOf(saved.get()), AllOf(dialog->DefaultColors()));

  // Open reads into the frame; the default choice stays as it is.
  SaveColorsFile(path, ColorsOf({{0, 0x0C0C0C}}).get());
  dialog->UseDefaultColors = false;
  Run(dialog.get(), 1, [&](TXCalendarColorsFre* Frame) {
    Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, path); });
    Frame->Perform(XCommandFr::XM_CMDCLICK, Rtl::WPARAM(intptr_t(-10)), 0);
    EXPECT_EQ(Frame->Cell(0)->BgColor(), 0x0C0C0C);
  });
  EXPECT_EQ(AllOf(dialog->CalendarColors()), AllOf(ColorsOf({{0, 0x0C0C0C}}).get()));
  EXPECT_FALSE(dialog->UseDefaultColors);
}

}  // namespace
