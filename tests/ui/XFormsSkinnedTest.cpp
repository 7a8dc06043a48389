// Skinned forms: the switch between plain and skinned keeps the client area, the frame's
// hit test, the active colours reaching the caption bar, the shape and backdrop of an
// AlphaStyle form, the pop-up that hides when the mouse leaves it, and the style handing
// its settings to the form.
#include "Rtl.Messages.h"
#include "Rtl.Regions.h"
#include "Rtl.Screen.h"
#include "XCapDialogAFr.h"
#include "XCommandFr.h"
#include "XControls.h"
#include "XForms.h"
#include "XImageCtrls.h"
#include "XMorel.VCL.Labels.h"
#include "XSkin.h"
#include "XSkinData.h"
#include "XSkinPaint.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XForms;

namespace {

constexpr TColor FormOn = 0x00336699, FormOff = 0x00999999, BackOn = 0x00112233, BackOff = 0x00445566;
constexpr TColor CaptionOn = 0x000000FF, CaptionOff = 0x00808080;

// A form skin data with a frame of 5, 24, 6, 7, the dialog caption bar and its colours.
TOwned<TXFormSkinData> MakeSkinData(bool AlphaStyle, const QString& Name = QStringLiteral("Form")) {
  TOwned<TXFormSkinData> data = MakeOwned<TXFormSkinData>(nullptr);
  data->SetName(Name);
  data->SetCaptionClassName(QStringLiteral("TXCapDialogA"));
  data->SetAlphaStyle(AlphaStyle);
  data->Border()->SetLeft(5);
  data->Border()->SetTop(24);
  data->Border()->SetRight(6);
  data->Border()->SetBottom(7);
  data->Color()->SetcolOn(FormOn);
  data->Color()->SetcolOff(FormOff);
  data->Color()->SetAlpha(230);
  data->AlphaColor()->SetcolOn(BackOn);
  data->AlphaColor()->SetcolOff(BackOff);
  data->AlphaColor()->SetAlpha(100);
  data->CaptionColor()->SetcolOn(CaptionOn);
  data->CaptionColor()->SetcolOff(CaptionOff);
  return data;
}

TOwned<TXForm> MakePlainForm(int32_t ClientWidth = 300, int32_t ClientHeight = 200) {
  TOwned<TXForm> form = MakeOwned<TXForm>(nullptr);
  form->Style()->SetSkinDataName(QString());
  form->SetBounds(100, 80, 10, 10);
  form->SetClientSize(ClientWidth, ClientHeight);
  return form;
}

// Stands in for a dialog component that made a form and keeps the style for it.
class TStyleHolder : public TComponent, public IXFormStyleHolder {
public:
  using TComponent::TComponent;
  TXForm* StyledForm() const override { return Form; }
  TXForm* Form = nullptr;
};

}  // namespace

TEST(SkinnedForms, TheStyleStartsWithItsDefaults) {
  TOwned<TXFormStyle> style = MakeOwned<TXFormStyle>(nullptr);
  EXPECT_EQ(style->SkinDataName(), QStringLiteral("Form"));
  EXPECT_TRUE(style->SkinStyle().isEmpty());
  EXPECT_EQ(style->SkinData(), nullptr);
  EXPECT_EQ(style->BorderStyle(), bsSizeable);
  EXPECT_EQ(style->Position(), poDesigned);
  EXPECT_EQ(style->DefaultMonitor(), dmActiveForm);
  EXPECT_TRUE(style->optShowTaskBar());
  EXPECT_EQ(style->Skin(), XSkin::AppSkin);
  EXPECT_EQ(style->CaptionFrameClass(), nullptr);
}

