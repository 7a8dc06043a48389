#include "XFotoImagesFrD.h"

#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "XBrindlexData.h"
#include "XExtCtrls.h"
#include "XFoto.Ini.h"
#include "XFoto.Pack.h"
#include "XIThnPanels.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"

using namespace Rtl;
using XBrindlexData::TXBrindlexIniObject;
using XFoto::Ini::TXFotoPackIniObject;
using XIPanels::TXIPanel;
using XIPanels::TXIPanelList;

namespace XFotoImagesFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00510701, TextMonitor = 0x00510702, TextUseImages = 0x00510703,
                   TextCheckAll = 0x00510704, TextUncheckAll = 0x00510705, TextReplace = 0x00510706,
                   TextRandom = 0x00510707, TextPosition = 0x00510708, TextThnSize = 0x00510709,
                   TextMyImages = 0x0051070A, TextNoImages = 0x0051070B;
// The entries of the frequency, position and thumbnail size boxes.
constexpr uint32_t FrequencyTexts[] = {0x00510710, 0x00510711, 0x00510712, 0x00510713,
                                       0x00510714, 0x00510715, 0x00510716, 0x00510717};
constexpr uint32_t PositionTexts[] = {0x00510720, 0x00510721, 0x00510722, 0x00510723,
                                      0x00510724, 0x00510725, 0x00510726, 0x00510727};
constexpr uint32_t ThnSizeTexts[] = {0x00510730, 0x00510731, 0x00510732};

// The thumbnail buttons: information, print, delete.
constexpr int32_t ButtonCopyright = 30, ButtonPrint = 31, ButtonDelete = 32;

void FillBox(TCustomComboBox* Box, const uint32_t* Texts, size_t Count) {
  const int index = Box->ItemIndex();
  Box->Items()->Clear();
  for (size_t i = 0; i < Count; ++i) Box->Items()->Add(LgText(Texts[i]));
  Box->SetItemIndex(index);
}

}  // namespace

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoImagesFre,
  .Method("MonitorsBoxChange", &TXFotoImagesFre::MonitorsBoxChange)
  .Method("FrequencyBoxChange", &TXFotoImagesFre::FrequencyBoxChange)
  .Method("RandomImagesBtnClick", &TXFotoImagesFre::RandomImagesBtnClick)
  .Method("PositionBoxChange", &TXFotoImagesFre::PositionBoxChange)
  .Method("ThnSizeBoxChange", &TXFotoImagesFre::ThnSizeBoxChange)
  .Method("ImgCheckAllBtnClick", &TXFotoImagesFre::ImgCheckAllBtnClick)
  .Method("ImgUncheckAllBtnClick", &TXFotoImagesFre::ImgUncheckAllBtnClick)
  .Method("MyImagesBtnClick", &TXFotoImagesFre::MyImagesBtnClick))

void TXFotoImagesFre::Construct() {
  inherited::Construct();
  XIThnPanels::TXIThnPanels* groups = ImagesView()->Groups();
  groups->SetOptCheckBox(true);
  groups->SetOptKeepAspectRatio(true);
  groups->SetButtonImages(dynamic_cast<XMedia::Graphics::Containers::TXImagesBox*>(FindComponent("ImgButtons")));
  groups->SetHotButtonImages(dynamic_cast<XMedia::Graphics::Containers::TXImagesBox*>(FindComponent("ImgHotButtons")));
  // A click (each of a double click too) chooses a photo; the keys only move the selection,
  // and Space ticks.
  groups->OnItemClick = TNotifyEvent(this, &TXFotoImagesFre::ItemChosen);
  groups->OnItemMouseBtnLeft = XIPanels::TXMouseHitEvent(this, &TXFotoImagesFre::ItemButton);
  UpdateLanguage();
}

void TXFotoImagesFre::Destroy() {
  fPacks.clear();
  inherited::Destroy();
}

TCustomComboBox* TXFotoImagesFre::Box(const QString& Name) const { return dynamic_cast<TCustomComboBox*>(FindComponent(Name)); }
TCheckBox* TXFotoImagesFre::RandomImagesBtn() const {
  return dynamic_cast<TCheckBox*>(FindComponent(QStringLiteral("RandomImagesBtn")));
}
XIThnPanels::TXIThnPanelsBox* TXFotoImagesFre::ImagesView() const {
  return dynamic_cast<XIThnPanels::TXIThnPanelsBox*>(FindComponent(QStringLiteral("ImagesView")));
}

