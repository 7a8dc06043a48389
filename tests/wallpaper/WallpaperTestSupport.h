// Shared pieces of the wallpaper tests: a temporary data folder that the "<data>" macro
// names while a test runs, the current language's words, and a clock the tests set.
#pragma once

#include "../support/LanguageWords.h"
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

}  // namespace WallpaperTest
