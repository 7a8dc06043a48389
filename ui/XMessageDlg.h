// The framework's message box: a text (wrapped at half the screen's width) with an optional
// icon and check box above a command frame's button row; modal, on top and centred on the
// screen. Installed at start-up as the message box every part of the system uses.
#pragma once

#include "XForms.h"

namespace XMessageDlg {

using XForms::TXMessageIcon;

// The box without a check box; the pressed button's tag.
int32_t XMessageDlg(const QString& Text, const QString& Caption, const TXMessageIcon& Icon, int32_t DefaultTag,
                    Rtl::TClass CommandFrameClass);
// The box with a check box (CheckCaption empty: the language's text) under the text; the
// button tagged CheckTag (-1 none) is enabled only while it is checked. Checked gives the
// box's start state and receives its end state.
int32_t XMessageDlgCheck(const QString& Text, const QString& Caption, const QString& CheckCaption,
                         const TXMessageIcon& Icon, int32_t DefaultTag, int32_t CheckTag,
                         Rtl::TClass CommandFrameClass, bool& Checked);

void InitializeMessageDlg();
void FinalizeMessageDlg();

}  // namespace XMessageDlg
