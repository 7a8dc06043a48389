#include "XKest.View.VCL.h"

#include "Rtl.Graphics.h"
#include "XKest.Classes.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Containers.Recovery.h"
#include "XMedia.VCL.Graphics.h"

#include <functional>

namespace XKest::View::VCL {

using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXImageObject;

namespace {

TXImageObject* Picture(TXImageCollection* Images, const QString& Name) {
  if (!Images) return nullptr;
  auto* item = dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(Images->FindItem(Name));
  return item && !item->Data()->IsEmpty() ? item->Data() : nullptr;
}

// A picture of the icon size filled with the window colour, drawn on by Draw, then added.
class TIconBuilder {
public:
  TIconBuilder(TXImageCollection* Target, int32_t Width, int32_t Height) : fTarget(Target), fWidth(Width), fHeight(Height) {
    fBitmap->SetPixelFormat(Rtl::pf32bit);
    fBitmap->SetSize(Width, Height);
  }
  Rtl::TCanvas* Fill() {
    Rtl::TCanvas* canvas = fBitmap->Canvas();
    canvas->Brush()->SetColor(Rtl::ColorToRGB(Rtl::clWindow));
    canvas->FillRect(Rtl::Bounds(0, 0, fWidth, fHeight));
    return canvas;
  }
  Rtl::TRect Whole() const { return Rtl::Bounds(0, 0, fWidth, fHeight); }
  void Add(const QString& Name, const std::function<void(Rtl::TCanvas*)>& Draw) {
    Rtl::TCanvas* canvas = Fill();
    try {
      Draw(canvas);
    } catch (...) {
    }
    XMedia::Graphics::Containers::AddImageFromGraphic(fTarget, fBitmap.get(), Name);
  }

private:
  TXImageCollection* fTarget;
  int32_t fWidth, fHeight;
  Rtl::TOwned<Rtl::TBitmap> fBitmap{Rtl::New<Rtl::TBitmap>()};
};

// The groups of the type list after its three empty entries, with their pictures.
struct TGroup {
  const char* Small;
  const char* Large;
  int First, Count;
};
constexpr TGroup Groups[] = {
    {"simage", "image", 3, int(Classes::ImageExtensions.size())},
    {"svideo", "video", 3 + int(Classes::ImageExtensions.size()), int(Classes::VideoExtensions.size())},
    {"saudio", "audio", 3 + int(Classes::ImageExtensions.size() + Classes::VideoExtensions.size()),
     int(Classes::AudioExtensions.size())},
};

}  // namespace

void TXKestVCLViewGear::BuildSmallTypeIcons(int32_t Width, int32_t Height) {
  TXImageCollection* icons = SmallTypeIcons();
  icons->Clear();
  TXImageCollection* images = Skin ? Skin->GetImages() : nullptr;
  TXImageCollection* small = Skin ? Skin->GetSmallExtImages() : nullptr;
  TIconBuilder builder(icons, Width, Height);
  for (int i = 0; i < 2; ++i) {
    if (small && i < small->Count()) icons->Add()->Assign(small->GetItem(i));
    else builder.Add(QString(), [](Rtl::TCanvas*) {});
  }
  for (const TGroup& group : Groups) {
    TXImageObject* groupPicture = Picture(images, QString::fromLatin1(group.Small));
    auto drawGroup = [&](Rtl::TCanvas* Canvas) {
      if (groupPicture) XMedia::VCL::Graphics::DrawImageObject(Canvas, 0, 0, groupPicture);
    };
    if (group.First == 3) builder.Add(QString::fromLatin1(group.Small), drawGroup);
    for (int i = group.First; i < group.First + group.Count; ++i) {
      const QString ext = TypeList()->Strings(i);
      builder.Add(ext, [&](Rtl::TCanvas* Canvas) {
        drawGroup(Canvas);
        if (TXImageObject* own = Picture(small, ext)) XMedia::VCL::Graphics::DrawImageObject(Canvas, 0, 0, own);
      });
    }
  }
}

void TXKestVCLViewGear::BuildLargeTypeIcons(int32_t Width, int32_t Height) {
  TXImageCollection* icons = LargeTypeIcons();
  icons->Clear();
  TXImageCollection* images = Skin ? Skin->GetImages() : nullptr;
  TXImageCollection* large = Skin ? Skin->GetLargeExtImages() : nullptr;
  TIconBuilder builder(icons, Width, Height);
  Rtl::TOwned<XMedia::Classes::TXLanczosKernel> kernel(Rtl::New<XMedia::Classes::TXLanczosKernel>());
  auto stretch = [&](Rtl::TCanvas* Canvas, TXImageObject* Picture) {
    if (Picture) XMedia::VCL::Graphics::StretchImageObject(Canvas, builder.Whole(), Picture, kernel.get());
  };
  for (int i = 0; i < 2; ++i) builder.Add(QString(), [](Rtl::TCanvas*) {});
  for (const TGroup& group : Groups) {
    TXImageObject* groupPicture = Picture(images, QString::fromLatin1(group.Large));
    if (group.First == 3) builder.Add(QString::fromLatin1(group.Large), [&](Rtl::TCanvas* Canvas) { stretch(Canvas, groupPicture); });
    for (int i = group.First; i < group.First + group.Count; ++i) {
      const QString ext = TypeList()->Strings(i);
      builder.Add(ext, [&](Rtl::TCanvas* Canvas) {
        stretch(Canvas, groupPicture);
        stretch(Canvas, Picture(large, ext));
      });
    }
  }
}

RTL_CLASS_IMPL(TXKestVCLViewGear)

}  // namespace XKest::View::VCL
