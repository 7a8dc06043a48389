#include "XKest.Dlgs.FileTypes.h"

#include "XCore.Classes.Recovery.h"
#include "XKest.Classes.h"
#include "XKest.Engine.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Lists.h"

#include <span>

namespace XKest::Dlgs::FileTypes {

using XMorel::VCL::Buttons::TXCheckBox;
using XMorel::VCL::Lists::TXListView;

namespace {

// A list, its group check box, its extensions, how many of them are common, and the
// settings' group flag.
struct TTypeList {
  const char* View;
  const char* Check;
  std::span<const char* const> Extensions;
  int Common;
  bool Classes::TXKestFileTypes::*Group;
};

const TTypeList TypeLists[] = {
    {"ImageTypesView", "ImagesChk", Classes::ImageExtensions, 10, &Classes::TXKestFileTypes::Images},
    {"VideoTypesView", "VideoChk", Classes::VideoExtensions, 4, &Classes::TXKestFileTypes::Video},
    {"AudioTypesView", "AudioChk", Classes::AudioExtensions, 2, &Classes::TXKestFileTypes::Audio},
};

// ".jpg" is stored as "_jpg".
QString PropertyName(const QString& Extension) { return QString(Extension).replace(u'.', u'_'); }

}  // namespace

TXListView* TXKestFileTypesFrm::ImageTypesView() const { return Part<TXListView>("ImageTypesView"); }
TXListView* TXKestFileTypesFrm::VideoTypesView() const { return Part<TXListView>("VideoTypesView"); }
TXListView* TXKestFileTypesFrm::AudioTypesView() const { return Part<TXListView>("AudioTypesView"); }

void TXKestFileTypesFrm::Loaded() {
  inherited::Loaded();
  for (const TTypeList& list : TypeLists) {
    TXListView* view = Part<TXListView>(list.View);
    view->ClearItems();
    view->SetViewStyle(Rtl::vsSmallIcon);
    view->SetCheckboxes(true);
    if (view->Groups().empty()) {
      view->AddGroup(QStringLiteral("Common"));
      view->AddGroup(QStringLiteral("Other"));
    }
    view->SetGroupView(true);
    for (size_t i = 0; i < list.Extensions.size(); ++i) {
      Rtl::TListItem* item = view->AddItem();
      item->SetCaption(QString::fromLatin1(list.Extensions[i]));
      item->SetGroupID(int(i) < list.Common ? 0 : 1);
    }
  }
}

Rtl::TObject* TXKestFileTypesFrm::FileTypes() const {
  Engine::TXKestEngine* engine = KestEngine();
  return engine && engine->DataGear()->Ini ? engine->DataGear()->Ini->GetFileTypes() : nullptr;
}

void TXKestFileTypesFrm::InitPageData(IXNotification<>*) {
  auto* types = static_cast<Classes::TXKestFileTypes*>(FileTypes());
  if (!types) return;
  for (const TTypeList& list : TypeLists) {
    TXListView* view = Part<TXListView>(list.View);
    for (int i = 0; i < view->ItemCount(); ++i) {
      bool checked = false;
      XCore::Classes::GetPropBool(types, PropertyName(view->Items(i)->Caption()), checked);
      view->Items(i)->SetChecked(checked);
    }
    Part<TXCheckBox>(list.Check)->SetChecked(types->*list.Group);
  }
}

void TXKestFileTypesFrm::UpdatePageData(IXNotification<>* Notification) {
  auto* types = static_cast<Classes::TXKestFileTypes*>(FileTypes());
  if (!types || !dynamic_cast<XCore::Engine::Aspects::TXDialogUpdatePageDataAspect*>(Notification->GetAspect())) return;
  for (const TTypeList& list : TypeLists) {
    TXListView* view = Part<TXListView>(list.View);
    for (int i = 0; i < view->ItemCount(); ++i)
      XCore::Classes::SetPropText(types, PropertyName(view->Items(i)->Caption()),
                                  view->Items(i)->Checked() ? QStringLiteral("True") : QStringLiteral("False"));
    types->*list.Group = Part<TXCheckBox>(list.Check)->Checked();
  }
}

RTL_CLASS_IMPL(TXKestFileTypesFrm)

}  // namespace XKest::Dlgs::FileTypes
