#include "Rtl.StyleHooks.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.Controls.h"
#include "Rtl.StdCtrls.h"

#include <algorithm>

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

// The style's text colour of a state; a style without one for the disabled state gives the
// system's grey text, so that a disabled control never reads as enabled.
TColor TextColorOf(const TCustomStyleServices* Services, const TStyleFont (&Fonts)[5], TButtonElementState State) {
  const TColor color = Services->GetStyleFontColor(Fonts[State]);
  return color == clNone && State == besDisabled ? Services->GetSystemColor(clGrayText) : color;
}

}  // namespace

TButtonElementState TButtonStyleHook::ElementState() const {
  auto* button = qobject_cast<QAbstractButton*>(Control()->WidgetIfAllocated());
  if (!button) return besNormal;
  if (!button->isEnabled()) return besDisabled;
  if (button->isDown()) return besPressed;
  if (button->underMouse()) return besHot;
  if (button->hasFocus()) return besFocused;
  return besNormal;
}

void TButtonStyleHook::DrawControlText(TCanvas* Canvas, const QString& Text, const TRect& Rect, int Flags, TColor Color) {
  DrawCaptionIn(Canvas, Control()->Font(), Text, Rect, Flags, Color);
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
  auto* button = dynamic_cast<TCustomButton*>(Control());
  const TButtonStyle kind = button ? button->Style() : bsPushButton;
  const TColor textColor = TextColorOf(services, ButtonFonts, state);
  TRect text = client;
  const TRect imageArea = kind == bsCommandLink ? Rect(client.Left, client.Top, client.Right, client.Top + 30) : client;
  const int32_t imageRight = DrawImage(Canvas, imageArea);
  if (imageRight > 0) text.Left = imageRight + 3;
  if (kind == bsCommandLink) {
    PaintCommandLink(Canvas, text, imageRight > 0, textColor);
  } else {
    if (kind == bsSplitButton) {
      text.Right -= TCustomButton::DropDownWidth;
      PaintDropDownPart(Canvas, state == besDisabled, textColor);
    }
    const bool wrap = button && button->WordWrap() && kind != bsSplitButton;
    DrawControlText(Canvas, Control()->Caption(), text, DT_CENTER | DT_VCENTER | (wrap ? DT_WORDBREAK : DT_SINGLELINE),
                    textColor);
  }
  if (!Control()->Focused()) return;
  // The dotted mark is drawn in the inverse of the button's face, as the system's focus mark.
  Canvas->Brush()->SetColor(OrElse(services->GetStyleColor(ButtonColors[state]), services->GetSystemColor(clBtnFace)));
  Canvas->DrawFocusRect(Rect(client.Left + 3, client.Top + 3, client.Right - 3, client.Bottom - 3));
}

void TButtonStyleHook::PaintCommandLink(TCanvas* Canvas, TRect Text, bool HasImage, TColor TextColor) {
  if (!HasImage) {
    PaintCommandLinkGlyph(Canvas, Rect(3, 10, 35, 42));
    Text.Left += 35;
  }
  Text.Left += 5;
  Text.Top += 15;
  TOwned<TFont> font = MakeOwned<TFont>();
  font->Assign(Control()->Font());
  font->SetSize(12);
  font->SetStyle({});
  DrawCaptionIn(Canvas, font.get(), Control()->Caption(), Text, DT_LEFT | DT_TOP | DT_SINGLELINE, TextColor);
  const QString note = static_cast<TCustomButton*>(Control())->CommandLinkHint();
  if (note.isEmpty()) return;
  Canvas->SetFont(font.get());
  Text.Top += Canvas->TextHeight(QStringLiteral("Wq")) + 2;
  font->SetSize(8);
  DrawCaptionIn(Canvas, font.get(), note, Text, DT_LEFT | DT_TOP | DT_WORDBREAK, TextColor);
}

