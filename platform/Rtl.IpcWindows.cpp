#include "Rtl.IpcWindows.h"

#include "Rtl.Messages.h"
#include "Rtl.System.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Rtl {

struct TIpcWindow::TState {
  QString ClassName;
  QString Caption;
  QString Address;
  THandler Handler;
  std::unique_ptr<QLocalServer> Server;
};

namespace {

// How long a sender waits for one whole exchange with a window.
constexpr int TimeoutMs = 2000;
// A connection that has not brought a whole request in this time is dropped.
constexpr int IdleLimitMs = 3 * TimeoutMs;
// How often a window that stopped listening (no descriptor was left to take a
// connection) tries to listen again.
constexpr int RelistenMs = 1000;
constexpr quint32 MaxFrameSize = 64u << 20;
constexpr auto StreamVersion = QDataStream::Qt_6_0;

// ---- Where the windows listen ----------------------------------------------------------

QString WindowsFolder() {
  const QString runtime = UserRuntimeFolder();
  if (runtime.isEmpty()) return {};
  const QString folder = runtime + QStringLiteral("/windows");
  const QByteArray path = QFile::encodeName(folder);
  struct stat info {};
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return {};
  return folder;
}

QString NewAddress(const QString& Folder) {
  static std::atomic<int> counter{0};
  return Folder + QStringLiteral("/win-%1-%2").arg(getpid()).arg(++counter);
}

// A socket left by a process that has ended; its file is removed.
void RemoveIfStale(const QString& Address) {
  const QStringList parts = QFileInfo(Address).fileName().split(u'-');
  bool ok = false;
  const pid_t pid = parts.size() == 3 ? pid_t(parts[1].toInt(&ok)) : 0;
  if (ok && pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) QFile::remove(Address);
}

// ---- This process's own windows --------------------------------------------------------

std::mutex LocalWindowsLock;
QHash<QString, std::weak_ptr<TIpcWindow::TState>>& LocalWindows() {
  static QHash<QString, std::weak_ptr<TIpcWindow::TState>> windows;
  return windows;
}

std::shared_ptr<TIpcWindow::TState> LocalWindow(const QString& Address) {
  std::lock_guard lock(LocalWindowsLock);
  return LocalWindows().value(Address).lock();
}

// ---- Frames: a 32-bit big-endian length, then the payload --------------------------------

QByteArray Frame(const QByteArray& Payload) {
  QByteArray frame(4, '\0');
  qToBigEndian(quint32(Payload.size()), frame.data());
  return frame + Payload;
}

// Takes the next whole frame's payload out of Buffer. False when the buffer announces a
// frame larger than any request.
bool TakeFrame(QByteArray& Buffer, std::optional<QByteArray>& Payload) {
  Payload.reset();
  if (Buffer.size() < 4) return true;
  const quint32 size = qFromBigEndian<quint32>(Buffer.constData());
  if (size > MaxFrameSize) return false;
  if (quint32(Buffer.size() - 4) < size) return true;
  Payload = Buffer.mid(4, size);
  Buffer.remove(0, 4 + qsizetype(size));
  return true;
}

QByteArray ResultReply(int64_t Result) {
  QByteArray bytes;
  QDataStream(&bytes, QIODevice::WriteOnly) << qint64(Result);
  return bytes;
}

QByteArray QueryReply(const TIpcWindow::TState& State) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  stream << State.ClassName << State.Caption;
  return bytes;
}

// ---- The window's side -------------------------------------------------------------------

