#include "XSkin.h"

#include "Rtl.Forms.h"
#include "Rtl.Regions.h"
#include "XForms.h"
#include "XPlatform.System.h"
#include "XWinUtils.h"

#include <QPainter>

namespace XSkin {

TXSkinList* RegisteredSkins = nullptr;
TXSkin* AppSkin = nullptr;

namespace {

bool BeingDestroyed(Rtl::TComponent* Component) { return Component->ComponentState().Contains(Rtl::csDestroying); }

// The first step of every skin-data setter: sets the reference and asks to hear of its end.
void SkinDataAssigned(Rtl::TComponent* Holder, TXSkinData*& Field, TXSkinData* Value) {
  if (Field && Field != Value) Field->RemoveFreeNotification(Holder);
  Field = Value;
  if (Value) Value->FreeNotification(Holder);
}

// Clears a skin data reference that is being freed; answers whether it was this one.
bool SkinDataFreed(TXSkinData*& Field, Rtl::TComponent* Component, Rtl::TOperation Operation) {
  if (Operation != Rtl::opRemove || !Field || Component != Field) return false;
  Field = nullptr;
  return true;
}

}  // namespace

QRegion RoundedBoundsRegion(Rtl::TControl* Control) {
  const Rtl::TRect bounds = Control->BoundsRect();
  const int32_t corner = XPlatform::System::DPIScaled[2];
  return Rtl::CreateRoundRectRgn(bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1, corner, corner);
}

// ---- TXSkinData ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXSkinData,
  .Property("PaintType", &TXSkinData::PaintType, &TXSkinData::SetPaintType))

std::optional<QRegion> TXSkinData::GetControlRegion(Rtl::TControl* Control, bool MakeRegion) {
  if (!MakeRegion) return std::nullopt;
  return RoundedBoundsRegion(Control);
}

// ---- TXSkin --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXSkin)

TXSkin::TXSkin(Rtl::TComponent* AOwner)
    : TComponent(AOwner), fSkinDatas(Rtl::New<TXSkinDataList>(false)),
      fImagesBoxes(Rtl::New<XControls::TXSkinImagesList>(false)) {}

void TXSkin::Destroy() {
  Rtl::FreeAndNil(fImagesBoxes);
  Rtl::FreeAndNil(fSkinDatas);
  inherited::Destroy();
}

TXSkinData* TXSkin::FindSkinData(const QString& Name, Rtl::TClass Class) const {
  for (int i = 0; i < fSkinDatas->Count(); ++i)
    if (TXSkinData* data = fSkinDatas->GetItem(i); data && data->InheritsFrom(Class) && data->Name() == Name) return data;
  return nullptr;
}

int TXSkin::AddSkinData(TXSkinData* SkinData) { return fSkinDatas->AddUnique(SkinData); }

// ---- Registry ------------------------------------------------------------------------

TXSkin* FindRegisteredSkin(const QString& Name) {
  for (int i = 0; i < RegisteredSkins->Count(); ++i)
    if (TXSkin* skin = RegisteredSkins->GetItem(i); skin && skin->RegisteredName() == Name) return skin;
  return nullptr;
}

TXSkin* GetRegisteredSkin(const QString& Name) {
  TXSkin* skin = FindRegisteredSkin(Name);
  return skin ? skin : AppSkin;
}

void RegisterSkin(TXSkin* Skin, const QString& Name) {
  Skin->SetRegisteredName(Name);
  AddRegisteredSkin(Skin);
}

void AddRegisteredSkin(TXSkin* Skin) {
  if (TXSkin* previous = FindRegisteredSkin(Skin->RegisteredName()); previous && previous != Skin)
    RegisteredSkins->Extract(previous);
  RegisteredSkins->AddUnique(Skin);
  UpdateAllFormSkins();
}

void UpdateAllFormSkins() {
  Rtl::TScreen* screen = Rtl::Screen();
  for (int i = 0; i < screen->FormCount(); ++i) {
    Rtl::TCustomForm* form = screen->Forms(i);
    form->Perform(XM_SKINCHANGED, 0, 0);
    UpdateFormSkins(form);
  }
}

void UpdateFormSkins(Rtl::TWinControl* Control) {
  if (dynamic_cast<Rtl::TCustomForm*>(Control) || dynamic_cast<Rtl::TCustomFrame*>(Control))
    for (int i = 0; i < Control->ComponentCount(); ++i)
      if (auto* component = dynamic_cast<TXSkinComponent*>(Control->Components(i))) component->SkinChanged();
  for (int i = 0; i < Control->ControlCount(); ++i) {
    Rtl::TControl* child = Control->Controls(i);
    child->Perform(XM_SKINCHANGED, 0, 0);
    if (auto* frame = dynamic_cast<Rtl::TCustomFrame*>(child)) UpdateFormSkins(frame);
  }
}

