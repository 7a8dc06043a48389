// Shared pieces of the wallpaper tests: a temporary data folder that the "<data>" macro
// names while a test runs, the current language's words, a clock the tests set, and the
// check that every shown control lies inside its parent.
#pragma once

#include "../support/LanguageWords.h"
#include "Rtl.Controls.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XCore.Registry.h"
#include "XCore.Strings.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace WallpaperTest {

using TestWords::LoadWords;

// A system clock whose local time is UTC, standing at the given minute of March 2026.
class TSettableClock : public Rtl::TSystemClock {
public:
  int64_t UtcMilliseconds() const override { return Utc; }
  QTimeZone TimeZone() const override { return QTimeZone::utc(); }
  void Set(int Day, int Hour, int Minute) {
    Utc = QDateTime(QDate(2026, 3, Day), QTime(Hour, Minute, 30), QTimeZone::utc()).toMSecsSinceEpoch();
  }
  int64_t Utc = 0;
};

class DataFolderTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    previous = XMorel::App::BVApp()->DataFolder();
    data = temp.path() + u'/';
    XMorel::App::BVApp()->SetDataFolder(data);
  }
  void TearDown() override { XMorel::App::BVApp()->SetDataFolder(previous); }

  // Path below the data folder, its folder made.
  QString DataPath(const QString& Relative) {
    const QString path = data + Relative;
    QDir().mkpath(QFileInfo(path).path());
    return path;
  }
  void WriteFile(const QString& Relative, const QByteArray& Bytes) {
    QFile file(DataPath(Relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
  }

  QTemporaryDir temp;
  QString data;
  QString previous;
};

// Every shown control of the definitions under Parent has a size and lies inside its
// parent's client area.
inline void ExpectInsideParents(Rtl::TWinControl* Parent, const QString& Path = QString()) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    Rtl::TControl* control = Parent->Controls(i);
    if (!control->Visible() || control->Name().isEmpty()) continue;
    const QString name = Path + u'/' + control->Name();
    EXPECT_GT(control->Width(), 0) << name.toStdString();
    EXPECT_GT(control->Height(), 0) << name.toStdString();
    EXPECT_GE(control->Left(), 0) << name.toStdString();
    EXPECT_GE(control->Top(), 0) << name.toStdString();
    EXPECT_LE(control->Left() + control->Width(), Parent->ClientWidth()) << name.toStdString();
    EXPECT_LE(control->Top() + control->Height(), Parent->ClientHeight()) << name.toStdString();
    if (auto* windowed = dynamic_cast<Rtl::TWinControl*>(control)) ExpectInsideParents(windowed, name);
  }
}

}  // namespace WallpaperTest
