// The wizard's choice of the drive (for a recovery and for a card copy) and, for a drive
// that reports no size, of the size to read. Every change goes to the observers as the
// drive, the size in bytes and whether the drive could be opened.
#pragma once

#include "XKest.Frames.h"

#include <array>

namespace XCore::IO::Classes {
class TXDiskIO;
}
namespace XMorel::VCL::Composer {
class TXComposer;
}
namespace XMorel::VCL::Dlgs::Help {
class TXHelpDialog;
}
namespace XShellCtrls {
class TXDriveComboBox;
}

namespace XKest::Dlgs::Disk {

// The predefined sizes of the size box: their texts and sizes in MB.
struct TXPresetSize {
  const char* Text;
  int32_t MB;
};
inline constexpr std::array<TXPresetSize, 18> PresetSizes{{
    {"8 MB", 8},       {"16 MB", 16},     {"32 MB", 32},      {"64 MB", 64},      {"128 MB", 128},    {"256 MB", 256},
    {"512 MB", 512},   {"650 MB", 650},   {"700 MB", 700},    {"1 GB", 1024},     {"2 GB", 2048},     {"4 GB", 4096},
    {"4.7 GB", 4813},  {"8 GB", 8192},    {"16 GB", 16384},   {"32 GB", 32768},   {"64 GB", 65536},   {"128 GB", 131072},
}};

// A custom size: Text read as a number with the library's decimal separator (0 when it is
// none), rounded to the nearest whole number (halves to even), in MB or, with GB, in GB.
int64_t CustomSizeBytes(const QString& Text, bool GB);

class TXKestDiskFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestDiskFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  void Loaded() override;
  void UpdatePageData(IXNotification<>* Notification) override;

  // The size to read: 0 while the size group is hidden (the drive's own size applies).
  int64_t SelectedSize() const;
  bool NotReady() const { return fNotReady; }
  int32_t DriveError() const { return fDriveError; }
  XCore::IO::Classes::TXDiskIO* DiskIO() const { return fDiskIO; }
  XMorel::VCL::Dlgs::Help::TXHelpDialog* HelpDlg() const { return fHelpDlg; }

  // Tests the chosen drive: opened, it is ready and shows the size group only when neither
  // its volume nor the device reports a size; otherwise it is not ready (its error kept).
  // Then sends the drive.
  void DriveBoxChange(Rtl::TObject* Sender);
  // Lists the drives again and chooses the first that was not listed before (a card just
  // inserted); when none appeared and there are several, the second. Then tests it.
  void RefreshDrivesBtnClick(Rtl::TObject* Sender);
  void SizeBtnClick(Rtl::TObject* Sender);
  void SizeBoxChange(Rtl::TObject* Sender);
  void SizeEditChange(Rtl::TObject* Sender);
  void MBGBComboBoxChange(Rtl::TObject* Sender);
  void CardHelpLabelClick(Rtl::TObject* Sender);

protected:
  void EngineLinked() override;
  void ShowFrame() override;
  void UpdateLanguage() override;

private:
  XShellCtrls::TXDriveComboBox* DriveBox() const;
  void SendDrive();
  void EnableSizeControls();
  void FitDriveBox();

  XCore::IO::Classes::TXDiskIO* fDiskIO = nullptr;
  XMorel::VCL::Dlgs::Help::TXHelpDialog* fHelpDlg = nullptr;
  XMorel::VCL::Composer::TXComposer* fComposer = nullptr;
  // The drive box's and the explanation's widths as designed (scaled), once the page showed.
  int fDesignedBoxWidth = 0;
  int fDesignedLabelWidth = 0;
  bool fNotReady = false;
  int32_t fDriveError = 0;
};

}  // namespace XKest::Dlgs::Disk
