#include "XKest.Frames.VQYShare.h"

#include "Rtl.Graphics.h"
#include "Rtl.ImgList.h"
#include "Rtl.ToolBars.h"
#include "XKest.View.h"
#include "XPlatform.System.h"

namespace XKest::Frames::VQYShare {

namespace {

struct TXShareSite {
  const char* Action;
  const char* Path;
  const char* Mark;          // the letters of its picture
  Rtl::TColor Color, HotColor;  // its picture's ground, normal and under the mouse
};

constexpr TXShareSite Sites[] = {
    {"actShareFacebook", "share-vqy-fb", "f", 0x985A3B, 0xC98A6B},
    {"actShareGooglePlus", "share-vqy-gplus", "g+", 0x3A4BDD, 0x6A7BFF},
    {"actShareTwitter", "share-vqy-twitt", "t", 0xF2A11D, 0xFFC95D},
    {"actSharePinterest", "share-vqy-pinto", "p", 0x2318BD, 0x5348ED},
};

// A 23 x 23 picture: the site's mark in white on its colour.
void AddPicture(Rtl::TCustomImageList* List, const char* Mark, Rtl::TColor Color) {
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  bitmap->SetPixelFormat(Rtl::pf24bit);
  bitmap->SetSize(List->Width(), List->Height());
  Rtl::TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(Color);
  canvas->FillRect(Rtl::Rect(0, 0, List->Width(), List->Height()));
  canvas->Font()->SetColor(Rtl::clWhite);
  canvas->Font()->SetStyle({Rtl::fsBold});
  canvas->Font()->SetHeight(-15);
  const QString mark = QString::fromLatin1(Mark);
  canvas->TextOut((List->Width() - canvas->TextWidth(mark)) / 2, (List->Height() - canvas->TextHeight(mark)) / 2, mark);
  List->Add(bitmap.get(), nullptr);
}

QString SiteAddress() {
  QString site = QStringLiteral(TARNWICK_SITE_URL);
  while (site.endsWith(u'/')) site.chop(1);
  return site;
}

}  // namespace

QString ShareAddress(const QString& Path) { return SiteAddress() + u'/' + Path; }

Rtl::TToolBar* TXVQYShareFrm::ToolBar1() const {
  return dynamic_cast<Rtl::TToolBar*>(FindComponent(QStringLiteral("ToolBar1")));
}
Rtl::TCustomImageList* TXVQYShareFrm::Images() const {
  return dynamic_cast<Rtl::TCustomImageList*>(FindComponent(QStringLiteral("Images")));
}
Rtl::TCustomImageList* TXVQYShareFrm::HotImages() const {
  return dynamic_cast<Rtl::TCustomImageList*>(FindComponent(QStringLiteral("HotImages")));
}

void TXVQYShareFrm::InitFrame() {
  inherited::InitFrame();
  if (Rtl::Screen()->PixelsPerInch() != 96) Padding()->SetTop(XPlatform::System::ScaleByDPI(2));
  Images()->Clear();
  HotImages()->Clear();
  for (const TXShareSite& site : Sites) {
    AddPicture(Images(), site.Mark, site.Color);
    AddPicture(HotImages(), site.Mark, site.HotColor);
  }
}

void TXVQYShareFrm::ShareActionExecute(Rtl::TObject* Sender) {
  auto* action = dynamic_cast<Rtl::TComponent*>(Sender);
  if (!action) return;
  for (const TXShareSite& site : Sites)
    if (action->Name() == QLatin1String(site.Action)) {
      const QString address = ShareAddress(QString::fromLatin1(site.Path));
      if (!XPlatform::System::BVSystem()->Open(address)) View::ShowNoOpenerMessage(address);
    }
}

void InitializeVQYShare() { Rtl::RegisterClasses({TXVQYShareFrm::StaticClass()}); }
void FinalizeVQYShare() { Rtl::UnRegisterClasses({TXVQYShareFrm::StaticClass()}); }

RTL_CLASS_IMPL(TXVQYShareFrm,
  .Method("ShareActionExecute", &TXVQYShareFrm::ShareActionExecute))

}  // namespace XKest::Frames::VQYShare
