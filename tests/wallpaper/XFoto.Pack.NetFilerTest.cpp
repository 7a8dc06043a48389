#include "PackWriter.h"
#include "Rtl.SystemTime.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.NetFiler.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace PackWriter;
using namespace XFoto::Pack::NetFiler;

namespace {

// Local time is UTC + 1 hour.
class TSettableClock : public Rtl::TSystemClock {
public:
  int64_t UtcMilliseconds() const override { return Utc; }
  QTimeZone TimeZone() const override { return QTimeZone(3600); }
  void SetLocal(QDate Day, QTime Time) { Utc = QDateTime(Day, Time, QTimeZone(3600)).toMSecsSinceEpoch(); }
  int64_t Utc = 0;
};

// Day number of the runtime's dates.
double DayOf(QDate Day) { return double(QDate(1899, 12, 30).daysTo(Day)); }

class TimedPacks : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Rtl::SetSystemClock(&clock);
    activated.reset(Rtl::New<Rtl::TStringList>());
  }
  void TearDown() override {
    Rtl::SetSystemClock(nullptr);
    DataFolderTest::TearDown();
  }
  void WriteTimed(const QString& Name, QDate Day, double TimeOfDay = 0.75) {
    TPackSpec spec;
    spec.Title = Name;
    spec.PackDate = Rtl::TDateTime(DayOf(Day) + TimeOfDay);
    spec.Photos = {Photo("p0")};
    ASSERT_TRUE(WritePack(DataPath("Pictures/" + Name + ".zgt"), spec));
  }
  bool Exists(const QString& Relative) const { return QFileInfo::exists(data + Relative); }

  TSettableClock clock;
  Rtl::TOwned<Rtl::TStringList> activated;
};

const QDate Today(2026, 3, 14);

TEST_F(TimedPacks, ATimedPackBecomesActiveOnItsDayByTheRuntimeClock) {
  WriteTimed("tomorrow", Today.addDays(1));
  WriteTimed("today", Today, 0.99);
  WriteTimed("past", Today.addDays(-3));
  WriteFile("Pictures/past.zgp", "the pack it replaces");
  WriteFile("Pictures/broken.zgt", "no header");
  ASSERT_TRUE(WritePack(DataPath("Pictures/sub/deep.zgt"), [] {
    TPackSpec spec;
    spec.PackDate = 1;
    return spec;
  }()));

  clock.SetLocal(Today, QTime(23, 59));
  ASSERT_TRUE(ActivateTimedPacks(activated.get()));
  activated->Sort();
  EXPECT_EQ(activated->CommaText(), "<data>Pictures/past.zgp,<data>Pictures/today.zgp");
  EXPECT_TRUE(Exists("Pictures/tomorrow.zgt"));
  EXPECT_FALSE(Exists("Pictures/tomorrow.zgp"));
  EXPECT_FALSE(Exists("Pictures/past.zgt"));
  EXPECT_FALSE(Exists("Pictures/today.zgt"));
  EXPECT_TRUE(Exists("Pictures/broken.zgt"));
  EXPECT_TRUE(Exists("Pictures/sub/deep.zgt"));
  QFile replaced(data + "Pictures/past.zgp");
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  EXPECT_NE(replaced.readAll(), QByteArray("the pack it replaces"));

  activated->Clear();
  EXPECT_FALSE(ActivateTimedPacks(activated.get()));
  clock.SetLocal(Today.addDays(1), QTime(0, 0, 5));
  ASSERT_TRUE(ActivateTimedPacks(activated.get()));
  EXPECT_EQ(activated->CommaText(), "<data>Pictures/tomorrow.zgp");
  EXPECT_TRUE(Exists("Pictures/tomorrow.zgp"));
}

TEST_F(TimedPacks, DropPresentPacksKeepsOnlyNamesNotInTheFolder) {
  WriteFile("Pictures/first.zgt", "x");
  WriteFile("Pictures/third.zgp", "x");
  activated->SetCommaText("first,second,third");
  EXPECT_TRUE(DropPresentPacks(data + "Pictures/", activated.get()));
  EXPECT_EQ(activated->CommaText(), "second");
  WriteFile("Pictures/second.zgp", "x");
  EXPECT_FALSE(DropPresentPacks(data + "Pictures/", activated.get()));
}

}  // namespace
