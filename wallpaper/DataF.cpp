#include "DataF.h"

#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XAdvPanels.h"
#include "XBrindlexData.h"
#include "XBrindlexE.h"
#include "XDlg.h"
#include "XFotoEditionsFrD.h"
#include "XForms.h"
#include "XImageCtrls.h"
#include "XSkin.h"
#include "xmkFormObsidianD.h"
#include "xmkTocD.h"
#include "XFoto.Pack.Headers.h"
#include "XFavIconFrD.h"
#include "XFotoPackE.h"
#include "XFotoPrintD.h"
#include "XMedia.Graphics.Containers.h"
#include "XSlideShowOptionsD.h"
#include "XStdImageD.h"
#include "XDoubleColorFrD.h"
#include "XDesignDef.h"
#include "XVDataD.h"
#include "XVHolidaysFrD.h"
#include "XVQNoteEditorFrD.h"
#include "XVSimpleJournalFrD.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include "Rtl.ComponentParts.h"
#include "Rtl.Streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DataF {

using namespace XMedia::Graphics::Containers;

TData* Data = nullptr;

namespace {

QByteArray Resource(const QString& Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(Rtl::TMemoryStream* Stream, const QByteArray& Bytes) {
  Stream->Clear();
  Stream->WriteBuffer(Bytes.constData(), int32_t(Bytes.size()));
  Stream->SetPosition(0);
}

bool LoadPng(TXImageObject* Image, const QByteArray& Bytes) {
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  return Image->LoadFromStream(QStringLiteral("TPngImage"), stream.get());
}

}  // namespace

void LoadTemplates(TXTemplatesBox* Box, const QString& Table) {
  Box->Items()->Clear();
  for (const QByteArray& raw : Resource(QStringLiteral(":/vorn/") + Table).split('\n')) {
    const QByteArray line = raw.trimmed();
    const qsizetype equals = line.indexOf('=');
    if (line.isEmpty() || line.startsWith('#') || equals <= 0) continue;
    const QString name = QString::fromUtf8(line.left(equals));
    const QString design = QString::fromUtf8(line.mid(equals + 1));
    TXTemplateItem* item = Box->Items()->Add();
    item->SetDisplayName(name);
    LoadPng(item->Data(), Resource(QStringLiteral(":/vorn/thumbs/%1.png").arg(design)));
    WriteBytes(item->TemplateData()->DataStream(), Resource(QStringLiteral(":/vorn/pages/%1.page").arg(design)));
  }
}

namespace {

// Fills Images with each image of the built-in folder, named after its file.
void FillImages(TXImageCollection* Images, const QString& Folder) {
  Images->Clear();
  const QDir folder(QStringLiteral(":/vorn/images/") + Folder);
  for (const QFileInfo& file :
       folder.entryInfoList({QStringLiteral("*.png"), QStringLiteral("*.ico")}, QDir::Files, QDir::Name)) {
    TXImageItem* item = Images->Add();
    item->SetDisplayName(file.completeBaseName());
    Rtl::TOwned<Rtl::TBytesStream> bytes = Rtl::MakeOwned<Rtl::TBytesStream>(Resource(file.filePath()));
    const QString graphic = file.suffix() == u"ico" ? QStringLiteral("TIcon") : QStringLiteral("TPngImage");
    if (!item->Data()->LoadFromStream(graphic, bytes.get())) Images->Delete(item->Index());
  }
}

// The built-in favourite icons form one group.
void LoadFavIcons(TXImagesGroupBox* Box) {
  TXImageGroupCollection* groups = Box->Images()->Groups();
  groups->Clear();
  TXImageGroupItem* group = groups->Add();
  group->SetDisplayName(QStringLiteral("FavIcons"));
  FillImages(group->Images(), QStringLiteral("FavIcons"));
}

// The dark form skin is the program's skin "Skin", which the hot spots' pop-ups name and
// whose form skin data frame the settings window; the editions page and the updates dialog
// show the table-of-contents glyphs.
void UseSkinModules(XBrindlexE::TXBrindlexEngine* Engine) {
  if (xmkFormObsidianD::TxmkFormObsidian* obsidian = xmkFormObsidianD::xmkFormObsidian()) {
    XSkin::RegisterSkin(obsidian->Skin(), QStringLiteral("Skin"));
    XForms::TXFormStyle* style = Engine->SettingsWindow()->XStyle();
    style->SetSkinStyle(QStringLiteral("Skin"));
    style->SetSkinData(dynamic_cast<XForms::TXCustomFormSkinData*>(
        obsidian->Skin()->FindSkinData(style->SkinDataName(), XForms::TXCustomFormSkinData::StaticClass())));
  }
  if (xmkTocD::TxmkToc* toc = xmkTocD::xmkToc()) {
    Engine->EditionsPage()->SetGlyphs(toc->TocGlyphGroup());
    Engine->UpdatesDialog()->SetGlyphs(toc->TocGlyphGroup());
  }
}

}  // namespace

void LoadImages(TXImagesBox* Box, const QString& Folder) { FillImages(Box->Images(), Folder); }

void TData::Construct() {
  inherited::Construct();
  fAdvStream = Rtl::New<TXDataBox>(this);
  fAdvStream->SetName(QStringLiteral("AdvStream"));
  fSlideLayout = Rtl::New<TXDataBox>(this);
  fSlideLayout->SetName(QStringLiteral("SlideLayout"));
  if (!Data) Data = this;
}

void TData::Destroy() {
  if (Data == this) Data = nullptr;
  inherited::Destroy();
}

template <class T>
T* TData::Part(const char* Name) const {
  return Rtl::RequiredComponent<T>(this, QString::fromLatin1(Name));
}

XFoto::Pack::Headers::TXFotoPackHeaders* TData::Titles() const {
  return Part<XFoto::Pack::Headers::TXFotoPackHeaders>("Titles");
}
XFotoPackE::TXWInitFotoPacks* TData::InitPacks() const { return Part<XFotoPackE::TXWInitFotoPacks>("InitPacks"); }
TXTemplatesBox* TData::PrintTemplates() const { return Part<TXTemplatesBox>("PrintTemplates"); }
TXTemplatesBox* TData::Layouts() const { return Part<TXTemplatesBox>("Layouts"); }
TXImagesBox* TData::WEImages() const { return Part<TXImagesBox>("WEImages"); }
TXImagesBox* TData::XImg() const { return Part<TXImagesBox>("XImg"); }
TXImagesGroupBox* TData::FavIcons() const { return Part<TXImagesGroupBox>("FavIcons"); }
XAdv::TXAdv* TData::Adv() const { return Part<XAdv::TXAdv>("Adv"); }
XBrindlexE::TXBrindlexEngine* TData::WEngine() const { return Part<XBrindlexE::TXBrindlexEngine>("WEngine"); }
XSlideShowOptionsD::TXSlideShowOptionsDialog* TData::SlideShowOptionsDlg() const {
  return Part<XSlideShowOptionsD::TXSlideShowOptionsDialog>("SlideShowOptionsDlg");
}
XFotoPrintD::TXFotoPrintDialog* TData::FotoPrintDlg() const { return Part<XFotoPrintD::TXFotoPrintDialog>("FotoPrintDlg"); }
XFavIconFrD::TXFavIconDialog* TData::FavIconDlg() const { return Part<XFavIconFrD::TXFavIconDialog>("FavIconDlg"); }
XDoubleColorFrD::TXDoubleColorDialog* TData::DoubleColorDlg() const {
  return Part<XDoubleColorFrD::TXDoubleColorDialog>("DoubleColorDlg");
}
XStdImageD::TXStdColorDialog* TData::ColorDlg() const { return Part<XStdImageD::TXStdColorDialog>("ColorDlg"); }
XVData::Classes::TXVCalendars* TData::Calendars() const { return Part<XVData::Classes::TXVCalendars>("Calendars"); }
XVActiveCalendarE::TXVActiveCalendarEngine* TData::CalendarEngine() const {
  return Part<XVActiveCalendarE::TXVActiveCalendarEngine>("CalendarEngine");
}

void TData::DataModuleCreate(Rtl::TObject*) {
  fIni = Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr);
  fIni->Clear();
  fAdvClients = Rtl::New<XAdv::Classes::TXAdvData>();

