#include "XNet.Engine.h"

#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Filer.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XCore.Workers.h"
#include "XFiler.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"
#include "XNet.Classes.h"
#include "XNet.Dialogs.h"
#include "XNet.Servers.h"
#include "XPlatform.System.h"

#include "Rtl.Dialogs.h"
#include "Rtl.Forms.h"
#include "Rtl.SafeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <exception>
#include <mutex>
#include <set>

namespace XNet::Engine {

using namespace XCore::Errors;
using XCore::Strings::xStr;
using XEngine::xhtNone;

RTL_CLASS_IMPL(TXNetFileItem)
RTL_CLASS_IMPL(TXNetFileCollection)
RTL_CLASS_IMPL(TXInternetDataFiler)
RTL_CLASS_IMPL(TXThread)
RTL_CLASS_IMPL(TXCustomNetThread)
RTL_CLASS_IMPL(TXCustomNetFilerThread)
RTL_CLASS_IMPL(TXSimpleNetFilerThread)
RTL_CLASS_IMPL(TXNetWrapper)
RTL_CLASS_IMPL(TXNetEngine,
  .Property("OnActivate", &TXNetEngine::OnActivate)
  .Property("OnDeactivate", &TXNetEngine::OnDeactivate)
  .Property("OnCheckFileUpdates", &TXNetEngine::OnCheckFileUpdates)
  .Property("OnDownloadComplete", &TXNetEngine::OnDownloadComplete))

namespace {

// The language texts of the progress display: the progress line with and without a total,
// the speed line, the closing summary, and the words for hours, minutes and seconds.
constexpr uint32_t ProgressTextIDs[7] = {0x4101, 0x4102, 0x4103, 0x4104, 0x4105, 0x4106, 0x4107};
enum { txProgressTotal, txProgress, txSpeed, txSummary, txHours, txMinutes, txSeconds };
// The language texts of a finished request's message: a file that could not be written
// (with its name), the two refusals of the content servers, and any other failure.
constexpr uint32_t TextWriteFailed = 0x410D, TextRefused1010 = 0x410E, TextRefused1011 = 0x410F,
                   TextFailed = 0x4110;

constexpr int32_t CommandStart = 107;
constexpr int32_t CommandStop = 108;
constexpr int32_t CommandCancel = 102;
constexpr int32_t CommandDialogClosed = -3;
constexpr int32_t DefaultReadTimeout = 30000;

QString LanguageText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

// What a finished request tells its user: nothing on success or cancel.
QString ResultMessage(int32_t Result) {
  switch (Result) {
    case nrSuccess:
    case nrCancelled:
    case nrNothingNew: return QString();
    case nrWriteFailed: return xStr::SafeFormat(LanguageText(TextWriteFailed), {ErrorGetData().Text});
    case 1010: return LanguageText(TextRefused1010);
    case 1011: return LanguageText(TextRefused1011);
    default: return LanguageText(TextFailed);
  }
}

QString FileSizeText(int64_t Bytes) {
  static const Rtl::TFormatSettings settings = Rtl::TFormatSettings::Create(QLocale());
  return XCore::Registry::FormatFileSize(900, Bytes, settings);
}

}  // namespace

// ---- TXNetFileItem -----------------------------------------------------------------------

void TXNetFileItem::CreateMembers() {
  inherited::CreateMembers();
  fParams = Rtl::New<Rtl::TStringList>();
  fData = Rtl::New<Rtl::TMemoryStream>();
}

void TXNetFileItem::Destroy() {
  Rtl::FreeAndNil(fParams);
  Rtl::FreeAndNil(fData);
  inherited::Destroy();
}

bool TXNetFileItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TXNetFileItem*>(Source);
  if (!source) return inherited::AssignFrom(Source);
  URL = source->URL;
  FileName = source->FileName;
  fParams->Assign(source->fParams);
  HasParams = source->HasParams;
  fData->Clear();
  fData->CopyFrom(source->fData, 0);
  fData->SetPosition(0);
  Size = source->Size;
  Rename = source->Rename;
  Open = source->Open;
  Done = source->Done;
  return inherited::AssignFrom(Source);
}

// ---- TXNetFileCollection -----------------------------------------------------------------

TXNetFileItem* TXNetFileCollection::FindByURL(const QString& URL) const {
  if (URL.isEmpty()) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->URL == URL) return GetItem(i);
  return nullptr;
}

