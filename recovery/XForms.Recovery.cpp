#include "XForms.Recovery.h"

#include "Rtl.ExtCtrls.h"
#include "XCommandFr.h"
#include "XMessageDlg.h"
#include "XMorel.VCL.Images.h"
#include "XPlatform.System.h"

#include <algorithm>

namespace XForms {

using XPlatform::System::ScaleByDPI;

int32_t XComposedMessageDlg(const XMorel::VCL::Composer::TXComposableRef& Content, const QString& Caption,
                            const TXMessageIcon& Icon, int32_t DefaultTag, Rtl::TClass CommandFrameClass) {
  const int32_t s16 = ScaleByDPI(16);
  // Ended in reverse order: the box goes, the other windows are enabled, the active one is
  // active again.
  XMessageDlg::TXActiveFormRestored restored;
  XMessageDlg::TXOtherWindowsDisabled disabled;
  Rtl::TOwned<TXWinForm> form(Rtl::New<TXWinForm>(Rtl::Application()));
  form->SetBorderStyle(Rtl::bsDialog);
  form->SetFormStyle(Rtl::fsStayOnTop);
  form->SetCaption(Caption.isEmpty() ? Rtl::Application()->Title() : Caption);
  auto* composer = Rtl::New<XMorel::VCL::Composer::TXComposer>(form.get());
  const int32_t captionWidth = XMessageDlg::CaptionMinWidth(form.get());

  Rtl::TPanel* panel = nullptr;
  XCommandFr::TXCommandFrame* frame = XMessageDlg::AddButtonPanel(form.get(), CommandFrameClass, DefaultTag, panel);
  const int32_t buttonsWidth = XMessageDlg::ButtonsMinWidth(frame);

  int32_t contentLeft = 0, minHeight = 0;
  if (XMessageDlg::HasIcon(Icon)) {
    XMorel::VCL::Images::TXImage* image = XMessageDlg::AddMessageIcon(form.get(), Icon);
    contentLeft = image->Width() + 2 * s16;
    minHeight = image->Height() + s16;
  }

  composer->Start(form.get(), Rtl::TPoint{contentLeft, s16}, true);
  composer->Add(Content);
  // Down to the composed controls' bottom too, so that a last line without a line break shows.
  int32_t composedHeight = std::max(composer->CurrentPoint().Y, minHeight);
  for (int i = 0; i < composer->Controls()->Count(); ++i)
    composedHeight = std::max(composedHeight, composer->Controls()->GetItem(i)->BoundsRect().Bottom);
  const int32_t width = std::max(std::max(composer->MaxRight(), buttonsWidth) + 2 * s16, captionWidth);
  form->SetClientSize(width, composedHeight + panel->Height() + 2 * s16);
  XMessageDlg::CentreOnActiveMonitor(form.get());
  return form->ShowModal();
}

}  // namespace XForms
