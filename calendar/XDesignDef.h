// Named defaults: each has a name and a kind; an item takes every default whose name is one
// of its default-name lines, and the kind decides which of the item's properties it sets.
// The page's list also carries the page's date and format settings.
#pragma once

#include "Rtl.Graphics.h"
#include "XClasses.h"
#include "XCore.Locale.h"
#include "XMedia.Types.h"

#include <QString>
#include <QStringList>

namespace XGraphics::Gradients {
class TXGradientObject;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XControls {
class TXHitItem;
}
namespace XDesign {
class TXDesignItem;
}

namespace XDesignDef {

using Rtl::TColor;
using XDesign::TXDesignItem;
using XGraphics::Gradients::TXGradientObject;
using XMedia::Graphics::Containers::TXImageObject;

class TXDDefaultItem : public XClasses::TXFilerableObject {
  RTL_CLASS(TXDDefaultItem, XClasses::TXFilerableObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Sets the target item's properties; nothing for a design item in the base, the
  // assignment error for anything else.
  void AssignTo(Rtl::TPersistent* Target) override;

  bool EqualClasses() const { return fEqualClasses; }
  void SetEqualClasses(bool Value) { fEqualClasses = Value; }
  QString DefaultNames() const { return fDefaultNames.join('\n'); }
  void SetDefaultNames(const QString& Value) { fDefaultNames = Value.split('\n', Qt::SkipEmptyParts); }

private:
  bool fEqualClasses = false;
  QStringList fDefaultNames;
};

class TXDDefaultDate : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultDate, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  uint16_t Day = 0, Month = 0, Year = 0;
};

class TXDDefaultFormat : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultFormat, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  XCore::Locale::TXFormatSettings Settings;
};

class TXDDefaultVisible : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultVisible, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  bool Visible = true;
};

class TXDDefaultAlpha : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultAlpha, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t Alpha = 255, BgAlpha = 255;
  bool UseBgAlpha = false;
  TColor TransparentColor = Rtl::clNone;
};

class TXDDefaultBg : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBg, TXDDefaultItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  XMedia::Types::TXImagePosition ImagePosition = XMedia::Types::ipDefault;
  TColor BgColor = Rtl::clBlack;
  TXGradientObject* BgGradient() const { return fBgGradient; }
  TXImageObject* Image() const { return fImage; }

private:
  TXGradientObject* fBgGradient = nullptr;
  TXImageObject* fImage = nullptr;
};

class TXDDefaultImage : public TXDDefaultBg {
  RTL_CLASS(TXDDefaultImage, TXDDefaultBg)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  bool Visible = true;
  uint8_t ImageStyle = 0;
  TColor TransparentColor = Rtl::clNone;
  uint8_t Alpha = 255;
  uint8_t BlendContrast = 0;
  QString Copyright;
};

class TXDDefaultLiveImage : public TXDDefaultImage {
  RTL_CLASS(TXDDefaultLiveImage, TXDDefaultImage)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  XControls::TXHitItem* Hit() const { return fHit; }

private:
  XControls::TXHitItem* fHit = nullptr;
};

class TXDDefaultBorderColor : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBorderColor, TXDDefaultItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  TColor BorderColor = Rtl::clBlack;
  TXGradientObject* BorderGradient() const { return fBorderGradient; }

private:
  TXGradientObject* fBorderGradient = nullptr;
};

class TXDDefaultBorderStyle : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBorderStyle, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t BorderStyle = 0;
  int32_t BorderWidth = 0;
};

// The defaults of a page; Changed makes the page's next layout re-apply the data defaults.
class TXDDefaultList : public XClasses::TXObjectList {
  RTL_CLASS(TXDDefaultList, XClasses::TXObjectList)
public:
  TXDDefaultList() : TXObjectList(true) {}
  TXDDefaultItem* Item(int Index) const { return static_cast<TXDDefaultItem*>(GetItem(Index)); }
  // The first default of that name in any letter case, or nil.
  TXDDefaultItem* FindByName(const QString& Name) const;
  void SetDate(uint16_t Day, uint16_t Month, uint16_t Year);
  void SetFormat(const XCore::Locale::TXFormatSettings& Settings);
  bool Changed() const { return fChanged; }
  void SetChanged(bool Value) { fChanged = Value; }

private:
  bool fChanged = false;
};

// A page's list: "Date" with today's date, "Format" with the locale's format settings.
TXDDefaultList* NewPageDefaults();

}  // namespace XDesignDef
