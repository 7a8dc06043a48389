// The network engine: requests described by a data filer, each run by a wrapper that owns a
// worker thread with its own HTTP client; the download list, the plain download threads
// (size probe, transfer, progress statistics, completion) and the engine that counts running
// requests and frees finished ones from its own posted message.
#pragma once

#include "Rtl.DateTime.h"
#include "Rtl.Http.h"
#include "Rtl.Messages.h"
#include "Rtl.Threads.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XEngine.h"

#include <chrono>
#include <functional>

namespace Rtl {
class TStringList;
class TMemoryStream;
}  // namespace Rtl

namespace XFiler {
class TXFiler;
}

namespace XNet::Classes {
class TXProxySettings;
}

namespace XNet::Servers {
class TXServerCollection;
}

namespace XNet::Dialogs {
class TXCustomNetDialog;
}

namespace XCore::Workers {
class TXProgress;
class TXProgressGear;
}  // namespace XCore::Workers

namespace XNet::Engine {

using XNet::Classes::TXProxySettings;
using XNet::Servers::TXServerCollection;

class TXNetWrapper;
class TXNetEngine;
class TXCustomNetFilerThread;

// Posted to the engine's window when a wrapper's thread has ended.
inline constexpr Rtl::UINT WM_NETWRAPPERDONE = Rtl::WM_APP + 12321;

// Request flags.
inline constexpr uint8_t rfMemory = 1;     // bodies stay in the file items' Data
inline constexpr uint8_t rfCgi = 2;        // a CGI exchange over the request's servers
inline constexpr uint8_t rfDateCheck = 4;  // a date check comes first
inline constexpr uint8_t rfFileList = 8;   // the file-list callback names downloads after the reply

// Request results.
inline constexpr int32_t nrSuccess = 0;
inline constexpr int32_t nrNothingNew = -1;
inline constexpr int32_t nrCancelled = 1;
inline constexpr int32_t nrWriteFailed = 30;
inline constexpr int32_t nrBadReply = 44;
inline constexpr int32_t nrServerFailed = 1003;
inline constexpr int32_t nrNetworkFailed = 1000;

using TXNetWrapperEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXNetWrapper* Wrapper)>;
// Makes the thread of a request, suspended.
using TXNetThreadClass = TXCustomNetFilerThread* (*)();

template <class T>
TXCustomNetFilerThread* NetThreadOf() {
  return Rtl::New<T>();
}

// ---- Downloads -------------------------------------------------------------------------

class TXNetFileItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXNetFileItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void CreateMembers() override;
  void Destroy() override;
  // Every field, the body's bytes too.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TStringList* Params() const { return fParams; }
  Rtl::TMemoryStream* Data() const { return fData; }

  QString URL;
  QString FileName;  // empty: the body stays in Data
  bool HasParams = false;
  int64_t Size = -1;
  bool Rename = false;
  bool Open = false;
  bool Done = false;

private:
  Rtl::TStringList* fParams = nullptr;
  Rtl::TMemoryStream* fData = nullptr;
};

class TXNetFileCollection : public XCore::Collections::TXCollection<TXNetFileItem> {
  RTL_CLASS(TXNetFileCollection, XCore::Collections::TXCollection<TXNetFileItem>)
public:
  explicit TXNetFileCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}

  TXNetFileItem* FindByURL(const QString& URL) const;
  TXNetFileItem* AddFile(const QString& URL, const QString& FileName, const QString& ParamsText);
  TXNetFileItem* AddSimpleFile(const QString& URL, const QString& FileName);
  bool AllSizesKnown() const;
  bool HasRename() const;
  bool HasOpen() const;
  int64_t FirstSize() const;
};

// ---- The request ---------------------------------------------------------------------

class TXInternetDataFiler : public Rtl::TComponent {
  RTL_CLASS(TXInternetDataFiler, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Construct() override;
  void Destroy() override;

  // Takes both objects over; the filer is prepared for the target.
  void SetTarget(XFiler::TXFiler* Filer, Rtl::TObject* Object);

  TXServerCollection* CallerServers = nullptr;  // not owned
  TXServerCollection* Servers = nullptr;
  Rtl::TStringList* RefreshParams = nullptr;
  Rtl::TStringList* CheckParams = nullptr;
  Rtl::TStringList* Params = nullptr;
  QString CgiPath;
  QString ServerURL;
  Rtl::TDateTime CheckDate;
  TXNetFileCollection* Files = nullptr;
  XFiler::TXFiler* TargetFiler = nullptr;
  Rtl::TObject* Target = nullptr;
  uint8_t Mode = 0;
  uint8_t Flags = 0;
};

// ---- Threads ---------------------------------------------------------------------------

// A thread that removes its error entry when it goes.
class TXThread : public Rtl::TThread {
  RTL_CLASS(TXThread, Rtl::TThread)
public:
  using TThread::TThread;
  void Destroy() override;

protected:
  // Runs Method on the main thread with the main thread's error state pointed at this
  // thread's entry.
  void SyncStep(const std::function<void()>& Method);
};

class TXCustomNetThread : public TXThread {
  RTL_CLASS(TXCustomNetThread, TXThread)
public:
  TXCustomNetThread() : TXThread(true) {}
  void Construct() override;
  void Destroy() override;