bool PeerIsSameUser(qintptr Descriptor) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(int(Descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == geteuid();
}

// Answers one request; False when the payload is no request. A handler may run a nested
// loop, in which the sender can give up and its connection close: the answer is then
// dropped.
bool Answer(const QPointer<QLocalSocket>& Socket, const TIpcWindow::TState& State, const QByteArray& Payload) {
  const std::optional<TIpcRequest> request = DecodeIpcRequest(Payload);
  if (!request) return false;
  switch (request->Kind) {
    case TIpcRequestKind::Query: Socket->write(Frame(QueryReply(State))); break;
    case TIpcRequestKind::Post:
      // The sender is released before the message is handled, as a post does not wait.
      Socket->write(Frame(ResultReply(0)));
      Socket->flush();
      State.Handler(request->Message);
      break;
    case TIpcRequestKind::Send: {
      const int64_t result = State.Handler(request->Message);
      if (Socket && Socket->state() == QLocalSocket::ConnectedState) Socket->write(Frame(ResultReply(result)));
      break;
    }
  }
  return true;
}

// One connection's bytes not yet taken as requests, whether its requests are being
// answered, and whether its sender has gone.
struct TConnection {
  QByteArray Buffer;
  bool Answering = false;
  bool Gone = false;
};

// Answers the whole requests that came on Socket, one after the other. It runs outside the
// socket's signals: a handler may run a nested loop, in which the sender can give up; its
// socket is then freed once the handler has returned. Idle is the socket's own timer.
void AnswerRequests(const QPointer<QLocalSocket>& Socket, const std::weak_ptr<TIpcWindow::TState>& Window,
                    TConnection& Connection, QTimer* Idle) {
  // A request that comes while one is answered waits for the loop that answers it.
  if (Connection.Answering) return;
  Connection.Answering = true;
  std::optional<QByteArray> payload;
  while (Socket && !Connection.Gone) {
    const std::shared_ptr<TIpcWindow::TState> state = Window.lock();
    if (!state || !TakeFrame(Connection.Buffer, payload)) {
      Socket->abort();
      break;
    }
    if (!payload) break;
    Idle->stop();
    if (!Answer(Socket, *state, *payload)) {
      if (Socket) Socket->abort();
      break;
    }
    if (Socket) Idle->start(IdleLimitMs);
  }
  Connection.Answering = false;
  if (Connection.Gone && Socket) Socket->deleteLater();
}

// The socket is freed once its signals are over (deleteLater) and no request of it is being
// answered.
void Serve(QLocalSocket* Socket, std::weak_ptr<TIpcWindow::TState> Window) {
  auto connection = std::make_shared<TConnection>();
  auto* idle = new QTimer(Socket);
  idle->setSingleShot(true);
  QObject::connect(idle, &QTimer::timeout, Socket, &QLocalSocket::abort);
  idle->start(IdleLimitMs);
  QObject::connect(Socket, &QLocalSocket::readyRead, Socket, [Socket = QPointer(Socket), Window, connection, idle] {
    connection->Buffer.append(Socket->readAll());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [Socket, Window, connection, idle] { AnswerRequests(Socket, Window, *connection, idle); },
        Qt::QueuedConnection);
  });
  QObject::connect(Socket, &QLocalSocket::disconnected, Socket, [Socket, connection] {
    connection->Gone = true;
    if (!connection->Answering) Socket->deleteLater();
  });
}

void AcceptPending(QLocalServer* Server, const std::weak_ptr<TIpcWindow::TState>& Window) {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    if (PeerIsSameUser(socket->socketDescriptor())) {
      Serve(socket, Window);
      continue;
    }
    socket->abort();
    socket->deleteLater();
  }
}

// A server that could not take a connection (no descriptor was left) stops listening for
// good; it listens again at its address once it can.
void ListenAgainWhenClosed(QLocalServer* Server, const QString& Address) {
  auto* watch = new QTimer(Server);
  QObject::connect(watch, &QTimer::timeout, Server, [Server, Address] {
    if (Server->isListening()) return;
    QLocalServer::removeServer(Address);
    Server->listen(Address);
  });
  watch->start(RelistenMs);
}

// ---- The sender's side -------------------------------------------------------------------

// Sends one request and reads the one reply within one time limit; nothing when either
// fails or the window does not answer in time.
std::optional<QByteArray> Exchange(const QString& Address, const QByteArray& Payload) {
  const QDeadlineTimer deadline(TimeoutMs);
  QLocalSocket socket;
  socket.connectToServer(Address);
  if (!socket.waitForConnected(int(deadline.remainingTime()))) {
    RemoveIfStale(Address);
    return std::nullopt;
  }
  socket.write(Frame(Payload));
  while (socket.bytesToWrite() > 0)
    if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) return std::nullopt;
  QByteArray buffer;
  std::optional<QByteArray> reply;
  while (TakeFrame(buffer, reply) && !reply) {
    if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return std::nullopt;
    buffer.append(socket.readAll());
  }
  return reply;
}

