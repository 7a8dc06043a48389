#include "XFotoThnFrD.h"

#include "Rtl.StdCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Images.h"
#include "XWinUtils.h"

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

}  // namespace

// ---- Frame ---------------------------------------------------------------------------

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
    picture->SetPosition(XMedia::Types::ipStretch);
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
  if (Key != VK_ESCAPE) return;
  Key = 0;
  Close(2);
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
