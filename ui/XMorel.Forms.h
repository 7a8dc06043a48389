// The form options a dialog component keeps and applies to the form it creates: caption,
// border, position and size.
#pragma once

#include "Rtl.Forms.h"
#include "XCore.Classes.h"

namespace XMorel::Forms {

// The form side of the options: one read and one write operation per field.
class IXFormOptions : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C24, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x18}};
  virtual QString GetCaption() = 0;
  virtual void SetCaption(const QString& Value) = 0;
  virtual Rtl::TFormBorderStyle GetBorderStyle() = 0;
  virtual void SetBorderStyle(Rtl::TFormBorderStyle Value) = 0;
  virtual Rtl::TRect GetBoundsRect() = 0;
  virtual void SetBoundsRect(const Rtl::TRect& Value) = 0;
  virtual int32_t GetClientWidth() = 0;
  virtual void SetClientWidth(int32_t Value) = 0;
  virtual int32_t GetClientHeight() = 0;
  virtual void SetClientHeight(int32_t Value) = 0;
  virtual int32_t GetLeft() = 0;
  virtual void SetLeft(int32_t Value) = 0;
  virtual int32_t GetTop() = 0;
  virtual void SetTop(int32_t Value) = 0;
  virtual Rtl::TPosition GetPosition() = 0;
  virtual void SetPosition(Rtl::TPosition Value) = 0;
  virtual Rtl::TWindowState GetWindowState() = 0;
  virtual void SetWindowState(Rtl::TWindowState Value) = 0;
};

class TXFormOptions : public XCore::Classes::TXManagedPersistent {
  RTL_CLASS(TXFormOptions, XCore::Classes::TXManagedPersistent)
public:
  // A dialog border, centred on the screen, normal state; no caption, bounds or sizes.
  void SetDefaults() override;

  QString Caption;
  Rtl::TFormBorderStyle BorderStyle = Rtl::bsDialog;
  Rtl::TRect BoundsRect;      // not applied while empty
  int32_t ClientWidth = 0;    // applied only when above 0
  int32_t ClientHeight = 0;   // applied only when above 0
  int32_t Left = 0;
  int32_t Top = 0;
  Rtl::TPosition Position = Rtl::poScreenCenter;
  Rtl::TWindowState WindowState = Rtl::wsNormal;
};

}  // namespace XMorel::Forms
