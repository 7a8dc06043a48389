// Filter kernels (Lanczos) and two-dimensional data maps: weight maps for resampling and
// byte, RGB and RGBA planes.
#pragma once

#include "XCore.Classes.h"
#include "XMedia.Types.h"

#include <vector>

namespace XMedia::Classes {

using Types::TXPixWeight;
using Types::TXRGBAColor;
using Types::TXRGBColor;
using Types::TXSize;

// A filter kernel: the weight of a signed distance within its radius (1 after creation).
class TXFilterKernel : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFilterKernel, XCore::Classes::TXPersistent)
public:
  float Radius() const { return fRadius; }
  virtual void SetRadius(float Value) {}
  virtual float Weight(float X) const = 0;
  bool AssignFrom(Rtl::TPersistent* Source) override;

protected:
  float fRadius = 1;
};

// A kernel whose radius can be set between 1 and 4 (3 after creation and after Clear).
class TXSizableFilterKernel : public TXFilterKernel {
  RTL_CLASS(TXSizableFilterKernel, TXFilterKernel)
public:
  TXSizableFilterKernel() { fRadius = 3; }
  // Above 4 (or not comparable) becomes 4, then 0 becomes 1.
  void SetRadius(float Value) override;
  void Clear() override { fRadius = 3; }
};

// sinc(x) sinc(x / r), 1 at 0 and 0 from the radius on.
class TXLanczosKernel : public TXSizableFilterKernel {
  RTL_CLASS(TXLanczosKernel, TXSizableFilterKernel)
public:
  float Weight(float X) const override;
};

// CY rows of CX elements.
template <class T>
class TXDataMap : public XCore::Classes::TXPersistent {
  RTL_TEMPLATE_CLASS(TXDataMap, XCore::Classes::TXPersistent)
public:
  const TXSize& Size() const { return fSize; }
  void SetSize(int32_t CX, int32_t CY) { SetSize(TXSize{CX, CY}); }
  void SetSize(const TXSize& Value) {
    if (Value == fSize) return;
    fSize = Value;
    SizeChanged();
  }
  T* Line(int32_t Row) { return fLines.data() + size_t(Row) * size_t(fSize.CX); }
  const T* Line(int32_t Row) const { return fLines.data() + size_t(Row) * size_t(fSize.CX); }
  T& At(int32_t Column, int32_t Row) { return Line(Row)[Column]; }

  void CreateMembers() override { fSize = {}; }
  void Clear() override {
    fSize = fLaidOut = {};
    fLines.clear();
  }
  bool IsEmpty() override { return fSize.CX == 0 && fSize.CY == 0; }
  bool AssignFrom(Rtl::TPersistent* Source) override {
    if (auto* map = dynamic_cast<TXDataMap*>(Source)) {
      Clear();
      if (!map->IsEmpty()) {
        SetSize(map->fSize);
        CopyData(map);
      }
    }
    return inherited::AssignFrom(Source);
  }

protected:
  // Elements that stay inside keep their values; new ones are zero.
  virtual void SizeChanged() {
    TXSize size{std::max(fSize.CX, 0), std::max(fSize.CY, 0)};
    std::vector<T> lines(size_t(size.CX) * size_t(size.CY));
    int32_t rows = std::min(size.CY, fLaidOut.CY), columns = std::min(size.CX, fLaidOut.CX);
    for (int32_t row = 0; row < rows; ++row)
      std::copy_n(fLines.begin() + ptrdiff_t(row) * fLaidOut.CX, columns, lines.begin() + ptrdiff_t(row) * size.CX);
    fLines.swap(lines);
    fLaidOut = size;
  }
  virtual void CopyData(TXDataMap* Source) { fLines = Source->fLines; }

private:
  TXSize fSize;
  TXSize fLaidOut;  // the size the lines are arranged for
  std::vector<T> fLines;
};

// For each of CX target pixels, in rows 0 .. Counts - 1 of its column, the source pixels and
// weights that make it.
class TXPixWeightMap : public TXDataMap<TXPixWeight> {
  RTL_CLASS(TXPixWeightMap, TXDataMap<TXPixWeight>)
public:
  std::vector<int32_t>& Counts() { return fCounts; }
  const std::vector<int32_t>& Counts() const { return fCounts; }
  void Clear() override;

protected:
  void SizeChanged() override;
  void CopyData(TXDataMap<TXPixWeight>* Source) override;

private:
  std::vector<int32_t> fCounts;
};

class TXByteMap : public TXDataMap<uint8_t> {
  RTL_CLASS(TXByteMap, TXDataMap<uint8_t>)
};

class TXRGBMap : public TXDataMap<TXRGBColor> {
  RTL_CLASS(TXRGBMap, TXDataMap<TXRGBColor>)
};

class TXRGBAMap : public TXDataMap<TXRGBAColor> {
  RTL_CLASS(TXRGBAMap, TXDataMap<TXRGBAColor>)
};

}  // namespace XMedia::Classes
