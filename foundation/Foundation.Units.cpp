#include "Foundation.Units.h"

#include "XCore.Errors.h"
#include "XCore.Locale.h"
#include "XCore.Streams.h"

namespace Foundation {

const Rtl::TUnitList& FoundationUnits() {
  static const Rtl::TUnitList units = {
      {"XCore.Errors", XCore::Errors::InitializeErrors, XCore::Errors::FinalizeErrors},
      {"XCore.Locale", XCore::Locale::InitializeLocale, XCore::Locale::FinalizeLocale},
      {"XCore.Streams", XCore::Streams::InitializeStreams, XCore::Streams::FinalizeStreams},
  };
  return units;
}

}  // namespace Foundation