  // Ends the request: the thread is terminated and a waiting exchange stops.
  void Cancel() { Terminate(); }
  // The wrapper's dialog while it is shown; main thread only.
  XNet::Dialogs::TXCustomNetDialog* VisibleDialog() const;

  Rtl::TIdHTTP* HTTP() const { return fHTTP; }
  TXProxySettings* Proxy() const { return fProxy; }
  // The request's progress: its manager's ranges reach the filers; its notifications reach
  // the gear's subscribers on the main thread.
  XCore::Workers::TXProgressGear* ProgressGear() const { return fProgressGear; }
  TXInternetDataFiler* Request() const { return fRequest; }
  void SetRequest(TXInternetDataFiler* Value) { fRequest = Value; }

  // Main thread only.
  TXNetWrapper* Wrapper = nullptr;
  // Set before the start: the request has a dialog to keep informed.
  bool HasDialog = false;
  bool Complete = false;
  bool TotalMode = true;
  // What a progress display shows.
  bool Marquee = true;
  int32_t Position = 0;
  QString ProgressLine;
  QString SpeedLine;

protected:
  virtual void RequestWorkBegin(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count);
  virtual void RequestWork(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count);
  virtual void TransferWorkBegin(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count) {}
  virtual void TransferWork(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count) {}
  virtual void TransferWorkEnd(Rtl::TObject* Sender, Rtl::TWorkMode Mode) {}
  virtual void RequestRedirect(Rtl::TObject* Sender, QString& Dest, int32_t& NumRedirect, bool& Handled);
  virtual void TransferRedirect(Rtl::TObject* Sender, QString& Dest, int32_t& NumRedirect, bool& Handled) {}
  virtual void Summarize(uint8_t Share);
  virtual void Finish();

  // Records cancelled (first form), disconnects and raises.
  void CancelExchange();
  // Shows the marquee state, both lines and the position in a shown dialog.
  void ShowProgress();
  // Runs Step with the wrapper's dialog on the main thread while it is shown.
  void WithVisibleDialog(const std::function<void(XNet::Dialogs::TXCustomNetDialog*)>& Step);
  // Records the failure behind the current exception (first form): cancelled when the
  // thread was terminated, else Code with the socket's error number as sub-code.
  void RecordFailure(int32_t Code, const QString& Text = QString());
  QString SpeedText(double BytesPerMs) const;

  using TClock = std::chrono::steady_clock;
  Rtl::TIdHTTP* fHTTP = nullptr;
  TXProxySettings* fProxy = nullptr;
  XCore::Workers::TXProgressGear* fProgressGear = nullptr;
  // The range the transfer's position goes to: the whole transfer, or the file's step.
  XCore::Workers::TXProgress* fProgress = nullptr;
  TXInternetDataFiler* fRequest = nullptr;
  QString fTexts[7];
  int64_t fLastCount = 0;
  int64_t fFinished = 0;
  int64_t fExpected = 0;
  int64_t fFileReceived = 0;
  int64_t fFileSize = 0;
  int64_t fReceived = 0;
  TClock::time_point fStart;
  TClock::time_point fLastTime;
};

class TXCustomNetFilerThread : public TXCustomNetThread {
  RTL_CLASS(TXCustomNetFilerThread, TXCustomNetThread)
public:
  using TXCustomNetThread::TXCustomNetThread;

protected:
  virtual void Request() {}
  virtual void Transfer(uint8_t Share);
  void TransferWorkBegin(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count) override;
  void TransferWork(Rtl::TObject* Sender, Rtl::TWorkMode Mode, int64_t Count) override;
  void TransferWorkEnd(Rtl::TObject* Sender, Rtl::TWorkMode Mode) override;
  void TransferRedirect(Rtl::TObject* Sender, QString& Dest, int32_t& NumRedirect, bool& Handled) override;

