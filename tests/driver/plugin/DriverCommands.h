// The commands of the driver, run on the GUI thread (see DriverProtocol.h).
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace Driver {

// The one answer to a command; answers after the first are dropped.
class TReply {
public:
  using TSend = std::function<void(const QStringList& Fields)>;
  explicit TReply(TSend Send) : fSend(std::move(Send)), fSent(std::make_shared<bool>(false)) {}
  void Ok(const QStringList& Values = {}) const { Answer(QStringList{QStringLiteral("ok")} + Values); }
  void Error(const QString& Message) const { Answer({QStringLiteral("err"), Message}); }

private:
  void Answer(const QStringList& Fields) const {
    if (std::exchange(*fSent, true)) return;
    fSend(Fields);
  }
  TSend fSend;
  std::shared_ptr<bool> fSent;
};

// Runs the command in Fields (its name first); Reply may be answered later.
void RunCommand(const QStringList& Fields, const TReply& Reply);

}  // namespace Driver
