#include "XIThnPanels.h"

#include "Rtl.ScrollView.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Streams.h"
#include "XCore.Filer.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XPlatform.System.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace XIThnPanels {

using XMedia::Graphics::Containers::TXImageItem;
using XMedia::Graphics::Containers::TXTemplateItem;
using XPlatform::System::ScaleByDPI;

namespace {

// The cursor of the library's hand (screen cursor 5).
constexpr Rtl::TCursor HandCursor = 5;

}  // namespace

// ---- TXIThnPanels --------------------------------------------------------------------

void TXIThnPanels::Construct() {
  inherited::Construct();
  SetPanelClass(TXIThnPanel::StaticClass());
}

void TXIThnPanels::Loaded() {
  inherited::Loaded();
  UpdateLayout();
}

void TXIThnPanels::SetSize(int Index, int32_t Value) {
  fSizes[Index] = Value;
  UpdateLayout();
}

void TXIThnPanels::SetTitlePosition(TXThnTitlePosition Value) {
  fTitlePosition = Value;
  UpdateLayout();
}

void TXIThnPanels::SetButtonImages(TXImagesBox* Value) {
  fButtonImages = Value;
  UpdateLayout();
}

void TXIThnPanels::SetThumbSize(int32_t Width, int32_t Height, int32_t ABorder) {
  fSizes[1] = Width;
  fSizes[2] = Height;
  SetBorder(ABorder);
  UpdateColumns();
}

void TXIThnPanels::UpdateLayout() {
  const int32_t b = Border(), w = ThnWidth(), h = ThnHeight();
  fPanelWidth = 2 * b + w;
  fThumbRect = Rtl::Rect(b, b, b + w, b + h);
  if (fTitlePosition == tpThn) {
    fPanelHeight = 2 * b + h;
    fTitleRect = Rtl::Rect(fThumbRect.Left + ScaleByDPI(4), fThumbRect.Top + ScaleByDPI(3),
                           fThumbRect.Right - ScaleByDPI(4), fThumbRect.Bottom - ScaleByDPI(3));
    if (fOptCheckBox) fTitleRect.Left += ScaleByDPI(17);
  } else {
    fPanelHeight = std::abs(XMorel::VCL::Buttons::DefaultFont->Height()) + 3 * b + h;
    fTitleRect = Rtl::Rect(0, fThumbRect.Bottom + b, fPanelWidth, fPanelHeight);
  }
  fButtonRects.clear();
  if (fButtonImages) {
    auto* images = fButtonImages->Images();
    fButtonRects.resize(size_t(images->Count()));
    int32_t offset = ScaleByDPI(4);
    for (int i = images->Count() - 1; i >= 0; --i) {
      auto* image = images->GetItem(i)->Data();
      const int32_t iw = image->Width(), ih = image->Height();
      fButtonRects[size_t(i)] = Rtl::Bounds(fThumbRect.Right - offset - iw, fThumbRect.Top + ScaleByDPI(4), iw, ih);
      offset += iw + ScaleByDPI(4);
    }
  }
  if (fTitlePosition == tpThn && !fButtonRects.empty()) fTitleRect.Right = fButtonRects.front().Left;
}

// ---- TXICustomThnPanel ---------------------------------------------------------------

TXIThnPanels* TXICustomThnPanel::ThnPanels() const { return dynamic_cast<TXIThnPanels*>(Panels()); }

void TXICustomThnPanel::DataAssigned() {
  inherited::DataAssigned();
  if (TXIThnPanels* panels = ThnPanels()) SetBounds(Left(), Top(), panels->PanelWidth(), panels->PanelHeight());
}

void TXICustomThnPanel::DrawShadowedTitle(const QString& Title, const Rtl::TRect& Rect) {
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(Rtl::bsClear);
  canvas->SetFont(Font());
  canvas->Font()->SetColor(0x000000);
  canvas->TextOut(Rect.Left + 1, Rect.Top + 1, Title);
  canvas->Font()->SetColor(0xFFFFFF);
  canvas->TextOut(Rect.Left, Rect.Top, Title);
}

