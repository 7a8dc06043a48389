// The dialog caption bar: the caption label and the glyph buttons for the system menu, help,
// minimise, maximise and close (only close shown at first), placed from the right edge.
#pragma once

#include "XCaptionFr.h"

namespace XImageCtrls {
class TXGlyph;
class TXGlyphGroup;
}  // namespace XImageCtrls

namespace XCapDialogAFr {

using XImageCtrls::TXGlyph;

class TXCapDialogA : public XCaptionFr::TXCaptionFrame {
  RTL_CLASS(TXCapDialogA, XCaptionFr::TXCaptionFrame)
public:
  using TXCaptionFrame::TXCaptionFrame;
  void Construct() override;

  TXGlyph* SysBtn() const { return fSysBtn; }
  TXGlyph* HelpBtn() const { return fHelpBtn; }
  TXGlyph* MiniBtn() const { return fMiniBtn; }
  TXGlyph* MaxiBtn() const { return fMaxiBtn; }
  TXGlyph* CloseBtn() const { return fCloseBtn; }
  XImageCtrls::TXGlyphGroup* SysBtnGroup() const { return fSysBtnGroup; }

  // The label after the system button (when shown); the visible help, minimise, maximise
  // and close buttons from the right edge, 2 apart.
  virtual void ArrangeCaptionButtons();

protected:
  void CreateButtons() override;
  void FrameCreated() override;
  virtual void AfterArrange() {}
  // The result of the close button.
  virtual intptr_t CloseTag() const { return 2; }

private:
  TXGlyph* AddGlyph(const char* Name, int32_t Left, int32_t Width, int32_t Height, const char* Image, bool Visible);

  XImageCtrls::TXGlyphGroup* fSysBtnGroup = nullptr;
  TXGlyph* fSysBtn = nullptr;
  TXGlyph* fHelpBtn = nullptr;
  TXGlyph* fMiniBtn = nullptr;
  TXGlyph* fMaxiBtn = nullptr;
  TXGlyph* fCloseBtn = nullptr;
};

// The close button answers 1.
class TXCapCloseA : public TXCapDialogA {
  RTL_CLASS(TXCapCloseA, TXCapDialogA)
public:
  using TXCapDialogA::TXCapDialogA;

protected:
  intptr_t CloseTag() const override { return 1; }
};

// The frame and its label show the move cursor.
class TXCapDialogAM : public TXCapDialogA {
  RTL_CLASS(TXCapDialogAM, TXCapDialogA)
public:
  using TXCapDialogA::TXCapDialogA;
  void Construct() override;
};

class TXCapCloseAM : public TXCapCloseA {
  RTL_CLASS(TXCapCloseAM, TXCapCloseA)
public:
  using TXCapCloseA::TXCapCloseA;
  void Construct() override;
};

// A tool window's caption bar: two more glyph groups, for its buttons and its tools.
class TXCapToolA : public TXCapDialogA {
  RTL_CLASS(TXCapToolA, TXCapDialogA)
public:
  using TXCapDialogA::TXCapDialogA;
  void Construct() override;
  XImageCtrls::TXGlyphGroup* BtnGroup() const { return fBtnGroup; }
  XImageCtrls::TXGlyphGroup* ToolBtnGroup() const { return fToolBtnGroup; }

private:
  XImageCtrls::TXGlyphGroup* fBtnGroup = nullptr;
  XImageCtrls::TXGlyphGroup* fToolBtnGroup = nullptr;
};

void InitializeCapDialogAFr();
void FinalizeCapDialogAFr();

}  // namespace XCapDialogAFr
