// Common dialog components: non-visual components that keep a dialog's settings and show
// the toolkit's own dialog (never the desktop's native one) when executed.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Forms.h"
#include "Rtl.Graphics.h"

#include <functional>

class QDialog;
class QFileDialog;

namespace Rtl {

class TStrings;

// The choice of a folder.
class TFolderDialog : public TComponent {
  RTL_CLASS(TFolderDialog, TComponent)
public:
  explicit TFolderDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog starting at Folder; on a choice Folder becomes the chosen folder with
  // a trailing path delimiter and the answer is true.
  virtual bool Execute();

  QString Caption;
  QString Folder;
};

RTL_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
         ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
         ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
         ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
using TOpenOptions = TSet<TOpenOption>;
RTL_ENUM(TOpenOptionEx, ofExNoPlacesBar)
using TOpenOptionsEx = TSet<TOpenOptionEx>;

// Asked of each file and folder the dialog would list; Include false leaves it out.
using TIncludeItemEvent = TEvent<void(TObject* Sender, const QString& Path, bool& Include)>;

// The open-file dialog. Filter is "description|masks|description|masks..." with masks
// separated by ';'; FilterIndex counts from 1. The chosen files are in Files, the first of
// them in FileName.
class TOpenDialog : public TComponent {
  RTL_CLASS(TOpenDialog, TComponent)
public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  virtual bool Execute();

  QString Title;
  QString DefaultExt;  // without the dot; appended to a typed name without an extension
  QString FileName;
  QString Filter;
  int32_t FilterIndex = 1;
  QString InitialDir;
  TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
  TOpenOptionsEx OptionsEx;
  TStrings* Files() const { return fFiles; }

  TCloseQueryEvent OnCanClose;  // may refuse the chosen name; the dialog then stays open
  TNotifyEvent OnFolderChange;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnTypeChange;
  // Asked only with ofEnableIncludeNotify in Options.
  TIncludeItemEvent OnIncludeItem;

protected:
  virtual bool IsSaveDialog() const { return false; }
  // The last step before the dialog runs: a descendant adds its own parts.
  virtual void Customize(QFileDialog& Dialog) {}

private:
  void Configure(QFileDialog& Dialog) const;
  void Connect(QFileDialog& Dialog);
  void TakeAnswer(QFileDialog& Dialog);
  TStrings* fFiles = nullptr;
};

// The save-file dialog: the name need not exist; ofOverwritePrompt asks before an existing
// file is chosen.
class TSaveDialog : public TOpenDialog {
  RTL_CLASS(TSaveDialog, TOpenDialog)
public:
  using TOpenDialog::TOpenDialog;

protected:
  bool IsSaveDialog() const override { return true; }
};

// The toolkit's name filters for a filter text of the form above: "*.*" means every file,
// and the masks are added in brackets unless the description already ends with them.
QStringList FileDialogNameFilters(const QString& Filter);

// Where a file dialog for the user's pictures opens when nothing was chosen before: the
// pictures folder, else the nearest folder above it that exists (the home folder); with a
// trailing "/", so that it can stand as a file dialog's FileName.
QString PicturesDialogFolder();

RTL_ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = TSet<TColorDialogOption>;

// The colour chooser. Color is an RGB colour (system colours are resolved); CustomColors
// holds lines "ColorA=RRGGBB" ... "ColorP=RRGGBB" in hexadecimal, as the system keeps them.
class TColorDialog : public TComponent {
  RTL_CLASS(TColorDialog, TComponent)
public:
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  virtual bool Execute();

  QString Title;
  TColor Color = clBlack;
  TColorDialogOptions Options;
  TStrings* CustomColors() const { return fCustomColors; }

private:
  TStrings* fCustomColors = nullptr;
};

// Test seam: when set, runs once the dialog of an Execute is open, from that dialog's own
// event loop, so a test can fill it in and end it like a user (the dialogs run offscreen).
// From then on the toolkit's own dialog settings go to a temporary folder.
using TCommonDialogHook = std::function<void(QDialog& Dialog)>;
void SetCommonDialogHook(TCommonDialogHook Hook);
// Runs a toolkit dialog modally, handing it to the seam from its own loop first.
int RunDialog(QDialog& Dialog);

// Answers for the seam: a file dialog given a typed name and its accept button pressed; any
// dialog cancelled; the prompt a dialog shows over itself (overwrite, missing file) answered.
void AnswerFileDialog(QDialog& Dialog, const QString& TypedName);
void CancelCommonDialog(QDialog& Dialog);
void AnswerNextPrompt(bool Yes);

// Unit start-up and shut-down: the classes registered by name.
void InitializeDialogs();
void FinalizeDialogs();

}  // namespace Rtl
