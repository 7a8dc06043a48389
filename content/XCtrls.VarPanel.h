// The content panel: shows any content object in the first registered frame class that
// accepts it, sizes itself to the content when asked, paints a border and passes clicks on
// the content on as commands; the registry of frame classes and of the content kinds the
// program can show.
#pragma once

#include "XEngine.h"
#include "XMorel.VCL.h"

#include "Rtl.Forms.h"

#include <bitset>

namespace XCtrls::VarPanel {

class TXCustomVarPanel;
class TXVarFrame;

// Content kinds 0 to 255.
using TXContentKinds = std::bitset<256>;
// May change the proposed client size of the panel's parent.
using TXParentResizeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t& Width, int32_t& Height)>;

// What a frame class answers before any frame exists.
class TXVarFrameClass {
public:
  virtual ~TXVarFrameClass() = default;
  virtual bool IsAvailable() const { return true; }
  virtual bool Accepts(Rtl::TObject* Content) const { return false; }
  // A new frame showing Content, sized Width x Height; with AutoSize the content's own
  // size comes back in Width and Height first. None here.
  virtual TXVarFrame* CreateFor(Rtl::TObject* Content, TXCustomVarPanel* Panel, bool AutoSize, int32_t& Height,
                                int32_t& Width) const {
    return nullptr;
  }
};

// The frame that shows one content object inside a panel.
class TXVarFrame : public Rtl::TFrame {
  RTL_CLASS(TXVarFrame, Rtl::TFrame)
public:
  using TComponentKind = void;
  using TFrame::TFrame;
  void Construct() override;

  virtual void BuildContent() {}
  virtual void Activate() {}
  virtual void Deactivate() {}

  // The owner when it is a content panel.
  TXCustomVarPanel* Panel() const { return fPanel; }

protected:
  // Hovering over the content is hovering over the panel.
  void MouseEnter() override;
  void MouseLeave() override;

private:
  TXCustomVarPanel* fPanel = nullptr;
};

// Adds the kind to the registered kinds, the class to the registry unless listed, and the
// kind to the available kinds when the class is available.
void RegisterVarFrame(uint8_t Kind, const TXVarFrameClass* FrameClass);
// Empties the registry and both kind sets.
void ClearVarFrames();
const TXContentKinds& RegisteredContentKinds();
const TXContentKinds& AvailableContentKinds();
int VarFrameClassCount();
// The frame of the first registered class that accepts the content and makes one.
TXVarFrame* CreateFrameFor(Rtl::TObject* Content, TXCustomVarPanel* Panel, bool AutoSize, int32_t& Width,
                           int32_t& Height);

class TXCustomVarPanel : public XMorel::VCL::TXCustomControl {
  RTL_CLASS(TXCustomVarPanel, XMorel::VCL::TXCustomControl)
public:
  using TComponentKind = void;
  using TXCustomControl::TXCustomControl;
  void Destroy() override;

  // Shows the content in a new frame in place of the old one; without a frame that takes
  // it the panel shows nothing.
  void SetContent(Rtl::TObject* Content);
  // The frame is deactivated, taken off the panel and freed.
  void ClearContent();
  // A click on the content: OnCommand 50 ms later, with the panel and its monitor.
  void DoCommand(XEngine::TXHitType Hit, const QString& Name, const QString& Command, const QString& Args);

  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value);
  bool ParentAutoSize() const { return fParentAutoSize; }
  void SetParentAutoSize(bool Value) { fParentAutoSize = Value; }
  Rtl::TColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(Rtl::TColor Value);
  int32_t BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int32_t Value);
  // The largest width the panel may take (0: none); an auto-sized panel takes it and
  // scales the content's height to it.
  int32_t MaxWidth() const { return fMaxWidth; }
  void SetMaxWidth(int32_t Value) { fMaxWidth = Value; }
  TXVarFrame* Frame() const { return fFrame; }

  TXParentResizeEvent OnParentResize;
  XEngine::TXCommandEvent OnCommand;

protected:
  void Paint() override;

private:
  void PlaceAutoSized(int32_t ContentWidth, int32_t ContentHeight);
  void ResizeParent();
  void CentreFrame();
  void CommandDue(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                  const QString& Command, const QString& Args);

  TXVarFrame* fFrame = nullptr;
  bool fAutoSize = false;
  bool fParentAutoSize = false;
  Rtl::TColor fBorderColor = Rtl::TColor(0xFF000012);
  int32_t fBorderWidth = 0;
  int32_t fMaxWidth = 0;
};

class TXVarPanel : public TXCustomVarPanel {
  RTL_CLASS(TXVarPanel, TXCustomVarPanel)
public:
  using TComponentKind = void;
  using TXCustomVarPanel::TXCustomVarPanel;
};

void InitializeVarPanel();
void FinalizeVarPanel();

}  // namespace XCtrls::VarPanel