std::optional<int64_t> ReadResult(const std::optional<QByteArray>& Reply) {
  if (!Reply) return std::nullopt;
  QDataStream stream(*Reply);
  qint64 result = 0;
  stream >> result;
  if (stream.status() != QDataStream::Ok) return std::nullopt;
  return result;
}

struct TWindowIdentity {
  QString ClassName;
  QString Caption;
};

std::optional<TWindowIdentity> Identify(const QString& Address) {
  if (const auto local = LocalWindow(Address)) return TWindowIdentity{local->ClassName, local->Caption};
  const std::optional<QByteArray> reply = Exchange(Address, EncodeIpcRequest({TIpcRequestKind::Query, {}}));
  if (!reply) return std::nullopt;
  QDataStream stream(*reply);
  stream.setVersion(StreamVersion);
  TWindowIdentity identity;
  stream >> identity.ClassName >> identity.Caption;
  if (stream.status() != QDataStream::Ok) return std::nullopt;
  return identity;
}

// A message posted to a window of this process runs from the event loop, like any post.
void PostLocal(const std::shared_ptr<TIpcWindow::TState>& Window, const TIpcMessage& Message) {
  QMetaObject::invokeMethod(
      Window->Server.get(),
      [window = std::weak_ptr(Window), Message] {
        if (const auto state = window.lock()) state->Handler(Message);
      },
      Qt::QueuedConnection);
}

// A message sent to a window of this process runs on the window's thread, as one sent by
// another program does; the sender waits for its result as long as for another program.
std::optional<int64_t> SendLocal(const std::shared_ptr<TIpcWindow::TState>& Window, const TIpcMessage& Message) {
  if (Window->Server->thread() == QThread::currentThread()) return Window->Handler(Message);
  auto result = std::make_shared<std::promise<std::optional<int64_t>>>();
  std::future<std::optional<int64_t>> answer = result->get_future();
  QMetaObject::invokeMethod(
      Window->Server.get(),
      [window = std::weak_ptr(Window), Message, result] {
        const auto state = window.lock();
        result->set_value(state ? std::optional(state->Handler(Message)) : std::nullopt);
      },
      Qt::QueuedConnection);
  if (answer.wait_for(std::chrono::milliseconds(TimeoutMs)) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

bool Matches(const QString& Filter, const QString& Value) { return Filter.isEmpty() || Filter == Value; }

}  // namespace

// ---- Requests ----------------------------------------------------------------------------

QByteArray EncodeIpcRequest(const TIpcRequest& Request) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  stream << quint8(Request.Kind);
  if (Request.Kind == TIpcRequestKind::Query) return bytes;
  const TIpcMessage& message = Request.Message;
  stream << message.Name << quint32(message.Msg) << qint64(message.WParam) << qint64(message.LParam) << message.IsCopyData
         << qint64(message.DataKind) << message.Data;
  return bytes;
}

std::optional<TIpcRequest> DecodeIpcRequest(const QByteArray& Payload) {
  QDataStream stream(Payload);
  stream.setVersion(StreamVersion);
  quint8 kind = 0;
  stream >> kind;
  TIpcRequest request;
  request.Kind = TIpcRequestKind(kind);
  if (request.Kind != TIpcRequestKind::Query) {
    if (request.Kind != TIpcRequestKind::Post && request.Kind != TIpcRequestKind::Send) return std::nullopt;
    TIpcMessage& message = request.Message;
    qint64 wParam = 0, lParam = 0, dataKind = 0;
    quint32 msg = 0;
    stream >> message.Name >> msg >> wParam >> lParam >> message.IsCopyData >> dataKind >> message.Data;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    message.DataKind = dataKind;
  }
  if (stream.status() != QDataStream::Ok || !stream.atEnd()) return std::nullopt;
  return request;
}

// ---- Windows -----------------------------------------------------------------------------

