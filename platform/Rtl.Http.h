// The HTTP client: GET, POST of form fields, HEAD, an HTTP proxy, a read time-out, the
// redirect switch and event, work events with byte counts, and disconnecting from another
// thread or from a work event. Only http and https are spoken, also after redirects; the
// server's certificate and host name are always checked. A client on the main thread keeps
// the event loop running while an anti-freeze component exists.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Rtl {

class TStream;
class TStrings;

RTL_EXCEPTION(EIdException, Exception)

// A failure of name lookup, connecting, sending, receiving or the read time-out; LastError
// is the system's error number (ECONNREFUSED 111, ETIMEDOUT 110, ...).
class EIdSocketError : public EIdException {
public:
  EIdSocketError(int ErrorNumber, const QString& Message) : EIdException(Message), fLastError(ErrorNumber) {}
  const char* ClassName() const override { return "EIdSocketError"; }
  int LastError() const { return fLastError; }

private:
  int fLastError;
};

// An answer with status 400 or above, or a redirect that was not followed.
class EIdHTTPProtocolException : public EIdException {
public:
  EIdHTTPProtocolException(int Code, const QString& Message) : EIdException(Message), fErrorCode(Code) {}
  const char* ClassName() const override { return "EIdHTTPProtocolException"; }
  int ErrorCode() const { return fErrorCode; }

private:
  int fErrorCode;
};

RTL_ENUM(TWorkMode, wmRead, wmWrite)

using TWorkBeginEvent = TEvent<void(TObject* Sender, TWorkMode WorkMode, int64_t WorkCountMax)>;
using TWorkEvent = TEvent<void(TObject* Sender, TWorkMode WorkMode, int64_t WorkCount)>;
using TWorkEndEvent = TEvent<void(TObject* Sender, TWorkMode WorkMode)>;
// Dest may be changed; Handled false refuses the redirect.
using TIdRedirectEvent = TEvent<void(TObject* Sender, QString& Dest, int32_t& NumRedirect, bool& Handled)>;

struct TIdHTTPRequest {
  QString Referer;
  QString UserAgent;
};

struct TIdHTTPResponse {
  int32_t ResponseCode = 0;
  int64_t ContentLength = -1;  // -1: the server gave none
};

// An empty ProxyServer means a direct connection; the environment's proxy settings are
// never used.
struct TIdProxyConnectionInfo {
  QString ProxyServer;
  int32_t ProxyPort = 0;
  QString ProxyUsername;
  QString ProxyPassword;
};

class TIdHTTP : public TComponent {
  RTL_CLASS(TIdHTTP, TComponent)
public:
  explicit TIdHTTP(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  void Get(const QString& URL, TStream* Dest);
  // Each line "name=value" (split at its first "=") becomes one form field, in line order,
  // URL-encoded as UTF-8.
  void Post(const QString& URL, TStrings* Fields, TStream* Dest);
  void Head(const QString& URL);

  // Ends the running call at its next step; safe from any thread and from a work event.
  void Disconnect() { fDisconnected = true; }
  bool Connected() const { return fConnected; }

  TIdHTTPRequest Request;
  TIdHTTPResponse Response;
  TIdProxyConnectionInfo ProxyParams;
  // Milliseconds without a byte moving (also while looking up and connecting).
  int32_t ReadTimeout = 60000;
  bool HandleRedirects = false;
  int32_t RedirectMaximum = 15;
  // The largest body kept in a destination that is not a file; a larger one fails.
  int64_t MaxMemoryBody = int64_t(512) << 20;

  // Asked from the calling thread while a call waits; true ends the call as Disconnect does.
  std::function<bool()> AbortCheck;

  TWorkBeginEvent OnWorkBegin;
  TWorkEvent OnWork;
  TWorkEndEvent OnWorkEnd;
  TIdRedirectEvent OnRedirect;

  // The certificate authorities every client trusts in place of the system's store (the
  // tests' own authority); empty: the system's store.
  static void SetTrustedAuthorities(const QString& CAFile);

private:
  struct TExchange;
  void Perform(const QString& Method, const QString& URL, const QByteArray& Body, TStream* Dest);
  void PerformOnce(TExchange& Exchange);
  void Configure(TExchange& Exchange);
  bool Stopping() const;

  void* fCurl = nullptr;
  std::atomic<bool> fDisconnected{false};
  std::atomic<bool> fConnected{false};
};

// While one exists, a client call on the main thread keeps the event loop running.
class TIdAntiFreeze : public TComponent {
  RTL_CLASS(TIdAntiFreeze, TComponent)
public:
  explicit TIdAntiFreeze(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  bool Active = true;
  // Published so that forms can state it. The waits serve the event loop on every turn,
  // which is what off asks for, the setting the programs use.
  bool OnlyWhenIdle = true;
  static TIdAntiFreeze* Instance();
};

}  // namespace Rtl
