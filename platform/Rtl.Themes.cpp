#include "Rtl.Themes.h"

namespace Rtl {

namespace {

TCustomStyleServices* SystemStyle = nullptr;

}  // namespace

const QString TStyleManager::SystemStyleName = QStringLiteral("Windows");

TCustomStyleServices* TStyleManager::Style(const QString& Name) {
  return SystemStyle && Name == SystemStyle->Name() ? SystemStyle : nullptr;
}

TCustomStyleServices* TStyleManager::ActiveStyle() { return SystemStyle; }

void InitializeThemes() { SystemStyle = New<TCustomStyleServices>(TStyleManager::SystemStyleName); }

void FinalizeThemes() { FreeAndNil(SystemStyle); }

RTL_CLASS_IMPL(TCustomStyleServices)

}  // namespace Rtl
