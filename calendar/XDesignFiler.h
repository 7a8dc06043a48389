// Stored pages: the component text (or binary component stream) of a page and its design
// items, as the programs keep their desktop layouts, slide-show layout and print templates.
// A stored page is only read; its items are then handed to a working page.
#pragma once

#include "Rtl.Classes.h"
#include "XDesign.h"
#include "XObjectFiler.h"

namespace Rtl {
class TStream;
}

namespace XDesignFiler {

// An object item that makes design items only: a class name outside the design item
// classes a page may hold leaves it without an object.
class TXDesignObjectItem : public XObjectFiler::TXObjectItem {
  RTL_CLASS(TXDesignObjectItem, XObjectFiler::TXObjectItem)
public:
  using TXObjectItem::TXObjectItem;
  bool CreateObj(Rtl::TClass Class) override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
};

class TXStoredPageObject : public XDesign::TXPageObject {
  RTL_CLASS(TXStoredPageObject, XDesign::TXPageObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  // Another stored page: its items are copied, then its page part.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // A page takes this page by assignment, then the objects still in Items replace its items.
  void AssignTo(Rtl::TPersistent* Dest) override;

  XObjectFiler::TXObjectCollection* Items() const { return fItems; }
  // Empties the item list (the background item included) and moves the objects of Items
  // into it, leaving Items empty.
  void TakeItems();

private:
  // Hands the objects of Items to Page's item list, which is emptied first.
  void HandItemsTo(XDesign::TXPageObject* Page, bool Bind);

  XObjectFiler::TXObjectCollection* fItems = nullptr;
};

class TXStoredPage : public Rtl::TComponent {
  RTL_CLASS(TXStoredPage, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Construct() override;
  void Destroy() override;

  TXStoredPageObject* Page() const { return fPage; }
  // The page reset to its defaults, then read from Stream (object text when it begins with
  // "o", else the binary component form; damaged parts are skipped) and its items taken
  // over. An empty stream changes nothing.
  void LoadFromStream(Rtl::TStream* Stream);

private:
  TXStoredPageObject* fPage = nullptr;
};

// The classes ObjClassName may name, registered while the unit runs.
const std::vector<Rtl::TClass>& StoredPageClasses();

void InitializeDesignFiler();
void FinalizeDesignFiler();

}  // namespace XDesignFiler
