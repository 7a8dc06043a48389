#include "Rtl.StyleHooks.h"

#include "Rtl.Controls.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace Rtl {

namespace {

constexpr int32_t CheckBoxSize = 13;
constexpr int32_t CheckBoxTextLeft = 18;

TColor OrElse(TColor Color, TColor Fallback) { return Color == clNone ? Fallback : Color; }

constexpr TStyleColor ButtonColors[] = {scButtonNormal, scButtonHot, scButtonPressed, scButtonFocused, scButtonDisabled};
constexpr TStyleFont ButtonFonts[] = {sfButtonTextNormal, sfButtonTextHot, sfButtonTextPressed, sfButtonTextFocused,
                                      sfButtonTextDisabled};
constexpr TStyleFont CheckBoxFonts[] = {sfCheckBoxTextNormal, sfCheckBoxTextHot, sfCheckBoxTextPressed,
                                        sfCheckBoxTextFocused, sfCheckBoxTextDisabled};

}  // namespace

TButtonElementState TButtonStyleHook::ElementState() const {
  auto* button = qobject_cast<QAbstractButton*>(Control()->WidgetIfAllocated());
  if (!button) return besNormal;
  if (button->isDown()) return besPressed;
  if (button->underMouse()) return besHot;
  if (button->hasFocus()) return besFocused;
  return button->isEnabled() ? besNormal : besDisabled;
}

void TButtonStyleHook::DrawControlText(TCanvas* Canvas, const QString& Text, const TRect& Rect, int Flags, TColor Color) {
  Canvas->SetFont(Control()->Font());
  if (Color != clNone) Canvas->Font()->SetColor(Color);
  Canvas->Brush()->SetStyle(bsClear);
  TRect rect = Rect;
  Canvas->DrawText(Text, rect, uint32_t(Flags));
}

void TButtonStyleHook::Paint(TCanvas* Canvas) {
  TCustomStyleServices* services = StyleServices();
  const TButtonElementState state = ElementState();
  const TRect client = Control()->ClientRect();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrElse(services->GetStyleColor(ButtonColors[state]), services->GetSystemColor(clBtnFace)));
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(OrElse(services->GetStyleColor(scBorder), services->GetSystemColor(clBtnShadow)));
  Canvas->Rectangle(client);
  DrawControlText(Canvas, Control()->Caption(), client, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                  services->GetStyleFontColor(ButtonFonts[state]));
}

TRect TCheckBoxStyleHook::BoxRect() const {
  const int32_t top = (Control()->Height() - CheckBoxSize) / 2;
  const int32_t left = Control()->UseRightToLeftReading() ? Control()->Width() - CheckBoxSize : 0;
  return Rect(left, top, left + CheckBoxSize, top + CheckBoxSize);
}

void TCheckBoxStyleHook::PaintBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(StyleServices()->GetSystemColor(clBtnFace));
  Canvas->FillRect(Control()->ClientRect());
}

void TCheckBoxStyleHook::Paint(TCanvas* Canvas) {
  TCustomStyleServices* services = StyleServices();
  const TButtonElementState state = ElementState();
  const TColor text = services->GetStyleFontColor(CheckBoxFonts[state]);
  const TRect box = BoxRect();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrElse(services->GetStyleColor(scEdit), services->GetSystemColor(clWindow)));
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(OrElse(services->GetStyleColor(scBorder), services->GetSystemColor(clBtnShadow)));
  Canvas->Rectangle(box);
  auto* check = qobject_cast<QCheckBox*>(Control()->WidgetIfAllocated());
  const Qt::CheckState checked = check ? check->checkState() : Qt::Unchecked;
  Canvas->Pen()->SetColor(OrElse(text, Control()->Font()->Color()));
  if (checked == Qt::Checked) {
    // A tick: down from the left third, then up to the top right.
    Canvas->MoveTo(box.Left + 3, box.Top + 6);
    Canvas->LineTo(box.Left + 5, box.Top + 9);
    Canvas->LineTo(box.Left + 10, box.Top + 3);
  } else if (checked == Qt::PartiallyChecked) {
    Canvas->Brush()->SetColor(Canvas->Pen()->Color());
    Canvas->FillRect(Rect(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3));
  }
  const bool rightToLeft = Control()->UseRightToLeftReading();
  const TRect caption = rightToLeft ? Rect(3, 0, Control()->Width() - CheckBoxTextLeft, Control()->Height())
                                    : Rect(CheckBoxTextLeft, 0, Control()->Width(), Control()->Height());
  DrawControlText(Canvas, Control()->Caption(), caption,
                  DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | (rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT), text);
}

RTL_CLASS_IMPL(TButtonStyleHook)
RTL_CLASS_IMPL(TCheckBoxStyleHook)

}  // namespace Rtl
