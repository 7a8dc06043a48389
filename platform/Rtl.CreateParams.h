// Window creation parameters: the window styles a control asks for when its window is made
// (TWinControl::CreateParams), and what they stand for here:
// - WS_POPUP: a frameless window of its own over its parent's window (a tool window with
//   WS_EX_TOOLWINDOW); it casts a shadow only with CS_DROPSHADOW;
// - WS_EX_TRANSPARENT on a child window: the window takes no mouse input itself; presses,
//   moves and wheel turns over it go to whatever lies below it, while the controls inside
//   it keep theirs.
// Windows always repaint whole when sized and always clip their children, so the redraw,
// clip and save-bits styles change nothing.
#pragma once

#include <cstdint>

class QWidget;

namespace Rtl {

inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;
inline constexpr uint32_t CS_DROPSHADOW = 0x00020000;

struct TWndClass {
  uint32_t style = 0;
};

struct TCreateParams {
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  TWndClass WindowClass;
};

// Gives a window just made the attributes its parameters stand for.
void ApplyCreateParams(QWidget* Widget, const TCreateParams& Params);

}  // namespace Rtl