  // HEAD of every file: sizes, the expected total, Mode; redirects are followed afterwards.
  void Probe();
  void BindRequestEvents();
  void BindTransferEvents();
  // The request's Referer and User-Agent, then the POST of Lines into Dest.
  void PostLines(const QString& URL, Rtl::TStrings* Lines, Rtl::TStream* Dest);

private:
  void Fetch(TXNetFileItem* File, Rtl::TStream* Dest);
  void TransferToFile(TXNetFileItem* File);
};

class TXSimpleNetFilerThread : public TXCustomNetFilerThread {
  RTL_CLASS(TXSimpleNetFilerThread, TXCustomNetFilerThread)
public:
  using TXCustomNetFilerThread::TXCustomNetFilerThread;

protected:
  void Execute() override;
  void Request() override { Probe(); }
};

// ---- Wrapper and engine ----------------------------------------------------------------

class TXNetWrapper : public XEngine::TXGear {
  RTL_CLASS(TXNetWrapper, XEngine::TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  // A thread still running is cancelled and waited for; it no longer reaches this wrapper.
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  // 102 cancels the thread; -3 posts the end once Done; 107 and 108 go to the engine.
  void DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                    int32_t Command, const QString& Args) override;

  void CreateThread(TXNetThreadClass ThreadClass);
  // Cancels the thread and cuts its way back: its last steps reach neither this wrapper
  // nor its callbacks.
  void DetachThread();
  XNet::Dialogs::TXCustomNetDialog* Dialog() const { return fDialog; }
  // Links the dialog both ways.
  void SetDialog(XNet::Dialogs::TXCustomNetDialog* Value);
  // The dialog's Start, unless the request has already ended.
  void StartDialog(uint8_t DialogFlags);
  bool DialogVisible() const;
  // Hands Pending to the thread and starts it.
  void Start();

  TXCustomNetFilerThread* Thread = nullptr;
  TXNetEngine* Engine = nullptr;
  int32_t Result = 0;
  // The request's dialog told the user why it failed.
  bool FailureTold = false;
  TXInternetDataFiler* Pending = nullptr;
  QString RequestName;
  QString RequestData;
  TXNetWrapperEvent OnFileList;
  TXNetWrapperEvent OnComplete;
  bool Done = false;

private:
  void ThreadTerminated(Rtl::TObject* Sender);
  void PostDone();
  TXInternetDataFiler* fRequest = nullptr;
  XNet::Dialogs::TXCustomNetDialog* fDialog = nullptr;
};

class TXNetEngine : public XEngine::TXEngineBox {
  RTL_CLASS(TXNetEngine, XEngine::TXEngineBox)
public:
  using TXEngineBox::TXEngineBox;
  void Construct() override;
  // Every wrapper loses its engine and its thread is cancelled before the wrappers go.
  void Destroy() override;
  void WndProc(Rtl::TMessage& Message) override;
  void DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                    int32_t Command, const QString& Args) override;

  // DialogClass (a network dialog class), when given, makes the wrapper's dialog.
  TXNetWrapper* AddWrapper(TXNetThreadClass ThreadClass, uint8_t DialogFlags, uint8_t RequestFlags,
                           const QString& RequestData, const QString& RequestName, const TXNetWrapperEvent& OnComplete,
                           const TXNetWrapperEvent& OnFileList = {}, Rtl::TClass DialogClass = nullptr);
  // One file to FileName (a final path: its macros were expanded where the name was read;
  // asked first with dfAskTarget), or into memory when FileName is empty. Setting up
  // failures are swallowed.
  void Download(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags, uint8_t RequestFlags,
                const QString& ParamsText, const QString& FileName, const QString& URL,
                const TXNetWrapperEvent& OnComplete);
  // The same, letting setting up failures through.
  void CgiDownload(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags, uint8_t RequestFlags,
                   const QString& ParamsText, const QString& FileName, const QString& URL,
                   const TXNetWrapperEvent& OnComplete);
  // A copy of Files; files marked Rename are asked for first and dropped when refused.
  // Setting up failures are swallowed.
  void DownloadFiles(const QString& RequestName, const QString& RequestData, uint8_t DialogFlags,
                     uint8_t RequestFlags, TXNetFileCollection* Files, const TXNetWrapperEvent& OnComplete);

  int WrapperCount() const;
  TXNetWrapper* Wrapper(int Index) const;
  int32_t RunningCount() const { return fRunning; }
  // The download dialog when DialogFlags ask for one, else nil.
  static Rtl::TClass DialogClassFor(uint8_t DialogFlags);

  Rtl::TNotifyEvent OnActivate;
  Rtl::TNotifyEvent OnDeactivate;
  TXNetWrapperEvent OnCheckFileUpdates;
  TXNetWrapperEvent OnDownloadComplete;

private:
  void FreeDoneWrappers();
  XCore::Collections::TXComponentList<TXNetWrapper>* fWrappers = nullptr;
  int32_t fRunning = 0;
};

// Asks for the file to save, proposing FileName's last part (the name a server gave) in
// the documents folder.
// False, with FileName empty, when the user cancels or the dialog fails.
bool AskSaveFileName(QString& FileName);
// A download target that nobody asked the user for must be a plain absolute path inside the
// data folder or the documents folder.
bool IsSafeDownloadTarget(const QString& FileName);

}  // namespace XNet::Engine
