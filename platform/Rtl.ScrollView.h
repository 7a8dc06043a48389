// Bringing a control inside a scroll box into the box's view: on request, and whenever it
// takes the focus.
#pragma once

namespace Rtl {

class TControl;
class TScrollBox;

// Scrolls Box the least that shows Control, a control inside it, whole (its top-left corner
// where it is larger than the box); nothing for a nil control.
void ScrollInView(TScrollBox* Box, TControl* Control);
// From now on, while Box's AutoScroll is on, a control inside the box that takes the focus
// is scrolled into view (the box's window made, until it goes).
void FollowFocusInView(TScrollBox* Box);

}  // namespace Rtl