void TButtonStyleHook::PaintCommandLinkGlyph(TCanvas* Canvas, const TRect& Box) {
  constexpr TThemedElement Glyphs[] = {tbCommandLinkGlyphNormal, tbCommandLinkGlyphHot, tbCommandLinkGlyphPressed,
                                       tbCommandLinkGlyphNormal, tbCommandLinkGlyphDisabled};
  TCustomStyleServices* services = StyleServices();
  const TColor color = OrElse(services->GetElementColor(Glyphs[ElementState()]), services->GetSystemColor(clHighlight));
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(color);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(color);
  // An arrow pointing right: its shaft, then its head, in the middle of the box.
  const int32_t x = Box.Left, y = Box.Top, unit = Box.Width() / 8;
  Canvas->FillRect(Rect(x + unit, y + 7 * unit / 2, x + 9 * unit / 2, y + 9 * unit / 2));
  Canvas->Polygon({Point(x + 4 * unit, y + unit), Point(x + 7 * unit, y + 4 * unit), Point(x + 4 * unit, y + 7 * unit)});
}

void TButtonStyleHook::DrawCaptionIn(TCanvas* Canvas, TFont* Font, const QString& Text, TRect Rect, int Flags,
                                     TColor Color) {
  Canvas->SetFont(Font);
  if (Color != clNone) Canvas->Font()->SetColor(Color);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->DrawText(Text, Rect, uint32_t(Flags));
}

void TButtonStyleHook::PaintDropDownPart(TCanvas* Canvas, bool Disabled, TColor TextColor) {
  TCustomStyleServices* services = StyleServices();
  const int32_t width = Control()->Width(), height = Control()->Height();
  auto* button = static_cast<TCustomButton*>(Control());
  if (button->DroppedDown()) {
    // The pressed element over the drop-down part alone.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(OrElse(services->GetStyleColor(scButtonPressed), services->GetSystemColor(clBtnShadow)));
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetColor(OrElse(services->GetStyleColor(scBorder), services->GetSystemColor(clBtnShadow)));
    Canvas->Rectangle(Rect(width - TCustomButton::DropDownWidth, 0, width, height));
  }
  const TColor fontColor = OrElse(TextColor, Control()->Font()->Color());
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(services->GetSystemColor(clBtnShadow));
  Canvas->MoveTo(width - 15, 3);
  Canvas->LineTo(width - 15, height - 3);
  Canvas->Pen()->SetColor(Disabled ? fontColor : services->GetSystemColor(clBtnHighlight));
  Canvas->MoveTo(width - 14, 3);
  Canvas->LineTo(width - 14, height - 3);
  // The arrow: four rows, each one pixel shorter on both sides than the one above it.
  Canvas->Pen()->SetColor(fontColor);
  const int32_t mid = height / 2 + 1;
  for (int32_t n = 3; n >= 0; --n) {
    Canvas->MoveTo(width - n - 8, mid - n);
    Canvas->LineTo(width + n - 7, mid - n);
  }
}

bool TCheckBoxStyleHook::RightButton() const {
  auto* check = dynamic_cast<TCustomCheckBox*>(Control());
  return Control()->UseRightToLeftReading() || (check && check->Alignment() == taLeftJustify);
}

TRect TCheckBoxStyleHook::BoxRect() const {
  const int32_t top = (Control()->Height() - CheckBoxSize) / 2;
  const int32_t left = RightButton() ? Control()->Width() - CheckBoxSize - 1 : 0;
  return Rect(left, top, left + CheckBoxSize, top + CheckBoxSize);
}

TRect TCheckBoxStyleHook::CaptionRect(TCanvas* Canvas) const {
  const int32_t width = Control()->Width(), height = Control()->Height();
  Canvas->SetFont(Control()->Font());
  TRect measured = Rect(0, 0, std::max(0, width - 23), height);
  Canvas->DrawText(Control()->Caption(), measured, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
  const int32_t textWidth = std::min(measured.Width(), std::max(0, width - 23));
  const int32_t top = (height - measured.Height()) / 2;
  int32_t left = CheckBoxTextLeft;
  if (RightButton()) left = Control()->UseRightToLeftReading() ? width - CheckBoxTextLeft - textWidth : 3;
  return Rect(left, top, left + textWidth, top + measured.Height());
}

void TCheckBoxStyleHook::PaintBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(StyleServices()->GetSystemColor(clBtnFace));
  Canvas->FillRect(Control()->ClientRect());
}