TXNetFileItem* TXNetFileCollection::AddFile(const QString& URL, const QString& FileName, const QString& ParamsText) {
  // Compared as the lines the text becomes.
  Rtl::TOwned<Rtl::TStringList> lines = Rtl::MakeOwned<Rtl::TStringList>();
  lines->SetText(ParamsText);
  for (int i = 0; i < Count(); ++i) {
    TXNetFileItem* item = GetItem(i);
    if (item->URL == URL && item->FileName == FileName && item->Params()->Text() == lines->Text()) return item;
  }
  TXNetFileItem* item = Add();
  item->URL = URL;
  item->FileName = FileName;
  item->Params()->SetText(ParamsText);
  item->HasParams = !ParamsText.isEmpty();
  return item;
}

TXNetFileItem* TXNetFileCollection::AddSimpleFile(const QString& URL, const QString& FileName) {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->URL == URL && GetItem(i)->FileName == FileName) return GetItem(i);
  TXNetFileItem* item = Add();
  item->URL = URL;
  item->FileName = FileName;
  return item;
}

bool TXNetFileCollection::AllSizesKnown() const {
  for (int i = 0; i < Count(); ++i)
    if (!GetItem(i)->URL.isEmpty() && GetItem(i)->Size == -1) return false;
  return true;
}

bool TXNetFileCollection::HasRename() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Rename) return true;
  return false;
}

bool TXNetFileCollection::HasOpen() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Open) return true;
  return false;
}

int64_t TXNetFileCollection::FirstSize() const { return Count() > 0 ? GetItem(0)->Size : 0; }

// ---- TXInternetDataFiler -----------------------------------------------------------------

void TXInternetDataFiler::Construct() {
  inherited::Construct();
  Servers = Rtl::New<TXServerCollection>();
  RefreshParams = Rtl::New<Rtl::TStringList>();
  CheckParams = Rtl::New<Rtl::TStringList>();
  Params = Rtl::New<Rtl::TStringList>();
  Files = Rtl::New<TXNetFileCollection>();
}

void TXInternetDataFiler::Destroy() {
  Rtl::FreeAndNil(TargetFiler);
  Rtl::FreeAndNil(Target);
  Rtl::FreeAndNil(Files);
  Rtl::FreeAndNil(Params);
  Rtl::FreeAndNil(CheckParams);
  Rtl::FreeAndNil(RefreshParams);
  Rtl::FreeAndNil(Servers);
  inherited::Destroy();
}

void TXInternetDataFiler::SetTarget(XFiler::TXFiler* Filer, Rtl::TObject* Object) {
  Rtl::FreeAndNil(TargetFiler);
  Rtl::FreeAndNil(Target);
  TargetFiler = Filer;
  Target = Object;
  if (TargetFiler) TargetFiler->Prepare(Target, 0, {});
}

// ---- TXThread ----------------------------------------------------------------------------

void TXThread::Destroy() {
  if (ThreadID()) ErrorRemoveThread(ThreadID());
  inherited::Destroy();
}

void TXThread::SyncStep(const std::function<void()>& Method) {
  const uint32_t id = ThreadID();
  Synchronize([&] {
    ErrorSetThreadID(id);
    try {
      Method();
    } catch (...) {
      Rtl::HandleException(std::current_exception());
    }
    ErrorResetThreadID();
  });
}

// ---- TXCustomNetThread -------------------------------------------------------------------

void TXCustomNetThread::Construct() {
  inherited::Construct();
  fHTTP = Rtl::New<Rtl::TIdHTTP>(nullptr);
  fHTTP->HandleRedirects = false;
  fHTTP->ReadTimeout = DefaultReadTimeout;
  fHTTP->AbortCheck = [this] { return Terminated(); };
  fHTTP->OnRedirect = Rtl::TIdRedirectEvent(this, &TXCustomNetThread::RequestRedirect);
  fHTTP->OnWorkBegin = Rtl::TWorkBeginEvent(this, &TXCustomNetThread::RequestWorkBegin);
  fHTTP->OnWork = Rtl::TWorkEvent(this, &TXCustomNetThread::RequestWork);
  fProxy = Rtl::New<TXProxySettings>();
  // The gear posts through the application's engine, so subscribers hear it on the main
  // thread; it starts in marquee mode with no range.
  XCore::App::TXBVCoreApp* app = XCore::App::BVCoreApp();
  fProgressGear = Rtl::New<XCore::Workers::TXProgressGear>(
      app ? Rtl::TIntf<XCore::Engine::IXEngine>(app->Engine()) : Rtl::TIntf<XCore::Engine::IXEngine>());
  fProgressGear->Manager()->SetStyle(true);
  for (int i = 0; i < 7; ++i) fTexts[i] = LanguageText(ProgressTextIDs[i]);
}

