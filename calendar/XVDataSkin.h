// The base of every calendar frame: bound to a tree gear, it loads the gear's current entry
// into its controls and stores them back; every control that changes data tells the gear.
#pragma once

#include "XMorel.VCL.Frames.h"

#include <initializer_list>

namespace XVDataD {
class TXVTreeGear;
}

namespace XVDataSkin {

// A control's caption from the language table, with English where it has none.
struct TXVCaptionText {
  const char* Name;
  uint32_t TextID;
  const char* Fallback;
};

class TXVDataSkinFre : public XMorel::VCL::Frames::TXCustomFrame {
  RTL_CLASS(TXVDataSkinFre, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  XVDataD::TXVTreeGear* Gear() const { return fGear; }
  // Binds the frame to the gear; here it is only kept.
  virtual void SetGear(XVDataD::TXVTreeGear* Value) { fGear = Value; }
  // The gear's current entry into the controls, and back.
  virtual void LoadData() {}
  virtual void StoreData() {}
  // Marks the gear's data changed (its command -7).
  void DataChanged();
  // The same as an event handler of the frame's controls.
  void DataChangedEvent(Rtl::TObject* Sender) { DataChanged(); }

  // Adapters of LoadData and StoreData to the gear's events.
  void LoadDataEvent(Rtl::TObject*) { LoadData(); }
  void StoreDataEvent(Rtl::TObject*) { StoreData(); }

protected:
  // Gives the named controls their captions.
  void ApplyCaptions(std::initializer_list<TXVCaptionText> Texts);
  // The component of that name on the frame; nil when it has none of that class.
  template <class T>
  T* Part(const char* Name) const {
    return dynamic_cast<T*>(FindComponent(QString::fromLatin1(Name)));
  }

private:
  XVDataD::TXVTreeGear* fGear = nullptr;
};

}  // namespace XVDataSkin