void TXICustomThnPanel::DrawFramedPicture(const std::function<void(const Rtl::TRect&)>& Draw) {
  TXIThnPanels* panels = ThnPanels();
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(panels->BgColor());
  const Rtl::TRect& thumb = panels->ThumbRect();
  Draw(thumb);
  Rtl::TColor base = panels->Colors(Selected() ? XIPanels::xpcSelectedItemColor : XIPanels::xpcItemColor);
  XMedia::VCL::Graphics::DrawBevelFrame(
      canvas, Rtl::Rect(thumb.Left - 1, thumb.Top - 1, thumb.Right + 1, thumb.Bottom + 1),
      Rtl::GetShadowColor(base, -50), Rtl::GetHighLightColor(base, 19));
}

// ---- TXIThnPanel ---------------------------------------------------------------------

void TXIThnPanel::Construct() {
  inherited::Construct();
  fCheckBox = Rtl::New<XMorel::VCL::Buttons::TXCheckBox>(this);
  fCheckBox->SetParent(this);
  fCheckBox->SetBounds(0, 0, ScaleByDPI(13), ScaleByDPI(13));
  fCheckBox->OnClick = Rtl::TNotifyEvent(this, &TXIThnPanel::CheckBoxClicked);
  SetShowHint(true);
}

void TXIThnPanel::DataAssigned() {
  inherited::DataAssigned();
  TXIThnPanels* panels = ThnPanels();
  fCheckBox->SetVisible(panels && panels->optCheckBox());
}

void TXIThnPanel::Resize() {
  inherited::Resize();
  TXIThnPanels* panels = ThnPanels();
  if (!panels || !fCheckBox) return;
  fCheckBox->SetBounds(panels->ThumbRect().Left + ScaleByDPI(4), panels->ThumbRect().Top + ScaleByDPI(4),
                       fCheckBox->Width(), fCheckBox->Height());
}

void TXIThnPanel::CheckClick() {
  if (fCheckBox->Checked() != Checked()) SetChecked(fCheckBox->Checked());
}

void TXIThnPanel::CheckChanged() { fCheckBox->SetChecked(Checked()); }

int32_t TXIThnPanel::ButtonAt(int32_t X, int32_t Y) const {
  TXIThnPanels* panels = ThnPanels();
  if (!panels) return 0;
  const auto& rects = panels->ButtonRects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (X >= rects[i].Left && X < rects[i].Right && Y >= rects[i].Top && Y < rects[i].Bottom)
      return ThnButtonHit + int32_t(i);
  return 0;
}

int32_t TXIThnPanel::LeftHitTest(int32_t X, int32_t Y) { return ButtonAt(X, Y); }

int32_t TXIThnPanel::HotHitTest(int32_t X, int32_t Y) {
  int32_t hit = ButtonAt(X, Y);
  TXIThnPanels* panels = ThnPanels();
  if (hit != 0 && panels->optShowButtonsHint()) {
    QString name = panels->ButtonImages()->Images()->GetItem(hit - ThnButtonHit)->GetDisplayName();
    if (Hint() != name) SetHint(name);
  }
  if (hit != fHotIndex) {
    fHotIndex = hit;
    Invalidate();
  }
  if (hit == 0) {
    SetCursor(Rtl::crDefault);
    if (!Hint().isEmpty()) SetHint(QString());
  }
  return hit;
}

void TXIThnPanel::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == Rtl::CM_MOUSELEAVE) {
    fHotIndex = 0;
    Invalidate();
  }
  inherited::Dispatch(Message);
}