void TXCustomNetThread::Destroy() {
  if (fHTTP) fHTTP->AbortCheck = nullptr;
  Rtl::FreeAndNil(fHTTP);
  Rtl::FreeAndNil(fProxy);
  Rtl::FreeAndNil(fProgressGear);
  inherited::Destroy();
}

void TXCustomNetThread::CancelExchange() {
  ErrorSetFirst(nrCancelled, 0, QString(), 0);
  fHTTP->Disconnect();
  ErrorRaise();
}

void TXCustomNetThread::RecordFailure(int32_t Code, const QString& Text) {
  if (Terminated()) {
    ErrorSetFirst(nrCancelled, 0, QString(), 0);
    return;
  }
  int32_t socketError = 0;
  try {
    throw;
  } catch (const Rtl::EIdSocketError& error) {
    socketError = error.LastError();
  } catch (...) {
  }
  ErrorSetFirst(Code, socketError, Text, 0);
}

XNet::Dialogs::TXCustomNetDialog* TXCustomNetThread::VisibleDialog() const {
  XNet::Dialogs::TXCustomNetDialog* dialog = Wrapper ? Wrapper->Dialog() : nullptr;
  return dialog && dialog->IsVisible() ? dialog : nullptr;
}

void TXCustomNetThread::WithVisibleDialog(const std::function<void(XNet::Dialogs::TXCustomNetDialog*)>& Step) {
  if (!HasDialog) return;
  SyncStep([&] {
    if (XNet::Dialogs::TXCustomNetDialog* dialog = VisibleDialog()) Step(dialog);
  });
}

void TXCustomNetThread::ShowProgress() {
  // The bar counts to 1000, the position is a percentage.
  WithVisibleDialog([this](XNet::Dialogs::TXCustomNetDialog* Dialog) {
    Dialog->SetMarquee(Marquee);
    Dialog->SetStatusText(ProgressLine);
    Dialog->SetInfoText(SpeedLine);
    Dialog->SetPosition(Position * 10);
  });
}

void TXCustomNetThread::RequestWorkBegin(Rtl::TObject*, Rtl::TWorkMode, int64_t) {
  if (Terminated()) CancelExchange();
}

void TXCustomNetThread::RequestWork(Rtl::TObject*, Rtl::TWorkMode, int64_t) {
  if (Terminated()) CancelExchange();
}

void TXCustomNetThread::RequestRedirect(Rtl::TObject*, QString& Dest, int32_t&, bool&) {
  throw Rtl::EIdException(QStringLiteral("Redirect refused: %1").arg(Dest));
}

QString TXCustomNetThread::SpeedText(double BytesPerMs) const {
  return xStr::SafeFormat(fTexts[txSpeed], {xStr::SafeFormat(QStringLiteral("%0.2f"), {BytesPerMs})});
}

void TXCustomNetThread::Summarize(uint8_t) {
  fProgress = nullptr;
  if (XCore::Workers::TXProgress* root = fProgressGear->Manager()->Root()) root->Finish();
  Complete = true;
  const int64_t seconds =
      std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::seconds>(TClock::now() - fStart).count());
  // The summary counts what arrived.
  const int64_t total = fReceived;
  Marquee = false;
  ProgressLine = xStr::SafeFormat(
      fTexts[txSummary], {FileSizeText(total), XCore::Filer::FormatDuration(fTexts[txHours], fTexts[txMinutes],
                                                                             fTexts[txSeconds], seconds)});
  SpeedLine = SpeedText(double(total) / double(seconds * 1000));
  ShowProgress();
}

void TXCustomNetThread::Finish() {
  TXNetWrapper* wrapper = Wrapper;
  if (!wrapper) return;
  wrapper->Pending = fRequest;
  fRequest = nullptr;
  TXInternetDataFiler* request = wrapper->Pending;
  if (request && request->CallerServers && request->Servers->Refreshed) request->CallerServers->Assign(request->Servers);
  wrapper->Result = ReturnValue();
  if (wrapper->Result == nrSuccess) Complete = true;
  const QString message = ResultMessage(wrapper->Result);
  wrapper->FailureTold = wrapper->Dialog() && !message.isEmpty();
  wrapper->IntCommand(nullptr, 0, xhtNone, QString(), CommandStop, QStringLiteral("stop"));
  if (wrapper->Dialog()) wrapper->Dialog()->Finish(Complete, message);
  if (wrapper->OnComplete) wrapper->OnComplete(nullptr, wrapper);
}

