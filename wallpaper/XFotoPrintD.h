// The print dialog: a print template filled with the current photograph and a month, the
// month grid's font, colours and transparency changed on the preview, and the page printed.
#pragma once

#include "XCore.Locale.h"
#include "XDlg.h"
#include "XForms.h"

namespace Rtl {
class TFontDialog;
class TPrintDialog;
class TUpDown;
}  // namespace Rtl
namespace XCalColorFrD {
class TXCalendarColorsDialog;
}
namespace XDesignCtrls {
class TXPagePreview;
}
namespace XDesignDef {
class TXDDefaultList;
class TXDDefaultMonthStyle;
class TXDDefaultMonthColor;
class TXDDefaultAlpha;
class TXDDefaultFontStyle;
}  // namespace XDesignDef
namespace XDesignFiler {
class TXStoredPage;
}
namespace XIThnPanels {
class TXITemplatePanelsBox;
}
namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XMedia::Graphics::Containers {
class TXTemplatesBox;
}
namespace XMorel::VCL::Bars {
class TXTrackBar;
}
namespace XMorel::VCL::DateTime {
class TXMonthComboBox;
}
namespace XVActiveCalendarE {
class TXVActiveCalendarEngine;
}

namespace XFotoPrintD {

class TXFotoPrintDialog;

// Pages are printed at this resolution.
inline constexpr int32_t PrintDPI = 600;

class TXFotoPrintDlg : public XForms::TXWinForm {
  RTL_CLASS(TXFotoPrintDlg, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;
  // What printing drew at the printer's resolution (the page, the photo placed on it) waits
  // in the large-image reserve once the preview is gone: the window's end gives it back.
  void Destroy() override;

  // Takes the dialog's templates and defaults: the colours dialog starts from the month
  // colours, the track from the alpha, and the first template shown is the dialog's.
  void SetupPrintForm(TXFotoPrintDialog* Dialog);

  XMorel::VCL::DateTime::TXMonthComboBox* MonthEdit() const;
  Rtl::TUpDown* YearUpDown() const;
  XMorel::VCL::Bars::TXTrackBar* TransparencyTrack() const;
  Rtl::TControl* Control(const QString& Name) const;
  XIThnPanels::TXITemplatePanelsBox* TemplateBox() const;
  XDesignCtrls::TXPagePreview* Preview() const;
  XDesignFiler::TXStoredPage* iPage() const;
  Rtl::TPrintDialog* PrintDlg() const;
  Rtl::TFontDialog* FontDlg() const;
  XCalColorFrD::TXCalendarColorsDialog* CalColorsDlg() const;
  // The month (1 to 12) and year chosen; a year typed with one or two digits is read in the
  // century window of the date settings.
  int Month() const;
  int Year() const;

  // Handlers bound by the form's definition.
  void MonthEditChange(Rtl::TObject* Sender);
  void FontBtnClick(Rtl::TObject* Sender);
  void ColorsBtnClick(Rtl::TObject* Sender);
  void PrintBtnClick(Rtl::TObject* Sender);
  void PreviewPanelResize(Rtl::TObject* Sender);
  void CalColorsDlgColorChanged(Rtl::TObject* Sender, XMedia::Colors::Containers::TXCalendarColors* Colors,
                                bool UseDefault);
  // The preview reads the calendar again.
  void CalendarChanged();

protected:
  void InitForm() override;
  void UpdateLanguage() override;
  // Back from another window, which may have changed the calendar: the preview reads it again.
  void Activate() override;

private:
  void TemplateSelected(Rtl::TObject* Sender);
  // The year box shows the year that is drawn and printed.
  void ShowYear(Rtl::TObject* Sender);
  void TransparencyTrackChange(Rtl::TObject* Sender);
  void FillTemplates();
  // The preview page takes the defaults, the month text its contrast, the month colours
  // (unless the defaults are used), the month style, alpha and font style; then it is laid
  // out and drawn again.
  void ApplyStyles(bool UseDefaultColors);
  // Lays the preview out with the calendar's holidays read again, and draws it.
  void LayoutPreview();

  TXFotoPrintDialog* fDialog = nullptr;
};

class TXFotoPrintDialog : public XDlg::TXCustomWinDialog {
  RTL_CLASS(TXFotoPrintDialog, XDlg::TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  void Construct() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  void UpdateLanguage() override;

  // The print templates (not owned).
  XMedia::Graphics::Containers::TXTemplatesBox* Templates() const { return fTemplates; }
  void SetTemplates(XMedia::Graphics::Containers::TXTemplatesBox* Value);
  // The live images and the month colours of the photograph, filled before each run.
  XDesignDef::TXDDefaultList* DesignDefaults() const { return fDesignDefaults; }
  // The month grid's look; the user's changes stay in them after the run, whatever its end.
  XDesignDef::TXDDefaultMonthStyle* MonthStyle() const { return fMonthStyle; }
  XDesignDef::TXDDefaultMonthColor* MonthColors() const { return fMonthColors; }
  XDesignDef::TXDDefaultAlpha* Alpha() const { return fAlpha; }
  XDesignDef::TXDDefaultFontStyle* FontStyle() const { return fFontStyle; }
  TXFotoPrintDlg* Dlg() const { return dynamic_cast<TXFotoPrintDlg*>(Form()); }
  // The calendar changed while the dialog runs: its preview shows it.
  void CalendarChanged();

  XCore::Locale::TXFormatSettings FormatSettings;
  XVActiveCalendarE::TXVActiveCalendarEngine* CalendarEngine = nullptr;  // not owned
  // The template shown first.
  int32_t TemplateIndex = 0;

protected:
  void InitDialog() override;
  void UpdateForm() override;
  // The form fills the screen's work area while it runs.
  int32_t ShowModalForm() override;

private:
  XMedia::Graphics::Containers::TXTemplatesBox* fTemplates = nullptr;
  XDesignDef::TXDDefaultList* fDesignDefaults = nullptr;
  XDesignDef::TXDDefaultMonthStyle* fMonthStyle = nullptr;
  XDesignDef::TXDDefaultMonthColor* fMonthColors = nullptr;
  XDesignDef::TXDDefaultAlpha* fAlpha = nullptr;
  XDesignDef::TXDDefaultFontStyle* fFontStyle = nullptr;
};

void InitializeFotoPrintD();
void FinalizeFotoPrintD();

}  // namespace XFotoPrintD
