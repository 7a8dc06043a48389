// Table-of-contents entries shown as panels: each with its picture, its rich text and one
// check box or link per action, grouped under their group's caption, newest first; a click
// runs the action, "hide" hides the entry.
#pragma once

#include "XIPanels.h"

namespace XImageCtrls {
class TXGlyphGroup;
}
namespace XMorel::VCL::Images {
class TXImage;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XToc::Classes {
class TXTocItem;
class TXTocActionItem;
class TXTocCollection;
class TXTocGroupCollection;
}  // namespace XToc::Classes

namespace XITocPanels {

using XToc::Classes::TXTocActionItem;
using XToc::Classes::TXTocItem;

class TXITocPanel;

RTL_ENUM(TXTocLinkAlign, talImage, talText)
using TXTocActionEvent =
    Rtl::TEvent<void(Rtl::TObject* Sender, TXITocPanel* Panel, TXTocItem* Entry, TXTocActionItem* Action)>;

// One entry.
class TXITocPanel : public XIPanels::TXIPanel {
  RTL_CLASS(TXITocPanel, XIPanels::TXIPanel)
public:
  using TComponentKind = void;
  using TXIPanel::TXIPanel;
  void Construct() override;
  void Destroy() override;
  void DataAssigned() override;

  TXTocItem* Entry() const;
  XMorel::VCL::Images::TXImage* Image() const { return fImage; }
  XMorel::VCL::Images::TXImage* TextImage() const { return fTextImage; }
  // One control per action, in the actions' order.
  int ActionControlCount() const { return int(fActionControls.size()); }
  Rtl::TControl* ActionControl(int Index) const { return fActionControls[size_t(Index)]; }
  TXTocActionItem* ControlAction(Rtl::TControl* Control) const;

  // Places picture, text and action controls for the panel's width.
  void Arrange();
  // A click on a control of Action (IsImage: on the picture).
  void ActionClicked(TXTocActionItem* Action, Rtl::TControl* Control, bool IsImage);

protected:
  void Resize() override;

private:
  void BuildImage();
  void BuildText();
  void BuildActions();
  void ControlClick(Rtl::TObject* Sender);
  void ImageClick(Rtl::TObject* Sender);
  int32_t ImageColumnWidth() const;

  XMorel::VCL::Images::TXImage* fImage = nullptr;
  XMorel::VCL::Images::TXImage* fTextImage = nullptr;
  XMedia::Graphics::Containers::TXImageObject* fTextPicture = nullptr;
  std::vector<Rtl::TControl*> fActionControls;
  bool fArranging = false;
};

// The list of entry panels.
class TXITocPanels : public XIPanels::TXIPanels {
  RTL_CLASS(TXITocPanels, XIPanels::TXIPanels)
public:
  using TComponentKind = void;
  using TXIPanels::TXIPanels;
  void Construct() override;

  // The default handling of a clicked action: its Args from its argument text, then
  // Execute; a handled use is logged.
  virtual void DoTocAction(TXITocPanel* Panel, TXTocItem* Entry, bool& Handled, TXTocActionItem* Action);

  TXTocLinkAlign LinkAlign() const { return fLinkAlign; }
  void SetLinkAlign(TXTocLinkAlign Value) { fLinkAlign = Value; }
  XImageCtrls::TXGlyphGroup* GlyphGroup() const { return fGlyphGroup; }

  TXTocActionEvent OnTocAction;

private:
  TXTocLinkAlign fLinkAlign = talImage;
  XImageCtrls::TXGlyphGroup* fGlyphGroup = nullptr;
};

// The scroll box that hosts a list of entry panels.
class TXITocPanelsBox : public XIPanels::TXICustomPanelsBox {
  RTL_CLASS(TXITocPanelsBox, XIPanels::TXICustomPanelsBox)
public:
  using TComponentKind = void;
  using TXICustomPanelsBox::TXICustomPanelsBox;
  void Construct() override;
  void Loaded() override;
  void UpdateLayout() override;

  TXITocPanels* Groups() const { return fGroups; }

protected:
  // The list of this box; the net box makes its own kind.
  virtual TXITocPanels* NewGroups();
  // The panel colours from the active style.
  virtual void TakeStyleColors();

private:
  TXITocPanels* fGroups = nullptr;
};

// Builds the panels of the entries in their groups (Grouped) or in one group.
void FillTocPanels(TXITocPanels* Panels, XToc::Classes::TXTocCollection* Entries,
                   XToc::Classes::TXTocGroupCollection* Groups, const TXTocActionEvent& OnTocAction,
                   const Rtl::TNotifyEvent& OnItemHide, bool Grouped);
// Every check box of the panel shows its action's Checked.
void UpdateTocActionChecks(TXITocPanel* Panel);

void InitializeTocPanels();
void FinalizeTocPanels();

}  // namespace XITocPanels
