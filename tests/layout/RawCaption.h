// The rule for a caption that shows what a user should never read: a raw text id
// ("0x8100CCBF", "$86005749") or a design-time name ("Label3", "Button1"). Header only, so
// that the in-process checks and the driver plugin (which links no program library) share it.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace FormLayout {

inline bool IsRawCaption(const QString& Caption) {
  static const QRegularExpression raw(
      QStringLiteral("^\\s*(\\$|0x)?[0-9A-Fa-f]{8}\\s*$|^\\s*(Label|Button|Panel|GroupBox|SubLabel)\\d*\\s*$"));
  return raw.match(Caption).hasMatch();
}

}  // namespace FormLayout
