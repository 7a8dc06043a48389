// Gradient objects that design items carry: a list of colour stops, each with a position
// and a mid point in percent.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Graphics.h"
#include "XClasses.h"
#include "XCore.Collections.h"

namespace XGraphics::Gradients {

using TXPercent = uint8_t;

class TXGradientStop : public Rtl::TCollectionItem {
  RTL_CLASS(TXGradientStop, Rtl::TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  void Assign(Rtl::TPersistent* Source) override;

  Rtl::TColor Color = 0;
  TXPercent Position = 0;
  TXPercent Mid = 0;
};

class TXGradientStops : public Rtl::TOwnedCollection {
  RTL_CLASS(TXGradientStops, Rtl::TOwnedCollection)
public:
  explicit TXGradientStops(Rtl::TPersistent* AOwner) : TOwnedCollection(AOwner, TXGradientStop::StaticClass()) {}
  TXGradientStop* GetItem(int Index) const;
};

class TXGradientObject : public XClasses::TXFilerableObject {
  RTL_CLASS(TXGradientObject, XClasses::TXFilerableObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;

  TXGradientStops* Stops() const { return fStops; }
  bool HasStops() const { return fStops->Count() > 0; }

private:
  TXGradientStops* fStops = nullptr;
};

}  // namespace XGraphics::Gradients
