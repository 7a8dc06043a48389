#include "XFotoConfirmPackDeleteFrD.h"

#include "XExtCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "XMorel.VCL.Images.h"
#include "XPlatform.System.h"

using namespace Rtl;
using XMorel::VCL::Images::TXImage;
using XPlatform::System::ScaleByDPI;

namespace XFotoConfirmPackDeleteFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00510741, TextDeleteOne = 0x00510742, TextDeleteSeveral = 0x00510743;

// A thumbnail's picture, one row of them, and the pictures in a row.
constexpr int32_t PictureWidth = 92, PictureHeight = 62, RowHeight = 68, PerRow = 5;
// The frame's width for a single pack, and the spacing of the thumbnails.
constexpr int32_t SingleWidth = 320, ThnSpacing = 6;
constexpr int32_t QuestionIconSize = 32;

TXImage* NewPicture(TWinControl* Parent, int32_t Width, int Order) {
  TXImage* picture = New<TXImage>(Parent);
  picture->SetParent(Parent);
  picture->SetBounds(0, 0, Width, ScaleByDPI(PictureHeight));
  picture->SetTag(Order);
  return picture;
}

}  // namespace

// ---- Options -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoConfirmPackDeleteDialogOptions)
RTL_CLASS_IMPL(TXFotoConfirmPackDeleteDialogData)

void TXFotoConfirmPackDeleteDialogOptions::Construct() {
  fImages = New<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
  inherited::Construct();
}

void TXFotoConfirmPackDeleteDialogOptions::Destroy() {
  inherited::Destroy();
  FreeAndNil(fImages);
}

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoConfirmPackDeleteFrm)

TControl* TXFotoConfirmPackDeleteFrm::Part(const QString& Name) const {
  return dynamic_cast<TControl*>(FindComponent(Name));
}

TWinControl* TXFotoConfirmPackDeleteFrm::ThnPanel() const { return dynamic_cast<TWinControl*>(Part("ThnPanel")); }

void TXFotoConfirmPackDeleteFrm::InitFrame() {
  inherited::InitFrame();
  auto* question = dynamic_cast<TXImage*>(Part("QuestionImage"));
  XMedia::Graphics::Containers::TXImageCollection* icons = XMorel::Skin::SkinQuestionImages();
  if (question && icons) {
    // The icon is drawn at the image's size, not at the size its file holds first.
    question->SetImageSize(ScaleByDPI(QuestionIconSize));
    question->SetImageCollection(icons);
  }
  // Rows of pictures exactly one row height apart, from the panel's top.
  if (auto* flow = dynamic_cast<XExtCtrls::TXFlowPanel*>(ThnPanel())) {
    flow->Padding()->SetLeft(ScaleByDPI(ThnSpacing) / 2);
    flow->Padding()->SetTop(0);
    flow->Padding()->SetRight(0);
    flow->Padding()->SetBottom(0);
    flow->SetHorzSpacing(ScaleByDPI(ThnSpacing));
    flow->SetVertSpacing(ScaleByDPI(RowHeight - PictureHeight));
  }
}

void TXFotoConfirmPackDeleteFrm::SetOptions(TXFotoConfirmPackDeleteDialogOptions* Value) {
  if (!Value) return;
  XMedia::Graphics::Containers::TXImageCollection* images = Value->Images();
  const int count = images->Count();
  Part("MsgLabel")->SetCaption(LgText(count == 1 ? TextDeleteOne : TextDeleteSeveral));
  TWinControl* panel = ThnPanel();
  const int rows = count > PerRow - 1 ? (count + PerRow - 1) / PerRow : 1;
  const int32_t width = count == 1 ? ScaleByDPI(SingleWidth) : Width();
  int order = 0;
  if (count < PerRow) NewPicture(panel, Part("MsgLabel")->Left() + ScaleByDPI(ThnSpacing), order++);
  for (int i = 0; i < count; ++i) {
    TXImage* picture = NewPicture(panel, ScaleByDPI(PictureWidth), order++);
    picture->SetPosition(XMedia::Types::ipStretch);
    picture->SetBevelStyle(bvLowered);
    picture->SetImageItem(images->GetItem(i));
  }
  panel->SetHeight(rows * ScaleByDPI(RowHeight));
  const int32_t height = Part("MsgPanel")->Height() + panel->Height() + Padding()->Top() + Padding()->Bottom();
  // A form already holding the frame grows or shrinks with it.
  if (TWinControl* parent = Parent())
    parent->SetClientSize(parent->ClientWidth() + width - Width(), parent->ClientHeight() + height - Height());
  SetBounds(Left(), Top(), width, height);
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoConfirmPackDeleteDialog)

void TXFotoConfirmPackDeleteDialog::CreateObjects() {
  inherited::CreateObjects();
  fOptions = New<TXFotoConfirmPackDeleteDialogOptions>(this);
  fData = New<TXFotoConfirmPackDeleteDialogData>(this);
  fFormClass = XMorel::VCL::Forms::TXCustomForm::StaticClass();
  fFrameClass = TXFotoConfirmPackDeleteFrm::StaticClass();
  fActionFrameClass = XMorel::VCL::Dlgs::ActionFrm::TXActDeleteCancelFrm::StaticClass();
}

void TXFotoConfirmPackDeleteDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  FormOptions()->Caption = LgText(TextCaption);
}

void InitializeFotoConfirmPackDeleteFrD() {
  RegisterClasses({TXFotoConfirmPackDeleteFrm::StaticClass(), TXFotoConfirmPackDeleteDialog::StaticClass()});
}

void FinalizeFotoConfirmPackDeleteFrD() {
  UnRegisterClasses({TXFotoConfirmPackDeleteFrm::StaticClass(), TXFotoConfirmPackDeleteDialog::StaticClass()});
}

}  // namespace XFotoConfirmPackDeleteFrD
