// The wallpaper program's main data module: the settings, the pack list, the desktop
// engine, the calendar data, the ads and the built-in layouts, print templates and images.
#pragma once

#include "Rtl.Forms.h"
#include "XCore.Streams.Containers.h"

namespace Rtl {
class TMemoryStream;
}
namespace XAdv {
class TXAdv;
}
namespace XAdv::Classes {
class TXAdvData;
}
namespace XBrindlexData {
class TXBrindlexIni;
}
namespace XBrindlexE {
class TXBrindlexEngine;
}
namespace XFoto::Pack::Headers {
class TXFotoPackHeaders;
}
namespace XFotoPackE {
class TXWInitFotoPacks;
}
namespace XMedia::Graphics::Containers {
class TXImagesBox;
class TXImagesGroupBox;
class TXTemplatesBox;
}
namespace XFavIconFrD {
class TXFavIconDialog;
}
namespace XFotoPrintD {
class TXFotoPrintDialog;
}
namespace XSlideShowOptionsD {
class TXSlideShowOptionsDialog;
}
namespace XVData::Classes {
class TXVCalendars;
}
namespace XVActiveCalendarE {
class TXVActiveCalendarEngine;
}

namespace DataF {

using TXDataBox = XCore::Streams::Containers::TXStreamBox<XCore::Streams::Containers::TXStreamObject>;

class TData : public Rtl::TDataModule {
  RTL_CLASS(TData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  void Construct() override;
  void Destroy() override;
  void DataModuleCreate(Rtl::TObject* Sender);
  void DataModuleDestroy(Rtl::TObject* Sender);

  XFoto::Pack::Headers::TXFotoPackHeaders* Titles() const;
  XFotoPackE::TXWInitFotoPacks* InitPacks() const;
  XMedia::Graphics::Containers::TXTemplatesBox* PrintTemplates() const;
  XMedia::Graphics::Containers::TXTemplatesBox* Layouts() const;
  XMedia::Graphics::Containers::TXImagesBox* WEImages() const;
  XMedia::Graphics::Containers::TXImagesBox* XImg() const;
  XMedia::Graphics::Containers::TXImagesGroupBox* FavIcons() const;
  XAdv::TXAdv* Adv() const;
  XBrindlexE::TXBrindlexEngine* WEngine() const;
  XSlideShowOptionsD::TXSlideShowOptionsDialog* SlideShowOptionsDlg() const;
  XFotoPrintD::TXFotoPrintDialog* FotoPrintDlg() const;
  XFavIconFrD::TXFavIconDialog* FavIconDlg() const;
  XVData::Classes::TXVCalendars* Calendars() const;
  XVActiveCalendarE::TXVActiveCalendarEngine* CalendarEngine() const;

  // The built-in ads data (empty: the program carries no ads of its own) and the slide
  // show's page text.
  TXDataBox* AdvStream() const { return fAdvStream; }
  TXDataBox* SlideLayout() const { return fSlideLayout; }

  XBrindlexData::TXBrindlexIni* Ini() const { return fIni; }
  XAdv::Classes::TXAdvData* AdvClients() const { return fAdvClients; }

private:
  template <class T>
  T* Part(const char* Name) const;

  TXDataBox* fAdvStream = nullptr;
  TXDataBox* fSlideLayout = nullptr;
  XBrindlexData::TXBrindlexIni* fIni = nullptr;
  XAdv::Classes::TXAdvData* fAdvClients = nullptr;
};

// The names the billboards of the ads data are registered under.
inline constexpr const char* BillboardNames[] = {"Desktop1", "Desktop2", "Desktop3", "Desktop4",
                                                 "Float",    "UpdatedFloat", "InfoFloat"};

// Fills Box from a names table of built-in pages: one "name=design" line per item, each
// item taking the design's page text and its thumbnail.
void LoadTemplates(XMedia::Graphics::Containers::TXTemplatesBox* Box, const QString& Table);
// Adds each image of the built-in folder to Box, named after its file.
void LoadImages(XMedia::Graphics::Containers::TXImagesBox* Box, const QString& Folder);

extern TData* Data;

void InitializeDataF();
void FinalizeDataF();

}  // namespace DataF
