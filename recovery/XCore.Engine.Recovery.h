// The subscription list of the recovery program's observables: plain pairs of aspect class
// and handler, ordered class first, then handler code and object.
#pragma once

#include "XCore.Engine.h"

namespace XCore::Engine {

class TXObserverPairs : public TXObserverDataList {
  RTL_CLASS(TXObserverPairs, TXObserverDataList)
public:
  TXObserverPairs();
  // Orders pairs by aspect class, then by the handler's code and object; 0 for equal pairs.
  static int ComparePairs(const TXObserverData& Left, const TXObserverData& Right);
  // Deletes the pairs marked during a dispatch.
  void Purge() { Compact(); }
};

}  // namespace XCore::Engine
