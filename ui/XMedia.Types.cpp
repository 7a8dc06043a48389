#include "XMedia.Types.h"

#include "Rtl.Math.h"

#include <algorithm>

namespace XMedia::Types {

TXSize MakeSize(int32_t CX, int32_t CY) { return {CX, CY}; }

void ClearSize(TXSize& S) { S = {}; }

bool SizeIsEmpty(const TXSize& S) { return S.CX == 0 || S.CY == 0; }

bool RectContains(int32_t X, int32_t Y, const TRect& R) {
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

TPoint RectOffsetPoint(const TRect& R, int32_t DX, int32_t DY) { return {R.Left + DX, R.Top + DY}; }

TRect RectAroundPoint(const TPoint& P, int32_t DX, int32_t DY) {
  return {P.X - DX, P.Y - DY, P.X + DX + 1, P.Y + DY + 1};
}

TRect EmptyRect() { return {}; }

bool RectIsEmpty(const TRect& R) { return R.Width() < 1 || R.Height() < 1; }

bool RectsEqual(const TRect& A, const TRect& B) { return A == B; }

int32_t RectHeight(const TRect& R) { return R.Bottom - R.Top; }

TRect RectOffset(const TRect& R, int32_t DX, int32_t DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

TRect RectAtOrigin(const TRect& R) { return {0, 0, R.Width(), R.Height()}; }

TRect RectInflate(const TRect& R, int32_t DX, int32_t DY) { return {R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY}; }

bool IntersectRects(TRect& Dest, const TRect& A, const TRect& B) {
  Dest = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (!RectIsEmpty(Dest)) return true;
  Dest = EmptyRect();
  return false;
}

namespace {

// Round(A * B / C) with the product taken exactly.
int32_t ScaledRound(int32_t A, int32_t B, int32_t C) { return int32_t(Rtl::Round(double(int64_t(A) * B) / C)); }

}  // namespace

void ShrinkSizeToFit(int32_t& W, int32_t& H, int32_t SrcW, int32_t SrcH, int32_t BoxW, int32_t BoxH) {
  if (SrcW <= 0 || SrcH <= 0 || (SrcW <= BoxW && SrcH <= BoxH)) {
    W = SrcW;
    H = SrcH;
    return;
  }
  W = BoxW;
  H = ScaledRound(SrcH, BoxW, SrcW);
  if (H <= BoxH) return;
  H = BoxH;
  W = ScaledRound(SrcW, BoxH, SrcH);
}

void ScaleSizeToFit(int32_t& W, int32_t& H, int32_t SrcW, int32_t SrcH, int32_t BoxW, int32_t BoxH) {
  if (SrcW > 0 && SrcW < BoxW && SrcH < BoxH) {
    SrcH = ScaledRound(SrcH, BoxW, SrcW);
    SrcW = BoxW;
  }
  ShrinkSizeToFit(W, H, SrcW, SrcH, BoxW, BoxH);
}

int32_t MulDivRound(int32_t A, int32_t B, int32_t C) {
  if (A == 0 || B == 0 || C == 0) return 0;
  return ScaledRound(A, C, B);
}

}  // namespace XMedia::Types
