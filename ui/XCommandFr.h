// Command frames: the row of buttons at the bottom of the older dialogs and of the message
// box. Each button's Tag is the result it stands for; the captions follow the program
// language and every button is as wide as the widest caption needs. A click asks the
// command target (which may change or block the result) and then ends the dialog.
#pragma once

#include "Rtl.Forms.h"

namespace Rtl {
class TCustomCheckBox;
}

namespace XMorel::VCL::Buttons {
class TXButton;
}

namespace XCommandFr {

using XMorel::VCL::Buttons::TXButton;

// Messages between a command frame and its target (first parameter a tag; only buttons
// with a tag of 0 or more match).
inline constexpr Rtl::UINT XM_CMDFRAME = Rtl::WM_APP + 110;       // to the target: the frame's window
inline constexpr Rtl::UINT XM_CMDCLICK = Rtl::WM_APP + 111;       // to the target: answer a tag, 0 keeps it
inline constexpr Rtl::UINT XM_CMDSHOW = Rtl::WM_APP + 112;        // show (second parameter not 0) or hide
inline constexpr Rtl::UINT XM_CMDENABLE = Rtl::WM_APP + 113;      // enable or disable
inline constexpr Rtl::UINT XM_CMDSETTAG = Rtl::WM_APP + 114;      // second parameter becomes the tag

class TXCommandFrame : public Rtl::TFrame {
  RTL_CLASS(TXCommandFrame, Rtl::TFrame)
public:
  using TFrame::TFrame;
  // A frame of class FrameClass; with Scaled it scales itself from 96 pixels per inch to the
  // screen's, and a bottom-aligned frame loses 6 scaled pixels of height.
  static TXCommandFrame* CreateScaled(Rtl::TClass FrameClass, Rtl::TComponent* Owner, bool Scaled);

  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  // The first free name among Name, Name1, Name2 ...
  void SetName(const QString& NewName) override;
  void SetParent(Rtl::TWinControl* AParent) override;
  void Dispatch(Rtl::TMessage& Message) override;

  bool Scaled() const { return fScaled; }
  Rtl::TWinControl* CommandTarget() const { return fCommandTarget; }
  // Stores and watches Control and tells it of the frame.
  void SetTarget(Rtl::TWinControl* Control);
  intptr_t CheckTag() const { return fCheckTag; }
  void SetCheckTag(intptr_t Value) { fCheckTag = Value; }
  Rtl::TCustomForm* ParentForm() const { return fParentForm; }
  bool FullRegion() const { return fFullRegion; }
  void SetFullRegion(bool Value) { fFullRegion = Value; }

  // Every button as wide as the widest caption in the default font + 20 (at least 75),
  // right-aligned 8 from the edge, 7 apart; nothing moves when the width is unchanged.
  void ArrangeButtons();
  void ButtonClick(Rtl::TObject* Sender);
  // The button of Container tagged DefaultTag becomes the default one; tab orders run
  // from it to the last button and on from the first.
  static void SetDefaultButton(Rtl::TWinControl* Container, intptr_t DefaultTag);
  // The button tagged CheckTag is enabled exactly while the check box Sender is checked.
  void CheckBoxClick(Rtl::TObject* Sender);

protected:
  virtual void ButtonTagChanged(TXButton* Button) {}
  virtual void CreateButtons() {}
  virtual void UpdateLanguage() {}
  virtual void FrameCreated() {}
  // A 75 x 23 button at (Left, 6), anchored right and bottom, its click bound to ButtonClick.
  TXButton* AddButton(int32_t Left);
  TXButton* ButtonAt(int Index) const;
  // Caption (the text of Id, with Suffix; the English caption of a row of this unit while
  // no language is loaded), tag and cancel flag of the button at Index.
  void SetButton(int Index, uint32_t Id, intptr_t Tag, bool Cancel, const QString& Suffix = {});

private:
  // Applies Apply to every button whose tag is WParam (only tags of 0 or more match).
  void ForMatchingButtons(Rtl::WPARAM Tag, const std::function<void(TXButton*)>& Apply);
  // The dialog closes with Result.
  void EndWith(int32_t Result);

  bool fScaled = false;
  Rtl::TWinControl* fCommandTarget = nullptr;
  intptr_t fCheckTag = -1;
  Rtl::TCustomForm* fParentForm = nullptr;
  bool fFullRegion = false;
};

// Button rows of one to four buttons at the right.
class TXCmdOK : public TXCommandFrame {
  RTL_CLASS(TXCmdOK, TXCommandFrame)
public:
  using TXCommandFrame::TXCommandFrame;
protected:
  void CreateButtons() override;
  void UpdateLanguage() override;
};

class TXCmdClose : public TXCmdOK {
  RTL_CLASS(TXCmdClose, TXCmdOK)
public:
  using TXCmdOK::TXCmdOK;
protected:
  void UpdateLanguage() override;
};

class TXCmd2ButtonFrame : public TXCommandFrame {
  RTL_CLASS(TXCmd2ButtonFrame, TXCommandFrame)
public:
  using TXCommandFrame::TXCommandFrame;
protected:
  void CreateButtons() override;
};

class TXCmd3ButtonFrame : public TXCommandFrame {
  RTL_CLASS(TXCmd3ButtonFrame, TXCommandFrame)
public:
  using TXCommandFrame::TXCommandFrame;
protected:
  void CreateButtons() override;
};

class TXCmd4ButtonFrame : public TXCommandFrame {
  RTL_CLASS(TXCmd4ButtonFrame, TXCommandFrame)
public:
  using TXCommandFrame::TXCommandFrame;
protected:
  void CreateButtons() override;
};

// A concrete frame: its buttons' caption ids, tags and cancel flags.
#define XCMD_FRAME(Name, Base)                  \
  class Name : public Base {                    \
    RTL_CLASS(Name, Base)                       \
  public:                                       \
    using Base::Base;                           \
  protected:                                    \
    void UpdateLanguage() override;             \
  };

XCMD_FRAME(TXCmdOKCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdNextCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdCheckNowNoThanks, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdDeleteCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdDownloadCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdDeleteAllCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdImportCancel, TXCmd2ButtonFrame)
XCMD_FRAME(TXCmdRunOpenFolderCancel, TXCmd3ButtonFrame)
XCMD_FRAME(TXCmdOpenOpenFolderCancel, TXCmd3ButtonFrame)
XCMD_FRAME(TXCmdYesNoCancel, TXCmd3ButtonFrame)
XCMD_FRAME(TXCmdOpenSaveOKCancel, TXCmd4ButtonFrame)

#undef XCMD_FRAME

void InitializeCommandFr();
void FinalizeCommandFr();

}  // namespace XCommandFr
