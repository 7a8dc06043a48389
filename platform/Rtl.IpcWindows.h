// Windows that other programs of the same user find by class and caption and send
// messages to: registered messages by name with their wParam and lParam, and copy data
// (WM_COPYDATA) with its data kind and bytes. Each window listens on a local socket in the
// user's private runtime folder; a window accepts only peers of its own user.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Rtl {

// A message from another program: a registered message (Name), a plain message number
// (Msg, when Name is empty) or copy data.
struct TIpcMessage {
  QString Name;
  uint32_t Msg = 0;
  int64_t WParam = 0;
  int64_t LParam = 0;
  bool IsCopyData = false;
  int64_t DataKind = 0;
  QByteArray Data;
  bool operator==(const TIpcMessage&) const = default;
};

// What a program asks a window: who it is, a posted message (answered once it has
// arrived) or a sent one (answered with the window's result).
enum class TIpcRequestKind : uint8_t { Query = 'Q', Post = 'P', Send = 'S' };

struct TIpcRequest {
  TIpcRequestKind Kind = TIpcRequestKind::Query;
  TIpcMessage Message;
};

// The bytes of a request between the length prefixes, and back; nothing for bytes that
// are not exactly one well-formed request.
QByteArray EncodeIpcRequest(const TIpcRequest& Request);
std::optional<TIpcRequest> DecodeIpcRequest(const QByteArray& Payload);

// A window reachable by other programs of the user. It lives on the thread that made it,
// whose event loop delivers its messages to the handler. The handler answers a sent
// message's result, unless the sender has gone meanwhile. A connection that brings no
// whole request within a few times a sender's limit is dropped; a window that could not
// take a connection (no descriptor left) listens again once it can.
class TIpcWindow {
public:
  using THandler = std::function<int64_t(const TIpcMessage&)>;
  TIpcWindow(const QString& ClassName, const QString& Caption, THandler Handler);
  ~TIpcWindow();
  TIpcWindow(const TIpcWindow&) = delete;
  TIpcWindow& operator=(const TIpcWindow&) = delete;

  // The address others reach it by; empty when it could not listen.
  QString Address() const;
  QString ClassName() const;
  QString Caption() const;
  void SetCaption(const QString& Caption);

  struct TState;

private:
  std::shared_ptr<TState> fState;
};

// The addresses of the reachable windows whose class and caption equal the filters
// (case-sensitive; an empty filter takes every value), this program's own included.
QStringList FindIpcWindows(const QString& ClassName, const QString& Caption);

// True when the window at Address belongs to this program.
bool IsOwnIpcWindow(const QString& Address);

// The copy-data record a window receives with WM_COPYDATA (lParam points to it).
struct COPYDATASTRUCT {
  uintptr_t dwData = 0;
  uint32_t cbData = 0;
  const void* lpData = nullptr;
};

// The copy data as text: UTF-16 within its byte length, without a final terminating zero.
QString CopyDataText(const COPYDATASTRUCT& Data);

// Makes the utility window Wnd reachable by class and caption while the result lives:
// registered messages are posted to it under this program's number for their name, plain
// messages and copy data (as WM_COPYDATA) are sent to it.
std::unique_ptr<TIpcWindow> PublishWindow(uintptr_t Wnd, const QString& ClassName, const QString& Caption);

// Posts a registered message; True once the window has taken it.
bool PostIpcMessage(const QString& Address, const QString& Name, int64_t WParam, int64_t LParam);
bool PostIpcMessage(const QString& Address, const TIpcMessage& Message);
// Sends a message and waits for the window's result; nothing when it could not be
// delivered or the whole exchange took longer than the limit (2 s).
std::optional<int64_t> SendIpcMessage(const QString& Address, const TIpcMessage& Message);

}  // namespace Rtl