// ---- Temporary files of downloads -------------------------------------------------------

namespace {

// When each download of this process that writes a file began, while it writes.
std::mutex RunningDownloadsLock;
std::multiset<qint64>& RunningDownloadStarts() {
  static std::multiset<qint64> starts;
  return starts;
}

// A download that writes a file, known as running for the life of the object.
class TRunningDownload {
public:
  TRunningDownload() {
    std::lock_guard lock(RunningDownloadsLock);
    fStart = RunningDownloadStarts().insert(QDateTime::currentMSecsSinceEpoch());
  }
  ~TRunningDownload() {
    std::lock_guard lock(RunningDownloadsLock);
    RunningDownloadStarts().erase(fStart);
  }
  TRunningDownload(const TRunningDownload&) = delete;
  TRunningDownload& operator=(const TRunningDownload&) = delete;

private:
  std::multiset<qint64>::iterator fStart;
};

// Removes what downloads to Target left when their process was killed mid-way: files named
// as a download's temporary file ("<name>.XXXXXX.tmp") and last written before the oldest
// download still running began (less a margin for the file system's coarse clock), so that
// no running download loses its file. Called while a download runs.
void RemoveStaleDownloads(const QString& Target) {
  constexpr qint64 ClockMarginMs = 2000;
  qint64 oldest = 0;
  {
    std::lock_guard lock(RunningDownloadsLock);
    oldest = *RunningDownloadStarts().begin() - ClockMarginMs;
  }
  Rtl::RemoveStaleTemporaries(Target, [oldest](const QString& Temporary) {
    return QFileInfo(Temporary).lastModified().toMSecsSinceEpoch() >= oldest;
  });
}

}  // namespace

// ---- TXCustomNetFilerThread --------------------------------------------------------------

void TXCustomNetFilerThread::BindRequestEvents() {
  fHTTP->OnRedirect = Rtl::TIdRedirectEvent(this, &TXCustomNetFilerThread::RequestRedirect);
  fHTTP->OnWorkBegin = Rtl::TWorkBeginEvent(this, &TXCustomNetFilerThread::RequestWorkBegin);
  fHTTP->OnWork = Rtl::TWorkEvent(this, &TXCustomNetFilerThread::RequestWork);
  fHTTP->OnWorkEnd = Rtl::TWorkEndEvent();
}

void TXCustomNetFilerThread::BindTransferEvents() {
  fHTTP->OnWorkBegin = Rtl::TWorkBeginEvent(this, &TXCustomNetFilerThread::TransferWorkBegin);
  fHTTP->OnWork = Rtl::TWorkEvent(this, &TXCustomNetFilerThread::TransferWork);
  fHTTP->OnWorkEnd = Rtl::TWorkEndEvent(this, &TXCustomNetFilerThread::TransferWorkEnd);
}

void TXCustomNetFilerThread::PostLines(const QString& URL, Rtl::TStrings* Lines, Rtl::TStream* Dest) {
  fHTTP->Request.Referer = XNet::Classes::RequestReferer;
  fHTTP->Request.UserAgent = XNet::Classes::RequestUserAgent;
  fHTTP->Post(URL, Lines, Dest);
}

void TXCustomNetFilerThread::Probe() {
  TXNetFileCollection* files = fRequest->Files;
  for (int i = 0; i < files->Count() && !Terminated(); ++i) {
    TXNetFileItem* file = files->GetItem(i);
    if (file->URL.isEmpty() || file->URL.contains(QStringLiteral(".cgi"))) continue;
    try {
      fHTTP->Head(file->URL);
      file->Size = fHTTP->Response.ContentLength;
      if (file->Size > 0) fExpected += file->Size;
    } catch (const Rtl::EIdSocketError&) {
      RecordFailure(nrNetworkFailed);
      ErrorRaise();
    } catch (...) {
      if (Terminated()) throw;
      file->URL.clear();
    }
  }
  if (Terminated()) return;
  bool anyLeft = false;
  for (int i = 0; i < files->Count(); ++i) anyLeft = anyLeft || !files->GetItem(i)->URL.isEmpty();
  if (!anyLeft) ErrorSetFirst(nrNetworkFailed, 0, QString(), 1);
  fRequest->Mode = files->AllSizesKnown() ? 1 : files->Count() == 1 ? 2 : 3;
  fHTTP->HandleRedirects = true;
}

