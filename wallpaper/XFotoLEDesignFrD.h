// The design page of the settings window: per monitor, the wallpaper layout and the month
// grid's font, leading, month-name visibility, transparencies and colours. Every edit goes
// into the monitor's working copy of its month defaults and is sent to the engine.
#pragma once

#include "Rtl.Forms.h"
#include "XFotoDlgs.h"

namespace XBrindlexData {
class TXBrindlexIniObject;
class TXFotoDesignIniObject;
}  // namespace XBrindlexData
namespace XMedia::Graphics::Containers {
class TXTemplatesBox;
}
namespace XCore::Locale {
class TXFormatSettingsObject;
}
namespace XIThnPanels {
class TXITemplatePanelsBox;
}
namespace XMorel::VCL::Bars {
class TXTrackBar;
}
namespace XMorel::VCL::Fonts {
class TXFontComboBox;
class TXFontCharsetComboBox;
}  // namespace XMorel::VCL::Fonts
namespace XCalColorFrD {
class TXCalendarColorsDialog;
}
namespace Rtl {
class TCustomComboBox;
class TToolButton;
}  // namespace Rtl

namespace XFotoLEDesignFrD {

class TXFotoLEDesignDialog;

// The month-grid track positions of stored values, and back.
int32_t ContrastPosition(uint8_t Contrast);
uint8_t ContrastOfPosition(int32_t Position);
int32_t AlphaPosition(uint8_t Alpha);
uint8_t AlphaOfPosition(int32_t Position);

class TXFotoLEDesignFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoLEDesignFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;
  void UpdateLanguage();

  void SetupDesignFrame(TXFotoLEDesignDialog* Dialog);
  void RefreshDesignFrame();
  int32_t Monitor() const;
  XBrindlexData::TXFotoDesignIniObject* Design() const;

  Rtl::TCustomComboBox* Box(const QString& Name) const;
  XMorel::VCL::Fonts::TXFontComboBox* CalFontBox() const;
  XMorel::VCL::Fonts::TXFontCharsetComboBox* CalFontCharsetBox() const;
  Rtl::TToolButton* ToolButton(const QString& Name) const;
  XMorel::VCL::Bars::TXTrackBar* Track(const QString& Name) const;
  XIThnPanels::TXITemplatePanelsBox* LayoutView() const;
  XCalColorFrD::TXCalendarColorsDialog* CalColorsDlg() const;

  void MonitorsBoxChange(Rtl::TObject* Sender);
  void CalFontBoxChange(Rtl::TObject* Sender);
  void CalFontCharsetBoxChange(Rtl::TObject* Sender);
  void CalStyleBtnClick(Rtl::TObject* Sender);
  void DaySpaceBoxChange(Rtl::TObject* Sender);
  void MonthContrastTrackChange(Rtl::TObject* Sender);
  void TransparencyTrackChange(Rtl::TObject* Sender);
  void NotesTransparencyTrackChange(Rtl::TObject* Sender);
  void ColorsBtnClick(Rtl::TObject* Sender);

private:
  void LayoutSelected(Rtl::TObject* Sender);
  void FillLayouts();
  void PostCommand(const QString& Command);

  TXFotoLEDesignDialog* fDialog = nullptr;
  bool fUpdating = false;
};

class TXFotoLEDesignDialog : public XFotoDlgs::TXCustomFotoDesignDialog {
  RTL_CLASS(TXFotoLEDesignDialog, XFotoDlgs::TXCustomFotoDesignDialog)
public:
  using TXCustomFotoDesignDialog::TXCustomFotoDesignDialog;
  void UpdateLanguage() override;

  XBrindlexData::TXBrindlexIniObject* Desktop = nullptr;
  XMedia::Graphics::Containers::TXTemplatesBox* Layouts = nullptr;
  XCore::Locale::TXFormatSettingsObject* CalendarFormat = nullptr;

  TXFotoLEDesignFre* Frame() const { return dynamic_cast<TXFotoLEDesignFre*>(ContentFrame()); }

protected:
  void InitDialog() override;
  void UpdateForm() override;
};

void InitializeFotoLEDesignFrD();
void FinalizeFotoLEDesignFrD();

}  // namespace XFotoLEDesignFrD