void TXIThnPanel::DrawButtons() {
  TXIThnPanels* panels = ThnPanels();
  if (!panels->ButtonImages()) return;
  const auto& rects = panels->ButtonRects();
  for (size_t i = 0; i < rects.size(); ++i) {
    bool enabled = true;
    if (panels->OnItemButtonEnabled) panels->OnItemButtonEnabled(this, int32_t(i), enabled);
    TXImagesBox* box = panels->ButtonImages();
    if (!enabled) box = panels->DisabledButtonImages();
    else if (int32_t(i) + ThnButtonHit == fHotIndex) {
      box = panels->HotButtonImages();
      SetCursor(HandCursor);
    }
    if (int(i) >= box->Images()->Count()) continue;
    XMedia::VCL::Graphics::DrawIconStream(Canvas(), rects[i], box->Images()->GetItem(int(i))->Data()->DataStream());
  }
}

void TXIThnPanel::Paint() {
  inherited::Paint();
  TXIThnPanels* panels = ThnPanels();
  auto* item = dynamic_cast<TXImageItem*>(Data());
  if (!panels || !item) return;
  DrawFramedPicture([&](const Rtl::TRect& Thumb) {
    if (panels->optKeepAspectRatio()) XMedia::VCL::Graphics::DrawThumbnailCentered(Canvas(), Thumb, item, nullptr);
    else XMedia::VCL::Graphics::StretchThumbnail(Canvas(), Thumb, item, nullptr);
  });
  QString title;
  if (panels->TitleType() == tiIndex) title = QString::number(GetIndex() + 1);
  else if (panels->TitleType() == tiSize) title = XCore::Filer::FormatSizeWxH(item->Data()->Width(), item->Data()->Height());
  if (!title.isEmpty()) DrawShadowedTitle(title, panels->TitleRect());
  DrawButtons();
}

// ---- TXITemplatePanel ----------------------------------------------------------------

void TXITemplatePanel::Paint() {
  inherited::Paint();
  TXIThnPanels* panels = ThnPanels();
  auto* item = dynamic_cast<TXTemplateItem*>(Data());
  if (!panels || !item) return;
  QString title;
  switch (panels->TitleType()) {
    case tiIndex: title = QString::number(GetIndex() + 1); break;
    case tiSize: title = XCore::Filer::FormatSizeWxH(item->Data()->Width(), item->Data()->Height()); break;
    case tiID: title = item->GetDisplayName(); break;
    case tiTitle: title = item->Caption()->GetText(XMorel::Lg::CurrentLg->GetLgID(), true); break;
    default: break;
  }
  if (panels->Themed()) {
    XMedia::VCL::Graphics::DrawImageObjectCentered(Canvas(), panels->ThumbRect(), item->Data(), nullptr);
  } else {
    DrawFramedPicture([&](const Rtl::TRect& Thumb) {
      XMedia::VCL::Graphics::DrawImageObjectCentered(Canvas(), Thumb, item->Data(), nullptr);
    });
  }
  if (title.isEmpty()) return;
  if (panels->TitlePosition() == tpThn) {
    DrawShadowedTitle(title, panels->TitleRect());
    return;
  }
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(Rtl::bsClear);
  canvas->SetFont(Font());
  canvas->Font()->SetColor(panels->Colors(XIPanels::xpcCaptionColor));
  Rtl::TRect rect = panels->TitleRect();
  canvas->DrawText(title, rect, Rtl::DT_BOTTOM | Rtl::DT_CENTER | Rtl::DT_SINGLELINE | Rtl::DT_END_ELLIPSIS);
}

// ---- Boxes ---------------------------------------------------------------------------

void TXIThnPanelsBox::Construct() {
  fGroups = nullptr;
  inherited::Construct();
  SetTabStop(true);
  fGroups = Rtl::New<TXIThnPanels>(this);
  fGroups->SetHostControl(this);
}

void TXIThnPanelsBox::UpdateLayout() {
  if (!fGroups) return;  // laid out while being made
  fGroups->UpdateWidths();
  fGroups->UpdateColumns();
}

QWidget* TXIThnPanelsBox::CreateWidget(QWidget* ParentWidget) {
  QWidget* widget = inherited::CreateWidget(ParentWidget);
  widget->setFocusPolicy(Qt::StrongFocus);
  return widget;
}

