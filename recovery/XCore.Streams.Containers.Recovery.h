// A collection item made of extents of a medium: the base of found files.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Intervals.Recovery.h"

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

}  // namespace XCore::Streams::Containers
