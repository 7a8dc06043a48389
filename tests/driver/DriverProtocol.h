// The line protocol between a test and the driver plugin loaded into the program it runs.
//
// Loading: the program is started with QT_QPA_GENERIC_PLUGINS=brevanedriver,
// QT_PLUGIN_PATH=<build>/tests/driver/plugins and BREVANE_DRIVER_SOCKET=<path>; the plugin
// then listens on the local socket <path>. Without the variable it does nothing.
//
// A command is one line of fields separated by single spaces; a reply is one line whose
// first field is "ok" or "err", followed by the values (for "err": the message). In every
// field '%', ' ', CR and LF are written %25, %20, %0D, %0A, so a field may hold any text and
// may be empty. Commands run on the GUI thread one after another; a reply to an input
// command comes when the program has handled the input, or as soon as the input opened a
// modal loop (a dialog, a message box) or otherwise runs the event loop, so a test can go on
// and answer that window.
//
// Widgets are named by path: "Form.Control" or "Control" (also deeper, "Form.Frame.Control"),
// each part the objectName the GUI stand-in gives every control's widget (its component
// name). The first part is looked for among the visible top-level windows, then inside them
// (the modal window first, then the active one); the later parts inside the one before. A
// part "@Class" matches the first widget inheriting Class (e.g. "@QFileDialog"). "-" names
// the focused widget of the modal or active window.
//
// Input commands answer "err hidden <path>" or "err disabled <path>" for a widget that a
// user could not reach either.
//
// Items of lists, trees and combo boxes are named by their text (first column) or by
// "#<index>" in the order of a depth-first walk.
//
// Commands (values after "ok" in brackets):
//   windows                        visible top-level windows, four values each:
//                                  objectName, class, title, "x,y,w,h" (the desktop's hot
//                                  spots, whose widgets say "desktop", aside)
//   active                         [active window, modal window, focused widget] names
//   wait <path> <ms>               until the widget exists and is visible (err "timeout")
//   gone <path> <ms>               until no visible widget answers the path
//   click <path> [<x> <y> | <item>]  left click at the centre, at a point in the widget,
//                                  or at the centre of an item of a view or a menu
//   rclick / dclick                the same with the right button / a double click
//   key <path> <keys>              a key with modifiers, e.g. "Return", "Ctrl+A", "Alt+F4"
//   type <path> <text>             selects the editor's text and types text over it
//   get <path> <property>          text, title, checked (1, 0, 2 partly), enabled, visible, focus,
//                                  geometry ("x,y,w,h" in its window), class, count, items,
//                                  checks (per item as for checked), selected, current; any
//                                  other name reads that Qt property
//   check <path> <0|1> [<item>]    checks or unchecks a check box (by a click when its state
//                                  differs) or an item of a view
//   select <path> <item>           makes the item current and selected (combo box, tab
//                                  widget, list, tree)
//   filedialog <name> [<path>]     types name (a file or folder, absolute or relative) into
//                                  the open file dialog (or the one at path) and presses
//                                  its accept button (err when that button is disabled)
//   button <caption|name|#n> [<path>]  clicks the button of that caption ('&' ignored) or
//                                  name, or the n-th from the top left, in the modal
//                                  window, else the active one (or the window at path)
//   grab <path> <file>             saves the widget's picture as PNG
//   close <path>                   asks the window to close, as its close button does
//   faults <path>                  what a user would see wrong in the window (or menu), one
//                                  line each: a shown push or tool button, tab or menu item
//                                  (sub-menus included)
//                                  with neither caption nor image; a menu item showing "-" as
//                                  text; a title, caption, label or item that shows a raw
//                                  text id ("0x8100CCBF", "$86005749") or a design-time name
//   answers <path>                 [default button, cancel button]: the window's shown,
//                                  enabled buttons that Return and Escape press, each as
//                                  "name (class)" (empty when there is none)
#pragma once

#include <QString>
#include <QStringList>

namespace DriverProtocol {

inline constexpr char PluginKey[] = "brevanedriver";
inline constexpr char SocketVariable[] = "BREVANE_DRIVER_SOCKET";

inline QString EncodeField(const QString& Field) {
  QString encoded;
  encoded.reserve(Field.size());
  for (QChar c : Field) {
    switch (c.unicode()) {
      case '%': encoded += QStringLiteral("%25"); break;
      case ' ': encoded += QStringLiteral("%20"); break;
      case '\r': encoded += QStringLiteral("%0D"); break;
      case '\n': encoded += QStringLiteral("%0A"); break;
      default: encoded += c;
    }
  }
  return encoded;
}

inline QString DecodeField(const QString& Field) {
  QString decoded;
  decoded.reserve(Field.size());
  for (qsizetype i = 0; i < Field.size(); ++i) {
    bool ok = false;
    const int code = Field[i] == u'%' && i + 2 < Field.size() ? Field.mid(i + 1, 2).toInt(&ok, 16) : 0;
    if (ok) {
      decoded += QChar(code);
      i += 2;
    } else {
      decoded += Field[i];
    }
  }
  return decoded;
}

// One line, without its line end.
inline QString EncodeLine(const QStringList& Fields) {
  QStringList encoded;
  for (const QString& field : Fields) encoded << EncodeField(field);
  return encoded.join(u' ');
}

inline QStringList DecodeLine(const QString& Line) {
  QStringList fields;
  for (const QString& field : Line.split(u' ')) fields << DecodeField(field);
  return fields;
}

}  // namespace DriverProtocol
