// The locale dialog: the names of the months and week days and the first day of the week,
// edited on two pages, starting from the user's regional settings.
#pragma once

#include "XCore.Locale.h"
#include "XMorel.Dlgs.Locale.h"
#include "XMorel.VCL.Frames.h"

#include <array>
#include <vector>

namespace Rtl {
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
}  // namespace Rtl

namespace XMorel::VCL::Dlgs::Locale {

using XCore::Locale::TXFormatSettings;
using XMorel::Dlgs::Locale::TXLocaleDialogOptions;

class TXLocaleFrm : public Frames::TXCustomFrame,
                    public virtual Interfaces::IXOptions<TXLocaleDialogOptions>,
                    public virtual Interfaces::IXData<TXFormatSettings> {
  RTL_CLASS(TXLocaleFrm, Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  // Hides what the options switch off and closes the gaps.
  void SetOptions(TXLocaleDialogOptions* Value) override;
  void SetData(TXFormatSettings* Value) override;
  // The names and the first day; every other field keeps its value.
  void GetData(TXFormatSettings* Value) override;

  Rtl::TPageControl* PageControl() const { return fPageControl; }
  Rtl::TTabSheet* MonthTab() const { return fMonthTab; }
  Rtl::TTabSheet* DayTab() const { return fDayTab; }
  Rtl::TComboBox* FirstDayBox() const { return fFirstDayBox; }
  // The edit or label of that name on the frame.
  Rtl::TControl* Part(const QString& Name) const;

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  // The left-hand button (-1) restores the user's regional names and first day.
  void DoAction(Frames::IXNotification<>* Notification) override;

private:
  // A column: its label and its edits, named Prefix1Edit ... PrefixNEdit.
  std::vector<Rtl::TControl*> Column(const QString& Label, const QString& Prefix, int Count) const;
  Rtl::TEdit* Edit(const QString& Prefix, int Index) const;

  Rtl::TPageControl* fPageControl = nullptr;
  Rtl::TPageControl* fHiddenPageControl = nullptr;
  Rtl::TTabSheet* fMonthTab = nullptr;
  Rtl::TTabSheet* fDayTab = nullptr;
  Rtl::TComboBox* fFirstDayBox = nullptr;
};

// The frame dialog of the locale: Data starts as the user's format settings.
class TXCustomLocaleDialog : public XMorel::Dlgs::TXFrameDialog<TXLocaleDialogOptions, TXFormatSettings> {
  using TBase = XMorel::Dlgs::TXFrameDialog<TXLocaleDialogOptions, TXFormatSettings>;
  RTL_CLASS(TXCustomLocaleDialog, TBase)
public:
  using TBase::TBase;

protected:
  void CreateObjects() override;

private:
  TXFormatSettings fSettings;
};

// On a plain form with restore defaults, OK and Cancel.
class TXLocaleDialog : public TXCustomLocaleDialog {
  RTL_CLASS(TXLocaleDialog, TXCustomLocaleDialog)
public:
  using TXCustomLocaleDialog::TXCustomLocaleDialog;

protected:
  void CreateObjects() override;
  void UpdateLanguage() override;
};

void InitializeLocaleDlg();
void FinalizeLocaleDlg();

}  // namespace XMorel::VCL::Dlgs::Locale