TEST(SkinnedForms, AStyleCopiesAnotherAndGivesAnOlderFormItsWindowSettings) {
  TOwned<TXFormStyle> source = MakeOwned<TXFormStyle>(nullptr);
  source->SetBorderStyle(bsDialog);
  source->SetPosition(poScreenCenter);
  source->SetDefaultMonitor(dmPrimary);
  source->SetoptShowTaskBar(false);
  source->SetSkinDataName(QStringLiteral("PopForm"));
  source->SetCaptionFrameClass(XCapDialogAFr::TXCapCloseA::StaticClass());
  TOwned<TXFormStyle> copy = MakeOwned<TXFormStyle>(nullptr);
  copy->Assign(source.get());
  EXPECT_EQ(copy->BorderStyle(), bsDialog);
  EXPECT_EQ(copy->Position(), poScreenCenter);
  EXPECT_EQ(copy->DefaultMonitor(), dmPrimary);
  EXPECT_FALSE(copy->optShowTaskBar());
  EXPECT_EQ(copy->SkinDataName(), QStringLiteral("PopForm"));
  EXPECT_EQ(copy->CaptionFrameClass(), XCapDialogAFr::TXCapCloseA::StaticClass());

  TOwned<TXWinForm> form = MakeOwned<TXWinForm>(nullptr);
  form->Assign(source.get());
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Position(), poScreenCenter);
  EXPECT_EQ(form->DefaultMonitor(), dmPrimary);
  EXPECT_FALSE(form->ShowInTaskBar());

  TOwned<TForm> notOlder = MakeOwned<TForm>(nullptr);
  EXPECT_ANY_THROW(notOlder->Assign(source.get())) << "only an older form takes a style";
}

TEST(SkinnedForms, APlainFormBecomingSkinnedKeepsItsClientSizeAndGainsTheCaptionBar) {
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  TOwned<TXForm> form = MakePlainForm();
  form->Show();
  form->Style()->SetSkinData(data.get());
  ASSERT_NE(form->CaptionFrame(), nullptr);
  const int32_t caption = form->CaptionFrame()->Height();
  EXPECT_EQ(caption, 22);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200 + caption);
  EXPECT_EQ(form->Width(), 300 + 5 + 6) << "the frame is the window's own margin";
  EXPECT_EQ(form->Height(), 200 + caption + 24 + 7);
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_EQ(form->CaptionFrame()->Top(), 0);
  EXPECT_EQ(form->CaptionFrame()->Width(), 300);
  EXPECT_EQ(form->Color(), FormOff) << "not active";
  EXPECT_EQ(form->ClientOrigin().X - form->Widget()->mapToGlobal(QPoint(0, 0)).x(), 5);

  form->Style()->SetSkinData(nullptr);
  EXPECT_EQ(form->CaptionFrame(), nullptr);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(form->BorderStyle(), bsSizeable) << "the style's border style comes back";
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->AlphaBlendValue(), 255);
}

TEST(SkinnedForms, APlainFormShowsItsOwnCaptionFrameWithoutTheLabel) {
  TOwned<TXForm> form = MakePlainForm();
  form->Style()->SetCaptionFrameClass(XCapDialogAFr::TXCapDialogA::StaticClass());
  form->ApplySkin();
  auto* frame = dynamic_cast<XCaptionFr::TXCaptionFrame*>(form->CaptionFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->HideCaption()) << "the window's title shows instead";
  EXPECT_FALSE(frame->CaptionLabel()->Visible());
  EXPECT_EQ(form->ClientHeight(), 200 + frame->Height());
}