Qt::CheckState TCheckBoxStyleHook::CheckState() const {
  QWidget* widget = Control()->WidgetIfAllocated();
  if (auto* check = qobject_cast<QCheckBox*>(widget)) return check->checkState();
  auto* button = qobject_cast<QAbstractButton*>(widget);
  return button && button->isChecked() ? Qt::Checked : Qt::Unchecked;
}

void TCheckBoxStyleHook::DrawCheck(TCanvas* Canvas, const TRect& Box, TColor TextColor) {
  TCustomStyleServices* services = StyleServices();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrElse(services->GetStyleColor(scEdit), services->GetSystemColor(clWindow)));
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(OrElse(services->GetStyleColor(scBorder), services->GetSystemColor(clBtnShadow)));
  Canvas->Rectangle(Box);
  const Qt::CheckState checked = CheckState();
  Canvas->Pen()->SetColor(OrElse(TextColor, Control()->Font()->Color()));
  if (checked == Qt::Checked) {
    // A tick: down from the left third, then up to the top right.
    Canvas->MoveTo(Box.Left + 3, Box.Top + 6);
    Canvas->LineTo(Box.Left + 5, Box.Top + 9);
    Canvas->LineTo(Box.Left + 10, Box.Top + 3);
  } else if (checked == Qt::PartiallyChecked) {
    Canvas->Brush()->SetColor(Canvas->Pen()->Color());
    Canvas->FillRect(Rect(Box.Left + 3, Box.Top + 3, Box.Right - 3, Box.Bottom - 3));
  }
}

void TCheckBoxStyleHook::Paint(TCanvas* Canvas) {
  const TColor text = TextColorOf(StyleServices(), CheckBoxFonts, ElementState());
  DrawCheck(Canvas, BoxRect(), text);
  const bool rightToLeft = Control()->UseRightToLeftReading();
  const int32_t width = Control()->Width(), height = Control()->Height();
  const TRect caption = RightButton() ? Rect(3, 0, width - CheckBoxTextLeft, height) : Rect(CheckBoxTextLeft, 0, width, height);
  DrawControlText(Canvas, Control()->Caption(), caption,
                  DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | (rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT), text);
  if (!Control()->Focused()) return;
  const TRect measured = CaptionRect(Canvas);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(StyleServices()->GetSystemColor(clBtnFace));
  Canvas->DrawFocusRect(Rect(measured.Left - 2, std::max(0, measured.Top - 1), measured.Right + 2,
                             std::min(height, measured.Bottom + 1)));
}

TProgressBar* TProgressBarStyleHook::Bar() const { return static_cast<TProgressBar*>(Control()); }

void TProgressBarStyleHook::Paint(TCanvas* Canvas) {
  const TRect client = Control()->ClientRect();
  PaintFrame(Canvas, client);
  PaintBar(Canvas, client);
}

void TProgressBarStyleHook::PaintFrame(TCanvas* Canvas, const TRect& Rect) {
  TCustomStyleServices* services = StyleServices();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrElse(services->GetElementColor(tpBar), services->GetSystemColor(clBtnFace)));
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(OrElse(services->GetStyleColor(scBorder), services->GetSystemColor(clBtnShadow)));
  Canvas->Rectangle(Rect);
}

void TProgressBarStyleHook::PaintBar(TCanvas* Canvas, const TRect& Rect) {
  TCustomStyleServices* services = StyleServices();
  TProgressBar* bar = Bar();
  const int32_t range = std::max(1, bar->Max() - bar->Min());
  const int32_t reached = std::clamp(bar->Position() - bar->Min(), 0, range);
  TRect chunk{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
  if (bar->Orientation() == pbHorizontal) chunk.Right = chunk.Left + chunk.Width() * reached / range;
  else chunk.Top = chunk.Bottom - chunk.Height() * reached / range;
  const TThemedElement element = bar->Orientation() == pbHorizontal ? tpChunk : tpChunkVert;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrElse(services->GetElementColor(element), services->GetSystemColor(clHighlight)));
  Canvas->FillRect(chunk);
}

RTL_CLASS_IMPL(TButtonStyleHook)
RTL_CLASS_IMPL(TCheckBoxStyleHook)
RTL_CLASS_IMPL(TProgressBarStyleHook)

}  // namespace Rtl
