// The message box's procedure variable and the openers of web and mail links with their
// warning on failure.
#pragma once

#include "Rtl.Objects.h"

#include <QString>
#include <cstdint>

namespace XForms {

// The icon of a message box: a standard icon number (0 none, $7F00 the application,
// $7F01 error, $7F02 question, $7F03 warning, $7F04 information) or the name of an image
// of the skin's "ImagesBox".
struct TXMessageIcon {
  TXMessageIcon(uint16_t ANumber = 0) : Number(ANumber) {}
  TXMessageIcon(const QString& AName) : Name(AName) {}
  uint16_t Number = 0;
  QString Name;
};

inline constexpr uint16_t IconWarning = 0x7F03;

// Shows a message box (Caption empty: the application title) with the buttons of the
// command frame class and DefaultTag's button as the default; answers the pressed
// button's tag.
using TXMessageDlgProc = int32_t (*)(const QString& Text, const QString& Caption, const TXMessageIcon& Icon,
                                     int32_t DefaultTag, Rtl::TClass CommandFrameClass);
// How every part of the system shows its messages; nil until the message box is there.
extern TXMessageDlgProc MessageDlgProc;
// The same box with a check box under the text (CheckCaption empty: the language's text);
// the button tagged CheckTag (-1 none) is enabled only while it is checked; Checked gives
// the start state and receives the end state.
using TXMessageDlgCheckProc = int32_t (*)(const QString& Text, const QString& Caption, const QString& CheckCaption,
                                          const TXMessageIcon& Icon, int32_t DefaultTag, int32_t CheckTag,
                                          Rtl::TClass CommandFrameClass, bool& Checked);
extern TXMessageDlgCheckProc MessageDlgCheckProc;

// Opens a web address: with Browser that program gets it as its one parameter; otherwise
// the desktop's opener gets it, and when that fails the program registered for "http".
// Only http and https addresses are opened (one without a scheme is taken as http).
// With Warn a failure is shown in a warning box. True when a start succeeded.
bool OpenURL(const QString& URL, const QString& Browser = {}, bool Warn = true);
// Opens a mail link: "mailto:" is put in front unless the text holds it; only a text that
// then begins with "mailto:" is opened. Otherwise as OpenURL, with the mail program and
// the program registered for "mailto".
bool OpenMailTo(const QString& Address, const QString& Mailer = {}, bool Warn = true);

}  // namespace XForms