void TXCustomNetFilerThread::Fetch(TXNetFileItem* File, Rtl::TStream* Dest) {
  if (File->HasParams)
    PostLines(File->URL, File->Params(), Dest);
  else
    fHTTP->Get(File->URL, Dest);
}

void TXCustomNetFilerThread::TransferToFile(TXNetFileItem* File) {
  const QString target = File->FileName;
  // The name is checked as it is opened: a name the user did not choose stays in our folders.
  if (!File->Rename && !IsSafeDownloadTarget(target)) ErrorSetFirst(nrWriteFailed, 0, target, 1);
  XCore::Registry::ForceFolder(QFileInfo(target).absolutePath());
  WithVisibleDialog([&](XNet::Dialogs::TXCustomNetDialog* Dialog) { Dialog->SetFileName(target); });
  const TRunningDownload running;
  RemoveStaleDownloads(target);
  // The body goes into a new file of an unguessable name beside the target, which one
  // rename puts in its place: the old file stays whole when anything fails, and two
  // downloads of one target never share a file.
  std::exception_ptr failure;
  const bool saved = Rtl::SaveFileSafely(target, Rtl::TSaveKind::Document, [&](const QString& Temporary) {
    try {
      Rtl::WithFileStream(Temporary, Rtl::fmOpenWrite, [&](Rtl::TStream* Stream) { Fetch(File, Stream); });
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const Rtl::EStreamError&) {
    RecordFailure(nrWriteFailed, target);
    ErrorRaise();
  } catch (...) {
    RecordFailure(nrNetworkFailed);
    ErrorRaise();
  }
  File->Done = true;
  if (!saved) ErrorSetFirst(nrWriteFailed, errno, target, 1);
  if (File->Open && fRequest->Mode == 3)
    WithVisibleDialog([&](XNet::Dialogs::TXCustomNetDialog* Dialog) { Dialog->AddOpenFile(target); });
}

void TXCustomNetFilerThread::Transfer(uint8_t Share) {
  if (Terminated() || Complete) return;
  TotalMode = fRequest->Mode == 1 || fRequest->Mode == 2;
  Marquee = false;
  XCore::Workers::TXProgressManager* progress = fProgressGear->Manager();
  progress->SetStyle(false);
  XCore::Workers::TXProgress* transfer = progress->Root()->BeginPercent(Share);
  const bool stepPerFile = fRequest->Mode == 3;
  fStart = fLastTime = TClock::now();
  fHTTP->HandleRedirects = true;
  fHTTP->OnRedirect = Rtl::TIdRedirectEvent(this, &TXCustomNetFilerThread::TransferRedirect);
  BindTransferEvents();
  TXNetFileCollection* files = fRequest->Files;
  const bool inMemory = fRequest->Flags & rfMemory;
  if (stepPerFile) transfer->SetMax(uint32_t(std::max(1, files->Count())));
  for (int i = 0; i < files->Count() && !Terminated(); ++i) {
    TXNetFileItem* file = files->GetItem(i);
    if (file->URL.isEmpty()) continue;
    fProgress = stepPerFile ? transfer->BeginStep() : transfer;
    if (inMemory) {
      try {
        file->Data()->Clear();
        Fetch(file, file->Data());
        file->Done = true;
      } catch (...) {
        RecordFailure(nrNetworkFailed);
        ErrorRaise();
      }
    } else if (!file->FileName.isEmpty()) {
      TransferToFile(file);
    }
    if (stepPerFile) fProgress->Finish();
  }
  fProgress = nullptr;
  transfer->Finish();
}

void TXCustomNetFilerThread::TransferWorkBegin(Rtl::TObject*, Rtl::TWorkMode Mode, int64_t Count) {
  if (Terminated()) CancelExchange();
  if (Mode != Rtl::wmRead) return;
  if (fRequest->Files->FirstSize() == -1) fExpected += Count;
  fFileSize = Count;
  fFileReceived = 0;
  if (fExpected == 0) {
    Marquee = true;
    TotalMode = false;
  }
}

void TXCustomNetFilerThread::TransferWork(Rtl::TObject*, Rtl::TWorkMode Mode, int64_t Count) {
  if (Terminated()) CancelExchange();
  if (Mode != Rtl::wmRead) return;
  const TClock::time_point now = TClock::now();
  const int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - fLastTime).count();
  if (elapsed == 0) return;
  double speed = double(Count - fLastCount) / double(elapsed);
  if (speed == 0) speed = 7;
  fReceived += Count - fLastCount;
  fFileReceived += Count - fLastCount;
  fLastCount = Count;
  fLastTime = now;
  if (TotalMode) {
    const int64_t secondsLeft = std::llround(double(fExpected - fFinished - Count) / 1024.0 / speed);
    Position = fExpected != 0 ? int32_t(std::lround(double(Count + fFinished) / double(fExpected) * 100)) : 0;
    ProgressLine = xStr::SafeFormat(
        fTexts[txProgressTotal],
        {XCore::Filer::FormatDuration(fTexts[txHours], fTexts[txMinutes], fTexts[txSeconds], secondsLeft),
         FileSizeText(Count + fFinished), FileSizeText(fExpected), QString::number(Position) + u'%'});
  } else if (fFileSize == 0) {
    ProgressLine = xStr::SafeFormat(fTexts[txProgress], {FileSizeText(fReceived)});
    Position = 0;
  } else {
    Position = int32_t(std::lround(double(fFileReceived) / double(fFileSize) * 100));
  }
  SpeedLine = SpeedText(speed);
  if (fProgress) fProgress->SetPercent(uint8_t(std::clamp(Position, 0, 100)));
  ShowProgress();
}

void TXCustomNetFilerThread::TransferWorkEnd(Rtl::TObject*, Rtl::TWorkMode Mode) {
  if (Terminated() || Mode != Rtl::wmRead) return;
  fLastCount = 0;
  fFinished += std::max<int64_t>(0, fHTTP->Response.ContentLength);
}

void TXCustomNetFilerThread::TransferRedirect(Rtl::TObject*, QString&, int32_t&, bool& Handled) { Handled = true; }

// ---- TXSimpleNetFilerThread --------------------------------------------------------------

void TXSimpleNetFilerThread::Execute() {
  ErrorAddThread(Rtl::GetCurrentThreadId());
  fProxy->Apply(fHTTP);
  SyncStep([this] {
    if (Wrapper) Wrapper->IntCommand(nullptr, 0, xhtNone, QString(), CommandStart, QStringLiteral("start"));
  });
  ErrorReset();
  fProgressGear->Manager()->Start(QString());
  try {
    if (!Terminated()) Request();
    if (!Terminated()) Transfer(98);
    if (!Terminated()) Summarize(2);
  } catch (...) {
    ErrorSetFirst(nrNetworkFailed, 0, QString(), 0);
  }
  if (Terminated()) ErrorSetFirst(nrCancelled, 0, QString(), 0);
  SetReturnValue(ErrorCode());
  SyncStep([this] { Finish(); });
}

// ---- TXNetWrapper ------------------------------------------------------------------------

void TXNetWrapper::Construct() {
  inherited::Construct();
  fRequest = Rtl::New<TXInternetDataFiler>(this);
  Pending = fRequest;
}

void TXNetWrapper::Destroy() {
  DetachThread();
  Rtl::FreeAndNil(Thread);
  inherited::Destroy();
}

void TXNetWrapper::DetachThread() {
  if (!Thread) return;
  Thread->Wrapper = nullptr;
  Thread->ClearOnTerminate();
  Thread->Cancel();
}

void TXNetWrapper::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fDialog) fDialog = nullptr;
}

