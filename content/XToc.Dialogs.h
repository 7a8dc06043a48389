// The table-of-contents dialogs: the entries of a table shown as grouped panels whose
// actions the user runs; the news and updates table fetched from the servers; the table of
// packs whose ticked downloads start in one go when the dialog closes with Download.
#pragma once

#include "XDlg.h"
#include "XITocPanels.h"
#include "XToc.Filer.h"

namespace Rtl {
class TTimer;
}
namespace XImageCtrls {
class TXCustomGlyphGroupSkinData;
}
namespace XMorel::VCL::Buttons {
class TXButton;
}
namespace XMorel::VCL::Labels {
class TXLabel;
}
namespace XNet::Engine {
class TXNetEngine;
class TXNetWrapper;
}  // namespace XNet::Engine
namespace XNet::Servers {
class TXServerCollection;
}
namespace XINetTocPanels {
class TXINetTocPanels;
}

namespace XToc::Dialogs {

using XITocPanels::TXTocActionEvent;
using XToc::Classes::TXTocCollection;
using XToc::Classes::TXTocGroupCollection;

// ---- Frames ----------------------------------------------------------------------------

// A scroll box of entry panels filling the frame.
class TXTocFre : public Rtl::TFrame {
  RTL_CLASS(TXTocFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  XITocPanels::TXITocPanelsBox* TocBox() const;
};

// Its box runs download actions through the network engine.
class TXNetTocFre : public TXTocFre {
  RTL_CLASS(TXNetTocFre, TXTocFre)
public:
  using TXTocFre::TXTocFre;
};

// The packs table: buttons that tick or untick every download, bring the hidden entries
// back, and a label with the number of hidden entries.
class TXMultipleNetTocFre : public TXNetTocFre {
  RTL_CLASS(TXMultipleNetTocFre, TXNetTocFre)
public:
  using TXNetTocFre::TXNetTocFre;

  XMorel::VCL::Buttons::TXButton* MarkAllBtn() const;
  XMorel::VCL::Buttons::TXButton* UnMarkAllBtn() const;
  XMorel::VCL::Buttons::TXButton* ShowHiddenBtn() const;
  XMorel::VCL::Labels::TXLabel* HiddenLabel() const;

  // The button captions from the language.
  void UpdateLanguage();
  void MarkAllBtnClick(Rtl::TObject* Sender);
  void UnMarkAllBtnClick(Rtl::TObject* Sender);
  void ShowHiddenBtnClick(Rtl::TObject* Sender);

private:
  // Ticks or unticks the "download" action of every shown entry and its check box.
  void MarkAll(bool Checked);
};

// ---- Dialogs ---------------------------------------------------------------------------

class TXCustomTocDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCustomTocDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXTocCollection* Items() const { return fItems; }
  TXTocGroupCollection* Groups() const { return fGroups; }
  // The panel list of the content frame, while there is one.
  XITocPanels::TXITocPanels* Panels() const { return fPanels; }
  // The glyphs the panels get; without them the panels find theirs in the form's skin.
  XImageCtrls::TXCustomGlyphGroupSkinData* Glyphs() const { return fGlyphs; }
  void SetGlyphs(XImageCtrls::TXCustomGlyphGroupSkinData* Value);
  // Shown in a message box instead of a dialog with nothing in it.
  QString EmptyMessage;

  bool optShowGroups = false;
  bool optSaveLog = false;
  bool optShowEmpty = false;
  bool FreeDlg = false;
  Rtl::TNotifyEvent OnTocHide;
  TXTocActionEvent OnTocAction;

