// Windows between programs: found by class and caption, messages posted and sent across
// processes arrive once and exactly, peers of another user and malformed requests are
// refused.
#include "Rtl.IpcWindows.h"
#include "Rtl.Messages.h"
#include "UserEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

using namespace Rtl;

namespace {

// A window in a second process; it prints every message it receives.
class PeerWindow {
public:
  PeerWindow(const QString& ClassName, const QString& Caption) {
    fProcess.start(QStringLiteral(IPC_PEER), {QStringLiteral("window"), ClassName, Caption});
    if (fProcess.waitForStarted() && fProcess.waitForReadyRead(10000)) {
      const QString line = QString::fromUtf8(fProcess.readLine()).trimmed();
      if (line.startsWith(QStringLiteral("ready "))) fAddress = line.mid(6);
    }
  }
  ~PeerWindow() { Messages(); }

  QString Address() const { return fAddress; }

  // Ends the process and answers the messages it printed, in order.
  QStringList Messages() {
    if (fProcess.state() != QProcess::NotRunning) {
      fProcess.closeWriteChannel();
      fProcess.waitForFinished(10000);
      fOutput += QString::fromUtf8(fProcess.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    return fOutput;
  }

private:
  QProcess fProcess;
  QString fAddress;
  QStringList fOutput;
};

// What the peer prints for the data of a message.
QString Digest(const QByteArray& Data) {
  if (Data.isEmpty()) return QStringLiteral("-");
  return QStringLiteral("%1:").arg(Data.size()) +
         QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex());
}

TIpcMessage Registered(const QString& Name, int64_t WParam, int64_t LParam) {
  TIpcMessage message;
  message.Name = Name;
  message.WParam = WParam;
  message.LParam = LParam;
  return message;
}

TIpcMessage CopyData(int64_t From, int64_t DataKind, const QByteArray& Data) {
  TIpcMessage message;
  message.IsCopyData = true;
  message.WParam = From;
  message.DataKind = DataKind;
  message.Data = Data;
  return message;
}

bool ProcessEventsUntil(const std::function<bool()>& Condition) {
  QElapsedTimer timer;
  timer.start();
  while (!Condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return Condition();
}

class IpcWindows : public UserEnvironment {};

}  // namespace

TEST_F(IpcWindows, PostedMessageReachesTheWindowFoundByClassAndCaptionOnce) {
  PeerWindow target(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
  PeerWindow otherCaption(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn 2"));
  PeerWindow otherClass(QStringLiteral("TXEngine"), QStringLiteral("vorn"));
  ASSERT_FALSE(target.Address().isEmpty());

  EXPECT_EQ(FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn")), QStringList{target.Address()});
  EXPECT_EQ(FindIpcWindows(QStringLiteral("TXMsgWindow"), {}).size(), 2);
  EXPECT_EQ(FindIpcWindows({}, {}).size(), 3);
  EXPECT_TRUE(FindIpcWindows(QStringLiteral("txmsgwindow"), QStringLiteral("vorn")).isEmpty());

  ASSERT_TRUE(PostIpcMessage(target.Address(), QStringLiteral("BVMActivateApplication"), 0, 1));
  EXPECT_EQ(target.Messages(), QStringList{QStringLiteral("message BVMActivateApplication 0 1 0 0 -")});
  EXPECT_TRUE(otherCaption.Messages().isEmpty());
  EXPECT_TRUE(otherClass.Messages().isEmpty());
}

TEST_F(IpcWindows, CopyDataOfEveryLengthArrivesExactly) {
  PeerWindow target(QStringLiteral("TXMsgWindow"), QStringLiteral("tarnwick"));
  ASSERT_FALSE(target.Address().isEmpty());
  QRandomGenerator random(10);
  QStringList expected;
  QList<int> lengths;
  for (int length = 0; length <= 300; ++length) lengths << length;
  lengths << 65535 << 65536 << 65537;
  for (int length : lengths) {
    QByteArray data(length, '\0');
    for (char& byte : data) byte = char(random.bounded(256));
    EXPECT_EQ(SendIpcMessage(target.Address(), CopyData(77, length % 3, data)), std::optional<int64_t>(length));
    expected << QStringLiteral("message - 77 0 1 %1 %2")
                    .arg(length % 3)
                    .arg(Digest(data));
  }
  EXPECT_EQ(target.Messages().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(IpcWindows, PeerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "running a peer as another user needs root";
  PeerWindow target(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
  ASSERT_FALSE(target.Address().isEmpty());
  // Open the way to the socket, so that only the window's own check stands in between.
  for (const QString& path : {HomePath(), HomePath(QStringLiteral("run")), HomePath(QStringLiteral("run/brevane")),
                              HomePath(QStringLiteral("run/brevane/windows"))})
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0711), 0);
  ASSERT_EQ(chmod(QFile::encodeName(target.Address()).constData(), 0777), 0);

  QProcess foreign;
  foreign.start(QStringLiteral(IPC_PEER),
                {QStringLiteral("post-as"), QStringLiteral("65534"), target.Address(), QStringLiteral("BVMActivateApplication")});
  ASSERT_TRUE(foreign.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(foreign.readAllStandardOutput()).trimmed(), QStringLiteral("refused"));
  EXPECT_TRUE(PostIpcMessage(target.Address(), QStringLiteral("Mine"), 3, 4));
  EXPECT_EQ(target.Messages(), QStringList{QStringLiteral("message Mine 3 4 0 0 -")});
}

TEST_F(IpcWindows, MalformedRequestsCloseTheConnectionAndTheWindowGoesOn) {
  PeerWindow target(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
  ASSERT_FALSE(target.Address().isEmpty());
  const QByteArray oversized = QByteArray::fromHex("ffffffff") + QByteArray(16, 'x');
  const QByteArray unknownKind = QByteArray::fromHex("00000001") + "Z";
  QByteArray trailing = EncodeIpcRequest({TIpcRequestKind::Post, Registered(QStringLiteral("X"), 1, 2)}) + "junk";
  trailing.prepend(QByteArray(4, '\0'));
  qToBigEndian(quint32(trailing.size() - 4), trailing.data());
  for (const QByteArray& frame : {oversized, unknownKind, trailing}) {
    QLocalSocket socket;
    socket.connectToServer(target.Address());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(frame);
    socket.waitForBytesWritten(5000);
    EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(5000));
  }
  EXPECT_TRUE(PostIpcMessage(target.Address(), QStringLiteral("After"), 5, 6));
  EXPECT_EQ(target.Messages(), QStringList{QStringLiteral("message After 5 6 0 0 -")});
}

TEST_F(IpcWindows, WindowOfThisProcessIsFoundAndPostsWaitForTheEventLoop) {
  QList<TIpcMessage> received;
  TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("mine"), [&](const TIpcMessage& Message) {
    received << Message;
    return int64_t(42);
  });
  ASSERT_FALSE(window.Address().isEmpty());
  EXPECT_EQ(FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("mine")), QStringList{window.Address()});
  window.SetCaption(QStringLiteral("renamed"));
  EXPECT_TRUE(FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("mine")).isEmpty());

  ASSERT_TRUE(PostIpcMessage(window.Address(), QStringLiteral("BVMActivateApplication"), 2, 0));
  EXPECT_TRUE(received.isEmpty()) << "a post runs from the event loop";
  EXPECT_TRUE(ProcessEventsUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received.value(0).WParam, 2);

  const TIpcMessage copyData = CopyData(9, 1, QByteArray("a\0b", 3));
  EXPECT_EQ(SendIpcMessage(window.Address(), copyData), std::optional<int64_t>(42));
  ASSERT_EQ(received.size(), 2);
  EXPECT_EQ(received[1], copyData);
}

// A send from another thread of this process waits for the window's own thread, as a send
// from another program does.
TEST_F(IpcWindows, ASendFromAWorkerThreadRunsOnTheWindowsThread) {
  std::thread::id handledOn;
  TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("threads"), [&](const TIpcMessage& Message) {
    handledOn = std::this_thread::get_id();
    return Message.WParam * 2;
  });
  ASSERT_FALSE(window.Address().isEmpty());
  std::optional<int64_t> result;
  std::atomic<bool> done = false;
  std::thread sender([&] {
    TIpcMessage message;
    message.Name = QStringLiteral("BVMQuestion");
    message.WParam = 21;
    result = SendIpcMessage(window.Address(), message);
    done = true;
  });
  EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
  sender.join();
  EXPECT_EQ(result, std::optional<int64_t>(42));
  EXPECT_EQ(handledOn, std::this_thread::get_id());
}

namespace {

// Sends Message to the window at Address over its socket from another thread, as another
// program does, while this thread runs the event loop; nothing when no answer came
// within WaitMs.
std::optional<int64_t> SendOverSocket(const QString& Address, const TIpcMessage& Message, int WaitMs = 5000) {
  std::optional<int64_t> result;
  std::atomic<bool> done = false;
  std::thread sender([&] {
    QLocalSocket socket;
    socket.connectToServer(Address);
    if (socket.waitForConnected(WaitMs)) {
      QByteArray frame = QByteArray(4, '\0') + EncodeIpcRequest({TIpcRequestKind::Send, Message});
      qToBigEndian(quint32(frame.size() - 4), frame.data());
      socket.write(frame);
      socket.waitForBytesWritten(WaitMs);
      QByteArray reply;
      while (reply.size() < 12 && socket.waitForReadyRead(WaitMs)) reply += socket.readAll();
      if (reply.size() == 12) result = qFromBigEndian<qint64>(reply.constData() + 4);
    }
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  sender.join();
  return result;
}

// Counts the local sockets of this thread (the window's ends of the connections) freed
// while it lives, and those freed while Watching is set.
class TSocketFrees : public QObject {
public:
  TSocketFrees() { QCoreApplication::instance()->installEventFilter(this); }
  ~TSocketFrees() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::DeferredDelete && qobject_cast<QLocalSocket*>(Watched)) {
      ++Freed;
      if (Watching) ++FreedWhileWatching;
    }
    return false;
  }
  bool Watching = false;
  int Freed = 0, FreedWhileWatching = 0;
};

}  // namespace

// A handler that opens a modal loop outlasts the sender, whose connection goes while the
// loop runs: the late answer is dropped, the window's end of the connection is freed only
// after the handler (never under code of its own that is still running), and the window
// answers the next sender.
TEST_F(IpcWindows, AnAnswerLaterThanItsSenderWaitedIsDroppedAndTheWindowGoesOn) {
  std::atomic<bool> handlerEntered = false, senderGaveUp = false;
  bool handlerReturned = false;
  TSocketFrees frees;
  TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("modal"), [&](const TIpcMessage& Message) {
    if (Message.WParam == 1) {
      handlerEntered = true;
      // A message box the user answers some time after the sender has gone.
      QEventLoop modal;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &modal, [&] {
        if (!senderGaveUp) return;
        poll.stop();
        QTimer::singleShot(500, &modal, &QEventLoop::quit);
      });
      poll.start(10);
      frees.Watching = true;
      modal.exec();
      frees.Watching = false;
      handlerReturned = true;
    }
    return Message.WParam * 2;
  });
  ASSERT_FALSE(window.Address().isEmpty());
  std::thread sender([&] {
    QLocalSocket socket;
    socket.connectToServer(window.Address());
    if (socket.waitForConnected(5000)) {
      QByteArray frame = QByteArray(4, '\0') + EncodeIpcRequest({TIpcRequestKind::Send, Registered({}, 1, 0)});
      qToBigEndian(quint32(frame.size() - 4), frame.data());
      socket.write(frame);
      socket.waitForBytesWritten(5000);
      for (int i = 0; i < 1000 && !handlerEntered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    socket.abort();
    senderGaveUp = true;
  });
  const bool returned = ProcessEventsUntil([&] { return handlerReturned; });
  sender.join();
  ASSERT_TRUE(returned);
  EXPECT_EQ(frees.FreedWhileWatching, 0) << "the connection was freed while its request was answered";
  EXPECT_TRUE(ProcessEventsUntil([&] { return frees.Freed == 1; })) << "the connection of the gone sender is freed";
  EXPECT_EQ(SendOverSocket(window.Address(), Registered({}, 21, 0)), std::optional<int64_t>(42));
}

// With no descriptor left the window cannot take a connection and stops listening; it
// listens again at its address once descriptors are free.
TEST_F(IpcWindows, AWindowListensAgainOnceDescriptorsAreFreeAgain) {
#ifdef __SANITIZE_ADDRESS__
  // The address build checks object types as well; that check needs a free descriptor to
  // test memory, and without one it reports sound objects as invalid.
  GTEST_SKIP() << "needs descriptors the sanitizers' type check takes";
#endif
  TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("starved"),
                    [](const TIpcMessage& Message) { return Message.WParam * 2; });
  ASSERT_FALSE(window.Address().isEmpty());
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(window.Address());
  ASSERT_LT(size_t(path.size()), sizeof where.sun_path);
  std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
  // Descriptors below the lowest free one are all taken: a limit just above it leaves
  // one for the peer and none for the window.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(lowestFree);
  const rlimit exhausted{rlim_t(lowestFree + 1), before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
  const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected = ::connect(peer, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
  const bool stopped = ProcessEventsUntil([&] { return !QFile::exists(window.Address()); });
  setrlimit(RLIMIT_NOFILE, &before);
  ::close(peer);
  ASSERT_TRUE(connected);
  ASSERT_TRUE(stopped) << "the window took the connection without a free descriptor";
  EXPECT_TRUE(ProcessEventsUntil([&] { return QFile::exists(window.Address()); }));
  EXPECT_EQ(SendOverSocket(window.Address(), Registered({}, 21, 0)), std::optional<int64_t>(42));
}

// A peer that connects and never sends a whole request is dropped after a few times the
// time a sender waits.
TEST_F(IpcWindows, APeerThatSendsNoWholeRequestIsDropped) {
  TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("idle"), [](const TIpcMessage&) { return 0; });
  ASSERT_FALSE(window.Address().isEmpty());
  std::atomic<bool> dropped = false, done = false;
  std::thread peer([&] {
    QLocalSocket socket;
    socket.connectToServer(window.Address());
    if (socket.waitForConnected(5000)) {
      socket.write(QByteArray::fromHex("00000010") + "part");
      socket.waitForBytesWritten(5000);
      dropped = socket.waitForDisconnected(30000);
    }
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  peer.join();
  EXPECT_TRUE(dropped);
}

// A window that answers a byte at a time holds a searching program no longer than one
// exchange's limit: it is passed over long before its answer would be whole.
TEST_F(IpcWindows, AWindowThatAnswersSlowlyIsPassedOver) {
  TIpcWindow own(QStringLiteral("TXMsgWindow"), QStringLiteral("quick"), [](const TIpcMessage&) { return 0; });
  ASSERT_FALSE(own.Address().isEmpty());
  const QString address = QFileInfo(own.Address()).path() + QStringLiteral("/win-%1-99999").arg(getpid());
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(address);
  std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  QByteArray answer;
  QDataStream stream(&answer, QIODevice::WriteOnly);
  stream.setVersion(QDataStream::Qt_6_0);
  stream << QStringLiteral("TXMsgWindow") << QStringLiteral("slow");
  QByteArray reply(4, '\0');
  qToBigEndian(quint32(answer.size()), reply.data());
  reply += answer;
  std::atomic<int> written = 0;
  std::thread slowWindow([&] {
    const int peer = ::accept(listener, nullptr, nullptr);
    char request[64];
    if (peer >= 0 && ::read(peer, request, sizeof request) > 0)
      for (char byte : reply) {
        if (::send(peer, &byte, 1, MSG_NOSIGNAL) != 1) break;
        ++written;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    if (peer >= 0) ::close(peer);
  });
  const QStringList found = FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("slow"));
  slowWindow.join();
  ::close(listener);
  QFile::remove(address);
  EXPECT_TRUE(found.isEmpty());
  EXPECT_LT(written, reply.size());
}

TEST_F(IpcWindows, GoneWindowIsNotFoundAndCannotBeReached) {
  QString address;
  {
    PeerWindow gone(QStringLiteral("TXMsgWindow"), QStringLiteral("gone"));
    address = gone.Address();
  }
  EXPECT_TRUE(FindIpcWindows({}, QStringLiteral("gone")).isEmpty());
  EXPECT_FALSE(PostIpcMessage(address, QStringLiteral("X"), 0, 0));
  EXPECT_FALSE(QFile::exists(address));
}

// Requests changed at random decode to nothing or to a request that survives encoding.
TEST(IpcRequests, MutatedRequestsDecodeSafely) {
  const TIpcRequest samples[] = {
      {TIpcRequestKind::Query, {}},
      {TIpcRequestKind::Post, Registered(QStringLiteral("BVMActivateApplication"), 0, 1)},
      {TIpcRequestKind::Send, CopyData(-5, 1LL << 40, QByteArray(40, 'd'))},
  };
  for (const TIpcRequest& sample : samples) {
    const QByteArray bytes = EncodeIpcRequest(sample);
    const std::optional<TIpcRequest> decoded = DecodeIpcRequest(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Message, sample.Message);
  }
  QRandomGenerator random(7);
  for (int round = 0; round < 20000; ++round) {
    QByteArray bytes = EncodeIpcRequest(samples[round % 3]);
    const int edits = 1 + random.bounded(4);
    for (int edit = 0; edit < edits; ++edit) {
      const int at = random.bounded(int(bytes.size()) + 1);
      switch (random.bounded(3)) {
        case 0:
          if (at < bytes.size()) bytes[at] = char(random.bounded(256));
          break;
        case 1: bytes.truncate(at); break;
        case 2: bytes.insert(at, char(random.bounded(256))); break;
      }
    }
    if (const std::optional<TIpcRequest> decoded = DecodeIpcRequest(bytes)) {
      const std::optional<TIpcRequest> again = DecodeIpcRequest(EncodeIpcRequest(*decoded));
      ASSERT_TRUE(again);
      EXPECT_EQ(again->Kind, decoded->Kind);
      EXPECT_EQ(again->Message, decoded->Message);
    }
  }
}

// Copy data read as text never goes past its byte length, whatever the length.
TEST(CopyData, TextOfEveryLengthIsReadWithinItsBytes) {
  const QString text = QStringLiteral("Brevane \u00e9\u4e2d") + QChar(u'\0');
  const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  for (int length = 0; length <= bytes.size(); ++length) {
    // A buffer of exactly that many bytes, so that reading past it is a fault under the sanitizer.
    std::vector<char> buffer(bytes.constData(), bytes.constData() + length);
    const COPYDATASTRUCT data{1, uint32_t(length), buffer.empty() ? nullptr : buffer.data()};
    QString expected = text.left(length / 2);
    if (expected.endsWith(QChar(u'\0'))) expected.chop(1);
    EXPECT_EQ(CopyDataText(data), expected) << length;
  }
  EXPECT_EQ(CopyDataText(COPYDATASTRUCT{1, 10, nullptr}), QString());
}

namespace {

// A utility window that keeps what it receives.
struct RecordingWindow {
  RecordingWindow() : Wnd(AllocateHWnd(TWndMethod::Create<&RecordingWindow::WndProc>(this))) {}
  ~RecordingWindow() { DeallocateHWnd(Wnd); }

  void WndProc(TMessage& Message) {
    Messages.append(Message);
    if (Message.Msg == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
      Texts.append(CopyDataText(*data));
      Message.Result = 1;
    }
  }

  HWND Wnd;
  QList<TMessage> Messages;
  QStringList Texts;
};

}  // namespace

TEST_F(IpcWindows, PublishedUtilityWindowReceivesRegisteredMessagesAndCopyData) {
  RecordingWindow window;
  const std::unique_ptr<TIpcWindow> published = PublishWindow(window.Wnd, QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
  const QStringList found = FindIpcWindows(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"));
  ASSERT_EQ(found, QStringList{published->Address()});

  ASSERT_TRUE(PostIpcMessage(found[0], QStringLiteral("BVMActivateApplication"), 0, 1));
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !window.Messages.isEmpty(); }, 5000));
  EXPECT_EQ(window.Messages[0].Msg, RegisterWindowMessage(QStringLiteral("BVMActivateApplication")));
  EXPECT_EQ(window.Messages[0].WParam, 0u);
  EXPECT_EQ(window.Messages[0].LParam, 1);

  const QString text = QStringLiteral("open");
  const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
  EXPECT_EQ(SendIpcMessage(found[0], CopyData(42, 1, bytes)), std::optional<int64_t>(1));
  ASSERT_EQ(window.Messages.size(), 2);
  EXPECT_EQ(window.Messages[1].WParam, 42u);
  EXPECT_EQ(window.Texts, QStringList{text});
}
