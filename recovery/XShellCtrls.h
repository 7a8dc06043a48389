// A drop-down list of the drives that can be read raw, with their icons, filtered by type.
#pragma once

#include "Rtl.ComboBoxEx.h"
#include "Rtl.RawMedia.h"

namespace XShellCtrls {

RTL_ENUM(TXDriveType, dtUnknown, dtNoRoot, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRAMDISK)
using TXDriveTypes = Rtl::TSet<TXDriveType>;

// A removable disk is removable; "sr*" an optical drive; "ram*" and "zram*" RAM disks;
// every other drive (loop devices too) fixed.
TXDriveType DriveTypeOf(const Rtl::TRawDrive& Drive);
// "CARD32 (/dev/sdb1, 7.40 GB)": the label when known, the node and the size, written with
// the library's format settings.
QString DriveCaption(const Rtl::TRawDrive& Drive, const QString& Label);

using TXGetImageIndexEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int Index, int32_t& ImageIndex)>;

class TXDriveComboBox : public Rtl::TCustomComboBoxEx {
  RTL_CLASS(TXDriveComboBox, Rtl::TCustomComboBoxEx)
public:
  using TCustomComboBoxEx::TCustomComboBoxEx;
  void Construct() override;
  void Loaded() override;

  // Where the drives, their mounts and their labels are read; tests give fakes.
  QString SysClassBlock = Rtl::DriveSources().SysClassBlock;
  QString MountTable = Rtl::DriveSources().MountTable;
  QString LabelFolder = Rtl::DriveSources().LabelFolder;

  TXDriveTypes DriveTypes() const { return fDriveTypes; }
  // Lists the drives of these types again (not while loading).
  void SetDriveTypes(TXDriveTypes Value);
  bool UseShellImages() const { return fUseShellImages; }
  void SetUseShellImages(bool Value);
  Rtl::TCustomImageList* OwnImages() const { return fOwnImages; }
  // The caller's icons, used instead of the theme's.
  void SetOwnImages(Rtl::TCustomImageList* Value);
  TXGetImageIndexEvent OnGetImageIndex;

  // The selected drive's device node; empty when none is selected.
  QString Drive() const;
  // Reads the drives again, lists those of DriveTypes and selects: the system drive (the
  // one mounted at "/") when fixed drives are listed, else the first.
  void RefreshDrives();
  // All drives read and the listed ones, in order.
  const QList<Rtl::TRawDrive>& AllDrives() const { return fAll; }
  const QList<Rtl::TRawDrive>& ListedDrives() const { return fListed; }
  int SystemDrive() const { return fSystem; }

private:
  void ApplyFilter();
  void FillItems();
  void SelectDefault();
  void UpdateImageList();
  QString LabelOf(const QString& Node) const;

  TXDriveTypes fDriveTypes{dtUnknown, dtNoRoot, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRAMDISK};
  bool fUseShellImages = true;
  Rtl::TCustomImageList* fOwnImages = nullptr;
  Rtl::TCustomImageList* fThemeImages = nullptr;
  QList<Rtl::TRawDrive> fAll, fListed;
  int fSystem = -1;
};

void InitializeShellCtrls();
void FinalizeShellCtrls();

}  // namespace XShellCtrls
