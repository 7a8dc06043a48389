// The CGI exchange: the form request posted to the request's servers in turn, with an
// optional date check first, the tagged reply loaded into the request's target, and the
// downloads a file-list callback names afterwards.
#pragma once

#include "XNet.Engine.h"

namespace XNet::Classes {
class TXNetDataFiler;
}

namespace XNet::Cgi {

class TXSimpleTagCgiNetFilerThread : public XNet::Engine::TXSimpleNetFilerThread {
  RTL_CLASS(TXSimpleTagCgiNetFilerThread, XNet::Engine::TXSimpleNetFilerThread)
public:
  using TXSimpleNetFilerThread::TXSimpleNetFilerThread;

protected:
  void Request() override;

private:
  // Every server in turn; true at the first that answers.
  bool TryServers(XNet::Classes::TXNetDataFiler* Reply);
  // One server; never raises.
  bool Attempt(XNet::Classes::TXNetDataFiler* Reply);
  void CheckDates(XNet::Classes::TXNetDataFiler* Reply, const QString& URL);
  void LoadTarget(const QByteArray& Data);
  void ListFiles();
};

// "yyyy.mm.dd hh:nn" of a date-time value.
QString CheckDateText(Rtl::TDateTime Value);

}  // namespace XNet::Cgi
