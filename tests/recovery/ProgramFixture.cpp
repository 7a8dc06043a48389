#include "ProgramFixture.h"

#include "Rtl.Messages.h"
#include "Tarnwick.LgData.h"
#include "XKest.Dlgs.VQY.h"
#include "XMorel.Lg.h"

#include <algorithm>

namespace ProgramTest {

namespace {

TProgramFixture* Current = nullptr;

int32_t AnswerMessage(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t, Rtl::TClass) {
  Current->Messages << Text;
  if (Current->Answers.empty()) return 1;
  const int32_t answer = Current->Answers.front();
  Current->Answers.pop_front();
  return answer;
}

}  // namespace

TProgramFixture::TProgramFixture(const QString& ConfigFolder)
    : ConfigPath(ConfigFolder.isEmpty() ? Config.path() : ConfigFolder) {
  qputenv("XDG_CONFIG_HOME", ConfigPath.toUtf8());
  Current = this;
  fSavedMessage = std::exchange(XForms::MessageDlgProc, AnswerMessage);
  fSavedLauncher = Rtl::SetLauncher(&Launcher);
  // A page may ask for the restore folder whenever a scan ends; no test answers a real one.
  fSavedFolderDialog = XKest::View::SetFolderDialogProc([](const QString& Caption, const QString&, QString&) {
    Current->FolderAsks << Caption;
    return false;
  });
  Tarnwick::LgData::lgData = Rtl::New<Tarnwick::LgData::TlgData>(Rtl::Application());
  UniQ = Rtl::New<Tarnwick::UniQ::TUniQ>(Rtl::Application());
  Rtl::ProcessMessages();
}

std::vector<Rtl::TComponent*> TProgramFixture::Pages() const {
  std::vector<Rtl::TComponent*> frames;
  if (!UniQ->Engine() || !Gear()) return frames;
  for (auto* state : Gear()->States())
    if (auto* frame = dynamic_cast<Rtl::TComponent*>(state->Page))
      if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  return frames;
}

TProgramFixture::~TProgramFixture() {
  Rtl::TForm* window = View() ? View()->Window() : nullptr;
  Rtl::TComponent* dialog = UniQ->WizardDialog();
  const std::vector<Rtl::TComponent*> frames = Pages();
  UniQ->Free();
  for (Rtl::TComponent* frame : frames) frame->Free();
  if (window) window->Free();
  if (dialog) dialog->Free();
  Tarnwick::LgData::lgData->Free();
  Rtl::ProcessMessages();
  Rtl::SetLauncher(fSavedLauncher);
  XKest::View::SetFolderDialogProc(fSavedFolderDialog);
  XForms::MessageDlgProc = fSavedMessage;
  XMorel::Lg::CurrentLg->Clear();  // the program's language goes with it
  XCore::Errors::ErrorSetData(fSavedErrorOptions);
  XCore::Errors::ErrorReset();
  Current = nullptr;
  qunsetenv("XDG_CONFIG_HOME");
}

XKest::View::Pages::TXVQYViewGear* TProgramFixture::View() const {
  return UniQ->Engine() ? static_cast<XKest::View::Pages::TXVQYViewGear*>(UniQ->Engine()->ViewGear()) : nullptr;
}

XKest::Dlgs::VQY::TXVQYFrm* TProgramFixture::Window() const {
  return dynamic_cast<XKest::Dlgs::VQY::TXVQYFrm*>(View()->Window());
}

XKest::View::Pages::TXVQYPageID TProgramFixture::Page() const {
  return Gear()->Current() ? Gear()->Current()->PageID : XKest::View::Pages::wpNone;
}

Rtl::TComponent* TProgramFixture::FrameOf(XKest::View::Pages::TXVQYPageID Page) const {
  const int index = Gear()->IndexOfPage(Page);
  return index < 0 ? nullptr : dynamic_cast<Rtl::TComponent*>(Gear()->States()[size_t(index)]->Page);
}

void TProgramFixture::GoTo(XKest::View::Pages::TXVQYPageID Page) {
  Gear()->GoTo(Page);
  Rtl::ProcessMessages();
}

}  // namespace ProgramTest
