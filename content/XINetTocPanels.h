// Entry panels whose download actions go to the network engine, their scroll box, and the
// download list of the ticked entries.
#pragma once

#include "XITocPanels.h"

namespace XNet::Engine {
class TXNetEngine;
class TXNetFileCollection;
}  // namespace XNet::Engine

namespace XINetTocPanels {

// A plain download action not handled otherwise starts a download of the engine: flags 1
// (dialog) + 8, + 16 to ask for the name ("rename", or a target outside the data and
// documents folders), + 32 to open it afterwards, else + 4.
class TXINetTocPanels : public XITocPanels::TXITocPanels {
  RTL_CLASS(TXINetTocPanels, XITocPanels::TXITocPanels)
public:
  using TComponentKind = void;
  using TXITocPanels::TXITocPanels;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  void DoTocAction(XITocPanels::TXITocPanel* Panel, XITocPanels::TXTocItem* Entry, bool& Handled,
                   XITocPanels::TXTocActionItem* Action) override;

  XNet::Engine::TXNetEngine* Engine() const { return fEngine; }
  void SetEngine(XNet::Engine::TXNetEngine* Value);

private:
  XNet::Engine::TXNetEngine* fEngine = nullptr;
};

class TXINetTocPanelsBox : public XITocPanels::TXITocPanelsBox {
  RTL_CLASS(TXINetTocPanelsBox, XITocPanels::TXITocPanelsBox)
public:
  using TComponentKind = void;
  using TXITocPanelsBox::TXITocPanelsBox;
  // Re-captions and re-lays out the panels for a new language.
  void UpdateLayout() override;
  TXINetTocPanels* NetGroups() const;

protected:
  XITocPanels::TXITocPanels* NewGroups() override;
  // White backgrounds; the style's button colours for the rest.
  void TakeStyleColors() override;
};

// The download dialog's flags of an action's download.
uint8_t DownloadFlags(bool Rename, bool Open);
// Adds the entry's ticked "download" action of kind download to Files: its url, its file
// (macros expanded) and its parameters completed with the standard fields; "rename" and
// "open" marked. A file outside the data and documents folders is asked for by name.
void CollectTocDownload(XITocPanels::TXTocItem* Entry, XNet::Engine::TXNetFileCollection* Files);

void InitializeNetTocPanels();
void FinalizeNetTocPanels();

}  // namespace XINetTocPanels
