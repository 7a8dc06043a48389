// Visual styles: the style manager and the style services controls paint with. The one style
// here is the desktop's own look, under the name the class library gives its system style
// ("Windows"); painting with it is the widgets' own painting.
#pragma once

#include "Rtl.Graphics.h"

namespace Rtl {

RTL_ENUM(TStyleFlag, sfHandleMessages)
using TStyleFlags = TSet<TStyleFlag>;

class TCustomStyleServices : public TObject {
  RTL_CLASS(TCustomStyleServices, TObject)
public:
  explicit TCustomStyleServices(const QString& Name) : fName(Name) {}
  const QString& Name() const { return fName; }
  // The desktop's own look: the widgets paint themselves and take no styled messages.
  bool IsSystemStyle() const { return true; }
  // Off while the desktop runs without visual styles (controls then paint the classic way).
  bool Enabled() const;
  TStyleFlags Flags() const { return {}; }
  // A system colour of the style ($00BBGGRR); other colours unchanged.
  TColor GetSystemColor(TColor Color) const { return ColorToRGB(Color); }

private:
  QString fName;
};

class TStyleManager {
public:
  // The style of that name (exact case), or nil.
  static TCustomStyleServices* Style(const QString& Name);
  static TCustomStyleServices* ActiveStyle();
  static const QString SystemStyleName;
};

// Whether the desktop's visual styles are on (they are, unless switched off).
bool StyleServicesEnabled();
void SetStyleServicesEnabled(bool Value);

// Unit start-up and shut-down: the system style.
void InitializeThemes();
void FinalizeThemes();

}  // namespace Rtl
