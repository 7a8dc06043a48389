// Helpers of the calendar editor tests: a calendar with its engine in a fresh HOME, a
// message-box double and a listener that stands in for an editor's frames.
#pragma once

#include "CalendarTestSupport.h"
#include "XForms.h"
#include "XVActiveCalendarE.h"
#include "XVDataD.h"

#include <QFile>
#include <functional>
#include <utility>
#include <vector>

namespace CalendarTest {

// Answers every message box with Answer and remembers what was asked.
class TMessageBoxDouble {
public:
  struct TAsked {
    QString Text;
    uint16_t Icon;
    Rtl::TClass Frame;
  };
  explicit TMessageBoxDouble(int32_t Answer = 6) : fSaved(XForms::MessageDlgProc) {
    gAnswer = Answer;
    gAsked.clear();
    XForms::MessageDlgProc = &Show;
  }
  ~TMessageBoxDouble() { XForms::MessageDlgProc = fSaved; }
  const std::vector<TAsked>& Asked() const { return gAsked; }

private:
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon& Icon, int32_t,
                      Rtl::TClass Frame) {
    gAsked.push_back({Text, Icon.Number, Frame});
    return gAnswer;
  }
  static inline int32_t gAnswer = 0;
  static inline std::vector<TAsked> gAsked;
  XForms::TXMessageDlgProc fSaved;
};

// Stands in for the frames bound to a gear: counts loads and stores and runs what a test
// gives it at either moment.
class TGearListener : public Rtl::TObject {
  RTL_CLASS(TGearListener, Rtl::TObject)
public:
  explicit TGearListener(XVDataD::TXVTreeGear* Gear) {
    Gear->OnSelect = Rtl::TNotifyEvent(this, &TGearListener::Selected);
    Gear->OnStore = Rtl::TNotifyEvent(this, &TGearListener::Stored);
  }
  void Selected(Rtl::TObject*) {
    ++Selects;
    if (OnSelected) OnSelected();
  }
  void Stored(Rtl::TObject*) {
    ++Stores;
    if (OnStored) OnStored();
  }
  int Selects = 0, Stores = 0;
  std::function<void()> OnSelected, OnStored;
};

// A calendar opened in a fresh HOME with its engine.
class TCalendarHome {
public:
  TCalendarHome() {
    fCalendars.reset(Rtl::New<TXVCalendars>(nullptr));
    fCalendars->Open(fHome.Path(QStringLiteral("Calendars")));
    fEngine.reset(Rtl::New<XVActiveCalendarE::TXVActiveCalendarEngine>(nullptr));
    fEngine->SetCalendars(fCalendars.get());
  }
  TXVCalendars* Calendars() const { return fCalendars.get(); }
  XVActiveCalendarE::TXVActiveCalendarEngine* Engine() const { return fEngine.get(); }
  // A saved all-day holiday.
  TXVHolidayObject* SavedHoliday(Rtl::TDateTime Day, const QString& Summary) {
    auto* holiday = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
    SetSpan(holiday, Day, Day, true);
    holiday->Summary = Summary;
    holiday->Changed();
    return holiday;
  }
  // How many holidays the engine shows on the day.
  int HolidaysOn(int Year, int Month, int Day) {
    fEngine->PrepareMonth(uint16_t(Year), uint16_t(Month));
    return fEngine->Years()->GetItem(fEngine->IndexOfYear(uint16_t(Year)))->Months(Month)->Days(Day)->Events()->Count();
  }

private:
  TTempHome fHome;
  Rtl::TOwned<TXVCalendars> fCalendars;
  Rtl::TOwned<XVActiveCalendarE::TXVActiveCalendarEngine> fEngine;
};

inline QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace CalendarTest

#include "Rtl.Controls.h"
#include "Rtl.Screen.h"
#include "XStdImageD.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace CalendarTest {

// A picture chooser that answers at once: confirmed with its picture, or cancelled.
class TImageDialogDouble : public XStdImageD::TXCustomImageDialog {
  RTL_CLASS(TImageDialogDouble, XStdImageD::TXCustomImageDialog)
public:
  using TXCustomImageDialog::TXCustomImageDialog;
  bool HasForm() override { return true; }
  bool Confirm = true;
  int Runs = 0;

protected:
  int32_t ShowModalForm() override {
    ++Runs;
    return Confirm ? 1 : 2;
  }
};

// The same for one colour and for two.
class TColorDialogDouble : public XStdImageD::TXCustomDoubleColorDialog {
  RTL_CLASS(TColorDialogDouble, XStdImageD::TXCustomDoubleColorDialog)
public:
  using TXCustomDoubleColorDialog::TXCustomDoubleColorDialog;
  bool HasForm() override { return true; }
  bool Confirm = true;
  Rtl::TColor Answer = 0, Answer2 = 0;
  Rtl::TColor Shown = 0, Shown2 = 0;

protected:
  int32_t ShowModalForm() override {
    Shown = GetColor();
    Shown2 = GetColor2();
    if (!Confirm) return 2;
    SetColor(Answer);
    SetColor2(Answer2);
    return 1;
  }
};

// Every visible control of Root has a size and lies inside its parent's client area.
inline void ExpectSoundGeometry(Rtl::TWinControl* Root) {
  for (int i = 0; i < Root->ControlCount(); ++i) {
    Rtl::TControl* control = Root->Controls(i);
    if (!control->Visible()) continue;
    SCOPED_TRACE(control->Name().toStdString());
    EXPECT_GT(control->Width(), 0);
    EXPECT_GT(control->Height(), 0);
    EXPECT_GE(control->Left(), 0);
    EXPECT_GE(control->Top(), 0);
    EXPECT_LE(control->Left() + control->Width(), Root->ClientWidth());
    EXPECT_LE(control->Top() + control->Height(), Root->ClientHeight());
    if (auto* windowed = dynamic_cast<Rtl::TWinControl*>(control)) ExpectSoundGeometry(windowed);
  }
}

// Saves what the window shows beside the test program, for a person to look at.
inline QString SaveScreenshot(Rtl::TWinControl* Window, const QString& Name) {
  EXPECT_EQ(Rtl::Screen()->PixelsPerInch(), 96);
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(Name + QStringLiteral(".png"));
  Window->Widget()->grab().toImage().save(path);
  return path;
}

}  // namespace CalendarTest