TControl* TXFotoImagesFre::NoImagesLabel() const { return dynamic_cast<TControl*>(FindComponent(QStringLiteral("NoImagesLabel"))); }

void TXFotoImagesFre::ShowImagesOrHowToGetThem() {
  const bool none = ImagesView()->Groups()->GroupList()->Count() == 0;
  ImagesView()->SetVisible(!none);
  NoImagesLabel()->SetVisible(none);
}

void TXFotoImagesFre::UpdateLanguage() {
  const std::pair<const char*, uint32_t> captions[] = {
      {"Label1", TextMonitor},         {"UseImagesGroup", TextUseImages},       {"ImgCheckAllBtn", TextCheckAll},
      {"ImgUncheckAllBtn", TextUncheckAll}, {"ReplaceWallpaperGroup", TextReplace}, {"RandomImagesBtn", TextRandom},
      {"ImagePositionGroup", TextPosition}, {"ThumbnailsSizeGroup", TextThnSize},  {"MyImagesBtn", TextMyImages},
      {"NoImagesLabel", TextNoImages}};
  for (const auto& [name, id] : captions) dynamic_cast<TControl*>(FindComponent(name))->SetCaption(LgText(id));
  const bool updating = std::exchange(fUpdating, true);
  FillBox(Box("FrequencyBox"), FrequencyTexts, std::size(FrequencyTexts));
  FillBox(Box("PositionBox"), PositionTexts, std::size(PositionTexts));
  FillBox(Box("ThnSizeBox"), ThnSizeTexts, std::size(ThnSizeTexts));
  fUpdating = updating;
}

void TXFotoImagesFre::SetSettings(TXFotoImagesDialog* Dialog, TXBrindlexIniObject* Desktop) {
  fDialog = Dialog;
  fDesktop = Desktop;
  fShownMonitor = Monitor();
  ShowMonitorSettings();
  ShowImagesOrHowToGetThem();
}

int32_t TXFotoImagesFre::Monitor() const { return XExtCtrls::SafeItemIndex(Box("MonitorsBox")); }

TXFotoPackIniObject* TXFotoImagesFre::MonitorPack() const {
  if (!fDesktop) return nullptr;
  const int32_t monitor = Monitor();
  return monitor < fDesktop->Monitors()->Count() ? fDesktop->Monitors()->GetItem(monitor)->FotoPack() : nullptr;
}

void TXFotoImagesFre::ShowMonitorSettings() {
  TXFotoPackIniObject* pack = MonitorPack();
  if (!pack) return;
  const bool updating = std::exchange(fUpdating, true);
  // A custom frequency is not offered: no entry shows it.
  Box("FrequencyBox")->SetItemIndex(pack->Frequency == XFoto::Ini::wfCustom ? -1 : int(pack->Frequency));
  Box("ThnSizeBox")->SetItemIndex(int(pack->ThnSize));
  RandomImagesBtn()->SetChecked(pack->RandomImages);
  const auto position = fDesktop->Monitors()->GetItem(Monitor())->Design()->ImagePosition;
  Box("PositionBox")->SetItemIndex(int(position) - 1);
  fUpdating = updating;
}

QString TXFotoImagesFre::AddressOf(TXIPanel* Panel) {
  auto* item = dynamic_cast<TCollectionItem*>(Panel->Data());
  return item ? item->GetDisplayName() : QString();
}

void TXFotoImagesFre::StoreChecks() {
  if (!fDesktop) return;
  std::vector<XBrindlexData::TXPanelGroupState> groups;
  for (const TPackEntry& pack : fPacks) {
    XBrindlexData::TXPanelGroupState state;
    state.GroupName = pack.GroupName;
    state.PackPath = pack.PackPath;
    state.Checked = pack.List->GroupPanel()->Checked();
    state.Closed = pack.List->GroupPanel()->RollUpState();
    for (int i = pack.First; i < pack.First + pack.Count && i < pack.List->Count(); ++i)
      state.Fotos.push_back({AddressOf(pack.List->GetItem(i)), pack.List->GetItem(i)->Checked()});
    groups.push_back(std::move(state));
  }
  fDesktop->StorePanelState(Monitor(), groups);
}

bool TXFotoImagesFre::FotoChecked(const QString& Address, int32_t Monitor) const {
  XBrindlexData::TXBrindlexIniItem* item = fDesktop ? fDesktop->FindFoto(Address) : nullptr;
  return !item || !item->HiddenOn(Monitor);
}

