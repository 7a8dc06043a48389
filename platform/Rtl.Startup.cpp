#include "Rtl.Startup.h"

#include "Rtl.Actions.h"
#include "Rtl.Buttons.h"
#include "Rtl.Classes.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.CheckLst.h"
#include "Rtl.ComboBoxEx.h"
#include "Rtl.Dialogs.h"
#include "Rtl.ExtDlgs.h"
#include "Rtl.FontDialogs.h"
#include "Rtl.GroupBoxes.h"
#include "Rtl.ExtCtrls.h"
#include "Rtl.GlobalHotKeys.h"
#include "Rtl.HotKeys.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.Images.h"
#include "Rtl.Memos.h"
#include "Rtl.Menus.h"
#include "Rtl.Messages.h"
#include "Rtl.PrintDialogs.h"
#include "Rtl.ShellRestarts.h"
#include "Rtl.Printers.h"
#include "Rtl.Splitters.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Tabs.h"
#include "Rtl.UpDown.h"
#include "Rtl.Themes.h"
#include "Rtl.Timers.h"
#include "Rtl.ToolBars.h"

namespace Rtl {

TLibrary::TLibrary(std::initializer_list<const TUnitList*> Lists) {
  try {
    for (const TUnitList* list : Lists)
      for (const TUnit& unit : *list) {
        if (unit.Initialization) unit.Initialization();
        fStarted.push_back(unit);
      }
  } catch (...) {
    FinalizeStarted();  // a failed start leaves none of the units running
    throw;
  }
}

TLibrary::~TLibrary() { FinalizeStarted(); }

void TLibrary::FinalizeStarted() {
  // The application's forms go first, while every unit they are bound to still runs (a
  // released form may still wait for a loop that no longer turns).
  if (TApplication* application = Application()) application->DestroyComponents();
  while (!fStarted.empty()) {
    TUnit unit = fStarted.back();
    fStarted.pop_back();
    if (unit.Finalization) unit.Finalization();
  }
}

const TUnitList& PlatformUnits() {
  static const TUnitList units = {
      {"Rtl.Classes", [] { RegisterClasses({TPersistent::StaticClass(), TCollection::StaticClass(),
                                            TComponent::StaticClass()}); },
       [] { UnRegisterClasses({TPersistent::StaticClass(), TCollection::StaticClass(), TComponent::StaticClass()}); }},
      {"Rtl.Messages", InitializeMessages, FinalizeMessages},
      {"Rtl.Timers", nullptr, FinalizeTimers},
      {"Rtl.Printers", nullptr, FinalizePrinters},
      {"Rtl.Forms", InitializeForms, FinalizeForms},
      {"Rtl.ImgList", InitializeImageLists, FinalizeImageLists},
      {"Rtl.StdCtrls", InitializeStdCtrls, FinalizeStdCtrls},
      {"Rtl.ComCtrls", InitializeComCtrls, FinalizeComCtrls},
      {"Rtl.Buttons", InitializeButtons, FinalizeButtons},
      {"Rtl.Images", InitializeImages, FinalizeImages},
      {"Rtl.ComboBoxEx", InitializeComboBoxEx, FinalizeComboBoxEx},
      {"Rtl.Menus", InitializeMenus, FinalizeMenus},
      {"Rtl.Actions", InitializeActions, FinalizeActions},
      {"Rtl.ToolBars", InitializeToolBars, FinalizeToolBars},
      {"Rtl.ExtCtrls", InitializeExtCtrls, FinalizeExtCtrls},
      {"Rtl.Dialogs", InitializeDialogs, FinalizeDialogs},
      {"Rtl.ExtDlgs", InitializeExtDlgs, FinalizeExtDlgs},
      {"Rtl.GroupBoxes", InitializeGroupBoxes, FinalizeGroupBoxes},
      {"Rtl.Tabs", InitializeTabs, FinalizeTabs},
      {"Rtl.Themes", InitializeThemes, FinalizeThemes},
      {"Rtl.Memos", InitializeMemos, FinalizeMemos},
      {"Rtl.CheckLst", InitializeCheckLst, FinalizeCheckLst},
      {"Rtl.Splitters", InitializeSplitters, FinalizeSplitters},
      {"Rtl.PrintDialogs", InitializePrintDialogs, FinalizePrintDialogs},
      {"Rtl.FontDialogs", InitializeFontDialogs, FinalizeFontDialogs},
      {"Rtl.HotKeys", InitializeHotKeys, FinalizeHotKeys},
      {"Rtl.GlobalHotKeys", InitializeGlobalHotKeys, FinalizeGlobalHotKeys},
      {"Rtl.ShellRestarts", InitializeShellRestarts, FinalizeShellRestarts},
      {"Rtl.UpDown", InitializeUpDown, FinalizeUpDown},
  };
  return units;
}

}  // namespace Rtl
