#include "XShellCtrls.h"

#include "Rtl.ImgList.h"
#include "Rtl.ThemeIcons.h"
#include "XCore.Strings.Recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace XShellCtrls {

namespace {

// The theme icon of each drive type, in type order.
constexpr const char* TypeIcons[] = {"drive-harddisk", "drive-harddisk", "drive-removable-media", "drive-harddisk",
                                     "folder-remote",  "drive-optical",  "drive-harddisk"};

// Labels in the folder's names are escaped the way udev escapes them ("\x20" a blank).
QString Unescape(QString Name) {
  static const QRegularExpression escape(QStringLiteral("\\\\x([0-9a-fA-F]{2})"));
  QByteArray bytes;
  qsizetype last = 0;
  for (auto it = escape.globalMatch(Name); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    bytes += Name.mid(last, match.capturedStart() - last).toUtf8();
    bytes += char(match.captured(1).toInt(nullptr, 16));
    last = match.capturedEnd();
  }
  bytes += Name.mid(last).toUtf8();
  return QString::fromUtf8(bytes);
}

}  // namespace

TXDriveType DriveTypeOf(const Rtl::TRawDrive& Drive) {
  const QString name = QFileInfo(Drive.Path).fileName();
  if (name.startsWith(QLatin1String("sr"))) return dtCDROM;
  if (name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram"))) return dtRAMDISK;
  return Drive.Removable ? dtRemovable : dtFixed;
}

QString DriveCaption(const Rtl::TRawDrive& Drive, const QString& Label) {
  const QString inner = Drive.Path + QStringLiteral(", ") + XCore::Strings::FormatByteSize(Drive.Size);
  return Label.isEmpty() ? QStringLiteral("(%1)").arg(inner) : QStringLiteral("%1 (%2)").arg(Label, inner);
}

void TXDriveComboBox::Construct() {
  inherited::Construct();
  SetStyle(Rtl::csDropDownList);
  fThemeImages = Rtl::New<Rtl::TCustomImageList>(this, 16, 16);
  for (const char* icon : TypeIcons) Rtl::AddThemeIcon(fThemeImages, QString::fromLatin1(icon));
  UpdateImageList();
  if (!IsLoading()) RefreshDrives();
}

void TXDriveComboBox::Loaded() {
  inherited::Loaded();
  RefreshDrives();
}

void TXDriveComboBox::SetDriveTypes(TXDriveTypes Value) {
  fDriveTypes = Value;
  if (IsLoading()) return;
  ApplyFilter();
  SelectDefault();
}

void TXDriveComboBox::SetUseShellImages(bool Value) {
  fUseShellImages = Value;
  UpdateImageList();
  FillItems();
}

void TXDriveComboBox::SetOwnImages(Rtl::TCustomImageList* Value) {
  fOwnImages = Value;
  UpdateImageList();
  FillItems();
}

void TXDriveComboBox::UpdateImageList() {
  SetImages(fOwnImages ? fOwnImages : fUseShellImages ? fThemeImages : nullptr);
}

QString TXDriveComboBox::LabelOf(const QString& Node) const {
  const QDir folder(LabelFolder);
  for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    if (link.isSymLink() && QDir::cleanPath(link.symLinkTarget()) == Node) return Unescape(link.fileName());
  return {};
}

void TXDriveComboBox::RefreshDrives() {
  fAll = Rtl::ListRawDrives(SysClassBlock, MountTable);
  fSystem = -1;
  for (int i = 0; i < fAll.size(); ++i)
    if (fAll[i].MountPoint == QLatin1String("/")) fSystem = i;
  ApplyFilter();
  SelectDefault();
}

void TXDriveComboBox::ApplyFilter() {
  fListed.clear();
  for (const Rtl::TRawDrive& drive : fAll)
    if (fDriveTypes.Contains(DriveTypeOf(drive))) fListed.append(drive);
  FillItems();
}

void TXDriveComboBox::FillItems() {
  Rtl::TComboExItems* items = ItemsEx();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < fListed.size(); ++i) {
    int32_t image = Images() ? int32_t(DriveTypeOf(fListed[i])) : -1;
    if (OnGetImageIndex && Images()) OnGetImageIndex(this, i, image);
    items->AddItem(DriveCaption(fListed[i], LabelOf(fListed[i].Path)), image);
  }
  items->EndUpdate();
  SetItemIndex(-1);
}

void TXDriveComboBox::SelectDefault() {
  try {
    if (fDriveTypes.Contains(dtFixed) && fSystem >= 0) {
      for (int i = 0; i < fListed.size(); ++i)
        if (fListed[i].Path == fAll[fSystem].Path) SetItemIndex(i);
      if (ItemIndex() >= 0) Change();
    }
    if (ItemIndex() < 0 && !fListed.isEmpty()) {
      SetItemIndex(0);
      Change();
    }
  } catch (...) {
  }
}

QString TXDriveComboBox::Drive() const {
  return ItemIndex() >= 0 && ItemIndex() < fListed.size() ? fListed[ItemIndex()].Path : QString();
}

void InitializeShellCtrls() { Rtl::RegisterClass(TXDriveComboBox::StaticClass()); }

void FinalizeShellCtrls() { Rtl::UnRegisterClass(TXDriveComboBox::StaticClass()); }

RTL_CLASS_IMPL(TXDriveComboBox,
  .Property("DriveTypes", &TXDriveComboBox::DriveTypes, &TXDriveComboBox::SetDriveTypes)
  .Property("UseShellImages", &TXDriveComboBox::UseShellImages, &TXDriveComboBox::SetUseShellImages).Default(true)
  .Property("OnGetImageIndex", &TXDriveComboBox::OnGetImageIndex))

}  // namespace XShellCtrls
