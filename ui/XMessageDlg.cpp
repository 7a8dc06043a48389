#include "XMessageDlg.h"

#include "Rtl.Screen.h"
#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"

#include <QFontMetrics>

namespace XMessageDlg {

using XPlatform::System::ScaleByDPI;

namespace {

constexpr uint32_t CheckCaptionText = 0x8200B1F5;

// The other windows are disabled while the box shows and enabled again however it ends.
class TOtherWindowsDisabled {
public:
  TOtherWindowsDisabled() {
    for (int i = 0; i < Rtl::Screen()->FormCount(); ++i) {
      Rtl::TCustomForm* form = Rtl::Screen()->Forms(i);
      if (form->Enabled()) {
        form->SetEnabled(false);
        fDisabled.push_back(form);
      }
    }
  }
  ~TOtherWindowsDisabled() {
    for (Rtl::TCustomForm* form : fDisabled)
      for (int i = 0; i < Rtl::Screen()->FormCount(); ++i)
        if (Rtl::Screen()->Forms(i) == form) form->SetEnabled(true);
  }
  TOtherWindowsDisabled(const TOtherWindowsDisabled&) = delete;
  TOtherWindowsDisabled& operator=(const TOtherWindowsDisabled&) = delete;

private:
  std::vector<Rtl::TCustomForm*> fDisabled;
};

QString ApplicationTitle() { return Rtl::Application()->Title(); }

int32_t CaptionButtonWidth() {
  const int width = Rtl::SystemMetric(Rtl::TSystemMetric::CaptionButtonWidth);
  return width > 0 ? width : 16;
}

XMedia::Graphics::Containers::TXImageCollection* StandardIcon(uint16_t Number) {
  switch (Number) {
    case 0x7F00: return XMorel::Skin::SkinAppImages();
    case 0x7F01: return XMorel::Skin::SkinErrorImages();
    case 0x7F02: return XMorel::Skin::SkinQuestionImages();
    case 0x7F03: return XMorel::Skin::SkinWarningImages();
    case 0x7F04: return XMorel::Skin::SkinInfoImages();
    default: return nullptr;
  }
}

// The icon control, filled from the skin; a missing image leaves it empty.
XMorel::VCL::Images::TXImage* AddIcon(Rtl::TForm* Form, const TXMessageIcon& Icon) {
  auto* image = Rtl::New<XMorel::VCL::Images::TXImage>(Form);
  image->SetName(QStringLiteral("IconImage"));
  image->SetParent(Form);
  image->SetBounds(ScaleByDPI(16), ScaleByDPI(16), ScaleByDPI(32), ScaleByDPI(32));
  image->SetAutoSize(true);
  image->SetImageSize(ScaleByDPI(32));
  if (!Icon.Name.isEmpty()) {
    image->SetPosition(XMedia::Types::ipStretch);
    image->SetResample(true);
    if (auto* box = XMorel::Skin::SkinImagesBox(QStringLiteral("ImagesBox")))
      for (int i = 0; i < box->Images()->Count(); ++i)
        if (box->Images()->GetItem(i)->DisplayName() == Icon.Name) image->SetImageItem(box->Images()->GetItem(i));
  } else if (auto* images = StandardIcon(Icon.Number)) {
    image->SetImageCollection(images);
  }
  return image;
}

bool HasIcon(const TXMessageIcon& Icon) { return Icon.Number != 0 || !Icon.Name.isEmpty(); }

int32_t DoMessageDlg(bool WithCheck, const QString& Text, const QString& Caption, const QString& CheckCaption,
                     const TXMessageIcon& Icon, int32_t DefaultTag, int32_t CheckTag, Rtl::TClass CommandFrameClass,
                     bool& Checked) {
  const int32_t s6 = ScaleByDPI(6), s8 = ScaleByDPI(8), s16 = ScaleByDPI(16);
  TOtherWindowsDisabled disabled;
  Rtl::TOwned<XForms::TXWinForm> form(Rtl::New<XForms::TXWinForm>(Rtl::Application()));
  form->SetBorderStyle(Rtl::bsDialog);
  form->SetFormStyle(Rtl::fsStayOnTop);
  form->SetCaption(Caption.isEmpty() ? ApplicationTitle() : Caption);
  const int32_t minWidth =
      QFontMetrics(XMorel::VCL::Buttons::CaptionFont->ToQFont()).horizontalAdvance(form->Caption()) +
      2 * CaptionButtonWidth();

  auto* panel = Rtl::New<Rtl::TPanel>(form.get());
  panel->SetParent(form.get());
  panel->SetAlign(Rtl::alBottom);
  panel->SetHeight(2 * s6 + ScaleByDPI(23) + 2);
  panel->SetBevelOuter(Rtl::bvNone);
  panel->SetShowCaption(false);
  auto* line = Rtl::New<Rtl::TPanel>(panel);
  line->SetParent(panel);
  line->SetAlign(Rtl::alTop);
  line->SetHeight(2);
  line->SetBevelOuter(Rtl::bvLowered);
  line->SetShowCaption(false);
  XCommandFr::TXCommandFrame* frame = XCommandFr::TXCommandFrame::CreateScaled(CommandFrameClass, form.get(), true);
  XCommandFr::TXCommandFrame::SetDefaultButton(frame, DefaultTag);
  frame->SetCheckTag(CheckTag);
  frame->SetParent(panel);
  const int32_t buttonsWidth = frame->Width() + s6 - (frame->ControlCount() ? frame->Controls(0)->Left() : 0);

  const QFontMetrics metrics(XMorel::VCL::Buttons::DefaultFont->ToQFont());
  const QRect measured = metrics.boundingRect(QRect(0, 0, Rtl::Screen()->Width() / 2, 0x3FFF),
                                              Qt::TextWordWrap | Qt::TextExpandTabs, Text);
  int32_t contentWidth = measured.width(), contentHeight = measured.height();
  XMorel::VCL::Images::TXImage* icon = nullptr;
  if (HasIcon(Icon)) {
    icon = AddIcon(form.get(), Icon);
    contentWidth += icon->Width() + s16;
    contentHeight = std::max(contentHeight, icon->Height());
  }
  const int32_t clientWidth = std::max(std::max(contentWidth, buttonsWidth) + 2 * s16, minWidth);

  Rtl::TCheckBox* check = nullptr;
  int32_t checkHeight = 0;
  if (WithCheck) {
    check = Rtl::New<XMorel::VCL::Buttons::TXCheckBox>(form.get());
    check->SetParent(form.get());
    const QString caption = CheckCaption.isEmpty() && XMorel::Lg::CurrentLg
                                ? XMorel::Lg::CurrentLg->GetText(CheckCaptionText)
                                : CheckCaption;
    check->SetCaption(caption);
    check->SetBounds(0, 2 * s16 + contentHeight, clientWidth - 2 * s8, ScaleByDPI(17));
    check->SetChecked(Checked);
    check->OnClick = Rtl::TNotifyEvent(frame, &XCommandFr::TXCommandFrame::CheckBoxClick);
    frame->CheckBoxClick(check);
    checkHeight = check->Height() + s8;
  }
  form->SetClientSize(clientWidth, panel->Height() + contentHeight + 2 * s16 + checkHeight);
  form->SetLeft(Rtl::Screen()->Width() / 2 - form->Width() / 2);
  form->SetTop(Rtl::Screen()->Height() / 2 - form->Height() / 2);

  auto* label = Rtl::New<XMorel::VCL::Labels::TXLabel>(form.get());
  label->SetName(QStringLiteral("MessageLabel"));
  label->SetParent(form.get());
  label->Font()->Assign(XMorel::VCL::Buttons::DefaultFont);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBiDiMode(form->BiDiMode());
  label->SetCaption(Text);
  int32_t left = contentWidth + s16 - measured.width();
  if (form->UseRightToLeftReading()) left = clientWidth - left - measured.width();
  int32_t top = s16;
  if (icon && measured.height() < 32) top += (32 - measured.height()) / 2;
  label->SetBounds(left, top, measured.width(), measured.height());
  if (check) check->SetLeft(left);

  const int32_t result = form->ShowModal();
  if (check) Checked = check->Checked();
  return result;
}

}  // namespace

int32_t XMessageDlg(const QString& Text, const QString& Caption, const TXMessageIcon& Icon, int32_t DefaultTag,
                    Rtl::TClass CommandFrameClass) {
  bool checked = false;
  return DoMessageDlg(false, Text, Caption, {}, Icon, DefaultTag, -1, CommandFrameClass, checked);
}

int32_t XMessageDlgCheck(const QString& Text, const QString& Caption, const QString& CheckCaption,
                         const TXMessageIcon& Icon, int32_t DefaultTag, int32_t CheckTag,
                         Rtl::TClass CommandFrameClass, bool& Checked) {
  return DoMessageDlg(true, Text, Caption, CheckCaption, Icon, DefaultTag, CheckTag, CommandFrameClass, Checked);
}

void InitializeMessageDlg() {
  XForms::MessageDlgProc = XMessageDlg;
  XForms::MessageDlgCheckProc = XMessageDlgCheck;
}

void FinalizeMessageDlg() {
  XForms::MessageDlgProc = nullptr;
  XForms::MessageDlgCheckProc = nullptr;
}

}  // namespace XMessageDlg
