#include "XCtrls.VarPanel.h"

#include "Rtl.Graphics.h"
#include "Rtl.Screen.h"
#include "XWinUtils.h"

#include <cmath>
#include <vector>

namespace XCtrls::VarPanel {

namespace {

struct TRegistry {
  std::vector<const TXVarFrameClass*> Classes;
  TXContentKinds Registered;
  TXContentKinds Available;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

// ---- Registry ------------------------------------------------------------------------

void RegisterVarFrame(uint8_t Kind, const TXVarFrameClass* FrameClass) {
  TRegistry& registry = Registry();
  registry.Registered.set(Kind);
  if (std::find(registry.Classes.begin(), registry.Classes.end(), FrameClass) == registry.Classes.end())
    registry.Classes.push_back(FrameClass);
  if (FrameClass->IsAvailable()) registry.Available.set(Kind);
}

void ClearVarFrames() { Registry() = {}; }
const TXContentKinds& RegisteredContentKinds() { return Registry().Registered; }
const TXContentKinds& AvailableContentKinds() { return Registry().Available; }
int VarFrameClassCount() { return int(Registry().Classes.size()); }

TXVarFrame* CreateFrameFor(Rtl::TObject* Content, TXCustomVarPanel* Panel, bool AutoSize, int32_t& Width,
                           int32_t& Height) {
  if (!Content) return nullptr;
  for (const TXVarFrameClass* frameClass : Registry().Classes)
    if (frameClass->Accepts(Content))
      if (TXVarFrame* frame = frameClass->CreateFor(Content, Panel, AutoSize, Height, Width)) return frame;
  return nullptr;
}

// ---- TXVarFrame ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXVarFrame)

void TXVarFrame::Construct() {
  inherited::Construct();
  fPanel = dynamic_cast<TXCustomVarPanel*>(Owner());
  BuildContent();
}

void TXVarFrame::MouseEnter() {
  inherited::MouseEnter();
  if (fPanel) fPanel->Perform(Rtl::CM_MOUSEENTER, 0, 0);
}

void TXVarFrame::MouseLeave() {
  inherited::MouseLeave();
  if (fPanel) fPanel->Perform(Rtl::CM_MOUSELEAVE, 0, 0);
}

// ---- TXCustomVarPanel ----------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomVarPanel)

void TXCustomVarPanel::Destroy() {
  ClearContent();
  inherited::Destroy();
}

void TXCustomVarPanel::SetAutoSize(bool Value) {
  if (fAutoSize == Value) return;
  fAutoSize = Value;
  Invalidate();
}

void TXCustomVarPanel::SetBorderColor(Rtl::TColor Value) {
  fBorderColor = Value;
  Invalidate();
}

void TXCustomVarPanel::SetBorderWidth(int32_t Value) {
  if (fBorderWidth == Value) return;
  fBorderWidth = Value;
  Invalidate();
}

void TXCustomVarPanel::ClearContent() {
  if (!fFrame) return;
  TXVarFrame* frame = fFrame;
  fFrame = nullptr;
  frame->Deactivate();
  frame->SetParent(nullptr);
  frame->Free();
}

void TXCustomVarPanel::SetContent(Rtl::TObject* Content) {
  int32_t width = fAutoSize ? 0 : Width() - 2 * fBorderWidth;
  int32_t height = fAutoSize ? 0 : Height() - 2 * fBorderWidth;
  TXVarFrame* frame = CreateFrameFor(Content, this, fAutoSize, width, height);
  ClearContent();
  if (!frame) return;
  fFrame = frame;
  frame->SetParent(this);
  if (fAutoSize) {
    PlaceAutoSized(width, height);
    if (fParentAutoSize && Parent()) ResizeParent();
  } else {
    CentreFrame();
  }
  frame->Activate();
}

void TXCustomVarPanel::PlaceAutoSized(int32_t ContentWidth, int32_t ContentHeight) {
  const int32_t border = 2 * fBorderWidth;
  if (fMaxWidth > 0) {
    const int32_t inner = fMaxWidth - border;
    const int32_t height =
        ContentWidth > 0 && ContentHeight > 0 && inner > 0 ? int32_t(std::lround(double(ContentHeight) * inner / ContentWidth)) : 0;
    SetBounds(Left(), Top(), fMaxWidth, border + height);
    fFrame->SetBounds(fBorderWidth, fBorderWidth, inner, height);
    return;
  }
  SetBounds(Left(), Top(), ContentWidth + border, ContentHeight + border);
  CentreFrame();
}

void TXCustomVarPanel::CentreFrame() {
  fFrame->SetBounds((Width() - fFrame->Width()) / 2, (Height() - fFrame->Height()) / 2, fFrame->Width(),
                    fFrame->Height());
}

void TXCustomVarPanel::ResizeParent() {
  int32_t width = Width(), height = Height();
  if (OnParentResize) OnParentResize(this, width, height);
  Rtl::TWinControl* parent = Parent();
  parent->SetClientSize(width, height);
  const Rtl::TWinControl* outer = parent->Parent();
  const int32_t areaWidth = outer ? outer->ClientWidth() : Rtl::Screen()->Width();
  const int32_t areaHeight = outer ? outer->ClientHeight() : Rtl::Screen()->Height();
  parent->SetBounds((areaWidth - parent->Width()) / 2, (areaHeight - parent->Height()) / 2, parent->Width(),
                    parent->Height());
}

void TXCustomVarPanel::DoCommand(XEngine::TXHitType Hit, const QString& Name, const QString& Command,
                                 const QString& Args) {
  if (!OnCommand) return;
  XEngine::StartCommandTimer(50, XWinUtils::MonitorIndexOfWindow(this), Hit, Name, Command, Args,
                             XEngine::TXCommandEvent(this, &TXCustomVarPanel::CommandDue));
}

void TXCustomVarPanel::CommandDue(Rtl::TObject*, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                                  const QString& Command, const QString& Args) {
  if (OnCommand) OnCommand(this, Monitor, Hit, HitName, Command, Args);
}

void TXCustomVarPanel::Paint() {
  if (fBorderWidth <= 0) return;
  const Rtl::TRect client = ClientRect();
  Rtl::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(fBorderColor);
  const int32_t b = fBorderWidth;
  canvas->FillRect(Rtl::Rect(client.Left, client.Top, client.Right, client.Top + b));
  canvas->FillRect(Rtl::Rect(client.Left, client.Bottom - b, client.Right, client.Bottom));
  canvas->FillRect(Rtl::Rect(client.Left, client.Top + b, client.Left + b, client.Bottom - b));
  canvas->FillRect(Rtl::Rect(client.Right - b, client.Top + b, client.Right, client.Bottom - b));
}

RTL_CLASS_IMPL(TXVarPanel,
  .Property("AutoSize", &TXVarPanel::AutoSize, &TXVarPanel::SetAutoSize).Default(false)
  .Property("ParentAutoSize", &TXVarPanel::ParentAutoSize, &TXVarPanel::SetParentAutoSize).Default(false)
  .Property("BorderColor", &TXVarPanel::BorderColor, &TXVarPanel::SetBorderColor).Default(Rtl::TColor(0xFF000012))
  .Property("BorderWidth", &TXVarPanel::BorderWidth, &TXVarPanel::SetBorderWidth).Default(0)
  .Property("OnParentResize", &TXVarPanel::OnParentResize))

void InitializeVarPanel() {
  ClearVarFrames();
  Rtl::RegisterClasses({TXVarPanel::StaticClass()});
}

void FinalizeVarPanel() {
  Rtl::UnRegisterClasses({TXVarPanel::StaticClass()});
  ClearVarFrames();
}

}  // namespace XCtrls::VarPanel