  LoadTemplates(Layouts(), QStringLiteral("Layouts.txt"));
  LoadTemplates(PrintTemplates(), QStringLiteral("PrintTemplates.txt"));
  LoadImages(WEImages(), QStringLiteral("WEImages"));
  LoadImages(XImg(), QStringLiteral("XImg"));
  LoadFavIcons(FavIcons());
  UseSkinModules(WEngine());
  WriteBytes(fSlideLayout->Data()->DataStream(), Resource(QStringLiteral(":/vorn/pages/slide.page")));

  WEngine()->SetHeaders(Titles());
  WEngine()->SetInitFotoPacks(InitPacks());
  WEngine()->PrintTemplates = PrintTemplates();
  CalendarEngine()->SetCalendars(Calendars());
  WEngine()->CalendarEngine = CalendarEngine();
  WireCalendarDialogs();
  if (TXImageObject* journalIcon = XImgImage("JournalIcon")) Calendars()->SetDefaultJournalImage(journalIcon);
  if (TXImageObject* hot = XImgImage("hot_ex")) XDesignDef::DefaultDayPicture()->Assign(hot);
  if (TXImageObject* marker = XImgImage("note_ex")) XDesignDef::MoreTextMarker()->Assign(marker);

  XAdv::Classes::TXAdvData* ads = Adv()->Data();
  for (const char* name : BillboardNames) ads->AddBillboard(QString::fromLatin1(name), false);
  WEngine()->UpdatedFloat()->Panel()->SetAdvData(ads);
}

