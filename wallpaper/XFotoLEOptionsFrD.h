// The options page of the settings window: per monitor, the hot-spot controls with their
// hot keys, their transparency and size; and the calendar format.
#pragma once

#include "Rtl.Forms.h"
#include "XFotoDlgs.h"

namespace XBrindlexData {
class TXBrindlexIniObject;
class TXBrindlexIconIniObject;
}  // namespace XBrindlexData
namespace XCore::Locale {
class TXFormatSettingsObject;
}
namespace XMedia::Graphics::Containers {
class TXImagesBox;
}
namespace XBrindlexCtrls {
class TXIDeskIconPanelsBox;
}
namespace XMorel::VCL::Bars {
class TXTrackBar;
}
namespace Rtl {
class TCustomComboBox;
}

namespace XFotoLEOptionsFrD {

class TXFotoLEOptionsDialog;

class TXFotoLEOptionsFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoLEOptionsFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;
  void UpdateLanguage();

  // Binds the frame to its dialog (engine, settings, calendar format, control images).
  void SetupOptionsFrame(TXFotoLEOptionsDialog* Dialog);
  // Shows the chosen monitor's icon transparency and size and one panel per control.
  void RefreshOptionsFrame();
  // Every panel's hot key and check box into its control item.
  void WritePanels();
  int32_t Monitor() const;
  XBrindlexData::TXBrindlexIconIniObject* Icons(int32_t Monitor) const;

  Rtl::TCustomComboBox* MonitorsBox() const;
  Rtl::TCustomComboBox* IconSizeBox() const;
  XMorel::VCL::Bars::TXTrackBar* IconTransparencyTrack() const;
  XBrindlexCtrls::TXIDeskIconPanelsBox* HotView() const;

  void MonitorsBoxChange(Rtl::TObject* Sender);
  void IconTransparencyTrackChange(Rtl::TObject* Sender);
  void IconSizeBoxChange(Rtl::TObject* Sender);
  void OtherBtnClick(Rtl::TObject* Sender);

private:
  void ItemCheckChanged(Rtl::TObject* Sender);
  void PostCommand(int32_t Monitor, const QString& Command);

  TXFotoLEOptionsDialog* fDialog = nullptr;
  int32_t fShownMonitor = 0;
  bool fUpdating = false;
};

class TXFotoLEOptionsDialog : public XFotoDlgs::TXCustomFotoOptionsDialog {
  RTL_CLASS(TXFotoLEOptionsDialog, XFotoDlgs::TXCustomFotoOptionsDialog)
public:
  using TXCustomFotoOptionsDialog::TXCustomFotoOptionsDialog;
  void UpdateLanguage() override;

  XBrindlexData::TXBrindlexIniObject* Desktop = nullptr;
  XCore::Locale::TXFormatSettingsObject* CalendarFormat = nullptr;
  XMedia::Graphics::Containers::TXImagesBox* ControlImages = nullptr;
  // Set by the settings window when the page was shown; the store step writes the panels.
  bool PageChanged = false;

  TXFotoLEOptionsFre* Frame() const { return dynamic_cast<TXFotoLEOptionsFre*>(ContentFrame()); }
  // When the page is marked changed: clears the mark and writes every panel back.
  void StorePage();

protected:
  void InitDialog() override;
  void UpdateForm() override;
};

void InitializeFotoLEOptionsFrD();
void FinalizeFotoLEOptionsFrD();

}  // namespace XFotoLEOptionsFrD
