// The editions page: the table of editions, whose "check" actions subscribe to them, and a
// button that fetches the table again. Closing it with other subscriptions makes the daily
// editions check run again.
#pragma once

#include "Rtl.Forms.h"
#include "XToc.Dialogs.h"

namespace XBrindlexData {
class TXFotoEditionsIniObject;
}
namespace XFotoPackE {
class TXCustomFotoPackEngine;
}
namespace XMorel::VCL::Buttons {
class TXButton;
}

namespace XFotoEditionsFrD {

class TXFotoEditionsFre : public Rtl::TFrame {
  RTL_CLASS(TXFotoEditionsFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  XMorel::VCL::Buttons::TXButton* UpdateBtn() const;
  XToc::Dialogs::TXTocFre* TocFrame() const;
  // The engine that fetches the table; watched.
  void SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value);

  // Posts the engine command "editions".
  void UpdateBtnClick(Rtl::TObject* Sender);
  // Without editions the table gives way to a note on how to get them.
  void ShowTable(bool HasEditions);

private:
  XFotoPackE::TXCustomFotoPackEngine* fEngine = nullptr;
};

class TXFotoEditionsDialog : public XToc::Dialogs::TXCustomTocDialog {
  RTL_CLASS(TXFotoEditionsDialog, XToc::Dialogs::TXCustomTocDialog)
public:
  using TXCustomTocDialog::TXCustomTocDialog;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  void UpdateLanguage() override;

  // The owner, when it is a pack engine; watched.
  XFotoPackE::TXCustomFotoPackEngine* Engine() const { return fEngine; }
  TXFotoEditionsFre* Frame() const { return dynamic_cast<TXFotoEditionsFre*>(ContentFrame()); }

  // The editions settings (not owned).
  XBrindlexData::TXFotoEditionsIniObject* Editions = nullptr;

protected:
  void InitDialog() override;
  // Remembers the subscribed editions, binds the frame to the engine and fills the panels.
  void UpdateForm() override;
  // Stores the table into the remembered editions; other subscriptions than those shown
  // set LastEditionsDate to 0.
  void UpdateData() override;

private:
  void SetEngine(XFotoPackE::TXCustomFotoPackEngine* Value);

  XFotoPackE::TXCustomFotoPackEngine* fEngine = nullptr;
  QString fCheckedEditionIDs;
  bool fShown = false;
};

void InitializeFotoEditionsFrD();
void FinalizeFotoEditionsFrD();

}  // namespace XFotoEditionsFrD