TEST(SkinnedForms, OnlyAnAlphaStyleFormIsShapedAndHasABackdrop) {
  TOwned<TXFormSkinData> plain = MakeSkinData(false);
  TOwned<TXForm> form = MakePlainForm();
  form->Show();
  form->Style()->SetSkinData(plain.get());
  EXPECT_EQ(form->AlphaForm(), nullptr);
  EXPECT_TRUE(form->Widget()->mask().isEmpty());

  TOwned<TXFormSkinData> alpha = MakeSkinData(true);
  form->Style()->SetSkinData(alpha.get());
  ASSERT_NE(form->AlphaForm(), nullptr);
  const QRegion expected = XSkinPaint::BordersRegion(alpha->Border(), form->Width(), form->Height()) |
                           XSkinPaint::ControlsRegion(form.get(), true, false).translated(5, 24);
  EXPECT_EQ(form->Widget()->mask(), expected);
  EXPECT_TRUE(form->Widget()->mask().contains(QPoint(5 + 10, 24 + 5))) << "the caption bar is in the shape";
  EXPECT_FALSE(form->Widget()->mask().contains(QPoint(5 + 10, 24 + 100))) << "the empty client area is cut out";
  EXPECT_TRUE(form->AlphaForm()->Visible());
  EXPECT_EQ(form->AlphaForm()->BoundsRect(), form->BoundsRect());
  EXPECT_EQ(form->AlphaForm()->Color(), BackOff);
  EXPECT_EQ(form->AlphaForm()->AlphaBlendValue(), 100);
  EXPECT_EQ(form->AlphaBlendValue(), 230);

  form->SetBounds(150, 90, form->Width() + 20, form->Height());
  EXPECT_EQ(form->AlphaForm()->BoundsRect(), form->BoundsRect()) << "the backdrop follows";
  form->Hide();
  EXPECT_FALSE(form->AlphaForm()->Visible());

  EXPECT_TRUE(form->AlphaForm()->Widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
      << "the backdrop never takes the focus";
  EXPECT_FALSE(form->Widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  form->SetNoActivate(true);
  EXPECT_EQ(form->AlphaForm(), nullptr) << "a form that never activates has no backdrop";
  EXPECT_TRUE(form->Widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  form->Style()->SetSkinData(nullptr);
  EXPECT_TRUE(form->Widget()->mask().isEmpty());
}

TEST(SkinnedForms, AnActivationFromAnotherWindowRaisesTheBackdropOneFromTheBackdropDoesNot) {
  TOwned<TXFormSkinData> alpha = MakeSkinData(true);
  TOwned<TXForm> form = MakePlainForm();
  form->Show();
  form->Style()->SetSkinData(alpha.get());
  ASSERT_NE(form->AlphaForm(), nullptr);
  TOwned<TXForm> other = MakePlainForm();
  const TRect away{300, 300, 310, 310};
  const struct {
    const char* From;
    HWND Deactivated;
    bool Raised;  // the backdrop is shown again at the form's bounds
  } cases[] = {
      {"the backdrop", form->AlphaForm()->Handle(), false},
      {"another form", other->Handle(), true},
      {"no window", 0, true},
  };
  for (const auto& c : cases) {
    form->AlphaForm()->SetBoundsRect(away);
    form->Perform(WM_ACTIVATE, 1, LPARAM(c.Deactivated));
    EXPECT_EQ(form->AlphaForm()->BoundsRect() == form->BoundsRect(), c.Raised) << c.From;
  }
}

TEST(SkinnedForms, TheFrameHitTestAnswersEdgesCornersAndTheCaptionBand) {
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  TOwned<TXForm> form = MakePlainForm();
  form->Style()->SetSkinData(data.get());
  const int32_t w = form->Width(), h = form->Height();
  const int32_t zx = SystemMetric(TSystemMetric::SizeFrameX), zy = SystemMetric(TSystemMetric::SizeFrameY);
  ASSERT_GT(zx, 1);
  ASSERT_LT(zy, 24);
  const struct {
    TPoint Point;
    LRESULT Sizeable;
  } cases[] = {
      {{0, 0}, HTTOPLEFT},
      {{zx - 1, h - 1}, HTBOTTOMLEFT},
      {{0, h / 2}, HTLEFT},
      {{w - 1, 0}, HTTOPRIGHT},
      {{w - zx, h - zy}, HTBOTTOMRIGHT},
      {{w - zx, h / 2}, HTRIGHT},
      {{w / 2, zy - 1}, HTTOP},
      {{w / 2, h - 1}, HTBOTTOM},
      {{w / 2, zy}, HTCAPTION},
      {{w / 2, 23}, HTCAPTION},
      {{w / 2, 24}, HTCLIENT},
      {{zx, h / 2}, HTCLIENT},
      {{w / 2, h - zy - 1}, HTCLIENT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(data->NCHitTest(form.get(), c.Point), c.Sizeable) << c.Point.X << "," << c.Point.Y;

  form->Style()->SetBorderStyle(bsDialog);
  EXPECT_EQ(form->BorderStyle(), bsNone) << "a skinned form keeps no window frame";
  for (const auto& c : cases) EXPECT_EQ(data->NCHitTest(form.get(), c.Point), HTCLIENT);

  // The hit-test message asks the skin data with the point relative to the window.
  form->Style()->SetBorderStyle(bsSizeable);
  form->Show();
  const QPoint origin = form->Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, PointToLParam(origin.x() + w / 2, origin.y() + 10)), HTCAPTION);
  EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, PointToLParam(origin.x(), origin.y() + h / 2)), HTLEFT);
}

TEST(SkinnedForms, ActivationSwitchesTheColoursAndReachesTheCaptionLabel) {
  TOwned<TXFormSkinData> data = MakeSkinData(true);
  TOwned<TXForm> form = MakePlainForm();
  form->Show();
  form->Style()->SetSkinData(data.get());
  auto* frame = dynamic_cast<XCaptionFr::TXCaptionFrame*>(form->CaptionFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CaptionLabel()->Font()->Color(), CaptionOff);
  EXPECT_EQ(frame->Color(), FormOff) << "the caption bar in the frame's colour";

  form->Perform(WM_NCACTIVATE, 1, 0);
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(form->Color(), FormOn);
  EXPECT_EQ(form->AlphaForm()->Color(), BackOn);
  EXPECT_EQ(frame->CaptionLabel()->Font()->Color(), CaptionOn);
  EXPECT_EQ(frame->Color(), FormOn);
  EXPECT_EQ(frame->CaptionLabel()->Color(), FormOn) << "the label on the bar's colour";

  form->Perform(WM_NCACTIVATE, 0, 0);
  EXPECT_FALSE(form->Active());
  EXPECT_EQ(form->Color(), FormOff);
  EXPECT_EQ(form->AlphaForm()->Color(), BackOff);
  EXPECT_EQ(frame->CaptionLabel()->Font()->Color(), CaptionOff);

  form->SetCaption(QStringLiteral("Photo sets"));
  EXPECT_EQ(frame->CaptionLabel()->Caption(), QStringLiteral("Photo sets ")) << "the caption text follows";
}

TEST(SkinnedForms, TheFramePaintsInTheFormColourAroundTheClientArea) {
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  data->SetCaptionClassName(QString());
  TOwned<TXForm> form = MakePlainForm(60, 40);
  form->Style()->SetSkinData(data.get());
  form->Show();
  form->Perform(WM_NCACTIVATE, 1, 0);
  form->SetColor(0x00FFFFFF);  // the client area in white tells it apart from the frame
  const QImage image = form->Widget()->grab().toImage();
  ASSERT_EQ(image.size(), QSize(60 + 11, 40 + 31));
  const QColor frame = QColor(0x99, 0x66, 0x33);  // FormOn as red, green, blue
  EXPECT_EQ(image.pixelColor(1, 30), frame);
  EXPECT_EQ(image.pixelColor(30, 3), frame);
  EXPECT_EQ(image.pixelColor(60 + 8, 50), frame);
  EXPECT_EQ(image.pixelColor(30, 40 + 27), frame);
  EXPECT_EQ(image.pixelColor(30, 40), QColor(Qt::white));
}

TEST(SkinnedForms, TheFormFindsItsSkinDataInTheSkinOfItsStyle) {
  TOwned<XSkin::TXSkin> skin = MakeOwned<XSkin::TXSkin>(nullptr);
  TOwned<TXFormSkinData> data = MakeSkinData(false, QStringLiteral("Dialog"));
  skin->AddSkinData(data.get());
  XSkin::RegisterSkin(skin.get(), QStringLiteral("TestSkin"));

  TOwned<TXForm> form = MakePlainForm();
  form->Style()->SetSkinStyle(QStringLiteral("TestSkin"));
  EXPECT_EQ(form->Style()->Skin(), skin.get());
  EXPECT_EQ(form->SkinData(), nullptr) << "no skin data named SkinDataName yet";
  form->Style()->SetSkinDataName(QStringLiteral("Dialog"));
  EXPECT_EQ(form->SkinData(), data.get());
  EXPECT_EQ(XSkin::FindFormSkinData(form->CaptionFrame(), QStringLiteral("Dialog"), TXCustomFormSkinData::StaticClass()),
            data.get());
  TOwned<TXWinForm> older = MakeOwned<TXWinForm>(nullptr);
  EXPECT_EQ(XSkin::FindFormSkinData(older.get(), QStringLiteral("Dialog"), TXCustomFormSkinData::StaticClass()),
            nullptr)
      << "only a skinned form has a skin";

  data.reset();
  EXPECT_EQ(form->SkinData(), nullptr) << "a freed skin data is forgotten";
  EXPECT_EQ(form->CaptionFrame(), nullptr);
  EXPECT_EQ(form->ClientHeight(), 200);
  XSkin::RegisteredSkins->Extract(skin.get());
}

TEST(SkinnedForms, ARegisteredSkinReachesOpenForms) {
  TOwned<TXForm> form = MakePlainForm();
  form->Style()->SetSkinStyle(QStringLiteral("LateSkin"));
  form->Style()->SetSkinDataName(QStringLiteral("Form"));
  EXPECT_EQ(form->SkinData(), nullptr);
  TOwned<XSkin::TXSkin> skin = MakeOwned<XSkin::TXSkin>(nullptr);
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  skin->AddSkinData(data.get());
  XSkin::RegisterSkin(skin.get(), QStringLiteral("LateSkin"));
  EXPECT_EQ(form->SkinData(), data.get());
  XSkin::RegisteredSkins->Extract(skin.get());
}

TEST(SkinnedForms, AStyleHeldByADialogComponentReachesItsForm) {
  TOwned<TStyleHolder> dialog = MakeOwned<TStyleHolder>(nullptr);
  TOwned<TXFormStyle> style = MakeOwned<TXFormStyle>(dialog.get());
  style->SetBorderStyle(bsDialog);  // no form yet: only stored
  TOwned<TXForm> form = MakePlainForm();
  dialog->Form = form.get();
  style->SetPosition(poScreenCenter);
  style->SetoptShowTaskBar(false);
  EXPECT_EQ(form->Style()->Position(), poScreenCenter);
  EXPECT_EQ(form->Position(), poScreenCenter);
  EXPECT_FALSE(form->ShowInTaskBar());
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  style->SetSkinData(data.get());
  EXPECT_EQ(form->SkinData(), data.get());
  EXPECT_NE(form->CaptionFrame(), nullptr);
}

TEST(SkinnedForms, APopFormHidesWhenTheMouseLeavesForTheDesktopNotOntoAChild) {
  TOwned<TXPopForm> pop = MakeOwned<TXPopForm>(nullptr);
  EXPECT_EQ(pop->BorderStyle(), bsNone);
  EXPECT_EQ(pop->Style()->SkinDataName(), QStringLiteral("PopForm"));
  EXPECT_EQ(pop->DefaultMonitor(), dmDesktop);
  EXPECT_FALSE(pop->ShowInTaskBar());
  pop->SetBounds(200, 150, 120, 80);
  TOwned<XMorel::VCL::Labels::TXLabel> child = MakeOwned<XMorel::VCL::Labels::TXLabel>(nullptr);
  child->SetBounds(10, 10, 50, 20);
  child->SetParent(pop.get());
  pop->Show();

  QCursor::setPos(200 + 20, 150 + 15);  // onto the child
  pop->Perform(CM_MOUSELEAVE);
  EXPECT_TRUE(pop->Visible());
  QCursor::setPos(20, 15);  // onto the desktop
  pop->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(pop->Visible());
}

TEST(SkinnedForms, ADialogFormMakesRoomForItsButtonRow) {
  TXForm* bare = CreateDialogForm(200, 100, QStringLiteral("Bare"), 1, nullptr);
  TOwned<TXForm> bareOwned(bare);
  EXPECT_EQ(bare->ClientWidth(), 200);
  EXPECT_EQ(bare->ClientHeight(), 100);
  EXPECT_EQ(bare->Caption(), QStringLiteral("Bare"));
  EXPECT_EQ(bare->Style()->BorderStyle(), bsDialog);
  EXPECT_EQ(bare->Owner(), Application());

  TOwned<TXForm> narrow(CreateDialogForm(100, 100, QString(), 2, XCommandFr::TXCmdOKCancel::StaticClass()));
  EXPECT_EQ(narrow->Caption(), Application()->Title());
  EXPECT_EQ(narrow->ClientHeight(), 100 + 23 + 12);
  // OK and Cancel: 162 from the right edge to the first button's left, and 6 more.
  EXPECT_EQ(narrow->ClientWidth(), 162 + 6);
  const TRect screen = Screen()->DesktopRect();
  EXPECT_EQ(narrow->Left(), screen.Width() / 2 - narrow->Width() / 2);
  EXPECT_EQ(narrow->Top(), screen.Height() / 2 - narrow->Height() / 2);

  TOwned<TXForm> wide(CreateDialogForm(400, 100, QString(), 1, XCommandFr::TXCmdOKCancel::StaticClass()));
  EXPECT_EQ(wide->ClientWidth(), 400);
}

TEST(SkinnedForms, GlyphGroupsTakeTheirSkinDataFromTheSkinOfTheirForm) {
  TOwned<XSkin::TXSkin> skin = MakeOwned<XSkin::TXSkin>(nullptr);
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  TOwned<XImageCtrls::TXGlyphGroupSkinData> glyphs = MakeOwned<XImageCtrls::TXGlyphGroupSkinData>(nullptr);
  glyphs->SetName(QStringLiteral("CapSysGroup"));
  skin->AddSkinData(data.get());
  skin->AddSkinData(glyphs.get());
  XSkin::RegisterSkin(skin.get(), QStringLiteral("GlyphSkin"));

  TOwned<TXForm> form = MakePlainForm();
  form->Style()->SetSkinDataName(QStringLiteral("Form"));
  form->Style()->SetSkinStyle(QStringLiteral("GlyphSkin"));
  auto* caption = dynamic_cast<XCapDialogAFr::TXCapDialogA*>(form->CaptionFrame());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->SysBtnGroup()->SkinData(), glyphs.get());

  TOwned<TXWinForm> older = MakeOwned<TXWinForm>(nullptr);
  auto* plain = XCommandFr::TXCommandFrame::CreateScaled(XCapDialogAFr::TXCapDialogA::StaticClass(), older.get(), false);
  plain->SetParent(older.get());
  XSkin::UpdateFormSkins(older.get());
  EXPECT_EQ(static_cast<XCapDialogAFr::TXCapDialogA*>(plain)->SysBtnGroup()->SkinData(), nullptr)
      << "a form that is not skinned has no skin";
  XSkin::RegisteredSkins->Extract(skin.get());
}

