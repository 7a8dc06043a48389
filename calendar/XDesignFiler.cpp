#include "XDesignFiler.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Streams.h"
#include "XDesign.MonthItems.h"
#include "XDesign.TextItems.h"

#include <algorithm>

namespace XDesignFiler {

using XDesign::TXDesignItem;
using XDesign::TXPageObject;

namespace {

// The design item classes a stored page may hold.
const std::vector<Rtl::TClass>& DesignItemClasses() {
  namespace text = XDesign::TextItems;
  namespace month = XDesign::MonthItems;
  static const std::vector<Rtl::TClass> classes = {
      TXDesignItem::StaticClass(),          XDesign::TXDGroupItem::StaticClass(),
      XDesign::TXDSpaceItem::StaticClass(), XDesign::TXDBorderItem::StaticClass(),
      XDesign::TXDImageItem::StaticClass(), XDesign::TXDBgItem::StaticClass(),
      XDesign::TXDLiveImageItem::StaticClass(), XDesign::TXDShapeItem::StaticClass(),
      text::TXDTextItem::StaticClass(),     text::TXDMonthTextItem::StaticClass(),
      month::TXDWeekMonthItem::StaticClass(), month::TXDMonthItem::StaticClass(),
      month::TXDVScheduleItem::StaticClass(), text::TXDRichTextItem::StaticClass()};
  return classes;
}

bool IsDesignItemClass(Rtl::TClass Class) {
  const std::vector<Rtl::TClass>& classes = DesignItemClasses();
  return std::find(classes.begin(), classes.end(), Class) != classes.end();
}

// Object text when the stream begins with "o", else the binary component form; values that
// cannot be read are skipped.
void ReadPageStream(Rtl::TStream* Stream, Rtl::TComponent* Root) {
  char first = 0;
  Stream->SetPosition(0);
  Stream->ReadBuffer(&first, 1);
  Stream->SetPosition(0);
  if (first == 'o') {
    XObjectFiler::ReadComponentTextStream(Stream, Root);
    return;
  }
  Rtl::ReadComponentBinary(Stream, Root, [](Rtl::TReader*, const QString&, bool& Handled) { Handled = true; });
}

}  // namespace

const std::vector<Rtl::TClass>& StoredPageClasses() {
  static const std::vector<Rtl::TClass> classes = [] {
    std::vector<Rtl::TClass> all = DesignItemClasses();
    all.push_back(TXPageObject::StaticClass());
    return all;
  }();
  return classes;
}

// ---- TXDesignObjectItem ----------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignObjectItem)

bool TXDesignObjectItem::CreateObj(Rtl::TClass Class) {
  return inherited::CreateObj(IsDesignItemClass(Class) ? Class : nullptr);
}

bool TXDesignObjectItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* item = dynamic_cast<TXDesignObjectItem*>(Source);
  if (!item) return inherited::AssignFrom(Source);
  SetObjClassName(item->ObjClassName());
  if (Obj() && item->Obj()) Obj()->Assign(item->Obj());
  return inherited::AssignFrom(Source);
}

// ---- TXStoredPageObject ----------------------------------------------------------------

RTL_CLASS_IMPL(TXStoredPageObject,
  .Property("Items", &TXStoredPageObject::Items, nullptr))

void TXStoredPageObject::CreateMembers() {
  inherited::CreateMembers();
  fItems = Rtl::New<XObjectFiler::TXObjectCollection>(this, TXDesignObjectItem::StaticClass());
}

void TXStoredPageObject::Destroy() {
  Rtl::FreeAndNil(fItems);
  inherited::Destroy();
}

void TXStoredPageObject::Clear() {
  if (fItems) fItems->Clear();
  inherited::Clear();
}

bool TXStoredPageObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* stored = dynamic_cast<TXStoredPageObject*>(Source)) fItems->Assign(stored->fItems);
  return inherited::AssignFrom(Source);
}

void TXStoredPageObject::AssignTo(Rtl::TPersistent* Dest) {
  auto* page = dynamic_cast<TXPageObject*>(Dest);
  if (!page) return;
  page->Assign(this);
  // Nothing left in Items keeps the copied items.
  if (fItems->Count() > 0) HandItemsTo(page, true);
}

void TXStoredPageObject::TakeItems() { HandItemsTo(this, false); }

void TXStoredPageObject::HandItemsTo(TXPageObject* Page, bool Bind) {
  XDesign::TXDesignList* list = Page->ItemList();
  for (int i = 0; i < list->Count(); ++i) list->Item(i)->DetachFromPage();
  fItems->GetObjects(list);
  if (Bind)
    for (int i = 0; i < list->Count(); ++i) list->Item(i)->SetPage(Page);
  Page->RebuildGroups();
  Page->SetLayoutDirty(true);
  Page->MarkAllDirty();
}

// ---- TXStoredPage ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXStoredPage,
  .Property("Page", &TXStoredPage::Page, nullptr))

void TXStoredPage::Construct() {
  inherited::Construct();
  fPage = Rtl::New<TXStoredPageObject>();
}

void TXStoredPage::Destroy() {
  Rtl::FreeAndNil(fPage);
  inherited::Destroy();
}

void TXStoredPage::LoadFromStream(Rtl::TStream* Stream) {
  if (Stream->Size() == 0) return;
  fPage->SetDefaults();
  try {
    ReadPageStream(Stream, this);
  } catch (const std::exception&) {
    // What was read before the damage stays.
  }
  fPage->TakeItems();
}

void InitializeDesignFiler() {
  for (Rtl::TClass Class : StoredPageClasses()) Rtl::RegisterClass(Class);
  Rtl::RegisterClass(TXStoredPage::StaticClass());
}

void FinalizeDesignFiler() {
  Rtl::UnRegisterClass(TXStoredPage::StaticClass());
  for (Rtl::TClass Class : StoredPageClasses()) Rtl::UnRegisterClass(Class);
}

}  // namespace XDesignFiler
