// The rich-text editor frame: the editor control and the notifier through which the
// formatting toolbar hears of selection changes and sends its commands.
#pragma once

#include "XMorel.VCL.Frames.h"

namespace Rtl {
class TStream;
}
namespace XEngine {
class TXRichEditEventNotifier;
}
namespace XMorel::VCL::RichEdit {
class TXRichEdit;
}

namespace XEditorFrD {

class TXEditorFre : public XMorel::VCL::Frames::TXCustomFrame {
  RTL_CLASS(TXEditorFre, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  XMorel::VCL::RichEdit::TXRichEdit* Editor() const { return fEditor; }
  XEngine::TXRichEditEventNotifier* EditorNotifier() const { return fEditorNotifier; }

  bool IsModified() const;
  // Replaces the content; the editor is then unmodified.
  void SetText(const QString& Text);
  // The whole stream (rich or plain text); the editor is then unmodified.
  void LoadFromStream(Rtl::TStream* Stream);
  // Empties the stream and writes the content as rich text.
  void SaveToStream(Rtl::TStream* Stream);

  // A left click on a link: mail links go to the mail program, others to the browser.
  void EditorURLClick(Rtl::TObject* Sender, const QString& URLText, Rtl::TMouseButton Button);

protected:
  void InitFrame() override;

private:
  XMorel::VCL::RichEdit::TXRichEdit* fEditor = nullptr;
  XEngine::TXRichEditEventNotifier* fEditorNotifier = nullptr;
};

void InitializeEditorFr();
void FinalizeEditorFr();

}  // namespace XEditorFrD
