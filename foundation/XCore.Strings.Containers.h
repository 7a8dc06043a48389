// Texts in several languages: string items with a language id, optionally with a colour,
// and their collections with lookup by language.
#pragma once

#include "Rtl.Graphics.h"
#include "XCore.Locale.h"

#include <QString>
#include <cstdint>

namespace XCore::Strings::Containers {

using Locale::TXLocalizedCollection;
using Locale::TXLocalizedCollectionItem;

using Rtl::TColor;
using Rtl::clNone;

// A text in one language, published as Name, LgID and s.
class TXStringItem : public TXLocalizedCollectionItem {
  RTL_CLASS(TXStringItem, TXLocalizedCollectionItem)
public:
  explicit TXStringItem(Rtl::TCollection* Collection) : TXLocalizedCollectionItem(Collection) {}
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  const QString& s() const { return fS; }
  void SetS(const QString& Value) { fS = Value; }

private:
  QString fS;
};

// A text with a colour (clNone after construction); assigning copies the colour too.
class TXColorStringItem : public TXStringItem {
  RTL_CLASS(TXColorStringItem, TXStringItem)
public:
  explicit TXColorStringItem(Rtl::TCollection* Collection) : TXStringItem(Collection) {}
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetDefaults() override;

  TColor Color() const { return fColor; }
  void SetColor(TColor Value) { fColor = Value; }

private:
  TColor fColor = clNone;
};

// A coloured text that streamers can tell whether to write its data.
class TXStorableColorStringItem : public TXColorStringItem, public virtual Classes::IXDataStorable {
  RTL_CLASS(TXStorableColorStringItem, TXColorStringItem)
public:
  explicit TXStorableColorStringItem(Rtl::TCollection* Collection) : TXColorStringItem(Collection) {}
  void SetStoreData(bool Value) override { TXColorStringItem::SetStoreData(Value); }
};

// One text per language. TXStringCollection<> holds plain string items.
template <class T = TXStringItem>
class TXStringCollection : public TXLocalizedCollection<T> {
public:
  using TXLocalizedCollection<T>::TXLocalizedCollection;

  // Sets the text of the item of exactly that language, adding one when there is none.
  void SetText(uint32_t LgID, const QString& Text) {
    int index = this->IndexOfLgID(LgID);
    T* item = index >= 0 ? this->GetItem(index) : this->Add();
    item->SetLgID(LgID);
    item->SetS(Text);
  }
  // The text of exactly that language, or with Fallback of the language fallback
  // (English included); empty when there is none.
  QString GetText(uint32_t LgID, bool Fallback) const {
    int index = Fallback ? this->IndexOfLgIDFallback(LgID, true) : this->IndexOfLgID(LgID);
    return index >= 0 ? this->GetItem(index)->s() : QString();
  }
  // True when no item has a text.
  bool IsEmpty() const {
    for (int i = 0; i < this->Count(); ++i)
      if (!this->GetItem(i)->s().isEmpty()) return false;
    return true;
  }
};

// One coloured text per language. TXColorStringCollection<> holds coloured string items
// (or, given as item class, a descendant such as TXStorableColorStringItem).
template <class T = TXColorStringItem>
class TXColorStringCollection : public TXStringCollection<T> {
public:
  using TXStringCollection<T>::TXStringCollection;
};

}  // namespace XCore::Strings::Containers
