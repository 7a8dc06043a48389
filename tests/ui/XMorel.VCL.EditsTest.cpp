// The framework's edit: the published edit properties set from object text act on the line
// edit a user types into, and its buttons run their events.
#include "XMorel.VCL.Edits.h"

#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>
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

// The published look of the edit, each acting on the line edit.
TEST(FrameworkEdit, LookPropertiesFromObjectTextActOnTheLineEdit) {
  const struct {
    const char* Lines;
    std::function<void(TXEdit*, QLineEdit*)> Check;
  } cases[] = {
      {"    Text = 'abc'\r\n", [](TXEdit*, QLineEdit* Line) {
         EXPECT_EQ(Line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
         EXPECT_TRUE(Line->hasFrame());
         EXPECT_EQ(Line->displayText(), "abc");
         EXPECT_EQ(Line->palette().color(QPalette::Inactive, QPalette::Highlight),
                   Line->palette().color(QPalette::Active, QPalette::Base))
             << "the selection hides without the focus";
       }},
      {"    Alignment = taRightJustify\r\n",
       [](TXEdit*, QLineEdit* Line) { EXPECT_EQ(Line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight); }},
      {"    Alignment = taCenter\r\n",
       [](TXEdit*, QLineEdit* Line) { EXPECT_EQ(Line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter); }},
      {"    BorderStyle = bsNone\r\n", [](TXEdit*, QLineEdit* Line) { EXPECT_FALSE(Line->hasFrame()); }},
      {"    PasswordChar = 35\r\n    Text = 'abc'\r\n", [](TXEdit* Edit, QLineEdit* Line) {
         EXPECT_EQ(Line->displayText(), "###");
         EXPECT_EQ(Edit->Text(), "abc");
       }},
      {"    HideSelection = False\r\n", [](TXEdit*, QLineEdit* Line) {
         EXPECT_EQ(Line->palette().color(QPalette::Inactive, QPalette::Highlight),
                   Line->palette().color(QPalette::Active, QPalette::Highlight));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    TEditForm form(c.Lines);
    ASSERT_NE(form.Widget(), nullptr);
    c.Check(form.Edit, form.Widget());
  }
}

TEST(FrameworkEdit, AutoSizeMakesTheHeightFollowTheFont) {
  for (bool autoSize : {true, false}) {
    TEditForm form(autoSize ? "" : "    AutoSize = False\r\n");
    form.Edit->SetHeight(23);
    form.Edit->Font()->SetHeight(-30);
    if (autoSize) EXPECT_EQ(form.Edit->Height(), form.Widget()->sizeHint().height());
    else EXPECT_EQ(form.Edit->Height(), 23);
    if (autoSize) EXPECT_GT(form.Edit->Height(), 30);
  }
}

namespace {

struct TButtonLog : TObject {
  QStringList Clicks;
  void Left(TObject*) { Clicks << "left"; }
  void Right(TObject*) { Clicks << "right"; }
};

// The field's button at the left or the right edge.
QToolButton* ButtonAt(QLineEdit* Line, bool Left) {
  QToolButton* found = nullptr;
  for (QToolButton* button : Line->findChildren<QToolButton*>())
    if (button->isVisible() && (!found || (Left ? button->x() < found->x() : button->x() > found->x()))) found = button;
  return found;
}

}  // namespace

// The edit's buttons show their image in the field; a click runs the button's event.
TEST(FrameworkEdit, EditButtonsShowTheirImagesAndAClickRunsTheirEvent) {
  TEditForm form("    LeftButton.ImageIndex = 0\r\n    LeftButton.Visible = True\r\n"
                 "    RightButton.ImageIndex = 0\r\n    RightButton.Visible = True\r\n    RightButton.Hint = 'Clear'\r\n");
  auto images = MakeOwned<TImageList>(nullptr, 16, 16);
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetSize(16, 16);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(bitmap.get(), nullptr);
  form.Edit->SetImages(images.get());
  TOwned<TButtonLog> owned(New<TButtonLog>());
  TButtonLog& log = *owned;
  form.Edit->OnLeftButtonClick = TNotifyEvent(&log, &TButtonLog::Left);
  form.Edit->OnRightButtonClick = TNotifyEvent(&log, &TButtonLog::Right);
  QApplication::processEvents();

  QToolButton* left = ButtonAt(form.Widget(), true);
  QToolButton* right = ButtonAt(form.Widget(), false);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(left, right);
  EXPECT_FALSE(left->icon().isNull());
  QTest::mouseClick(right, Qt::LeftButton);
  QTest::mouseClick(left, Qt::LeftButton);
  EXPECT_EQ(log.Clicks, (QStringList{"right", "left"}));
  const QList<QAction*> actions = form.Widget()->actions();
  EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](QAction* A) { return A->toolTip() == "Clear"; }));

  form.Edit->RightButton()->SetVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(ButtonAt(form.Widget(), false), left) << "only the left button is left";
}