TXImageObject* TData::XImgImage(const char* Name) const {
  const int index = XImg()->Images()->IndexOfName(QString::fromLatin1(Name));
  return index >= 0 ? XImg()->Images()->GetItem(index)->Data() : nullptr;
}

void TData::WireCalendarDialogs() {
  XBrindlexE::TXBrindlexEngine* engine = WEngine();
  for (XVDataD::TXCustomVDataGear* gear : {static_cast<XVDataD::TXCustomVDataGear*>(engine->HolidaysPage()->DataGear()),
                                           static_cast<XVDataD::TXCustomVDataGear*>(engine->JournalWindow()->DataGear()),
                                           static_cast<XVDataD::TXCustomVDataGear*>(engine->QuickNoteWindow()->DataGear())}) {
    gear->SetEngine(CalendarEngine());
    gear->SetImageDlg(FavIconDlg());
    gear->SetColorDlg(ColorDlg());
    gear->SetDoubleColorDlg(DoubleColorDlg());
  }
}

void TData::DataModuleDestroy(Rtl::TObject*) {
  Rtl::FreeAndNil(fIni);
  Rtl::FreeAndNil(fAdvClients);
}

namespace {
const std::initializer_list<Rtl::TClass>& Classes() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TData::StaticClass(), XFoto::Pack::Headers::TXFotoPackHeaders::StaticClass(),
      XFotoPackE::TXWInitFotoPacks::StaticClass(), TXTemplatesBox::StaticClass(), TXImagesBox::StaticClass(),
      TXImagesGroupBox::StaticClass(), XAdv::TXAdv::StaticClass(), XBrindlexE::TXBrindlexEngine::StaticClass(),
      XSlideShowOptionsD::TXSlideShowOptionsDialog::StaticClass(), XVData::Classes::TXVCalendars::StaticClass(),
      XVActiveCalendarE::TXVActiveCalendarEngine::StaticClass(), XDoubleColorFrD::TXDoubleColorDialog::StaticClass(),
      XStdImageD::TXStdColorDialog::StaticClass(), XFotoPrintD::TXFotoPrintDialog::StaticClass(),
      XFavIconFrD::TXFavIconDialog::StaticClass()};
  return classes;
}
}  // namespace

void InitializeDataF() { Rtl::RegisterClasses(Classes()); }
void FinalizeDataF() { Rtl::UnRegisterClasses(Classes()); }

RTL_CLASS_IMPL(TData,
  .Method("DataModuleCreate", &TData::DataModuleCreate)
  .Method("DataModuleDestroy", &TData::DataModuleDestroy))

}  // namespace DataF
