// The program's item in a notification area that takes its items over the session bus (a
// StatusNotifier host, reached through the org.kde.StatusNotifierWatcher service): the
// host reads the item's icon, title and tooltip, and asks the item to act on a click and to
// show its menu.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace Rtl {

class TStatusNotifierObject;

class TStatusNotifierItem {
public:
  // Serves the item on the session bus and registers it with the watcher.
  TStatusNotifierItem(const QString& Id, const QImage& Icon, const QString& ToolTip);
  ~TStatusNotifierItem();
  TStatusNotifierItem(const TStatusNotifierItem&) = delete;
  TStatusNotifierItem& operator=(const TStatusNotifierItem&) = delete;

  void SetIcon(const QImage& Icon);
  void SetToolTip(const QString& ToolTip);

  // The host's requests, each with the place of the screen it names, told once the host has
  // its answer: a click on the item, a click with the middle button, and the item's menu.
  std::function<void(QPoint)> OnActivate;
  std::function<void(QPoint)> OnSecondaryActivate;
  std::function<void(QPoint)> OnContextMenu;

private:
  QString fService;
  std::unique_ptr<TStatusNotifierObject> fObject;
};

// Whether a watcher runs on the session bus now.
bool StatusNotifierWatcherRuns();
// Calls OnChange whenever a watcher starts or ends on the session bus, until the returned
// object is deleted.
QObject* WatchStatusNotifierWatcher(std::function<void()> OnChange);

}  // namespace Rtl
