// A skinned AlphaStyle form on a real X server (Xvfb, started here): the window's shape
// shows the form inside it and the backdrop where it is cut away, and the backdrop follows
// the form. The test runs this program again on that display for the part that needs it,
// and keeps the screenshot for a person to look at.
#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"
#include "XControls.h"
#include "XForms.h"
#include "XSkinData.h"
#include "XvfbServer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XForms;

namespace {

constexpr char ChildMarker[] = "BREVANE_X11_CHILD";
constexpr char ShotVariable[] = "BREVANE_X11_SHOT";
constexpr TColor FormColour = 0x00CC8844, BackColour = 0x00224466, PanelColour = 0x0033AA33;

QColor Rgb(TColor Colour) { return QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF); }

QColor RootPixel(const QImage& Root, const TControl* Form, int32_t X, int32_t Y) {
  return Root.pixelColor(Form->Left() + X, Form->Top() + Y);
}

QImage GrabRoot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

}  // namespace

TEST(SkinnedWindowOnX11, TheShapeShowsFormAndBackdropAndTheBackdropFollows) {
  if (qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "the part run on the X display";
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  Driver::TXvfbServer xvfb(QStringLiteral("640x480x24"));
  ASSERT_FALSE(xvfb.Display().isEmpty());
  QTemporaryDir home;
  const QString shot = QDir::current().absoluteFilePath(QStringLiteral("skinned-form.png"));
  QString output;
  EXPECT_TRUE(xvfb.RunOwnTests(QStringLiteral("SkinnedWindowOnX11Child.*"),
                               {{QStringLiteral("HOME"), home.path()},
                                {QString::fromLatin1(ChildMarker), QStringLiteral("1")},
                                {QString::fromLatin1(ShotVariable), shot}},
                               output, 60000))
      << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  EXPECT_TRUE(QFile::exists(shot));
  std::cout << "Screenshot of the skinned form: " << shot.toStdString() << std::endl;
}

TEST(SkinnedWindowOnX11Child, ShapeBackdropAndMove) {
  if (!qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "run by SkinnedWindowOnX11 under Xvfb";
  TOwned<TXFormSkinData> data = MakeOwned<TXFormSkinData>(nullptr);
  data->SetAlphaStyle(true);
  data->Border()->SetLeft(6);
  data->Border()->SetTop(20);
  data->Border()->SetRight(6);
  data->Border()->SetBottom(6);
  data->Color()->SetcolOn(FormColour);
  data->Color()->SetcolOff(FormColour);
  data->AlphaColor()->SetcolOn(BackColour);
  data->AlphaColor()->SetcolOff(BackColour);
  data->AlphaColor()->SetAlpha(128);

  TOwned<TXForm> form = MakeOwned<TXForm>(nullptr);
  form->SetBounds(40, 40, 10, 10);
  form->SetClientSize(200, 140);
  form->Style()->SetSkinData(data.get());
  auto* panel = New<TPanel>(form.get());
  panel->SetBounds(30, 40, 120, 60);
  panel->SetColor(PanelColour);
  panel->SetParent(form.get());
  form->Show();
  ProcessMessagesFor(700);
  ASSERT_NE(form->AlphaForm(), nullptr);

  QImage root = GrabRoot();
  EXPECT_EQ(RootPixel(root, form.get(), 2, 70), Rgb(FormColour)) << "the frame is in the shape";
  EXPECT_EQ(RootPixel(root, form.get(), 6 + 90, 20 + 70), Rgb(PanelColour)) << "the panel is in the shape";
  EXPECT_EQ(RootPixel(root, form.get(), 6 + 29, 20 + 39), Rgb(BackColour)) << "cut just off the panel's corner";
  EXPECT_EQ(RootPixel(root, form.get(), 6 + 10, 20 + 120), Rgb(BackColour)) << "the empty client area is cut";
  root.copy(form->Left() - 10, form->Top() - 10, form->Width() + 20, form->Height() + 20)
      .save(qEnvironmentVariable(ShotVariable));

  form->SetBounds(160, 120, form->Width(), form->Height());
  ProcessMessagesFor(500);
  const QWidget* front = form->Widget();
  const QWidget* back = form->AlphaForm()->Widget();
  EXPECT_EQ(back->geometry(), front->geometry());
  EXPECT_EQ(back->windowHandle()->geometry(), front->windowHandle()->geometry());
  root = GrabRoot();
  EXPECT_EQ(RootPixel(root, form.get(), 6 + 10, 20 + 120), Rgb(BackColour)) << "the backdrop moved along";
  EXPECT_EQ(RootPixel(root, form.get(), 2, 70), Rgb(FormColour));
}
