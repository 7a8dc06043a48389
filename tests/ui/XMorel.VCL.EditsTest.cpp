// The framework's edit: the published edit properties set from object text act on the line
// edit a user types into.
#include "XMorel.VCL.Edits.h"

#include "Rtl.Forms.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Rtl;
using XMorel::VCL::Edits::TXEdit;

namespace {

// A shown form holding one framework edit read from the property lines.
struct TEditForm {
  explicit TEditForm(const QByteArray& Lines) {
    Form.reset(New<TForm>(nullptr));
    ReadComponentText("object EditForm: TForm\r\n  object Edit: TXEdit\r\n" + Lines + "  end\r\nend\r\n", Form.get());
    Edit = static_cast<TXEdit*>(Form->FindComponent(QStringLiteral("Edit")));
    Form->Show();
  }
  QLineEdit* Widget() const { return qobject_cast<QLineEdit*>(Edit->Widget()); }
  TOwned<TForm> Form;
  TXEdit* Edit = nullptr;
};

}  // namespace

TEST(FrameworkEdit, EditPropertiesFromObjectTextActOnTheLineEdit) {
  const struct {
    const char* Lines;
    const char* Typed;
    const char* Text;
  } cases[] = {
      {"", "Ab1", "Ab1"},
      {"    CharCase = ecUpperCase\r\n", "Ab1", "AB1"},
      {"    CharCase = ecLowerCase\r\n    Text = 'XY'\r\n", "Ab", "xyab"},
      {"    NumbersOnly = True\r\n", "4a2-7", "427"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    TEditForm form(c.Lines);
    ASSERT_NE(form.Widget(), nullptr);
    form.Widget()->setCursorPosition(form.Widget()->text().size());
    QTest::keyClicks(form.Widget(), c.Typed);
    EXPECT_EQ(form.Edit->Text(), c.Text);
    EXPECT_EQ(form.Widget()->text(), c.Text);
  }
}

TEST(FrameworkEdit, AutoSelectDecidesWhetherTabbingInSelectsTheText) {
  for (bool autoSelect : {true, false}) {
    TEditForm form(autoSelect ? "    Text = 'words'\r\n" : "    Text = 'words'\r\n    AutoSelect = False\r\n");
    EXPECT_EQ(form.Edit->AutoSelect(), autoSelect);
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(form.Widget(), &tabbedIn);
    EXPECT_EQ(form.Widget()->selectedText(), autoSelect ? "words" : "") << autoSelect;
  }
}
