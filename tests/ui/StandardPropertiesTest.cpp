// A form whose framework button, label, group box and rich edit set every standard property
// and event they publish (with the action, pop-up menu and image list they name, and events
// bound to the form's handlers) is read from its object text and written back unchanged.
#include "Rtl.Actions.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.Menus.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Labels.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

// The form of the fixture: one handler per event signature.
class TXStandardPropertiesForm : public TForm {
  RTL_CLASS(TXStandardPropertiesForm, TForm)
public:
  using TForm::TForm;
  void Clicked(TObject* Sender) { ++Calls; }
  void ContextPopup(TObject* Sender, TPoint MousePos, bool& Handled) { ++Calls; }
  void DragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y) { ++Calls; }
  void DragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) { ++Calls; }
  void EndDrag(TObject* Sender, TObject* Target, int32_t X, int32_t Y) { ++Calls; }
  void Gesture(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled) { ++Calls; }
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) { ++Calls; }
  void KeyPress(TObject* Sender, QChar& Key) { ++Calls; }
  void MouseActivate(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, int32_t HitTest,
                     TMouseActivate& MouseActivate) {
    ++Calls;
  }
  void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) { ++Calls; }
  void MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) { ++Calls; }
  void MouseWheel(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled) { ++Calls; }
  void MouseWheelUpDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) { ++Calls; }
  void StartDrag(TObject* Sender, TObject*& DragObject) { ++Calls; }
  int Calls = 0;
};

RTL_CLASS_IMPL(TXStandardPropertiesForm,
  .Method("Clicked", &TXStandardPropertiesForm::Clicked)
  .Method("ContextPopup", &TXStandardPropertiesForm::ContextPopup)
  .Method("DragDrop", &TXStandardPropertiesForm::DragDrop)
  .Method("DragOver", &TXStandardPropertiesForm::DragOver)
  .Method("EndDrag", &TXStandardPropertiesForm::EndDrag)
  .Method("Gesture", &TXStandardPropertiesForm::Gesture)
  .Method("KeyDown", &TXStandardPropertiesForm::KeyDown)
  .Method("KeyPress", &TXStandardPropertiesForm::KeyPress)
  .Method("MouseActivate", &TXStandardPropertiesForm::MouseActivate)
  .Method("MouseDown", &TXStandardPropertiesForm::MouseDown)
  .Method("MouseMove", &TXStandardPropertiesForm::MouseMove)
  .Method("MouseWheel", &TXStandardPropertiesForm::MouseWheel)
  .Method("MouseWheelUpDown", &TXStandardPropertiesForm::MouseWheelUpDown)
  .Method("StartDrag", &TXStandardPropertiesForm::StartDrag))

QByteArray Fixture() {
  QFile file(QStringLiteral(BREVANE_FIXTURES "/forms/StandardProperties.form"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The object text written for Component (with CR LF line ends).
QByteArray ObjectText(TComponent* Component) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  WriteComponentBinary(stream.get(), Component);
  return ObjectBinaryToText(stream->Bytes());
}

}  // namespace

TEST(StandardProperties, AFormSettingEveryStandardPropertyIsSavedBackAsItWasRead) {
  const QByteArray text = Fixture();
  ASSERT_FALSE(text.isEmpty());
  TOwned<TXStandardPropertiesForm> form = MakeOwned<TXStandardPropertiesForm>(nullptr);
  ReadComponentText(text, form.get());
  EXPECT_EQ(ObjectText(form.get()).replace("\r\n", "\n").toStdString(), text.toStdString());

  // What was read is what the controls use.
  auto* button = static_cast<XMorel::VCL::Buttons::TXButton*>(form->FindComponent(QStringLiteral("GoButton")));
  auto* label = static_cast<XMorel::VCL::Labels::TXLabel*>(form->FindComponent(QStringLiteral("TextLabel")));
  ASSERT_TRUE(button && label);
  EXPECT_EQ(button->Images(), form->FindComponent(QStringLiteral("Images")));
  EXPECT_EQ(button->DropDownMenu(), form->FindComponent(QStringLiteral("Menu")));
  EXPECT_EQ(label->FocusControl(), button);
  ASSERT_TRUE(button->OnClick);
  button->OnClick(button);
  EXPECT_EQ(form->Calls, 1) << "the event runs the form's handler";
}
