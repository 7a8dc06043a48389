#include "XKest.Dlgs.Disk.h"

#include "Rtl.StdCtrls.h"
#include "XCore.Errors.h"
#include "XCore.IO.Classes.h"
#include "XCore.Locale.h"
#include "XCore.Strings.Recovery.h"
#include "XKest.Engine.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XKest.View.Skin.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Composer.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.Wiz.Pages.h"
#include "XShellCtrls.h"

#include <algorithm>
#include <cmath>

namespace XKest::Dlgs::Disk {

using Gears::Work::I::LgText;
using XMorel::VCL::Buttons::TXRadioButton;
using XMorel::VCL::Panels::TXGroupBox;
using namespace XKest::Texts;

namespace {

constexpr int64_t MB = 1048576, GB = 1073741824;
constexpr uint32_t ReadMode = 4;
constexpr int32_t CodeAccessDenied = 10, CodeDeviceMissing = 11;
constexpr Rtl::TPoint ComposerOrigin{12, 6};

}  // namespace

int64_t CustomSizeBytes(const QString& Text, bool InGB) {
  QString number = Text.trimmed();
  const QChar separator = XCore::Locale::BVLocale()->GetFormatSettings().DecimalSeparator;
  if (!separator.isNull() && separator != u'.') number.replace(separator, u'.');
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 0) return 0;
  const double whole = std::nearbyint(value);  // the default rounding: halves to even
  const double limit = double(INT64_MAX) / double(InGB ? GB : MB);
  return whole >= limit ? 0 : int64_t(whole) * (InGB ? GB : MB);
}

XShellCtrls::TXDriveComboBox* TXKestDiskFrm::DriveBox() const { return Part<XShellCtrls::TXDriveComboBox>("DriveBox"); }

void TXKestDiskFrm::Loaded() {
  inherited::Loaded();
  if (!fDiskIO) {
    fDiskIO = Rtl::New<XCore::IO::Classes::TXDiskIO>(this);
    fHelpDlg = Rtl::New<XMorel::VCL::Dlgs::Help::TXHelpDialog>(this);
    fComposer = Rtl::New<XMorel::VCL::Composer::TXComposer>(this);
  }
  Rtl::TStrings* sizes = Part<Rtl::TComboBox>("SizeBox")->Items();
  sizes->Clear();
  for (const TXPresetSize& size : PresetSizes) sizes->Add(QString::fromLatin1(size.Text));
  Part<Rtl::TComboBox>("SizeBox")->SetItemIndex(0);
  Rtl::TStrings* units = Part<Rtl::TComboBox>("MBGBComboBox")->Items();
  units->Clear();
  units->Add(QStringLiteral("MB"));
  units->Add(QStringLiteral("GB"));
  Part<Rtl::TComboBox>("MBGBComboBox")->SetItemIndex(0);
}

void TXKestDiskFrm::EngineLinked() {
  fComposer->Start(Part<XMorel::VCL::Panels::TXPanel>("ComposablePanel"), ComposerOrigin, true);
  View::Skin::ComposeFromSkin(KestEngine()->ViewGear()->Skin.get(), QStringLiteral("Disk"), fComposer);
}

void TXKestDiskFrm::ShowFrame() {
  inherited::ShowFrame();
  Part<XMorel::VCL::Images::TXImage>("Warning1Image")->SetImageCollection(XMorel::Skin::SkinWarningImages());
  Part<XMorel::VCL::Images::TXImage>("Info4Image")->SetImageCollection(XMorel::Skin::SkinInfoImages());
  FitDriveBox();
  SendDrive();
}

// A caption of a label, a device node and a size is wider than the drive box as designed:
// the box widens to show its widest caption whole, and the things beside it move over, the
// explanation narrowing down to four ninths of its width.
void TXKestDiskFrm::FitDriveBox() {
  XShellCtrls::TXDriveComboBox* box = DriveBox();
  auto* label = Part<XMorel::VCL::Labels::TXLabel>("Label1");
  if (fDesignedBoxWidth == 0) {
    fDesignedBoxWidth = box->Width();
    fDesignedLabelWidth = label->Width();
  }
  const int width =
      std::clamp(box->WidthForEntries(), fDesignedBoxWidth, fDesignedBoxWidth + fDesignedLabelWidth * 5 / 9);
  const int shift = width - box->Width();
  if (shift == 0) return;
  box->SetWidth(width);
  for (const char* name : {"RefreshDrivesBtn", "Warning1Image"}) {
    auto* control = Part<Rtl::TControl>(name);
    control->SetLeft(control->Left() + shift);
  }
  for (const char* name : {"Label1", "CardHelpLabel"}) {
    auto* control = Part<Rtl::TControl>(name);
    control->SetBounds(control->Left() + shift, control->Top(), control->Width() - shift, control->Height());
  }
}

void TXKestDiskFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  Part<TXGroupBox>("SelectDriveGroupBox")->SetCaption(LgText(TextSelectDrive));
  Part<XMorel::VCL::Buttons::TXButton>("RefreshDrivesBtn")->SetCaption(LgText(TextRefreshDrives));
  Part<XMorel::VCL::Labels::TXLabel>("Label1")->SetCaption(LgText(TextDriveExplanation));
  Part<XMorel::VCL::Labels::TXLinkLabel>("CardHelpLabel")->SetCaption(LgText(TextCardHelp));
  Part<TXGroupBox>("SizeGroupBox")->SetCaption(LgText(TextSelectSize));
  Part<TXRadioButton>("FixedSizeBtn")->SetCaption(LgText(TextPredefinedSize));
  Part<TXRadioButton>("CustomSizeBtn")->SetCaption(LgText(TextCustomSize));
  Part<XMorel::VCL::Labels::TXLabel>("Label2")->SetCaption(LgText(TextSizeExplanation));
  if (!fHelpDlg || !XMorel::Lg::CurrentLg) return;
  Rtl::TStream* help = XMorel::Lg::CurrentLg->GetBinaryItem(QStringLiteral("vqycardhelp"));
  help->SetPosition(0);
  fHelpDlg->Data()->LoadFromStream(QStringLiteral(".rtf"), help);
}

