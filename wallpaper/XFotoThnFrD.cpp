#include "XFotoThnFrD.h"

#include "Rtl.StdCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XIThnPanels.h"
#include "XMorel.VCL.Images.h"
#include "XWinUtils.h"

#include <algorithm>

using namespace Rtl;
using XMorel::VCL::Images::TXImage;

namespace XFotoThnFrD {

namespace {

// A picture, its cell in the grid, the grid's margin and the grid's widths.
constexpr int32_t PictureWidth = 92, PictureHeight = 62, CellWidth = 98, CellHeight = 68, Margin = 6;
constexpr int32_t NarrowWidth = 300, FullWidth = 496;
// The height of the grid before it scrolls, its rows, and the scroll margin.
constexpr int32_t ScrollingHeight = 346, RowsShown = 5, PerRow = 5, ScrollMargin = 3, ScrollStep = 10;
// What the engine does when the dialog closes.
constexpr int32_t CommandThumbnailsClosed = 105;

int32_t ContentHeight(int Count) { return (Count + PerRow - 1) / PerRow * CellHeight + Margin; }
// The width of the frame around the thumbnail the keys are on, inside the grid's spacing.
constexpr int32_t SelectionLine = 2;

}  // namespace

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXThnSelectionFrame)

void TXThnSelectionFrame::Paint() {
  TCanvas* canvas = Canvas();
  const int32_t width = Width(), height = Height(), line = SelectionLine;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clHighlight);
  for (const TRect& edge : {Rect(0, 0, width, line), Rect(0, height - line, width, height), Rect(0, 0, line, height),
                            Rect(width - line, 0, width, height)})
    canvas->FillRect(edge);
}

RTL_CLASS_IMPL(TXFotoThnFre,
  .Method("ThnScrollChange", &TXFotoThnFre::ThnScrollChange))

TWinControl* TXFotoThnFre::ThnPanel() const { return dynamic_cast<TWinControl*>(FindComponent("ThnPanel")); }
TScrollBar* TXFotoThnFre::ThnScroll() const { return dynamic_cast<TScrollBar*>(FindComponent("ThnScroll")); }

void TXFotoThnFre::ShowThumbnails(XMedia::Graphics::Containers::TXImageCollection* Thumbnails) {
  TScrollBar* scroll = ThnScroll();
  TWinControl* panel = ThnPanel();
  scroll->SetVisible(false);
  scroll->SetPosition(0);
  scroll->SetLargeChange(CellHeight);
  scroll->SetSmallChange(ScrollStep);
  while (panel->ControlCount() > 0) panel->Controls(0)->Free();
  fSelection = nullptr;
  fSelected = -1;
  const int count = Thumbnails ? Thumbnails->Count() : 0;
  int32_t width = FullWidth, height = ContentHeight(count);
  if (count <= PerRow) width = count <= 2 ? NarrowWidth : count * CellWidth + Margin;
  const bool scrolls = count > RowsShown * PerRow;
  if (scrolls) {
    height = ScrollingHeight;
    scroll->SetMax(ContentHeight(count) + ScrollMargin - height);
  }
  const int32_t gridWidth = width;
  if (scrolls) width += scroll->Width();
  SetBounds(Left(), Top(), width, height);
  if (scrolls) {
    scroll->SetBounds(width - scroll->Width(), 0, scroll->Width(), height);
    scroll->SetVisible(true);
  }
  const int32_t half = Margin / 2;
  panel->SetBounds(half, half, gridWidth - Margin, (scrolls ? ContentHeight(count) : height) - Margin);
  int32_t x = Margin, y = Margin;
  for (int i = 0; i < count; ++i) {
    TXImage* picture = New<TXImage>(panel);
    picture->SetParent(panel);
    picture->SetBounds(x - half, y - half, PictureWidth, PictureHeight);
    // A portrait photo keeps its aspect, as on the images page.
    picture->SetPosition(XMedia::Types::ipBestFit);
    picture->SetBevelStyle(bvLowered);
    picture->SetCursor(XWinUtils::crHPoint);
    const QString address = Thumbnails->GetItem(i)->GetDisplayName();
    picture->SetHint(Dialog ? Dialog->HintOf(address) : address);
    picture->SetTag(i);
    picture->SetShowHint(true);
    picture->SetImageItem(Thumbnails->GetItem(i));
    picture->OnClick = TNotifyEvent(this, &TXFotoThnFre::ThumbnailClick);
    if (x + 2 * CellWidth - Margin < gridWidth) {
      x += CellWidth;
    } else {
      x = Margin;
      y += CellHeight;
    }
  }
}

TControl* TXFotoThnFre::Thumbnail(int Index) const {
  TWinControl* panel = ThnPanel();
  for (int i = 0; i < panel->ControlCount(); ++i)
    if (panel->Controls(i) != fSelection && panel->Controls(i)->Tag() == Index) return panel->Controls(i);
  return nullptr;
}