int MovedGridSelection(uint16_t Key, int Selected, int Count, int Row) {
  const int row = std::max(1, Row);
  const struct {
    Qt::Key QtKey;
    int Step;
  } steps[] = {{Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -row}, {Qt::Key_Down, row}};
  if (Key == Rtl::VirtualKeyOfQtKey(Qt::Key_Home)) return 0;
  if (Key == Rtl::VirtualKeyOfQtKey(Qt::Key_End)) return Count - 1;
  for (const auto& step : steps)
    // The first key press selects the first thumbnail; the ends hold the selection.
    if (Key == Rtl::VirtualKeyOfQtKey(step.QtKey)) return Selected < 0 ? 0 : std::clamp(Selected + step.Step, 0, Count - 1);
  return -1;
}

void TXIThnPanelsBox::KeyDown(uint16_t& Key, Rtl::TShiftState Shift) {
  XIPanels::TXIPanelList* group = fGroups ? fGroups->GetActiveGroup() : nullptr;
  XIPanels::TXIPanel* selected = group ? group->GetSelected() : nullptr;
  if (Key == Rtl::VirtualKeyOfQtKey(Qt::Key_Space) && selected && fGroups->optCheckBox()) {
    Key = 0;
    selected->SetChecked(!selected->Checked());
    return;
  }
  const int moved =
      group && group->Count() > 0 ? MovedGridSelection(Key, group->SelectedIndex(), group->Count(), fGroups->ColumnsInUse()) : -1;
  if (moved < 0) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  Key = 0;
  group->SetSelectedIndex(moved);
  Rtl::ScrollInView(this, group->GetItem(moved));
}

void TXITemplatePanelsBox::Construct() {
  inherited::Construct();
  Groups()->SetPanelClass(TXITemplatePanel::StaticClass());
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& ThnClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXIThnPanel::StaticClass(), TXITemplatePanel::StaticClass(), TXIThnPanelsBox::StaticClass(),
      TXITemplatePanelsBox::StaticClass()};
  return classes;
}

}  // namespace

void InitializeIThnPanels() { Rtl::RegisterClasses(ThnClasses()); }
void FinalizeIThnPanels() { Rtl::UnRegisterClasses(ThnClasses()); }

RTL_CLASS_IMPL(TXIThnPanels,
  .Property("Border", &TXIThnPanels::Border, &TXIThnPanels::SetBorder)
  .Property("ThnWidth", &TXIThnPanels::ThnWidth, &TXIThnPanels::SetThnWidth)
  .Property("ThnHeight", &TXIThnPanels::ThnHeight, &TXIThnPanels::SetThnHeight)
  .Property("TitleType", &TXIThnPanels::TitleType, &TXIThnPanels::SetTitleType)
  .Property("TitlePosition", &TXIThnPanels::TitlePosition, &TXIThnPanels::SetTitlePosition)
  .Property("BgColor", &TXIThnPanels::BgColor, &TXIThnPanels::SetBgColor)
  .Property("optCheckBox", &TXIThnPanels::optCheckBox, &TXIThnPanels::SetOptCheckBox)
  .Property("optKeepAspectRatio", &TXIThnPanels::optKeepAspectRatio, &TXIThnPanels::SetOptKeepAspectRatio)
  .Property("optShowButtonsHint", &TXIThnPanels::optShowButtonsHint, &TXIThnPanels::SetOptShowButtonsHint)
  .Property("OnItemButtonEnabled", &TXIThnPanels::OnItemButtonEnabled))
RTL_CLASS_IMPL(TXICustomThnPanel)
RTL_CLASS_IMPL(TXIThnPanel)
RTL_CLASS_IMPL(TXITemplatePanel)
RTL_CLASS_IMPL(TXIThnPanelsBox,
  .Property("Groups", &TXIThnPanelsBox::Groups, nullptr))
RTL_CLASS_IMPL(TXITemplatePanelsBox)

}  // namespace XIThnPanels