TIpcWindow::TIpcWindow(const QString& ClassName, const QString& Caption, THandler Handler)
    : fState(std::make_shared<TState>()) {
  fState->ClassName = ClassName;
  fState->Caption = Caption;
  fState->Handler = std::move(Handler);
  const QString folder = WindowsFolder();
  if (folder.isEmpty()) return;
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString address = NewAddress(folder);
  QLocalServer::removeServer(address);
  if (!server->listen(address)) return;
  QObject::connect(server.get(), &QLocalServer::newConnection, server.get(),
                   [server = server.get(), window = std::weak_ptr(fState)] { AcceptPending(server, window); });
  ListenAgainWhenClosed(server.get(), address);
  fState->Server = std::move(server);
  fState->Address = address;
  std::lock_guard lock(LocalWindowsLock);
  LocalWindows().insert(address, fState);
}

TIpcWindow::~TIpcWindow() {
  if (fState->Address.isEmpty()) return;
  std::lock_guard lock(LocalWindowsLock);
  LocalWindows().remove(fState->Address);
}

QString TIpcWindow::Address() const { return fState->Address; }
QString TIpcWindow::ClassName() const { return fState->ClassName; }
QString TIpcWindow::Caption() const { return fState->Caption; }
void TIpcWindow::SetCaption(const QString& Caption) { fState->Caption = Caption; }

QString CopyDataText(const COPYDATASTRUCT& Data) {
  if (!Data.lpData || Data.cbData < 2) return {};
  QString text(reinterpret_cast<const QChar*>(Data.lpData), qsizetype(Data.cbData / 2));
  if (text.endsWith(QChar(u'\0'))) text.chop(1);
  return text;
}

std::unique_ptr<TIpcWindow> PublishWindow(uintptr_t Wnd, const QString& ClassName, const QString& Caption) {
  return std::make_unique<TIpcWindow>(ClassName, Caption, [Wnd](const TIpcMessage& Message) -> int64_t {
    if (!Message.IsCopyData && Message.Name.isEmpty())
      return SendMessage(Wnd, Message.Msg, WPARAM(Message.WParam), LPARAM(Message.LParam));
    if (!Message.IsCopyData) {
      PostMessage(Wnd, RegisterWindowMessage(Message.Name), WPARAM(Message.WParam), LPARAM(Message.LParam));
      return 0;
    }
    const COPYDATASTRUCT data{uintptr_t(Message.DataKind), uint32_t(Message.Data.size()),
                              Message.Data.isEmpty() ? nullptr : Message.Data.constData()};
    return SendMessage(Wnd, WM_COPYDATA, WPARAM(Message.WParam), LPARAM(&data));
  });
}

QStringList FindIpcWindows(const QString& ClassName, const QString& Caption) {
  QStringList found;
  const QString folder = WindowsFolder();
  if (folder.isEmpty()) return found;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("win-*")}, QDir::System | QDir::Files, QDir::Name)) {
    const QString address = dir.filePath(name);
    const std::optional<TWindowIdentity> identity = Identify(address);
    if (identity && Matches(ClassName, identity->ClassName) && Matches(Caption, identity->Caption)) found << address;
  }
  return found;
}

bool IsOwnIpcWindow(const QString& Address) {
  return QFileInfo(Address).fileName().startsWith(QStringLiteral("win-%1-").arg(getpid()));
}

bool PostIpcMessage(const QString& Address, const QString& Name, int64_t WParam, int64_t LParam) {
  TIpcMessage message;
  message.Name = Name;
  message.WParam = WParam;
  message.LParam = LParam;
  return PostIpcMessage(Address, message);
}

bool PostIpcMessage(const QString& Address, const TIpcMessage& Message) {
  if (const auto local = LocalWindow(Address)) {
    PostLocal(local, Message);
    return true;
  }
  return ReadResult(Exchange(Address, EncodeIpcRequest({TIpcRequestKind::Post, Message}))).has_value();
}

std::optional<int64_t> SendIpcMessage(const QString& Address, const TIpcMessage& Message) {
  if (const auto local = LocalWindow(Address)) return SendLocal(local, Message);
  return ReadResult(Exchange(Address, EncodeIpcRequest({TIpcRequestKind::Send, Message})));
}

}  // namespace Rtl
