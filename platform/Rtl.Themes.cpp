#include "Rtl.Themes.h"

namespace Rtl {

namespace {

TCustomStyleServices* SystemStyle = nullptr;
bool StylesEnabled = true;

}  // namespace

const QString TStyleManager::SystemStyleName = QStringLiteral("Windows");

TCustomStyleServices* TStyleManager::Style(const QString& Name) {
  return SystemStyle && Name == SystemStyle->Name() ? SystemStyle : nullptr;
}

bool TCustomStyleServices::Enabled() const { return StylesEnabled; }

bool StyleServicesEnabled() { return StylesEnabled; }

void SetStyleServicesEnabled(bool Value) { StylesEnabled = Value; }

TCustomStyleServices* TStyleManager::ActiveStyle() { return SystemStyle; }

void InitializeThemes() { SystemStyle = New<TCustomStyleServices>(TStyleManager::SystemStyleName); }

void FinalizeThemes() { FreeAndNil(SystemStyle); }

RTL_CLASS_IMPL(TCustomStyleServices)

}  // namespace Rtl
