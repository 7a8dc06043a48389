// User input made up for a widget: mouse clicks through its window, as the platform
// delivers a user's (so modality, grabs, enter and leave work as for a user), and keys.
#pragma once

#include <QKeyCombination>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

namespace Driver {

// A move to Point (in Widget) and a click there; Double clicks twice in quick succession.
void ClickAt(QWidget* Widget, QPoint Point, Qt::MouseButton Button, bool Double);
// A key with modifiers in the portable form ("Return", "Ctrl+A", "Alt+F4"); nothing when
// Keys names no single key.
std::optional<QKeyCombination> ParseKey(const QString& Keys);
void PressKey(QWidget* Widget, QKeyCombination Key);
// Every character of Text as a key press and release.
void TypeText(QWidget* Widget, const QString& Text);

}  // namespace Driver
