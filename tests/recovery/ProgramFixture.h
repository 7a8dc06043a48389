// The recovery program built in this process as its entry builds it (language module, main
// data module, engine, wizard window and page frames) with a fresh settings store and a
// message box that answers as told.
#pragma once

#include "Rtl.Shell.h"
#include "Tarnwick.UniQ.h"
#include "XCore.Errors.h"
#include "XForms.h"
#include "XKest.View.Pages.VQY.h"
#include "XKest.View.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>

namespace XKest::Dlgs::VQY {
class TXVQYFrm;
}

namespace ProgramTest {

// What the desktop's opener was asked to open, instead of opening it.
class TRecordingLauncher : public Rtl::TLauncher {
public:
  bool OpenDocument(const QString& Target, const QString& Folder) override {
    Opened << Target;
    return Opens;
  }
  bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& Folder) override {
    Started << Program;
    return true;
  }
  QStringList Opened, Started;
  bool Opens = true;  // False: the desktop has no opener
};

struct TProgramFixture {
  // The settings store in ConfigFolder, or in a folder of its own.
  explicit TProgramFixture(const QString& ConfigFolder = {});
  ~TProgramFixture();

  Tarnwick::UniQ::TUniQ* UniQ = nullptr;
  Tarnwick::UniQ::TXVQYEngine* Engine() const { return UniQ->Engine(); }
  XKest::View::Pages::TXVQYViewGear* View() const;
  XKest::View::Pages::TXVQYWizardPageGear* Gear() const { return View()->PageGear(); }
  XKest::Dlgs::VQY::TXVQYFrm* Window() const;
  XKest::View::Pages::TXVQYPageID Page() const;
  // The frame of a page, as its class.
  template <class T>
  T* Frame(XKest::View::Pages::TXVQYPageID Page) const {
    return dynamic_cast<T*>(FrameOf(Page));
  }
  Rtl::TComponent* FrameOf(XKest::View::Pages::TXVQYPageID Page) const;
  // Moves the wizard to the page, as its own flow would.
  void GoTo(XKest::View::Pages::TXVQYPageID Page);

  QTemporaryDir Config;
  QString ConfigPath;
  QStringList Messages;
  std::deque<int32_t> Answers;  // an empty queue answers 1
  QStringList FolderAsks;        // the captions of the folder dialogs asked for (none chosen)
  TRecordingLauncher Launcher;

private:
  std::vector<Rtl::TComponent*> Pages() const;
  // The engine sets the error options of the main thread; they are put back.
  XCore::Errors::TXErrorData fSavedErrorOptions = XCore::Errors::ErrorGetData();
  XForms::TXMessageDlgProc fSavedMessage = nullptr;
  Rtl::TLauncher* fSavedLauncher = nullptr;
  XKest::View::TXFolderDialogProc fSavedFolderDialog;
};

}  // namespace ProgramTest
