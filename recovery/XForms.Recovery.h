// The message box whose content is composed from a description instead of a plain text.
#pragma once

#include "XForms.h"
#include "XMorel.VCL.Composer.h"

namespace XForms {

// A modal, stay-on-top box (Caption empty: the application title) with Icon (none, a
// standard icon or a picture of the skin's "ImagesBox"), the composed Content to its right
// and the buttons of the command frame class below, DefaultTag's button the default; answers
// the pressed button's tag. It stands in the middle of the active window's monitor; the
// other windows are enabled again and the window active before it is active again however
// the box ends.
int32_t XComposedMessageDlg(const XMorel::VCL::Composer::TXComposableRef& Content, const QString& Caption,
                            const TXMessageIcon& Icon, int32_t DefaultTag, Rtl::TClass CommandFrameClass);

}  // namespace XForms
