// A restart of the desktop's notification area, told to every window as the registered
// message "TaskbarCreated", as the shell broadcasts it when its task bar is made anew. On X
// a notification area that starts takes the screen's system tray selection and announces
// itself with a MANAGER message on the root window; that announcement is the restart.
#pragma once

#include <QByteArray>
#include <memory>

class QSocketNotifier;
typedef struct _XDisplay Display;

namespace Rtl {

class TShellRestartWatcher {
public:
  // Watches the X display of that name (empty: the one DISPLAY names); without a display
  // it watches nothing.
  explicit TShellRestartWatcher(const QByteArray& DisplayName);
  ~TShellRestartWatcher();
  TShellRestartWatcher(const TShellRestartWatcher&) = delete;
  TShellRestartWatcher& operator=(const TShellRestartWatcher&) = delete;

  bool Watching() const { return fDisplay != nullptr; }

private:
  void Drain();

  Display* fDisplay = nullptr;
  unsigned long fManager = 0;
  unsigned long fTraySelection = 0;
  std::unique_ptr<QSocketNotifier> fNotifier;
};

// Where the toolkit runs on X, a watcher on its display lives while the unit runs.
void InitializeShellRestarts();
void FinalizeShellRestarts();

}  // namespace Rtl
