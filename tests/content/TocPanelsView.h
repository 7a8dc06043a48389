// What the panels of a table of contents show, read back for the panel and dialog tests.
#pragma once

#include "XIPanels.h"
#include "XITocPanels.h"
#include "XToc.Classes.h"

#include <QStringList>

namespace TocPanelsView {

// Group captions and their entries' names, as the panels show them.
inline QStringList Shown(XITocPanels::TXITocPanels* Panels) {
  QStringList shown;
  XIPanels::TXIPanelGroupList* lists = Panels->GroupList();
  for (int g = 0; g < lists->Count(); ++g) {
    QStringList names;
    for (int i = 0; i < lists->GetItem(g)->Count(); ++i)
      names << static_cast<XITocPanels::TXITocPanel*>(lists->GetItem(g)->GetItem(i))->Entry()->GetDisplayName();
    shown << lists->GetItem(g)->GroupPanel()->ToolPanel()->Caption() + ": " + names.join(",");
  }
  return shown;
}

// The panel of the entry named Name, or null.
inline XITocPanels::TXITocPanel* PanelOf(XITocPanels::TXITocPanels* Panels, const QString& Name) {
  XIPanels::TXIPanelGroupList* lists = Panels->GroupList();
  for (int g = 0; g < lists->Count(); ++g)
    for (int i = 0; i < lists->GetItem(g)->Count(); ++i) {
      auto* panel = static_cast<XITocPanels::TXITocPanel*>(lists->GetItem(g)->GetItem(i));
      if (panel->Entry()->GetDisplayName() == Name) return panel;
    }
  return nullptr;
}

}  // namespace TocPanelsView
