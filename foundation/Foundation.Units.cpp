#include "Foundation.Units.h"

#include "XAppW.h"
#include "XCode.Trek.h"
#include "XCore.App.h"
#include "XCore.App.Info.h"
#include "XCore.Errors.h"
#include "XCore.Locale.h"
#include "XCore.Registry.h"
#include "XCore.Streams.h"
#include "XCore.Version.h"
#include "XFiler.h"
#include "XMLFiler.h"
#include "XObjectFiler.h"
#include "XMorel.Clock.h"
#include "XMorel.Lg.h"
#include "XEngine.h"
#include "XMorel.App.h"
#include "XPlatform.System.h"
#include "XPrint.h"
#include "XWinUtils.h"

namespace Foundation {

const Rtl::TUnitList& FoundationUnits() {
  static const Rtl::TUnitList units = {
      {"XCore.Version", XCore::Version::InitializeVersion, XCore::Version::FinalizeVersion},
      {"XCore.App", XCore::App::InitializeApp, XCore::App::FinalizeApp},
      {"XCore.Errors", XCore::Errors::InitializeErrors, XCore::Errors::FinalizeErrors},
      {"XCore.Registry", XCore::Registry::InitializeRegistry, XCore::Registry::FinalizeRegistry},
      {"XCore.Locale", XCore::Locale::InitializeLocale, XCore::Locale::FinalizeLocale},
      {"XCore.Streams", XCore::Streams::InitializeStreams, XCore::Streams::FinalizeStreams},
      {"XCode.Trek", XCode::Trek::InitializeTrek, XCode::Trek::FinalizeTrek},
      {"XFiler", XFiler::InitializeFiler, XFiler::FinalizeFiler},
      {"XObjectFiler", XObjectFiler::InitializeObjectFiler, XObjectFiler::FinalizeObjectFiler},
      {"XMLFiler", XMLFiler::InitializeXMLFiler, XMLFiler::FinalizeXMLFiler},
      {"XMorel.Lg", XMorel::Lg::InitializeLg, XMorel::Lg::FinalizeLg},
      {"XAppW", XAppW::InitializeAppW, XAppW::FinalizeAppW},
      {"XMorel.Clock", XMorel::Clock::InitializeClock, XMorel::Clock::FinalizeClock},
      {"XCore.App.Info", XCore::App::Info::InitializeAppInfo, XCore::App::Info::FinalizeAppInfo},
      {"XPlatform.System", XPlatform::System::InitializeSystem, XPlatform::System::FinalizeSystem},
      {"XMorel.App", XMorel::App::InitializeApp, XMorel::App::FinalizeApp},
      {"XEngine", XEngine::InitializeEngine, XEngine::FinalizeEngine},
      {"XWinUtils", XWinUtils::InitializeWinUtils, XWinUtils::FinalizeWinUtils},
      {"XPrint", XPrint::InitializePrint, nullptr},
  };
  return units;
}

}  // namespace Foundation