void TXNetWrapper::SetDialog(XNet::Dialogs::TXCustomNetDialog* Value) {
  if (fDialog) {
    fDialog->RemoveFreeNotification(this);
    fDialog->SetWrapper(nullptr);
  }
  fDialog = Value;
  if (!fDialog) return;
  fDialog->FreeNotification(this);
  fDialog->SetWrapper(this);
}

void TXNetWrapper::StartDialog(uint8_t DialogFlags) {
  if (fDialog && !Done) fDialog->Start(DialogFlags);
}

bool TXNetWrapper::DialogVisible() const { return fDialog && fDialog->IsVisible(); }

void TXNetWrapper::DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                                int32_t Command, const QString& Args) {
  switch (Command) {
    case CommandCancel:
      if (Thread) Thread->Cancel();
      break;
    case CommandDialogClosed:
      if (Done) PostDone();
      break;
    case CommandStart:
    case CommandStop:
      if (Engine) Engine->IntCommand(Sender, Monitor, Hit, HitName, Command, Args);
      break;
  }
}

void TXNetWrapper::CreateThread(TXNetThreadClass ThreadClass) {
  Thread = ThreadClass();
  Thread->SetFreeOnTerminate(false);
  Thread->OnTerminate = Rtl::TNotifyEvent(this, &TXNetWrapper::ThreadTerminated);
  Thread->Wrapper = this;
  Thread->Proxy()->Assign(XNet::Servers::GlobalProxySettings());
}

