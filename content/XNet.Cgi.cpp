#include "XNet.Cgi.h"

#include "Rtl.StringList.h"
#include "XCore.Errors.h"
#include "XCore.Strings.h"
#include "XCore.Workers.h"
#include "XFiler.h"
#include "XNet.Classes.h"
#include "XNet.Servers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace XNet::Cgi {

using namespace XCore::Errors;
using namespace XNet::Engine;
using XNet::Classes::TXNetDataFiler;

RTL_CLASS_IMPL(TXSimpleTagCgiNetFilerThread)

namespace {

// The states that end a request at once: nothing new, cancelled.
void RaiseIfFinal() {
  if (ErrorCode() == nrNothingNew || ErrorCode() == nrCancelled) ErrorRaise();
}

}  // namespace

QString CheckDateText(Rtl::TDateTime Value) {
  const double days = std::floor(double(Value));
  const qint64 msecs = std::llround((double(Value) - days) * 86400000.0);
  const QDateTime stamp(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0).addMSecs(int(msecs)));
  return stamp.toString(QStringLiteral("yyyy.MM.dd hh:mm"));
}

void TXSimpleTagCgiNetFilerThread::Request() {
  TXInternetDataFiler* request = fRequest;
  request->Mode = 2;
  if (!(request->Flags & rfCgi)) {
    TotalMode = true;
    fHTTP->HandleRedirects = true;
    ErrorSetFirst(nrNetworkFailed, 0, QString(), 1);
  }
  Marquee = true;
  fProgressGear->Manager()->SetStyle(true);
  fStart = fLastTime = TClock::now();
  BindTransferEvents();
  Rtl::TOwned<TXNetDataFiler> reply = Rtl::MakeOwned<TXNetDataFiler>();
  bool answered = TryServers(reply.get());
  if (!answered && !Terminated()) {
    Rtl::Sleep(200);
    if (!XNet::Servers::RefreshServerList(fProxy, request->Servers, request->RefreshParams,
                                          [this] { return Terminated(); }))
      ErrorSetFirst(nrNetworkFailed, 0, QString(), 1);
    answered = TryServers(reply.get());
  }
  if (Terminated()) return;
  if (!answered) {
    ErrorSetFirst(nrNetworkFailed, 0, QString(), 0);
    ErrorRaise();
  }
  if (request->Flags & rfFileList)
    Probe();
  else
    Complete = true;
}

bool TXSimpleTagCgiNetFilerThread::TryServers(TXNetDataFiler* Reply) {
  TXServerCollection* servers = fRequest->Servers;
  for (int i = 0; i < servers->Count() && !Terminated(); ++i) {
    fRequest->ServerURL = servers->GetItem(i)->URL();
    if (Attempt(Reply)) return true;
  }
  return false;
}

void TXSimpleTagCgiNetFilerThread::CheckDates(TXNetDataFiler* Reply, const QString& URL) {
  PostLines(URL, fRequest->CheckParams, Reply->Reply());
  if (!Reply->Parse() || Reply->Code != 1) ErrorSet(nrNetworkFailed, 0, QString(), 1);
  const QString stamp = CheckDateText(fRequest->CheckDate);
  const QStringList lines =
      QString::fromUtf8(Reply->Text).trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (const QString& line : lines)
    if (line.compare(stamp, Qt::CaseSensitive) >= 0) return;
  ErrorSet(nrNothingNew, 0, QString(), 1);
}

void TXSimpleTagCgiNetFilerThread::LoadTarget(const QByteArray& Data) {
  try {
    // The reply is read within the request's progress, taking none of its share.
    fRequest->TargetFiler->LoadFromRawString(Data, fProgressGear->Manager()->Root()->BeginPercent(0), true);
  } catch (...) {
    // Data the target cannot take fails the attempt as a network failure does.
    ErrorSet(nrNetworkFailed, 0, QString(), 1);
  }
}

void TXSimpleTagCgiNetFilerThread::ListFiles() {
  SyncStep([this] {
    if (!Wrapper) return;
    Wrapper->Pending = fRequest;
    fRequest->Files->Clear();
    if (Wrapper->OnFileList) Wrapper->OnFileList(nullptr, Wrapper);
    Wrapper->Pending = nullptr;
  });
  if (fRequest->Files->Count() == 0) ErrorSet(nrNothingNew, 0, QString(), 1);
}

bool TXSimpleTagCgiNetFilerThread::Attempt(TXNetDataFiler* Reply) {
  ErrorReset();
  bool succeeded = false;
  try {
    const QString url = fRequest->ServerURL + fRequest->CgiPath;
    if (fRequest->Flags & rfDateCheck) CheckDates(Reply, url);
    if (!Terminated()) {
      Reply->Reply()->Clear();
      PostLines(url, fRequest->Params, Reply->Reply());
      RaiseIfFinal();
      // A reply that is not understood or reports a failure fails the attempt.
      if (!Reply->Parse()) ErrorRaise();
      RaiseIfFinal();
      LoadTarget(Reply->Text);
      fRequest->Files->Clear();
      RaiseIfFinal();
    }
    if (fRequest->Flags & rfFileList) ListFiles();
    succeeded = !Terminated();
  } catch (...) {
    RecordFailure(nrNetworkFailed);
  }
  if (ErrorCode() == nrNothingNew) Terminate();
  return succeeded;
}

}  // namespace XNet::Cgi