void TXKestDiskFrm::UpdatePageData(IXNotification<>*) { SendDrive(); }

int64_t TXKestDiskFrm::SelectedSize() const {
  if (!Part<TXGroupBox>("SizeGroupBox")->Visible()) return 0;
  if (Part<TXRadioButton>("FixedSizeBtn")->Checked()) {
    const int index = Part<Rtl::TComboBox>("SizeBox")->ItemIndex();
    return index >= 0 && index < int(PresetSizes.size()) ? int64_t(PresetSizes[size_t(index)].MB) * MB : 0;
  }
  return CustomSizeBytes(Part<Rtl::TEdit>("SizeEdit")->Text(), Part<Rtl::TComboBox>("MBGBComboBox")->ItemIndex() == 1);
}

void TXKestDiskFrm::SendDrive() {
  // Nothing is sent while the frame is read from its definition: the drive box chooses its
  // first drive then, before the frame's observable exists.
  if (ComponentState().Contains(Rtl::csLoading) || !Observable()) return;
  auto notification = XMorel::Wiz::Pages::NewNotification<XCore::IO::Classes::TXDiskAspect>(
      this, DriveBox()->Drive(), fNotReady, SelectedSize());
  static_cast<XCore::IO::Classes::TXDiskAspect*>(notification->GetAspect())->Error = fDriveError;
  Observable()->Notify(notification);
}

void TXKestDiskFrm::DriveBoxChange(Rtl::TObject*) {
  TXGroupBox* sizeGroup = Part<TXGroupBox>("SizeGroupBox");
  auto* sizeEdit = Part<Rtl::TEdit>("SizeEdit");
  if (fDiskIO->Open(DriveBox()->Drive(), ReadMode)) {
    fNotReady = false;
    fDriveError = 0;
    // The volume's size, or the device's where the volume tells none (exFAT, NTFS, ext4 or
    // no file system): the size is asked for only where neither is known.
    const int64_t total = fDiskIO->Info.TotalSpace != 0 ? fDiskIO->Info.TotalSpace : fDiskIO->Info.DiskSize;
    sizeGroup->SetVisible(total == 0);
    if (total == 0) sizeEdit->SetText(XCore::Strings::FormatRatio(double(total), double(GB)));
    fDiskIO->Close();
  } else {
    fDriveError = XCore::Errors::ErrorCode() == CodeAccessDenied ? CodeAccessDenied : CodeDeviceMissing;
    sizeGroup->SetVisible(false);
    fNotReady = true;
    sizeEdit->SetText(QString());
  }
  SendDrive();
}

void TXKestDiskFrm::RefreshDrivesBtnClick(Rtl::TObject* Sender) {
  XShellCtrls::TXDriveComboBox* box = DriveBox();
  QStringList before;
  for (const Rtl::TRawDrive& drive : box->ListedDrives()) before << drive.Path;
  box->RefreshDrives();
  const QList<Rtl::TRawDrive>& listed = box->ListedDrives();
  const auto appeared = std::find_if(listed.begin(), listed.end(),
                                     [&](const Rtl::TRawDrive& Drive) { return !before.contains(Drive.Path); });
  if (appeared != listed.end())
    box->SetItemIndex(int(appeared - listed.begin()));
  else if (box->Items()->Count() > 1)
    box->SetItemIndex(1);
  FitDriveBox();
  DriveBoxChange(Sender);
}

void TXKestDiskFrm::EnableSizeControls() {
  const bool fixed = Part<TXRadioButton>("FixedSizeBtn")->Checked();
  Part<Rtl::TComboBox>("SizeBox")->SetEnabled(fixed);
  Part<Rtl::TEdit>("SizeEdit")->SetEnabled(!fixed);
  Part<Rtl::TComboBox>("MBGBComboBox")->SetEnabled(!fixed);
}

void TXKestDiskFrm::SizeBtnClick(Rtl::TObject*) {
  EnableSizeControls();
  SendDrive();
}

void TXKestDiskFrm::SizeBoxChange(Rtl::TObject*) { SendDrive(); }

void TXKestDiskFrm::SizeEditChange(Rtl::TObject*) { SendDrive(); }

void TXKestDiskFrm::MBGBComboBoxChange(Rtl::TObject*) { SendDrive(); }

void TXKestDiskFrm::CardHelpLabelClick(Rtl::TObject*) { fHelpDlg->Execute(); }

RTL_CLASS_IMPL(TXKestDiskFrm,
  .Method("DriveBoxChange", &TXKestDiskFrm::DriveBoxChange)
  .Method("RefreshDrivesBtnClick", &TXKestDiskFrm::RefreshDrivesBtnClick)
  .Method("SizeBtnClick", &TXKestDiskFrm::SizeBtnClick)
  .Method("SizeBoxChange", &TXKestDiskFrm::SizeBoxChange)
  .Method("SizeEditChange", &TXKestDiskFrm::SizeEditChange)
  .Method("MBGBComboBoxChange", &TXKestDiskFrm::MBGBComboBoxChange)
  .Method("CardHelpLabelClick", &TXKestDiskFrm::CardHelpLabelClick))

}  // namespace XKest::Dlgs::Disk
