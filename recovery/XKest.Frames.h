// The base of the recovery wizard's page frames: a 624 x 356 frame that keeps the recovery
// engine it is linked to and is scaled from 96 pixels per inch to the screen.
#pragma once

#include "XKest.View.Pages.VQY.h"
#include "XMorel.VCL.Frames.h"
#include "Rtl.ComponentParts.h"

namespace XKest::Engine {
class TXKestEngine;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}

namespace XKest::Frames {

class TXCustomKestFrame : public XMorel::VCL::Frames::TXCustomFrame, public View::Pages::IXKestEngineLink {
  RTL_CLASS(TXCustomKestFrame, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;
  void AfterConstruction() override;

  Engine::TXKestEngine* KestEngine() const { return fEngine; }
  // Keeps the engine, then runs EngineLinked.
  void LinkEngine(Engine::TXKestEngine* Engine) override;

protected:
  // The set-up that needs the engine (its skin, its settings).
  virtual void EngineLinked() {}
  // The named component of the frame's definition, of class T (raises when missing).
  template <class T>
  T* Part(const char* Name) const {
    return Rtl::RequiredComponent<T>(this, QString::fromLatin1(Name));
  }
  // The skin's picture of that name; nil when the engine or the skin has none.
  XMedia::Graphics::Containers::TXImageObject* SkinPicture(const QString& Name) const;

private:
  Engine::TXKestEngine* fEngine = nullptr;
};

void InitializeKestFrames();
void FinalizeKestFrames();

}  // namespace XKest::Frames

namespace XKest::Dlgs {
using XCore::Engine::IXNotification;
}
