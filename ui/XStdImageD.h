// The older dialog components that carry an image or one or two colours, and the one that
// runs the system's colour chooser.
#pragma once

#include "XDlg.h"
#include "XGraphicCtrls.h"
#include "XMedia.Colors.h"

namespace XMedia::Graphics::Containers {
class TXImageObject;
}

namespace XStdImageD {

using XMedia::Colors::TXColorValue;

class TXCustomImageDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCustomImageDialog, XDlg::TXCustomDialog)
public:
  using XDlg::TXCustomDialog::TXCustomDialog;
  void Construct() override;
  void Destroy() override;
  void UpdateLanguage() override;

  XMedia::Graphics::Containers::TXImageObject* Image() const { return fImage; }
  // Puts the image on the clipboard: at its own size when Width or Height is below 1,
  // else stretched over Width x Height, on BackgroundColor.
  void CopyImageToClipboard(int32_t Width, int32_t Height, Rtl::TColor BackgroundColor);

private:
  XMedia::Graphics::Containers::TXImageObject* fImage = nullptr;
};

// One colour; clNone is kept as a value without alpha.
class TXCustomColorDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCustomColorDialog, XDlg::TXCustomDialog)
public:
  using XDlg::TXCustomDialog::TXCustomDialog;
  void Construct() override;

  Rtl::TColor GetColor() const;
  void SetColor(Rtl::TColor Value);

protected:
  static TXColorValue ToColorValue(Rtl::TColor Color);
  static Rtl::TColor FromColorValue(const TXColorValue& Value);

private:
  XGraphicCtrls::TXHeldColorValue fColor;
};

class TXCustomDoubleColorDialog : public TXCustomColorDialog {
  RTL_CLASS(TXCustomDoubleColorDialog, TXCustomColorDialog)
public:
  using TXCustomColorDialog::TXCustomColorDialog;
  void Construct() override;

  Rtl::TColor GetColor2() const { return FromColorValue(fColor2.Get()); }
  void SetColor2(Rtl::TColor Value) { fColor2.Set(ToColorValue(Value)); }

private:
  XGraphicCtrls::TXHeldColorValue fColor2;
};

// Runs the system's colour chooser; no form of its own is ever made.
class TXStdColorDialog : public TXCustomColorDialog {
  RTL_CLASS(TXStdColorDialog, TXCustomColorDialog)
public:
  using TXCustomColorDialog::TXCustomColorDialog;
  void UpdateLanguage() override;
  bool HasForm() override { return true; }

protected:
  void InitDialog() override;
  int32_t ShowModalForm() override;
};

void InitializeStdImageD();
void FinalizeStdImageD();

}  // namespace XStdImageD
