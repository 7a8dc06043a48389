#include "XKest.View.Pages.VQY.h"

#include "Rtl.Forms.h"
#include "XKest.Classes.h"
#include "XKest.Frames.Cmd.h"
#include "XKest.Gears.Work.h"
#include "XKest.Work.P.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Wiz.h"

#include <algorithm>
#include <initializer_list>

namespace XKest::View::Pages {

using XCore::Engine::TXNotificationMethod;
using XCore::Engine::TXNotificationRef;
using XMorel::Wiz::Pages::IXWizardHost;
using namespace XCore::Engine::Aspects;
using namespace XMorel::Wiz::Pages;

namespace {

constexpr int32_t SmallIconWidth = 22, SmallIconHeight = 16, LargeIconSize = 72;

template <class I>
I* As(Rtl::TObject* Object) {
  return dynamic_cast<I*>(Object);
}

}  // namespace

namespace {

XCore::Engine::IXObservable* ObservableOf(Rtl::TComponent* Component) {
  if (auto* form = As<XMorel::Interfaces::IXForm>(Component)) return form->GetObservable();
  if (auto* control = As<XMorel::VCL::IXControl>(Component)) return control->GetObservable();
  return nullptr;
}

}  // namespace

void TXVQYViewGear::BeforeDestruction() {
  for (Rtl::TComponent* watched : fWatched)
    if (XCore::Engine::IXObservable* observable = ObservableOf(watched)) {
      observable->UnsubscribeObject(this);
      if (fPageGear) observable->UnsubscribeObject(fPageGear);
    }
  fWatched.clear();
  Rtl::FreeAndNil(fPageGear);
  inherited::BeforeDestruction();
}

void TXVQYViewGear::Watch(Rtl::TComponent* Component) {
  XCore::Engine::IXObservable* observable = ObservableOf(Component);
  if (!observable || std::find(fWatched.begin(), fWatched.end(), Component) != fWatched.end()) return;
  fWatched.push_back(Component);
  observable->Subscribe(TXDestroyingAspect::StaticClass(), TXNotificationMethod::Create<&TXVQYViewGear::Destroyed>(this));
}

// A window or frame that goes before the wizard takes this gear's subscriptions to it along.
void TXVQYViewGear::Destroyed(IXNotification<>* Notification) {
  auto* component = dynamic_cast<Rtl::TComponent*>(Notification->GetSender());
  auto found = std::find(fWatched.begin(), fWatched.end(), component);
  if (found == fWatched.end()) return;
  fWatched.erase(found);
  UnsubscribeObject(component);
  if (fPageGear) fPageGear->UnsubscribeObject(component);
  if (component == fWindow) {
    fWindow = nullptr;
    if (fPageGear) fPageGear->Host = nullptr;
  }
}

void TXVQYViewGear::Relay(IXNotification<>* Notification) { Notify(TXNotificationRef(Notification)); }

void TXVQYViewGear::Assemble(IXNotification<>* Notification) {
  inherited::Assemble(Notification);
  Work::P::ThumbnailBox = {LargeIconSize, LargeIconSize};
  BuildSmallTypeIcons(SmallIconWidth, SmallIconHeight);
  BuildLargeTypeIcons(LargeIconSize, LargeIconSize);
  Engine->SlowReadQuestion = Frames::Cmd::AskSlowReadQuestion;

  fPageGear = Rtl::New<TXVQYWizardPageGear>(Rtl::TIntf<XCore::Engine::IXEngine>(Engine));
  if (Classes.OpenWindow && (fWindow = Classes.OpenWindow(Engine))) {
    SkinHeader();
    Watch(fWindow);
    fPageGear->Host = As<IXWizardHost<Rtl::TWinControl>>(fWindow);
    SubscribeWindow();
  }

  Rtl::TComponent* drive = nullptr;
  Rtl::TComponent* log = nullptr;
  Rtl::TComponent* files = nullptr;
  AddPage<TXVQYWelcomeWizardPageState>(NewFrame(Classes.Welcome));
  AddPage<TXVQYActionWizardPageState>(NewFrame(Classes.Action));
  AddPage<TXVQYDiskWizardPageState>(drive = NewFrame(Classes.Drive));
  AddPage<TXVQYImageFileDiskWizardPageState>(drive);
  AddPage<TXVQYImageFileWizardPageState>(log = NewFrame(Classes.Log));
  AddPage<TXVQYImageFileFinishWizardPageState>(log);
  if (auto* page = As<IXKestLogPage>(log)) {
    Watch(log);
    Subscribe(Gears::Work::TXLogClearAspect::StaticClass(), {[](Rtl::TObject* Frame, IXNotification<>* N) {
                As<IXKestLogPage>(Frame)->LogClear(N);
              }, log});
    Subscribe(Gears::Work::TXLogStringAspect::StaticClass(), {[](Rtl::TObject* Frame, IXNotification<>* N) {
                As<IXKestLogPage>(Frame)->LogString(N);
              }, log});
    (void)page;
  }
  AddPage<TXVQYFileTypesWizardPageState>(NewFrame(Classes.FileTypes));
  AddPage<TXVQYScanningWizardPageState>(files = NewFrame(Classes.Files));
  AddPage<TXVQYImagesWizardPageState>(files);
  if (As<IXKestFilesPage>(files)) {
    Watch(files);
    Subscribe(Classes::TXKestAddFileAspect::StaticClass(), {[](Rtl::TObject* Frame, IXNotification<>* N) {
                As<IXKestFilesPage>(Frame)->AddFile(N);
              }, files});
    Subscribe(Classes::TXKestRefreshSelectedFilesAspect::StaticClass(), {[](Rtl::TObject* Frame, IXNotification<>* N) {
                As<IXKestFilesPage>(Frame)->RefreshSelectedFiles(N);
              }, files});
  }
  AddPage<TXVQYRestoringWizardPageState>(NewFrame(Classes.Restoring));
  AddPage<TXVQYFinishWizardPageState>(NewFrame(Classes.Finish));

  fPageGear->Start();
  fPageGear->Notify(NewNotification<TXDialogInitDataAspect>(this));
}

// The window's header bar takes the skin's "tile" and "top" pictures when the skin has them.
void TXVQYViewGear::SkinHeader() {
  XMedia::Graphics::Containers::TXImageCollection* images = Skin ? Skin->GetImages() : nullptr;
  if (!images) return;
  auto picture = [images](const char* Name) -> XMedia::Graphics::Containers::TXImageObject* {
    auto* item = dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(images->FindItem(QString::fromLatin1(Name)));
    return item ? item->Data() : nullptr;
  };
  for (int i = 0; i < fWindow->ComponentCount(); ++i)
    if (auto* header = dynamic_cast<XMorel::VCL::Wiz::TXWizTopPanel*>(fWindow->Components(i))) {
      header->SetTileImage(picture("tile"));
      header->SetEndImage(picture("top"));
    }
}

void TXVQYViewGear::SubscribeWindow() {
  auto* form = As<XMorel::Interfaces::IXForm>(fWindow);
  if (!form) return;
  XCore::Engine::IXObservable* window = form->GetObservable();
  window->Subscribe(TXActionAspect::StaticClass(), TXNotificationMethod::Create<&TXVQYViewGear::Relay>(this));
  window->Subscribe(TXRequestActionAspect::StaticClass(),
                    TXNotificationMethod::Create<&TXVQYWizardPageGear::OnRequestAction>(fPageGear));
  window->Subscribe(TXActionAspect::StaticClass(), TXNotificationMethod::Create<&TXVQYWizardPageGear::Relay>(fPageGear));
  window->Subscribe(TXActionNextAspect::StaticClass(),
                    TXNotificationMethod::Create<&TXVQYWizardPageGear::NextNotified>(fPageGear));
  window->Subscribe(TXActionPreviousAspect::StaticClass(),
                    TXNotificationMethod::Create<&TXVQYWizardPageGear::PreviousNotified>(fPageGear));
  if (auto* observer = As<XCore::Engine::Interfaces::IXObserver>(fWindow)) {
    for (Rtl::TClass aspect : {TXWizardPageChangedAspect::StaticClass(), TXWizardHeaderShowAspect::StaticClass(),
                               TXWizardHeaderHideAspect::StaticClass(), TXWizardHeaderChangedAspect::StaticClass(),
                               TXWizardButtonChangedAspect::StaticClass()})
      observer->Observe(fPageGear, aspect);
    observer->Observe(this, TXProgressAspect::StaticClass());
  }
  fPageGear->Subscribe(TXActionCancelAspect::StaticClass(), TXNotificationMethod::Create<&TXVQYViewGear::Relay>(this));
  Subscribe(Gears::Work::TXOperationThreadTerminatedAspect::StaticClass(),
            TXNotificationMethod::Create<&TXVQYWizardPageGear::OperationEnded>(fPageGear));
  Subscribe(Classes::TXKestAddFileAspect::StaticClass(),
            TXNotificationMethod::Create<&TXVQYWizardPageGear::Relay>(fPageGear));
}

Rtl::TComponent* TXVQYViewGear::NewFrame(Rtl::TClass FrameClass) {
  if (!FrameClass) return nullptr;
  Rtl::TComponent* frame = FrameClass->NewComponent(Rtl::Application());
  if (auto* link = As<IXKestEngineLink>(frame)) link->LinkEngine(Engine);
  return frame;
}

template <class TState>
void TXVQYViewGear::AddPage(Rtl::TComponent* Frame) {
  auto* state = Rtl::New<TState>(Engine, As<XMorel::VCL::IXControl>(Frame));
  fPageGear->AddPage(state);
  state->SubscribeAll(TXNotificationMethod::Create<&TXVQYViewGear::Relay>(this));
}

RTL_CLASS_IMPL(TXVQYViewGear)

}  // namespace XKest::View::Pages