void TXNetWrapper::Start() {
  if (!Thread) return;
  if (Pending && Pending->CallerServers) {
    Pending->Servers->Assign(Pending->CallerServers);
    Pending->Servers->Refreshed = false;
  }
  Thread->SetRequest(Pending);
  Thread->HasDialog = fDialog != nullptr;
  Pending = nullptr;
  Thread->Start();
}

void TXNetWrapper::ThreadTerminated(Rtl::TObject*) {
  Done = true;
  // A shown dialog keeps the wrapper until it closes (command -3).
  if (!DialogVisible()) PostDone();
}

void TXNetWrapper::PostDone() {
  if (Engine) Rtl::PostMessage(Engine->OwnWindow(), WM_NETWRAPPERDONE, 0, 0);
}

// ---- TXNetEngine -------------------------------------------------------------------------

void TXNetEngine::Construct() {
  inherited::Construct();
  fWrappers = Rtl::New<XCore::Collections::TXComponentList<TXNetWrapper>>();
}

void TXNetEngine::Destroy() {
  // Every thread loses its wrapper before the first wait: while one thread is waited for,
  // the others' last steps run and must reach no wrapper, callback or dialog.
  for (int i = 0; fWrappers && i < fWrappers->Count(); ++i) {
    TXNetWrapper* wrapper = fWrappers->GetItem(i);
    wrapper->Engine = nullptr;
    wrapper->DetachThread();
  }
  Rtl::FreeAndNil(fWrappers);
  inherited::Destroy();
}

void TXNetEngine::WndProc(Rtl::TMessage& Message) {
  if (Message.Msg == WM_NETWRAPPERDONE)
    FreeDoneWrappers();
  else
    inherited::WndProc(Message);
}

void TXNetEngine::FreeDoneWrappers() {
  for (int i = fWrappers->Count() - 1; i >= 0; --i) {
    TXNetWrapper* wrapper = fWrappers->GetItem(i);
    if (wrapper->Done && !(wrapper->DialogVisible() && !Rtl::Application()->Terminated())) wrapper->Free();
  }
}

void TXNetEngine::DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                               int32_t Command, const QString& Args) {
  if (Command == CommandStart) {
    if (++fRunning == 1 && OnActivate) OnActivate(this);
  } else if (Command == CommandStop) {
    if (fRunning > 0 && --fRunning == 0 && OnDeactivate) OnDeactivate(this);
  } else {
    inherited::DoIntCommand(Sender, Monitor, Hit, HitName, Command, Args);
  }
}

TXNetWrapper* TXNetEngine::AddWrapper(TXNetThreadClass ThreadClass, uint8_t, uint8_t RequestFlags,
                                      const QString& RequestData, const QString& RequestName,
                                      const TXNetWrapperEvent& OnComplete, const TXNetWrapperEvent& OnFileList,
                                      Rtl::TClass DialogClass) {
  TXNetWrapper* wrapper = Rtl::New<TXNetWrapper>(this);
  wrapper->Engine = this;
  wrapper->CreateThread(ThreadClass);
  wrapper->RequestName = RequestName;
  wrapper->RequestData = RequestData;
  wrapper->OnComplete = OnComplete;
  wrapper->OnFileList = OnFileList;
  wrapper->Pending->Flags = RequestFlags;
  if (DialogClass) {
    Rtl::TComponent* made = DialogClass->NewComponent(wrapper);
    if (auto* dialog = dynamic_cast<XNet::Dialogs::TXCustomNetDialog*>(made))
      wrapper->SetDialog(dialog);
    else
      made->Free();
  }
  fWrappers->Add(wrapper);
  return wrapper;
}

Rtl::TClass TXNetEngine::DialogClassFor(uint8_t DialogFlags) {
  return DialogFlags & XNet::Dialogs::dfDialog ? XNet::Dialogs::TXNetDownloadDialog::StaticClass() : nullptr;
}

