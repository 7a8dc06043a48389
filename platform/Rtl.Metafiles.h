// Metafiles: pictures kept as the recorded list of their drawing steps, replayed onto any
// canvas and stretched to the rectangle they are drawn into.
#pragma once

#include "Rtl.Graphics.h"

#include <QPicture>
#include <memory>

namespace Rtl {

class TMetafile : public TGraphic {
  RTL_CLASS(TMetafile, TGraphic)
public:
  void Assign(TPersistent* Source) override;
  int32_t Width() const override { return fWidth; }
  int32_t Height() const override { return fHeight; }
  void SetWidth(int32_t Value) { fWidth = Value; }
  void SetHeight(int32_t Value) { fHeight = Value; }
  // Replays the steps with (0, 0, Width, Height) mapped onto R.
  void Draw(TCanvas* Canvas, const TRect& R) override;
  // The stored form: "BVMF", width, height, the length of the steps and the steps.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void Clear();

  // Takes the steps a metafile canvas recorded; an unsized metafile takes their extent.
  void SetSteps(const QPicture& Steps);

private:
  QPicture fSteps;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
};

// Records everything drawn on it into its metafile, which receives the steps when the
// canvas is freed.
class TMetafileCanvas : public TCanvas {
  RTL_CLASS(TMetafileCanvas, TCanvas)
public:
  explicit TMetafileCanvas(TMetafile* Metafile);
  void BeforeDestruction() override;
  void Paint(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) override;

private:
  TMetafile* fMetafile;
  QPicture fSteps;
  std::unique_ptr<QPainter> fPainter;
};

}  // namespace Rtl
