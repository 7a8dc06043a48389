#include "XKest.Engine.h"

#include "Rtl.Forms.h"
#include "Rtl.StringList.h"
#include "XCore.App.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.IO.Classes.h"
#include "XKest.Classes.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Gears.Work.R.h"
#include "XKest.Gears.Work.h"
#include "XMedia.Graphics.Containers.h"

#include <initializer_list>

namespace XKest::Engine {

using XCore::Engine::TXNotificationMethod;
using XCore::Engine::TXNotificationRef;
using XCore::IO::Classes::TXDiskAspect;
using namespace XKest::Classes;
using namespace XKest::Gears::Work;

namespace {

// The error codes a check raises at once in the work: cancelled and drive lost.
constexpr uint64_t WorkRaiseSet = (uint64_t(1) << CodeCancelled) | (uint64_t(1) << CodeDeviceMissing);

template <class Action>
void Guarded(Action&& Run) {
  try {
    Run();
  } catch (...) {
  }
}

void TerminateProgram() {
  XCore::App::BVCoreApp()->Terminate();
  if (Rtl::TApplication* application = Rtl::Application()) application->Terminate();
}

}  // namespace

RTL_CLASS_IMPL(TXAssembleAspect)

// ---- TXKestDataGear ------------------------------------------------------------------

RTL_CLASS_IMPL(TXKestDataGear)

void TXKestDataGear::CreateMembers() {
  inherited::CreateMembers();
  Disk = Rtl::New<TXDiskAspect>(QString(), false, 0);
  Items = Rtl::New<TXKestFileCollection>(nullptr);
}

void TXKestDataGear::Destroy() {
  Rtl::FreeAndNil(Items);
  Rtl::FreeAndNil(Disk);
  inherited::Destroy();
}

QString TXKestDataGear::DrivePath() const { return Disk->Drive; }

int64_t TXKestDataGear::DriveSize() const { return Disk->Size; }

void TXKestDataGear::Assemble(IXNotification<>*) {
  Engine->WorkerGear()->Subscribe(TXOperationThreadTerminatedAspect::StaticClass(),
                                  TXNotificationMethod::Create<&TXKestDataGear::OperationEnded>(this));
  Engine->ViewGear()->Subscribe(TXDiskAspect::StaticClass(), TXNotificationMethod::Create<&TXKestDataGear::DiskChosen>(this));
}

void TXKestDataGear::OperationEnded(IXNotification<>* Notification) {
  const auto* ended = static_cast<TXOperationThreadTerminatedAspect*>(Notification->GetAspect());
  if (ended->Name == QLatin1String("Scan") || ended->Name == QLatin1String("DeepScan")) ScanError = ended->Error;
  else if (ended->Name == QLatin1String("ImageFile")) {
    ImageFileError = ended->Error;
    ImageUnreadBytes = ended->UnreadBytes;
  } else if (ended->Name == QLatin1String("Restore")) {
    RestoreError = ended->Error;
    Unrestored = ended->Unrestored;
  }
}

void TXKestDataGear::DiskChosen(IXNotification<>* Notification) {
  const auto* disk = static_cast<TXDiskAspect*>(Notification->GetAspect());
  Disk->Drive = disk->Drive;
  Disk->Size = disk->Size;
  Disk->NotReady = disk->NotReady;
  Disk->Error = disk->Error;
}

RTL_CLASS_IMPL(TXVQYDataGear)

// ---- TXKestViewGear ------------------------------------------------------------------

RTL_CLASS_IMPL(TXKestViewGear)

void TXKestViewGear::CreateMembers() {
  inherited::CreateMembers();
  fTypeList = Rtl::New<Rtl::TStringList>();
  for (int i = 0; i < 3; ++i) fTypeList->Add(QString());
  for (const char* ext : ImageExtensions) fTypeList->Add(QString::fromLatin1(ext));
  for (const char* ext : VideoExtensions) fTypeList->Add(QString::fromLatin1(ext));
  for (const char* ext : AudioExtensions) fTypeList->Add(QString::fromLatin1(ext));
  fSmallTypeIcons = Rtl::New<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
  fLargeTypeIcons = Rtl::New<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
}

void TXKestViewGear::Destroy() {
  Rtl::FreeAndNil(fLargeTypeIcons);
  Rtl::FreeAndNil(fSmallTypeIcons);
  Rtl::FreeAndNil(fTypeList);
  inherited::Destroy();
}

void TXKestViewGear::Assemble(IXNotification<>*) {
  const TXNotificationMethod passOn = TXNotificationMethod::Create<&TXKestViewGear::PassOn>(this);
  for (Rtl::TClass aspect :
       {XCore::Engine::Aspects::TXProgressAspect::StaticClass(), TXKestAddFileAspect::StaticClass(),
        TXLogClearAspect::StaticClass(), TXLogStringAspect::StaticClass(), TXOperationThreadTerminatedAspect::StaticClass()})
    Engine->WorkerGear()->Subscribe(aspect, passOn);
}

// Through the engine's queue: the wizard gets the work's notices in the order the thread
// posted them, the end of the work last, and never while the worker's observers are busy.
void TXKestViewGear::PassOn(IXNotification<>* Notification) { PostNotification(TXNotificationRef(Notification)); }

// ---- TXKestEngine --------------------------------------------------------------------

RTL_CLASS_IMPL(TXKestEngine)

void TXKestEngine::CreateMembers() {
  inherited::CreateMembers();
  XCore::Errors::TXErrorData options = XCore::Errors::ErrorGetData();
  options.RaiseSet = WorkRaiseSet;
  XCore::Errors::ErrorSetData(options);
  QuitProgram = TerminateProgram;

  const auto assembleOf = [](auto* Gear) {
    using TGear = std::remove_pointer_t<decltype(Gear)>;
    return TXNotificationMethod::Create<&TGear::Assemble>(Gear);
  };
  fDataGear = NewDataGear();
  fDataGear->Engine = this;
  Subscribe(TXAssembleAspect::StaticClass(), assembleOf(fDataGear));
  fViewGear = NewViewGear();
  fViewGear->Engine = this;
  Subscribe(TXAssembleAspect::StaticClass(), assembleOf(fViewGear));
  fViewGear->Subscribe(TXKestAction::StaticClass(), TXNotificationMethod::Create<&TXKestEngine::ActionNotified>(this));
  fWorkerGear = NewWorkerGear();
  if (auto* worker = dynamic_cast<TXKestWorkerGear*>(fWorkerGear)) Subscribe(TXAssembleAspect::StaticClass(), assembleOf(worker));
}

void TXKestEngine::BeforeDestruction() {
  const std::initializer_list<XCore::Engine::TXObservable*> parts = {this, fDataGear, fViewGear, fWorkerGear};
  for (XCore::Engine::TXObservable* observable : parts)
    for (XCore::Engine::TXObservable* observer : parts)
      if (observable && observer) Guarded([&] { observable->UnsubscribeObject(observer); });
  inherited::BeforeDestruction();
}

void TXKestEngine::Destroy() {
  Guarded([this] { Rtl::FreeAndNil(fWorkerGear); });
  Guarded([this] { Rtl::FreeAndNil(fDataGear); });
  Guarded([this] { Rtl::FreeAndNil(fViewGear); });
  inherited::Destroy();
}

void TXKestEngine::Setup(const Rtl::TIntf<IXKestIni>& Ini, const Rtl::TIntf<IXKestSkin>& Skin) {
  fDataGear->Ini = Ini;
  fViewGear->Skin = Skin;
  Notify(Rtl::New<XCore::Engine::Notifications::TXNotification<TXAssembleAspect>>(XCore::Classes::cmPlain, this,
                                                                                   Rtl::New<TXAssembleAspect>()));
}

void TXKestEngine::Quit() {
  if (auto* worker = dynamic_cast<Gears::Work::TXKestWorkerGear*>(fWorkerGear)) worker->CancelWork();
  if (QuitProgram) QuitProgram();
}

int32_t TXKestEngine::AskSlowRead() { return SlowReadQuestion ? SlowReadQuestion() : AnswerNo; }

void TXKestEngine::ActionNotified(IXNotification<>* Notification) {
  DoAction(static_cast<TXKestAction*>(Notification->GetAspect()));
}

void TXKestEngine::RunAction(TXKestAction* Action) {
  auto* gear = dynamic_cast<TXKestWorkerGear*>(fWorkerGear);
  if (!gear) return;
  const TXKestDataGear* data = fDataGear;
  const bool fromImage = data->Action == 2;
  Rtl::TOwned<TXCommand> command;
  if (dynamic_cast<TXKestActionImageFile*>(Action))
    command.reset(Rtl::New<I::TXKestDiskImageWorkCommand>(gear, data->DrivePath(), data->DriveSize(), data->ImageFileName));
  else if (dynamic_cast<TXKestActionDeepScan*>(Action) && fromImage)
    command.reset(Rtl::New<TXKestDiskImageDeepScanWorkCommand>(gear, data->ImageFileName));
  else if (dynamic_cast<TXKestActionDeepScan*>(Action))
    command.reset(Rtl::New<TXKestDiskDeepScanWorkCommand>(gear, data->DrivePath(), data->DriveSize()));
  else if (dynamic_cast<TXKestActionRestoreFiles*>(Action) && fromImage)
    command.reset(Rtl::New<R::TXKestDiskImageRestoreFilesWorkCommand>(gear, data->RestoreFolder));
  else if (dynamic_cast<TXKestActionRestoreFiles*>(Action))
    command.reset(Rtl::New<R::TXKestDiskRestoreFilesWorkCommand>(gear, data->DrivePath(), data->DriveSize(), data->RestoreFolder));
  if (command) gear->ExecuteCommand(command.get());
}

}  // namespace XKest::Engine
