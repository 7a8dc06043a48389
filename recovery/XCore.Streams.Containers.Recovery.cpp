#include "XCore.Streams.Containers.Recovery.h"

namespace XCore::Streams::Containers {

RTL_CLASS_IMPL(TXSplitItem)

bool TXSplitItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXSplitItem*>(Source)) {
    fBlocks.Clear();
    for (const Intervals::TXBlock& block : source->fBlocks) fBlocks.Append(block);
    fBlocks.Recount();
  }
  return inherited::AssignFrom(Source);
}

void TXSplitItem::Clear() {
  inherited::Clear();
  fBlocks.Clear();
}

}  // namespace XCore::Streams::Containers