  // The panels' callbacks: a hidden entry and an action the panels did not handle.
  virtual void DoTocHide(Rtl::TObject* Sender);
  virtual void DoTocAction(Rtl::TObject* Sender, XITocPanels::TXITocPanel* Panel, XITocPanels::TXTocItem* Entry,
                           XITocPanels::TXTocActionItem* Action);

protected:
  void InitDialog() override;
  virtual void CreateCollections();
  // Binds the panel list of the content frame (a table frame, or one nested in the frame).
  void CreateForm() override;
  void FreeForm() override;
  // The log switch and empty logs for the entries; the panels filled from them.
  void UpdateForm() override;
  // Without optShowEmpty the panels are filled first; with no entry to show, the empty
  // message (when there is one) replaces the dialog and the run answers 2.
  int32_t ShowModalForm() override;
  // The panel list was bound.
  virtual void PanelsBound() {}

private:
  void SetPanels(XITocPanels::TXITocPanels* Value);

  TXTocCollection* fItems = nullptr;
  TXTocGroupCollection* fGroups = nullptr;
  XITocPanels::TXITocPanels* fPanels = nullptr;
  XImageCtrls::TXCustomGlyphGroupSkinData* fGlyphs = nullptr;
};

// A table of contents fetched from the servers; download actions go to the engine.
class TXCustomNetTocDialog : public TXCustomTocDialog {
  RTL_CLASS(TXCustomNetTocDialog, TXCustomTocDialog)
public:
  using TXCustomTocDialog::TXCustomTocDialog;
  void Construct() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  XNet::Engine::TXNetEngine* Engine() const { return fEngine; }
  void SetEngine(XNet::Engine::TXNetEngine* Value);

  // Asks the servers for the "toc" table with a download dialog, unless the dialog is
  // shown; what arrives is shown once the request has ended.
  void RequestToc(XNet::Servers::TXServerCollection* Servers, const QString& IDs, const QString& IDW);
  // A received table replaces the entries (its groups made anew, updates that do not apply
  // removed) and is shown; a request that failed is told in a warning.
  void TocReceived(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);

  // Which update elements decide whether an update applies.
  XToc::Filer::TXUpdateFilter UpdateFilter = XToc::Filer::TXUpdateFilter::VersionRange;
  // The empty message is taken from the language when a table arrives rather than on each
  // change of language.
  bool EmptyMessageOnReply = false;

protected:
  void PanelsBound() override;
  // The language's empty message.
  static QString LanguageEmptyMessage();

private:
  void ShowReceived(Rtl::TObject* Sender);

  XNet::Engine::TXNetEngine* fEngine = nullptr;
  Rtl::TTimer* fShowTimer = nullptr;
  bool fFailed = false;
};

// The news and updates table with a Close button.
class TXNetTocDialog : public TXCustomNetTocDialog {
  RTL_CLASS(TXNetTocDialog, TXCustomNetTocDialog)
public:
  using TXCustomNetTocDialog::TXCustomNetTocDialog;
  void UpdateLanguage() override;

protected:
  void InitDialog() override;
};

// The packs table: the user ticks entries and closes with Download to fetch them.
class TXMultipleNetTocDialog : public TXNetTocDialog {
  RTL_CLASS(TXMultipleNetTocDialog, TXNetTocDialog)
public:
  using TXNetTocDialog::TXNetTocDialog;
  void UpdateLanguage() override;
  void DoTocHide(Rtl::TObject* Sender) override;

  TXMultipleNetTocFre* TocFrame() const;
  // The label shows the number of hidden entries.
  void UpdateHiddenLabel();
  // Every hidden entry is shown again.
  void ShowHidden();

protected:
  void InitDialog() override;
  // The panels filled, then every "download" action unticked.
  void UpdateForm() override;
  int32_t ShowModalForm() override;
  // After Download, the ticked downloads of the entries that are not hidden start as one
  // request "files".
  void UpdateData() override;

private:
  void StartDownloads();
  // Set while a run may still start its downloads, so that a run starts them once.
  bool fDownloadsDue = false;
};

// The request flags of a list of downloads: a dialog, asking for names when one is marked
// "rename", and offering to open the files when one is marked "open", else closing when done.
uint8_t DownloadListFlags(bool AnyRename, bool AnyOpen);

void InitializeTocDialogs();
void FinalizeTocDialogs();

}  // namespace XToc::Dialogs
