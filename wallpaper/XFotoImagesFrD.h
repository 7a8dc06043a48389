// The images dialog: per monitor, which photographs of the installed packs are used, how
// often and in which order they change, where they are placed and how large the
// thumbnails are shown. Every change is written into that monitor's settings at once and
// the engine is told with a command.
#pragma once

#include "Rtl.Forms.h"
#include "XFotoDlgs.h"

#include <vector>

namespace XBrindlexData {
class TXBrindlexIniObject;
}
namespace XFoto::Pack {
class TXFotoPackHeader;
}
namespace XFoto::Ini {
class TXFotoPackIniObject;
}
namespace XMedia::Graphics::Containers {
class TXThnImageCollection;
class TXImagesBox;
}  // namespace XMedia::Graphics::Containers
namespace XIThnPanels {
class TXIThnPanelsBox;
}
namespace XIPanels {
class TXIPanelList;
class TXIPanel;
}  // namespace XIPanels
namespace Rtl {
class TCustomComboBox;
class TCheckBox;
}  // namespace Rtl

namespace XFotoImagesFrD {

class TXFotoImagesDialog;

class TXFotoImagesFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoImagesFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;
  void Destroy() override;
  void UpdateLanguage();

  // The dialog that posts the commands and the settings the controls write into.
  void SetSettings(TXFotoImagesDialog* Dialog, XBrindlexData::TXBrindlexIniObject* Desktop);
  // The monitor chosen in MonitorsBox.
  int32_t Monitor() const;
  XFoto::Ini::TXFotoPackIniObject* MonitorPack() const;
  // Shows the chosen monitor's frequency, order, position and thumbnail size.
  void ShowMonitorSettings();
  // Writes the view's ticks and collapsed groups into the chosen monitor's settings.
  void StoreChecks();
  // Empties the view and sizes its thumbnails as the chosen monitor says.
  void SetThumbnailSize();
  // One pack's thumbnails from First on, in the group of its group title (a group of its
  // own without one), ticked as the chosen monitor's settings say.
  void AddPackThumbnails(XFoto::Pack::TXFotoPackHeader* Header, XMedia::Graphics::Containers::TXThnImageCollection* Thumbnails,
                         int First);

  // Without any photo pack the view gives its place to the words on how to get photos.
  void ShowImagesOrHowToGetThem();

  Rtl::TCustomComboBox* Box(const QString& Name) const;
  Rtl::TCheckBox* RandomImagesBtn() const;
  XIThnPanels::TXIThnPanelsBox* ImagesView() const;
  Rtl::TControl* NoImagesLabel() const;

  void MonitorsBoxChange(Rtl::TObject* Sender);
  void FrequencyBoxChange(Rtl::TObject* Sender);
  void RandomImagesBtnClick(Rtl::TObject* Sender);
  void PositionBoxChange(Rtl::TObject* Sender);
  void ThnSizeBoxChange(Rtl::TObject* Sender);
  void ImgCheckAllBtnClick(Rtl::TObject* Sender);
  void ImgUncheckAllBtnClick(Rtl::TObject* Sender);
  void MyImagesBtnClick(Rtl::TObject* Sender);

private:
  // One pack shown in the view: its group, its group key parts and its panels.
  struct TPackEntry {
    XIPanels::TXIPanelList* List = nullptr;
    QString GroupTitle, GroupName, PackPath;
    int First = 0, Count = 0;
  };
  // Ticks or unticks every photo and group of the page.
  void TickEveryPhoto(bool Checked);
  void ItemChosen(Rtl::TObject* Sender);
  void ItemButton(Rtl::TObject* Sender, int32_t Hit, int32_t X, int32_t Y);
  // Ticks the groups and photos as monitor Monitor's settings say.
  void ApplyChecks(int32_t Monitor);
  bool FotoChecked(const QString& Address, int32_t Monitor) const;
  void FillBoxes();
  void PostCommand(const QString& Command, const QString& Args = {});
  static QString AddressOf(XIPanels::TXIPanel* Panel);

  TXFotoImagesDialog* fDialog = nullptr;
  XBrindlexData::TXBrindlexIniObject* fDesktop = nullptr;
  std::vector<TPackEntry> fPacks;
  int32_t fShownMonitor = 0;
  bool fUpdating = false;
};

class TXFotoImagesDialog : public XFotoDlgs::TXCustomFotoImagesDialog {
  RTL_CLASS(TXFotoImagesDialog, XFotoDlgs::TXCustomFotoImagesDialog)
public:
  using TXCustomFotoImagesDialog::TXCustomFotoImagesDialog;
  void UpdateLanguage() override;

  XBrindlexData::TXBrindlexIniObject* Desktop() const { return fDesktop; }
  void SetDesktop(XBrindlexData::TXBrindlexIniObject* Value) { fDesktop = Value; }
  TXFotoImagesFre* Frame() const { return dynamic_cast<TXFotoImagesFre*>(ContentFrame()); }

  void SetThumbnailSize();
  void AddPackThumbnails(XFoto::Pack::TXFotoPackHeader* Header, XMedia::Graphics::Containers::TXThnImageCollection* Thumbnails,
                         int First);

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;

private:
  XBrindlexData::TXBrindlexIniObject* fDesktop = nullptr;
};

void InitializeFotoImagesFrD();
void FinalizeFotoImagesFrD();

}  // namespace XFotoImagesFrD