void TXFotoThnFre::Select(int Index) {
  TControl* picture = Thumbnail(Index);
  if (!picture) return;
  fSelected = Index;
  if (!fSelection) {
    fSelection = New<TXThnSelectionFrame>(ThnPanel());
    fSelection->SetParent(ThnPanel());
    fSelection->SetCursor(XWinUtils::crHPoint);
    fSelection->SetShowHint(true);
    fSelection->OnClick = TNotifyEvent(this, &TXFotoThnFre::ThumbnailClick);
  }
  // Lying over the picture, the frame answers a click and shows a hint as the picture does.
  fSelection->SetTag(Index);
  fSelection->SetHint(picture->Hint());
  const int32_t gap = Margin / 2;
  fSelection->SetBounds(picture->Left() - gap, picture->Top() - gap, picture->Width() + 2 * gap,
                        picture->Height() + 2 * gap);
  // The row scrolled into view.
  TScrollBar* scroll = ThnScroll();
  if (!scroll->Visible()) return;
  const int32_t top = picture->Top() - gap, bottom = picture->Top() + picture->Height() + gap, shown = Height() - Margin;
  if (top < scroll->Position()) scroll->SetPosition(top);
  else if (bottom > scroll->Position() + shown) scroll->SetPosition(std::min(bottom - shown, scroll->Max()));
}

bool TXFotoThnFre::ThumbnailKey(uint16_t Key) {
  const int count = Dialog ? Dialog->Images()->Count() : 0;
  if (count == 0) return false;
  if (Key == VK_RETURN) {
    if (TControl* picture = Thumbnail(fSelected)) ThumbnailClick(picture);
    return fSelected >= 0;
  }
  const int next = XIThnPanels::MovedGridSelection(Key, fSelected, count, PerRow);
  if (next < 0) return false;
  Select(next);
  return true;
}

void TXFotoThnFre::ThnScrollChange(TObject*) {
  ThnPanel()->SetTop(Margin / 2 - ThnScroll()->Position());
  if (TCustomForm* form = GetParentForm(this)) form->Invalidate();
}

void TXFotoThnFre::ThumbnailClick(TObject* Sender) {
  auto* picture = dynamic_cast<TControl*>(Sender);
  if (!picture || !Dialog || picture->Tag() < 0 || picture->Tag() >= Dialog->Images()->Count()) return;
  const QString address = Dialog->Images()->GetItem(int(picture->Tag()))->GetDisplayName();
  Dialog->PostEngineCommand(Dialog->Monitor(), QStringLiteral("image"), address);
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoThnDialog)

void TXFotoThnDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFotoThnFre::StaticClass();
  fImages = New<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
  // The caller places the form, where it stays.
  XStyle()->SetPosition(Rtl::poDesigned);
  SetPlacement(PlacementPoint(), 0);
}

void TXFotoThnDialog::Destroy() {
  inherited::Destroy();
  FreeAndNil(fImages);
}

void TXFotoThnDialog::AddThumbnail(const XMedia::Graphics::Containers::TXThnImageItem* Thumbnail, const QString& Title) {
  XMedia::Graphics::Containers::TXImageItem* shown = fImages->Add();
  shown->SetDisplayName(Thumbnail->GetDisplayName());
  shown->Data()->Assign(Thumbnail->Thn());
  if (Title.isEmpty()) fTitles.remove(Thumbnail->GetDisplayName());
  else fTitles.insert(Thumbnail->GetDisplayName(), Title);
}

void TXFotoThnDialog::ShowAt(const TPoint& Anchor, uint8_t Placement, const QString& Caption) {
  SetPlacement(Anchor, Placement);
  SetCaption(Caption);
  Changed();
  UpdateIfChanged();
  Show();
}

void TXFotoThnDialog::CreateForm() {
  inherited::CreateForm();
  if (Form()) Form()->OnKeyDown = TKeyEvent(this, &TXFotoThnDialog::FormKeyDown);
}

void TXFotoThnDialog::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    Key = 0;
    Close(2);
  } else if (Frame() && Frame()->ThumbnailKey(Key)) {
    Key = 0;
  }
}

int32_t TXFotoThnDialog::Monitor() const { return XFotoDlgs::MonitorOfControl(Form()); }

void TXFotoThnDialog::UpdateForm() {
  if (TXFotoThnFre* frame = Frame()) {
    frame->Dialog = this;
    frame->ShowThumbnails(fImages);
  }
  inherited::UpdateForm();
}

void TXFotoThnDialog::UpdateData() {
  inherited::UpdateData();
  RunEngineIntCommand(Monitor(), CommandThumbnailsClosed);
}

void InitializeFotoThnFrD() { RegisterClasses({TXFotoThnFre::StaticClass(), TXFotoThnDialog::StaticClass()}); }

void FinalizeFotoThnFrD() { UnRegisterClasses({TXFotoThnFre::StaticClass(), TXFotoThnDialog::StaticClass()}); }

}  // namespace XFotoThnFrD
