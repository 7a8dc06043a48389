// The calendar editor frame: the formatting toolbar over the rich-text editor, bound to a
// tree gear. It loads the current entry's description, stores it back with its first line
// as the title, changes the entry's picture, inserts pictures, colours the selection and
// prints the text.
#pragma once

#include "XEngine.h"
#include "XVDataSkin.h"

namespace Rtl {
class TPageSetupDialog;
class TPanel;
class TPrintDialog;
}  // namespace Rtl
namespace XEditorFormatFrD {
class TXEditorFormatFre;
}
namespace XEditorFrD {
class TXEditorFre;
}

namespace XVCustomEditorFr {

class TXVCustomEditorFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVCustomEditorFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;

  XEditorFormatFrD::TXEditorFormatFre* FormatFrame() const { return fFormatFrame; }
  XEditorFrD::TXEditorFre* EditorFrame() const { return fEditorFrame; }
  Rtl::TPageSetupDialog* PageSetupDlg() const { return fPageSetupDlg; }
  Rtl::TPrintDialog* PrintDlg() const { return fPrintDlg; }

  // Kept, and given to the toolbar.
  void SetSkinData(const QString& Name);
  const QString& SkinData() const { return fSkinData; }
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  void LoadData() override;
  void StoreData() override;
  // The toolbar's commands: print, insert picture, colour.
  virtual void EditorCommand(int32_t Command);

  // Changes the current entry's picture through the gear's picture dialog.
  void ChangeIconEvent(Rtl::TObject* Sender);
  // Prints the text on the program's printer, page after page, within the margins of the
  // gear's print settings; a failure is shown.
  void PrintText();

protected:
  void InitFrame() override;

private:
  void EditorIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                        int32_t Command, const QString& Args);
  void Print();
  void InsertPicture();
  void ChooseColor();
  // The page setup and print dialogs from the print settings and back; false when either
  // is cancelled or there are no settings.
  bool AskPrintSettings();

  XEditorFormatFrD::TXEditorFormatFre* fFormatFrame = nullptr;
  XEditorFrD::TXEditorFre* fEditorFrame = nullptr;
  Rtl::TPageSetupDialog* fPageSetupDlg = nullptr;
  Rtl::TPrintDialog* fPrintDlg = nullptr;
  QString fSkinData;
};

}  // namespace XVCustomEditorFr
