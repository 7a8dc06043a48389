#include "Rtl.GroupBoxes.h"

#include "Rtl.Graphics.h"

namespace Rtl {

void TCustomGroupBox::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Include(csAcceptsControls).Include(csOpaque).Include(csParentBackground));
  SetBounds(Left(), Top(), 185, 105);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  const QString caption = Caption();
  const int32_t textHeight = canvas->TextHeight(QStringLiteral("0"));
  // The etched frame: a shadow line with a highlight line beside it, from half the
  // caption's height down.
  const TRect frame{0, textHeight / 2, Width(), Height()};
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->Rectangle({frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom});
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Rectangle({frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1});
  if (caption.isEmpty()) return;
  TRect text{8, 0, 8 + canvas->TextWidth(caption) + 4, textHeight};
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(text);
  canvas->Brush()->SetStyle(bsClear);
  text.Left += 2;
  canvas->DrawText(caption, text, DT_LEFT | DT_SINGLELINE);
}

void InitializeGroupBoxes() { RegisterClasses({TCustomGroupBox::StaticClass(), TGroupBox::StaticClass()}); }
void FinalizeGroupBoxes() { UnRegisterClasses({TCustomGroupBox::StaticClass(), TGroupBox::StaticClass()}); }

RTL_CLASS_IMPL(TCustomGroupBox)
RTL_CLASS_IMPL(TGroupBox)

}  // namespace Rtl
