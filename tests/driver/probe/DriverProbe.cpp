// A small program for the driver's own test: a form with a button, an edit, a check box, a
// list view with check boxes, a button that opens a file dialog, one that asks in a box whose
// OK and Cancel buttons have no captions, and one that pops up a menu with a separator, an
// item without caption and one that shows a raw text id. Each event is a line in the report
// file (argv[1]); closing the form adds the final state, and the program ends with code 3.
#include "Foundation.Units.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.Dialogs.h"
#include "Rtl.Forms.h"
#include "Rtl.Menus.h"
#include "Rtl.StdCtrls.h"
#include "UI.Units.h"
#include "XMessageDlg.h"

#include <QApplication>
#include <QFile>

using namespace Rtl;

namespace {

constexpr int ProbeExitCode = 3;

class TProbe : public TComponent {
  RTL_CLASS(TProbe, TComponent)
public:
  using TComponent::TComponent;

  void Build(TForm* Form) {
    Form->SetName(QStringLiteral("ProbeForm"));
    Form->SetCaption(QStringLiteral("Driver probe"));
    Form->SetBounds(100, 100, 420, 320);
    Form->OnClose = TCloseEvent(this, &TProbe::Closed);
    Add<TButton>(Form, QStringLiteral("ClickButton"), QStringLiteral("Click me"), 10, 10)->OnClick =
        TNotifyEvent(this, &TProbe::Clicked);
    fEdit = Add<TEdit>(Form, QStringLiteral("NameEdit"), {}, 10, 45);
    fAgree = Add<TCheckBox>(Form, QStringLiteral("AgreeBox"), QStringLiteral("Agree"), 10, 80);
    fAgree->OnClick = TNotifyEvent(this, &TProbe::AgreeClicked);
    Add<TButton>(Form, QStringLiteral("OpenButton"), QStringLiteral("Open..."), 10, 115)->OnClick =
        TNotifyEvent(this, &TProbe::OpenClicked);
    Add<TButton>(Form, QStringLiteral("AskButton"), QStringLiteral("Ask"), 10, 150)->OnClick =
        TNotifyEvent(this, &TProbe::AskClicked);
    Add<TButton>(Form, QStringLiteral("MenuButton"), QStringLiteral("Menu"), 10, 185)->OnClick =
        TNotifyEvent(this, &TProbe::MenuClicked);
    fMenu = New<TPopupMenu>(Form);
    for (const char* caption : {"Open", "-", "", "$86005749"}) {
      auto* item = New<TMenuItem>(fMenu);
      item->SetCaption(QString::fromLatin1(caption));
      fMenu->Items()->Add(item);
    }
    fFruits = Add<TListView>(Form, QStringLiteral("FruitList"), {}, 200, 10);
    fFruits->SetBounds(200, 10, 200, 200);
    fFruits->SetViewStyle(vsReport);
    fFruits->SetCheckboxes(true);
    fFruits->AddColumn()->SetCaption(QStringLiteral("Fruit"));
    for (const char* fruit : {"Apple", "Pear", "Plum"}) fFruits->AddItem()->SetCaption(QString::fromLatin1(fruit));
  }

  void OpenReport(const QString& Path) {
    fReport.setFileName(Path);
    fReport.open(QIODevice::WriteOnly | QIODevice::Truncate);
  }

private:
  template <class T>
  T* Add(TForm* Form, const QString& Name, const QString& Caption, int32_t Left, int32_t Top) {
    T* control = New<T>(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetLeft(Left);
    control->SetTop(Top);
    if (!Caption.isEmpty()) control->SetCaption(Caption);
    return control;
  }

  void Report(const QString& Line) {
    fReport.write(Line.toUtf8() + '\n');
    fReport.flush();
  }

  void Clicked(TObject*) { Report(QStringLiteral("clicked")); }
  void AgreeClicked(TObject*) { Report(QStringLiteral("agree ") + QString::number(fAgree->Checked())); }

  void OpenClicked(TObject*) {
    TOwned<TOpenDialog> dialog(New<TOpenDialog>(nullptr));
    dialog->Title = QStringLiteral("Open a text");
    dialog->Filter = QStringLiteral("Text files|*.txt|All files|*.*");
    dialog->Options.Include(ofFileMustExist);
    Report(dialog->Execute() ? QStringLiteral("opened ") + dialog->FileName : QStringLiteral("open cancelled"));
  }

  // The box's left button is OK (Return), its right one Cancel (Escape); neither has a caption.
  // As the library's message box, it holds the other windows disabled while it runs and gives
  // the active window back when it ends.
  void AskClicked(TObject*) {
    const XMessageDlg::TXActiveFormRestored activeAgain;
    const XMessageDlg::TXOtherWindowsDisabled othersWait;
    TOwned<TForm> box(New<TForm>(nullptr));
    box->SetName(QStringLiteral("AskBox"));
    box->SetCaption(QStringLiteral("Carry on?"));
    box->SetBounds(150, 150, 240, 90);
    AddAnswer(box.get(), QStringLiteral("AskOk"), mrOk, 20)->SetDefault(true);
    AddAnswer(box.get(), QStringLiteral("AskCancel"), mrCancel, 130);
    Report(QStringLiteral("asked ") + QString::number(box->ShowModal()));
  }

  TButton* AddAnswer(TForm* Box, const QString& Name, TModalResult Answer, int32_t Left) {
    auto* button = New<TButton>(Box);
    button->SetModalResult(Answer);
    button->SetCancel(Answer == mrCancel);
    button->SetName(Name);
    button->SetParent(Box);
    button->SetBounds(Left, 30, 90, 28);
    return button;
  }

  void MenuClicked(TObject*) { fMenu->Popup(200, 300); }

  void Closed(TObject*, TCloseAction&) {
    Report(QStringLiteral("name ") + fEdit->Text());
    Report(QStringLiteral("agree ") + QString::number(fAgree->Checked()));
    QStringList checked;
    for (int i = 0; i < fFruits->ItemCount(); ++i)
      if (fFruits->Items(i)->Checked()) checked << fFruits->Items(i)->Caption();
    Report(QStringLiteral("checked ") + checked.join(u','));
  }

  QFile fReport;
  TEdit* fEdit = nullptr;
  TCheckBox* fAgree = nullptr;
  TListView* fFruits = nullptr;
  TPopupMenu* fMenu = nullptr;
};

RTL_CLASS_IMPL(TProbe)

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  TLibrary library({&PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits()});
  TOwned<TProbe> probe(New<TProbe>(nullptr));
  probe->OpenReport(QString::fromLocal8Bit(argv[1]));
  probe->Build(Application()->CreateForm<TForm>());
  Application()->Run();
  return ProbeExitCode;
}
