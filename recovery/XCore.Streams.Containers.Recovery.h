// A collection item made of extents of a medium, and the collection of such items: the
// bases of found files.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XCore.Intervals.Recovery.h"

#include <type_traits>

namespace XCore::Streams::Containers {

class TXSplitItem : public Classes::TXCollectionItem {
  RTL_CLASS(TXSplitItem, Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;

  Intervals::TXBlocks& Blocks() { return fBlocks; }
  const Intervals::TXBlocks& Blocks() const { return fBlocks; }
  int64_t Size() const { return fBlocks.Total(); }

  // From another split item: its extents, then what the base item copies.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override { return fBlocks.Count() == 0; }

private:
  Intervals::TXBlocks fBlocks;
};

// An owned collection of split items of class T, or of a descendant of T given at creation.
template <class T>
class TXSplitCollection : public Collections::TXCollection<T> {
  static_assert(std::is_base_of_v<TXSplitItem, T>, "a split collection holds split items");

public:
  using Collections::TXCollection<T>::TXCollection;
};

}  // namespace XCore::Streams::Containers