void TXFotoImagesFre::ApplyChecks(int32_t Monitor) {
  if (!fDesktop || Monitor >= fDesktop->Monitors()->Count()) return;
  TXFotoPackIniObject* settings = fDesktop->Monitors()->GetItem(Monitor)->FotoPack();
  for (const TPackEntry& pack : fPacks) {
    const QString key = XBrindlexData::PackGroupKey(pack.GroupName, pack.PackPath);
    pack.List->GroupPanel()->SetChecked(XBrindlexData::IsPackGroupChecked(settings, key));
    pack.List->GroupPanel()->SetRollUpState(XBrindlexData::IsPackGroupClosed(settings, key));
    for (int i = pack.First; i < pack.First + pack.Count && i < pack.List->Count(); ++i)
      pack.List->GetItem(i)->SetChecked(FotoChecked(AddressOf(pack.List->GetItem(i)), Monitor));
  }
}

void TXFotoImagesFre::SetThumbnailSize() {
  XIThnPanels::TXIThnPanels* groups = ImagesView()->Groups();
  groups->Clear();
  fPacks.clear();
  TXFotoPackIniObject* pack = MonitorPack();
  const int size = pack ? int(pack->ThnSize) : -1;
  if (size >= 0 && size < int(std::size(XIThnPanels::ThnSizeColumns))) {
    const int column = XIThnPanels::ThnSizeColumns[size];
    groups->SetThumbSize(XIThnPanels::ThnSizeWidths[column], XIThnPanels::ThnSizeHeights3x2[column], groups->Border());
  }
  ShowImagesOrHowToGetThem();
}

void TXFotoImagesFre::AddPackThumbnails(XFoto::Pack::TXFotoPackHeader* Header,
                                        XMedia::Graphics::Containers::TXThnImageCollection* Thumbnails, int First) {
  // A pack that gave no thumbnails (its file gone from the disk, or no photos) has nothing to
  // tick: it gets no group of its own.
  if (!Header || !Thumbnails || std::max(First, 0) >= Thumbnails->Count()) return;
  XIThnPanels::TXIThnPanels* groups = ImagesView()->Groups();
  const QString title = Header->GroupTitleText;
  TXIPanelList* list = nullptr;
  if (!title.isEmpty())
    for (const TPackEntry& pack : fPacks)
      if (pack.GroupTitle == title) list = pack.List;
  if (!list) {
    list = groups->AddGroup();
    list->GroupPanel()->ToolPanel()->SetCaption(title.isEmpty() ? Header->TitleText : title);
  }
  TPackEntry entry{list, title, Header->GroupName, Header->PackPath, list->Count(), 0};
  const int32_t monitor = Monitor();
  TXFotoPackIniObject* settings = MonitorPack();
  const QString key = XBrindlexData::PackGroupKey(Header);
  list->GroupPanel()->SetChecked(!settings || XBrindlexData::IsPackGroupChecked(settings, key));
  list->GroupPanel()->SetRollUpState(settings && XBrindlexData::IsPackGroupClosed(settings, key));
  for (int i = std::max(First, 0); i < Thumbnails->Count(); ++i) {
    TXIPanel* panel = list->AddItem(Thumbnails->GetItem(i));
    panel->SetChecked(FotoChecked(Thumbnails->GetItem(i)->GetDisplayName(), monitor));
    ++entry.Count;
  }
  fPacks.push_back(entry);
  ShowImagesOrHowToGetThem();
}

void TXFotoImagesFre::PostCommand(const QString& Command, const QString& Args) {
  if (fDialog) fDialog->PostEngineCommand(Monitor(), Command, Args);
}

void TXFotoImagesFre::MonitorsBoxChange(TObject*) {
  if (fUpdating) return;
  // The view still shows the ticks of the monitor left: they are stored for it, then the
  // view shows those of the monitor chosen.
  const int32_t chosen = Monitor();
  const bool updating = std::exchange(fUpdating, true);
  Box("MonitorsBox")->SetItemIndex(fShownMonitor);
  StoreChecks();
  Box("MonitorsBox")->SetItemIndex(chosen);
  fUpdating = updating;
  fShownMonitor = chosen;
  ApplyChecks(chosen);
  ShowMonitorSettings();
}

void TXFotoImagesFre::FrequencyBoxChange(TObject*) {
  TXFotoPackIniObject* pack = MonitorPack();
  const int index = Box("FrequencyBox")->ItemIndex();
  if (fUpdating || !pack || index < 0) return;
  pack->Frequency = XFoto::Ini::TXFotoChangeFrequencies(index);
}

