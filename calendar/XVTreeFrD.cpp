#include "XVTreeFrD.h"

#include "Rtl.Actions.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.ImgList.h"
#include "Rtl.Menus.h"
#include "XVDataD.h"

namespace XVTreeFrD {

namespace {
constexpr uint16_t VK_DELETE = 46;
}

void TXVTreeFre::InitFrame() {
  inherited::InitFrame();
  fView = Part<Rtl::TCustomTreeView>("View");
  fImages = Rtl::New<Rtl::TImageList>(this);
  fView->SetImages(fImages);
}

void TXVTreeFre::DoneFrame() {
  if (Gear() && Gear()->View() == fView) Gear()->SetView(nullptr);
  inherited::DoneFrame();
}

void TXVTreeFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  if (!Value) return;
  Value->SetView(fView);
  fView->OnChange = Rtl::TTVChangedEvent(Value, &XVDataD::TXVTreeGear::TreeChange);
  fView->OnChanging = Rtl::TTVChangingEvent(Value, &XVDataD::TXVTreeGear::TreeChanging);
}

void TXVTreeFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  Part<Rtl::TAction>("actChangeIcon")->SetCaption(XVDataD::LgText(XVDataD::TextID::ChangeIcon, "Change Icon..."));
  Part<Rtl::TAction>("actDelete")->SetCaption(XVDataD::LgText(XVDataD::TextID::Delete, "Delete"));
}

void TXVTreeFre::actChangeIconExecute(Rtl::TObject*) {
  if (Gear()) Gear()->ChangeIcon();
}

void TXVTreeFre::actDeleteExecute(Rtl::TObject*) {
  if (Gear()) Gear()->DeleteSelected();
}

void TXVTreeFre::ViewKeyUp(Rtl::TObject*, uint16_t& Key, Rtl::TShiftState) {
  if (Key == VK_DELETE && Gear()) Gear()->DeleteSelected();
}

void InitializeTreeFr() { Rtl::RegisterClasses({TXVTreeFre::StaticClass()}); }
void FinalizeTreeFr() { Rtl::UnRegisterClasses({TXVTreeFre::StaticClass()}); }

RTL_CLASS_IMPL(TXVTreeFre,
  .Method("actChangeIconExecute", &TXVTreeFre::actChangeIconExecute)
  .Method("actDeleteExecute", &TXVTreeFre::actDeleteExecute)
  .Method("ViewKeyUp", &TXVTreeFre::ViewKeyUp))

}  // namespace XVTreeFrD
