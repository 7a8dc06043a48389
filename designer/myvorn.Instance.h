// One designer at a time: a second start brings the running one to the front and ends. The
// application window is reachable by other programs as "TApplication" with the title as
// caption, and answers the questions and commands of a second start.
#pragma once

#include "Rtl.IpcWindows.h"

#include <QString>
#include <memory>

namespace myvorn::Instance {

// Plain messages a second start sends to the first one's application window; the questions
// answer 1 for yes.
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr int64_t SC_RESTORE = 0xF120;
inline constexpr int64_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t AskIsMinimized = 0x8000 + 0x3F01;
inline constexpr uint32_t AskHasOtherPopup = 0x8000 + 0x3F02;
inline constexpr uint32_t ShowNoActivate = 0x8000 + 0x3F03;
inline constexpr uint32_t ForegroundPopup = 0x8000 + 0x3F04;
inline constexpr uint32_t ShowAndForeground = 0x8000 + 0x3F05;

// False when another instance runs (it was brought forward). A mutex that cannot be made
// lets the program run alone.
bool CheckSingleInstanceActivate(const QString& Title, const QString& ActivationTitle);
// Brings the first running instance of that title to the front; False when none runs.
bool ActivateRunningInstance(const QString& Title);
// Publishes this program's application window under the application title.
std::unique_ptr<Rtl::TIpcWindow> PublishApplicationWindow();

}  // namespace myvorn::Instance