void TXNetEngine::CgiDownload(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags,
                              uint8_t RequestFlags, const QString& ParamsText, const QString& FileName,
                              const QString& URL, const TXNetWrapperEvent& OnComplete) {
  QString target = FileName;
  const bool asked = DialogFlags & XNet::Dialogs::dfAskTarget;
  if (asked && !AskSaveFileName(target)) return;
  if (target.isEmpty()) RequestFlags |= rfMemory;
  TXNetWrapper* wrapper = AddWrapper(&NetThreadOf<TXSimpleNetFilerThread>, DialogFlags, RequestFlags, RequestData,
                                     RequestName, OnComplete, {}, DialogClassFor(DialogFlags));
  // The user's own choice may lie anywhere.
  wrapper->Pending->Files->AddFile(URL, target, ParamsText)->Rename = asked;
  wrapper->Start();
  wrapper->StartDialog(DialogFlags);
}

void TXNetEngine::Download(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags,
                           uint8_t RequestFlags, const QString& ParamsText, const QString& FileName, const QString& URL,
                           const TXNetWrapperEvent& OnComplete) {
  try {
    CgiDownload(RequestName, RequestData, DialogFlags, RequestFlags, ParamsText, FileName, URL, OnComplete);
  } catch (...) {
  }
}

void TXNetEngine::DownloadFiles(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags,
                                uint8_t RequestFlags, TXNetFileCollection* Files, const TXNetWrapperEvent& OnComplete) {
  try {
    if (!Files) return;
    if (Files->HasRename()) {
      for (int i = 0; i < Files->Count(); ++i) {
        TXNetFileItem* file = Files->GetItem(i);
        if (file->Rename && !AskSaveFileName(file->FileName)) file->Done = true;
      }
      for (int i = Files->Count() - 1; i >= 0; --i)
        if (Files->GetItem(i)->Done) Files->Delete(i);
    }
    if (Files->Count() == 0) return;
    if (Files->HasOpen())
      DialogFlags = (DialogFlags & ~XNet::Dialogs::dfCloseWhenDone) | XNet::Dialogs::dfOfferOpen;
    TXNetWrapper* wrapper = AddWrapper(&NetThreadOf<TXSimpleNetFilerThread>, DialogFlags, RequestFlags, RequestData,
                                       RequestName, OnComplete, {}, DialogClassFor(DialogFlags));
    wrapper->Pending->Files->Assign(Files);
    wrapper->Start();
    wrapper->StartDialog(DialogFlags);
  } catch (...) {
  }
}

bool AskSaveFileName(QString& FileName) {
  try {
    // The name may come from a server: only its last part is proposed, in the documents
    // folder, never in a folder of the server's choosing.
    XPlatform::System::TXBVSystem* system = XPlatform::System::BVSystem();
    Rtl::TOwned<Rtl::TSaveDialog> dialog = Rtl::MakeOwned<Rtl::TSaveDialog>(nullptr);
    dialog->InitialDir = system ? system->MyDocumentsFolder() : QString();
    XCore::Registry::ForceFolder(dialog->InitialDir);
    dialog->FileName = FileName.split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
    dialog->Options = Rtl::TOpenOptions{Rtl::ofOverwritePrompt, Rtl::ofHideReadOnly, Rtl::ofEnableSizing};
    if (dialog->Execute()) {
      FileName = dialog->FileName;
      return true;
    }
  } catch (...) {
  }
  FileName.clear();
  return false;
}

namespace {

// Whether Path lies inside Folder, both compared as they are spelt (names differing in case
// are different files here).
bool Inside(const QString& Path, const QString& Folder) {
  if (Folder.isEmpty()) return false;
  const QString folder = QDir::cleanPath(Folder) + u'/';
  return QDir::cleanPath(Path).startsWith(folder);
}

}  // namespace

bool IsSafeDownloadTarget(const QString& FileName) {
  if (FileName.isEmpty() || !QDir::isAbsolutePath(FileName)) return false;
  for (const QString& step : FileName.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
    if (step == QStringLiteral("..")) return false;
  XMorel::App::TXBVApp* app = XMorel::App::BVApp();
  XPlatform::System::TXBVSystem* system = XPlatform::System::BVSystem();
  return (app && Inside(FileName, app->DataFolder())) || (system && Inside(FileName, system->MyDocumentsFolder()));
}

int TXNetEngine::WrapperCount() const { return fWrappers ? fWrappers->Count() : 0; }

TXNetWrapper* TXNetEngine::Wrapper(int Index) const { return fWrappers->GetItem(Index); }

}  // namespace XNet::Engine