TEST(SkinnedForms, AnAutoEnabledFormIsEnabledAgainShortlyAfterACancelledMode) {
  for (bool autoEnable : {false, true}) {
    TOwned<TXForm> form = MakePlainForm();
    form->SetAutoEnable(autoEnable);
    form->SetEnabled(false);
    form->Perform(WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(form->Enabled()) << "not at once";
    ProcessMessagesFor(250);
    EXPECT_EQ(form->Enabled(), autoEnable);
  }
}

TEST(SkinnedForms, ANewFormTakesTheDefaultSkinsFormSkinData) {
  TOwned<TXFormSkinData> data = MakeSkinData(false);
  XSkin::AppSkin->AddSkinData(data.get());
  TOwned<TXForm> form = MakeOwned<TXForm>(nullptr);
  EXPECT_EQ(form->SkinData(), data.get()) << "the style's SkinDataName is \"Form\"";
  EXPECT_EQ(form->BorderStyle(), bsNone);
  TOwned<TXWinForm> older = MakeOwned<TXWinForm>(nullptr);
  EXPECT_EQ(older->ClientWidth(), 523);
  EXPECT_EQ(older->ClientHeight(), 290);
  EXPECT_EQ(older->Caption(), QStringLiteral("XWinForm"));
  data.reset();
  EXPECT_EQ(form->SkinData(), nullptr);
}
