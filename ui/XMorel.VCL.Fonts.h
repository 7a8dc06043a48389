// Font pickers: a combo box of font names that drives a linked combo box of sizes and a
// linked combo box of scripts (character sets).
#pragma once

#include "XMorel.VCL.Lists.h"

namespace XMorel::VCL::Fonts {

// The sizes of FontName: the sixteen standard sizes for a scalable face, else the point
// sizes of the face's fixed sizes, ascending, each once.
class TXFontSizeComboBox : public Lists::TXComboBox {
  RTL_CLASS(TXFontSizeComboBox, Lists::TXComboBox)
public:
  using TXComboBox::TXComboBox;
  void Loaded() override;
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& Value);

private:
  void Refill();
  void AddPointSize(int32_t Points);

  QString fFontName;
};

// The scripts of FontName sorted by name, each item carrying its character-set number;
// optionally "(Default)" last.
class TXFontCharsetComboBox : public Lists::TXComboBox {
  RTL_CLASS(TXFontCharsetComboBox, Lists::TXComboBox)
public:
  void Construct() override;
  using TXComboBox::TXComboBox;
  void Loaded() override;

  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& Value);
  bool AddDefaultCharset() const { return fAddDefaultCharset; }
  void SetAddDefaultCharset(bool Value);
  const QString& DefaultCharsetCaption() const { return fDefaultCharsetCaption; }
  void SetDefaultCharsetCaption(const QString& Value) { fDefaultCharsetCaption = Value; }
  uint8_t Charset() const { return fCharset; }
  // Selects the item of that character set (none when absent).
  void SetCharset(uint8_t Value);

  // The character set of an item; 1 (the default set) for an index below 0.
  uint8_t GetCharsets(int Index) const;
  // The item carrying that character set; -1 when none.
  int IndexOfCharset(uint8_t Charset) const;

private:
  void Refill();
  void AddScript(uint8_t Charset, const QString& Script);

  QString fFontName;
  bool fAddDefaultCharset = false;
  QString fDefaultCharsetCaption;
  uint8_t fCharset = 0;
};

class TXFontComboBox : public Lists::TXComboBox {
  RTL_CLASS(TXFontComboBox, Lists::TXComboBox)
public:
  using TXComboBox::TXComboBox;
  // A drop-down list of the system's font families.
  void Loaded() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXFontSizeComboBox* FontSize() const { return fFontSize; }
  void SetFontSize(TXFontSizeComboBox* Value);
  TXFontCharsetComboBox* FontCharset() const { return fFontCharset; }
  void SetFontCharset(TXFontCharsetComboBox* Value);
  const QString& FontName() const { return fFontName; }
  // Selects the family, or the one the system draws it with when it lacks it (FontName stays
  // empty when neither is listed), and tells the linked boxes.
  void SetFontName(const QString& Value);

protected:
  void Change() override;

private:
  void TellLinkedBoxes(const QString& Name);

  TXFontSizeComboBox* fFontSize = nullptr;
  TXFontCharsetComboBox* fFontCharset = nullptr;
  QString fFontName;
};

// Rounds to the nearest integer, halves to the even one.
int32_t RoundHalfEven(double Value);

void InitializeFonts();
void FinalizeFonts();

}  // namespace XMorel::VCL::Fonts
