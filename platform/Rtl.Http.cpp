#include "Rtl.Http.h"

#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.Threads.h"

#include <QCoreApplication>
#include <QMutex>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <curl/curl.h>
#include <exception>
#include <mutex>

namespace Rtl {

RTL_CLASS_IMPL(TIdHTTP)
RTL_CLASS_IMPL(TIdAntiFreeze,
  .Property("OnlyWhenIdle", &TIdAntiFreeze::OnlyWhenIdle).Default(true))

namespace {

using TClock = std::chrono::steady_clock;

// The most of a body that nobody keeps (an error's or a redirect's page, or a reply with no
// destination) that is read before the connection is closed; the call then ends with the
// reply's status.
constexpr int64_t MaxDiscardedBody = 256 * 1024;

QMutex gSettingsLock;
QString gTrustedAuthorities;
std::atomic<TIdAntiFreeze*> gAntiFreeze{nullptr};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebScheme(const QString& URL) {
  const QString scheme = QUrl(URL).scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

bool IsReservedInvalidName(const QString& URL) {
  const QString host = QUrl(URL).host().toLower();
  return host == u"invalid" || host.endsWith(u".invalid");
}

QByteArray FormEncode(TStrings* Fields) {
  QByteArray body;
  for (int i = 0; Fields && i < Fields->Count(); ++i) {
    const QString line = Fields->Strings(i);
    if (line.isEmpty()) continue;
    const int split = line.indexOf(u'=');
    const QString name = split < 0 ? line : line.left(split);
    const QString value = split < 0 ? QString() : line.mid(split + 1);
    if (!body.isEmpty()) body += '&';
    body += QUrl::toPercentEncoding(name).replace("%20", "+") + '=' +
            QUrl::toPercentEncoding(value).replace("%20", "+");
  }
  return body;
}

// The system's error number behind a failed transfer, with a fallback for failures the
// system did not number.
int SocketErrorNumber(CURL* Curl, int Fallback) {
  long osError = 0;
  curl_easy_getinfo(Curl, CURLINFO_OS_ERRNO, &osError);
  return osError ? int(osError) : Fallback;
}

// Where a redirect reply points, relative to URL. The library names it only for a reply it
// read to the end, so a reply whose discarded body was cut short gives its header.
QString RedirectTarget(CURL* Curl, const QString& URL) {
  char* location = nullptr;
  curl_easy_getinfo(Curl, CURLINFO_REDIRECT_URL, &location);
  if (location) return QString::fromUtf8(location);
  curl_header* header = nullptr;
  if (curl_easy_header(Curl, "Location", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
  return QUrl(URL).resolved(QUrl(QString::fromUtf8(header->value))).toString(QUrl::FullyEncoded);
}

}  // namespace

// One request on the client's handle: what goes out, where the body goes, what happened.
struct TIdHTTP::TExchange {
  TIdHTTP* Client = nullptr;
  CURL* Curl = nullptr;
  QString Method;
  QString URL;
  QByteArray Body;
  TStream* Dest = nullptr;
  bool KeepsInMemory = false;
  bool Begun = false;
  bool Discarding = false;
  bool TimedOut = false;
  bool TooLarge = false;
  bool DiscardEnded = false;  // the discarded body reached its bound
  int64_t Received = 0;
  int64_t Discarded = 0;
  curl_off_t LastProgress = -1;
  TClock::time_point LastActivity = TClock::now();
  std::exception_ptr Error;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};

  static size_t WriteBody(char* Data, size_t Size, size_t Count, void* Self);
  static int Progress(void* Self, curl_off_t DlTotal, curl_off_t DlNow, curl_off_t UlTotal, curl_off_t UlNow);
  bool Accept(const char* Data, size_t Length);
};

bool TIdHTTP::TExchange::Accept(const char* Data, size_t Length) {
  if (!Begun) {
    long status = 0;
    curl_easy_getinfo(Curl, CURLINFO_RESPONSE_CODE, &status);
    Discarding = status >= 300 || !Dest;
    Begun = true;
    if (!Discarding) {
      curl_off_t length = -1;
      curl_easy_getinfo(Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (Client->OnWorkBegin) Client->OnWorkBegin(Client, wmRead, length > 0 ? length : 0);
    }
  }
  if (Discarding) {
    Discarded += int64_t(Length);
    DiscardEnded = Discarded > MaxDiscardedBody;
    return !DiscardEnded && !Client->Stopping();
  }
  if (KeepsInMemory && Received + int64_t(Length) > Client->MaxMemoryBody) {
    TooLarge = true;
    return false;
  }
  Dest->WriteBuffer(Data, int64_t(Length));
  Received += int64_t(Length);
  if (Client->OnWork) Client->OnWork(Client, wmRead, Received);
  return !Client->Stopping();
}

size_t TIdHTTP::TExchange::WriteBody(char* Data, size_t Size, size_t Count, void* Self) {
  auto* exchange = static_cast<TExchange*>(Self);
  exchange->LastActivity = TClock::now();
  try {
    return exchange->Accept(Data, Size * Count) ? Size * Count : 0;
  } catch (...) {
    exchange->Error = std::current_exception();
    return 0;
  }
}

int TIdHTTP::TExchange::Progress(void* Self, curl_off_t, curl_off_t DlNow, curl_off_t, curl_off_t UlNow) {
  auto* exchange = static_cast<TExchange*>(Self);
  if (DlNow + UlNow != exchange->LastProgress) {
    exchange->LastProgress = DlNow + UlNow;
    exchange->LastActivity = TClock::now();
  }
  return exchange->Client->Stopping() ? 1 : 0;
}

void TIdHTTP::SetTrustedAuthorities(const QString& CAFile) {
  QMutexLocker lock(&gSettingsLock);
  gTrustedAuthorities = CAFile;
}

void TIdHTTP::Construct() {
  inherited::Construct();
  InitCurlOnce();
  fCurl = curl_easy_init();
  if (!fCurl) throw EOutOfMemory(Messages::OutOfMemory);
}

void TIdHTTP::Destroy() {
  if (fCurl) curl_easy_cleanup(static_cast<CURL*>(fCurl));
  fCurl = nullptr;
  inherited::Destroy();
}

bool TIdHTTP::Stopping() const { return fDisconnected || (AbortCheck && AbortCheck()); }

void TIdHTTP::Get(const QString& URL, TStream* Dest) { Perform(QStringLiteral("GET"), URL, {}, Dest); }

void TIdHTTP::Post(const QString& URL, TStrings* Fields, TStream* Dest) {
  Perform(QStringLiteral("POST"), URL, FormEncode(Fields), Dest);
}

void TIdHTTP::Head(const QString& URL) { Perform(QStringLiteral("HEAD"), URL, {}, nullptr); }

void TIdHTTP::Perform(const QString& Method, const QString& URL, const QByteArray& Body, TStream* Dest) {
  fDisconnected = false;
  Response = TIdHTTPResponse();
  TExchange exchange;
  exchange.Client = this;
  exchange.Curl = static_cast<CURL*>(fCurl);
  exchange.Method = Method;
  exchange.URL = URL;
  exchange.Body = Body;
  exchange.Dest = Dest;
  exchange.KeepsInMemory = Dest && !dynamic_cast<THandleStream*>(Dest);
  for (int32_t redirects = 0;;) {
    if (!IsWebScheme(exchange.URL)) throw EIdException(QStringLiteral("Unsupported protocol: %1").arg(QUrl(exchange.URL).scheme()));
    // Names under the reserved top-level domain "invalid" never resolve: no lookup is made.
    if (ProxyParams.ProxyServer.isEmpty() && IsReservedInvalidName(exchange.URL))
      throw EIdSocketError(EHOSTUNREACH, QStringLiteral("Host not found"));
    PerformOnce(exchange);
    const int32_t status = Response.ResponseCode;
    if (status >= 400) throw EIdHTTPProtocolException(status, QStringLiteral("HTTP/1.1 %1").arg(status));
    if (status < 300 || status >= 400) break;
    QString dest = RedirectTarget(exchange.Curl, exchange.URL);
    bool handled = HandleRedirects;
    ++redirects;
    if (!dest.isEmpty() && OnRedirect) OnRedirect(this, dest, redirects, handled);
    if (dest.isEmpty() || !HandleRedirects || !handled || redirects > RedirectMaximum)
      throw EIdHTTPProtocolException(status, QStringLiteral("HTTP/1.1 %1: redirect not followed").arg(status));
    exchange.URL = dest;
    if (exchange.Method == u"POST" && status != 307 && status != 308) {
      exchange.Method = QStringLiteral("GET");
      exchange.Body.clear();
    }
  }
}

void TIdHTTP::Configure(TExchange& Exchange) {
  CURL* curl = Exchange.Curl;
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, Exchange.URL.toUtf8().constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, Exchange.ErrorBuffer);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(ReadTimeout));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  {
    QMutexLocker lock(&gSettingsLock);
    if (!gTrustedAuthorities.isEmpty())
      curl_easy_setopt(curl, CURLOPT_CAINFO, gTrustedAuthorities.toLocal8Bit().constData());
  }
  // An empty proxy text switches the environment's proxy variables off as well.
  const QByteArray proxy = ProxyParams.ProxyServer.isEmpty()
                               ? QByteArray()
                               : QStringLiteral("http://%1:%2").arg(ProxyParams.ProxyServer, QString::number(ProxyParams.ProxyPort)).toUtf8();
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
  if (!proxy.isEmpty() && !ProxyParams.ProxyUsername.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, ProxyParams.ProxyUsername.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, ProxyParams.ProxyPassword.toUtf8().constData());
  }
  if (!Request.Referer.isEmpty()) curl_easy_setopt(curl, CURLOPT_REFERER, Request.Referer.toUtf8().constData());
  if (!Request.UserAgent.isEmpty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, Request.UserAgent.toUtf8().constData());
  if (Exchange.Method == u"HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (Exchange.Method == u"POST") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Exchange.Body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, Exchange.Body.constData());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TExchange::WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &Exchange);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TExchange::Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &Exchange);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

void TIdHTTP::PerformOnce(TExchange& Exchange) {
  Configure(Exchange);
  Exchange.Begun = false;
  Exchange.Discarding = false;
  Exchange.DiscardEnded = false;
  Exchange.Discarded = 0;
  Exchange.LastProgress = -1;
  Exchange.LastActivity = TClock::now();
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, Exchange.Curl);
  const bool keepLoopRunning = GetCurrentThreadId() == MainThreadID() && TIdAntiFreeze::Instance() &&
                               TIdAntiFreeze::Instance()->Active && QCoreApplication::instance();
  const auto timeout = std::chrono::milliseconds(ReadTimeout);
  fConnected = true;
  int running = 1;
  while (running) {
    curl_multi_perform(multi, &running);
    if (!running || Exchange.Error) break;
    if (Stopping()) {
      fDisconnected = true;
      break;
    }
    if (TClock::now() - Exchange.LastActivity > timeout) {
      Exchange.TimedOut = true;
      break;
    }
    if (keepLoopRunning) QCoreApplication::processEvents();
    curl_multi_poll(multi, nullptr, 0, keepLoopRunning ? 10 : 50, nullptr);
  }
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  curl_multi_remove_handle(multi, Exchange.Curl);
  curl_multi_cleanup(multi);
  fConnected = false;

  long status = 0;
  curl_easy_getinfo(Exchange.Curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  curl_easy_getinfo(Exchange.Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  Response.ResponseCode = int32_t(status);
  Response.ContentLength = length;

  if (Exchange.Error) std::rethrow_exception(Exchange.Error);
  if (Exchange.TimedOut) throw EIdSocketError(ETIMEDOUT, QStringLiteral("Read timed out"));
  if (Exchange.TooLarge) throw EIdException(QStringLiteral("The reply is larger than allowed"));
  if (Stopping()) throw EIdSocketError(ECONNABORTED, QStringLiteral("Connection closed"));
  const QString detail = QString::fromUtf8(Exchange.ErrorBuffer);
  switch (Exchange.DiscardEnded ? CURLE_OK : result) {
    case CURLE_OK:
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      throw EIdSocketError(EHOSTUNREACH, detail);
    case CURLE_COULDNT_CONNECT:
      throw EIdSocketError(SocketErrorNumber(Exchange.Curl, ECONNREFUSED), detail);
    case CURLE_OPERATION_TIMEDOUT:
      throw EIdSocketError(ETIMEDOUT, detail);
    case CURLE_SEND_ERROR:
      throw EIdSocketError(SocketErrorNumber(Exchange.Curl, EPIPE), detail);
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      throw EIdSocketError(SocketErrorNumber(Exchange.Curl, ECONNRESET), detail);
    default:
      throw EIdException(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : detail);
  }
  if (Exchange.Begun && !Exchange.Discarding && OnWorkEnd) OnWorkEnd(this, wmRead);
  if (!Exchange.Begun && status < 300 && Exchange.Dest) {
    if (OnWorkBegin) OnWorkBegin(this, wmRead, 0);
    if (OnWorkEnd) OnWorkEnd(this, wmRead);
  }
}

// ---- TIdAntiFreeze ---------------------------------------------------------------------

void TIdAntiFreeze::Construct() {
  inherited::Construct();
  gAntiFreeze = this;
}

void TIdAntiFreeze::Destroy() {
  TIdAntiFreeze* self = this;
  gAntiFreeze.compare_exchange_strong(self, nullptr);
  inherited::Destroy();
}

TIdAntiFreeze* TIdAntiFreeze::Instance() { return gAntiFreeze; }

}  // namespace Rtl