void TXFotoImagesFre::RandomImagesBtnClick(TObject*) {
  if (TXFotoPackIniObject* pack = MonitorPack(); pack && !fUpdating) pack->RandomImages = RandomImagesBtn()->Checked();
}

void TXFotoImagesFre::PositionBoxChange(TObject*) {
  const int index = Box("PositionBox")->ItemIndex();
  if (fUpdating || !fDesktop || index < 0 || Monitor() >= fDesktop->Monitors()->Count()) return;
  fDesktop->Monitors()->GetItem(Monitor())->Design()->ImagePosition = XMedia::Types::TXImagePosition(index + 1);
  PostCommand(QStringLiteral("image"));
}

void TXFotoImagesFre::ThnSizeBoxChange(TObject*) {
  TXFotoPackIniObject* pack = MonitorPack();
  const int index = Box("ThnSizeBox")->ItemIndex();
  if (fUpdating || !pack || index < 0 || index == int(pack->ThnSize)) return;
  pack->ThnSize = XMedia::Types::TXThnSize(index);
  // The refill shows the ticks of the settings: those changed since the page opened go there first.
  StoreChecks();
  PostCommand(QStringLiteral("refresh"));
}

void TXFotoImagesFre::TickEveryPhoto(bool Checked) {
  XIPanels::TXIPanelGroupList* groups = ImagesView()->Groups()->GroupList();
  for (int g = 0; g < groups->Count(); ++g) {
    TXIPanelList* group = groups->GetItem(g);
    if (group->GroupPanel()) group->GroupPanel()->SetChecked(Checked);
    if (Checked) group->CheckAll(true);
    else group->UncheckAll(false);
  }
}

void TXFotoImagesFre::ImgCheckAllBtnClick(TObject*) { TickEveryPhoto(true); }

void TXFotoImagesFre::ImgUncheckAllBtnClick(TObject*) { TickEveryPhoto(false); }

void TXFotoImagesFre::MyImagesBtnClick(TObject*) { PostCommand(QStringLiteral("my_images")); }

void TXFotoImagesFre::ItemChosen(TObject* Sender) {
  auto* panel = dynamic_cast<TXIPanel*>(Sender);
  if (!panel) return;
  panel->SetChecked(true);
  if (panel->List() && panel->List()->GroupPanel()) panel->List()->GroupPanel()->SetChecked(true);
  StoreChecks();
  PostCommand(QStringLiteral("image"), AddressOf(panel));
}

void TXFotoImagesFre::ItemButton(TObject* Sender, int32_t Hit, int32_t, int32_t) {
  auto* panel = dynamic_cast<TXIPanel*>(Sender);
  if (!panel) return;
  const std::pair<int32_t, const char*> commands[] = {
      {ButtonCopyright, "copyright"}, {ButtonPrint, "print"}, {ButtonDelete, "delete"}};
  for (const auto& [hit, command] : commands)
    if (hit == Hit) PostCommand(QString::fromLatin1(command), AddressOf(panel));
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoImagesDialog)

void TXFotoImagesDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFotoImagesFre::StaticClass();
}

void TXFotoImagesDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXFotoImagesFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXFotoImagesDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXFotoImagesFre* frame = Frame()) frame->SetSettings(this, fDesktop);
}

void TXFotoImagesDialog::UpdateData() {
  inherited::UpdateData();
  if (TXFotoImagesFre* frame = Frame()) frame->StoreChecks();
}

void TXFotoImagesDialog::SetThumbnailSize() {
  if (TXFotoImagesFre* frame = Frame()) frame->SetThumbnailSize();
}

void TXFotoImagesDialog::AddPackThumbnails(XFoto::Pack::TXFotoPackHeader* Header,
                                           XMedia::Graphics::Containers::TXThnImageCollection* Thumbnails, int First) {
  if (TXFotoImagesFre* frame = Frame()) frame->AddPackThumbnails(Header, Thumbnails, First);
}

void InitializeFotoImagesFrD() {
  RegisterClasses({TXFotoImagesFre::StaticClass(), TXFotoImagesDialog::StaticClass()});
}

void FinalizeFotoImagesFrD() {
  UnRegisterClasses({TXFotoImagesFre::StaticClass(), TXFotoImagesDialog::StaticClass()});
}

}  // namespace XFotoImagesFrD
