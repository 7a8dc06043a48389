#include "XEditorFrD.h"

#include "Rtl.Streams.h"
#include "XEngine.RichEdit.h"
#include "XForms.h"
#include "XMorel.VCL.RichEdit.h"

namespace XEditorFrD {

void TXEditorFre::InitFrame() {
  inherited::InitFrame();
  fEditor = dynamic_cast<XMorel::VCL::RichEdit::TXRichEdit*>(FindComponent(QStringLiteral("Editor")));
  fEditorNotifier = dynamic_cast<XEngine::TXRichEditEventNotifier*>(FindComponent(QStringLiteral("EditorNotifier")));
  fEditorNotifier->SetRichEdit(fEditor);
}

bool TXEditorFre::IsModified() const { return fEditor->Modified(); }

void TXEditorFre::SetText(const QString& Text) {
  fEditor->SetText(Text);
  fEditor->SetModified(false);
}

void TXEditorFre::LoadFromStream(Rtl::TStream* Stream) {
  Stream->SetPosition(0);
  fEditor->Lines()->LoadFromStream(Stream);
  fEditor->SetModified(false);
}

void TXEditorFre::SaveToStream(Rtl::TStream* Stream) {
  if (auto* memory = dynamic_cast<Rtl::TMemoryStream*>(Stream)) memory->Clear();
  fEditor->Lines()->SaveToStream(Stream);
}

void TXEditorFre::EditorURLClick(Rtl::TObject*, const QString& URLText, Rtl::TMouseButton Button) {
  if (Button != Rtl::mbLeft) return;
  if (URLText.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive)) XForms::OpenMailTo(URLText);
  else XForms::OpenURL(URLText);
}

RTL_CLASS_IMPL(TXEditorFre, .Method("EditorURLClick", &TXEditorFre::EditorURLClick))

void InitializeEditorFr() { Rtl::RegisterClasses({TXEditorFre::StaticClass()}); }
void FinalizeEditorFr() { Rtl::UnRegisterClasses({TXEditorFre::StaticClass()}); }

}  // namespace XEditorFrD