void FormNCHitTest(TXSkinData* SkinData, Rtl::TCustomForm* Form, Rtl::TMessage& Message) {
  const Rtl::TPoint client = Form->ScreenToClient(Rtl::LParamToPoint(Message.LParam));
  Message.Result = SkinData->NCHitTest(Form, XWinUtils::ScreenToWindowPos(Form, client));
}

void PaintFormNonClient(TXSkinData* SkinData, Rtl::TCustomForm* Form, QPainter* WindowDC) {
  if (!WindowDC) return;
  const Rtl::TPoint offset = Form->ClientOffset();
  const Rtl::TRect client = Form->ClientRect();
  WindowDC->save();
  WindowDC->setClipRegion(QRegion(0, 0, Form->Width(), Form->Height()) -
                          QRegion(offset.X, offset.Y, client.Width(), client.Height()));
  Rtl::TOwned<Rtl::TControlCanvas> canvas = Rtl::MakeOwned<Rtl::TControlCanvas>(Form);
  try {
    canvas->PaintWith(*WindowDC, [&] { SkinData->NCPaint(Form, canvas.get()); });
  } catch (...) {
    WindowDC->restore();
    throw;
  }
  WindowDC->restore();
}

namespace {

TXSkinData* SkinDataOfForm(Rtl::TCustomForm* Form, const QString& Name, Rtl::TClass Class) {
  auto* form = dynamic_cast<XForms::TXForm*>(Form);
  XSkin::TXSkin* skin = form ? form->Style()->Skin() : nullptr;
  return skin ? skin->FindSkinData(Name, Class) : nullptr;
}

}  // namespace

TXSkinData* FindFormSkinData(Rtl::TControl* Control, const QString& Name, Rtl::TClass Class) {
  return SkinDataOfForm(XWinUtils::GetParentFormOf(Control), Name, Class);
}

TXSkinData* FindGlyphGroupSkinData(Rtl::TComponent* GlyphGroup, const QString& Name, Rtl::TClass Class) {
  return SkinDataOfForm(XWinUtils::GetGlyphGroupForm(GlyphGroup), Name, Class);
}

// ---- TXSkinComponent -----------------------------------------------------------------

RTL_CLASS_IMPL(TXSkinComponent,
  .Property("SkinDataName", &TXSkinComponent::SkinDataName, &TXSkinComponent::SetSkinDataName))

void TXSkinComponent::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (SkinDataFreed(fSkinData, AComponent, Operation) && !BeingDestroyed(this)) SkinDataChanged();
}

void TXSkinComponent::SetSkinDataName(const QString& Value) {
  if (fSkinDataName == Value) return;
  fSkinDataName = Value;
  SkinChanged();
}

void TXSkinComponent::SetSkinData(TXSkinData* Value) {
  SkinDataAssigned(this, fSkinData, Value);
  if (!BeingDestroyed(this)) SkinDataChanged();
}

// ---- TXSkinGraphicControl ------------------------------------------------------------

RTL_CLASS_IMPL(TXSkinGraphicControl)

void TXSkinGraphicControl::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == XM_SKINCHANGED) SkinChanged();
  else inherited::Dispatch(Message);
}

void TXSkinGraphicControl::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (SkinDataFreed(fSkinData, AComponent, Operation) && !BeingDestroyed(this)) Invalidate();
}

void TXSkinGraphicControl::SetSkinData(TXSkinData* Value) {
  SkinDataAssigned(this, fSkinData, Value);
  if (!BeingDestroyed(this)) Invalidate();
}

void TXSkinGraphicControl::MouseEnter() {
  fMouseInControl = true;
  inherited::MouseEnter();
}

void TXSkinGraphicControl::MouseLeave() {
  fMouseInControl = false;
  inherited::MouseLeave();
}

// ---- TXSkinCustomControl -------------------------------------------------------------

RTL_CLASS_IMPL(TXSkinCustomControl)

void TXSkinCustomControl::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg == XM_SKINCHANGED) SkinChanged();
  else inherited::Dispatch(Message);
}

void TXSkinCustomControl::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (SkinDataFreed(fSkinData, AComponent, Operation) && !BeingDestroyed(this)) Invalidate();
}

void TXSkinCustomControl::SetSkinDataName(const QString& Value) {
  if (fSkinDataName == Value) return;
  fSkinDataName = Value;
  SkinChanged();
}

void TXSkinCustomControl::SetSkinData(TXSkinData* Value) {
  SkinDataAssigned(this, fSkinData, Value);
  if (!BeingDestroyed(this)) Invalidate();
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeSkin() {
  RegisteredSkins = Rtl::New<TXSkinList>(false);
  AppSkin = Rtl::New<TXSkin>(nullptr);
  AppSkin->SetName(QStringLiteral("xAppSkin"));
  RegisteredSkins->Add(AppSkin);
}

void FinalizeSkin() {
  Rtl::FreeAndNil(AppSkin);
  Rtl::FreeAndNil(RegisteredSkins);
}

}  // namespace XSkin
