#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.StringList.h"
#include "CountedFotos.h"
#include "WallpaperTestSupport.h"
#include "XBrindlexData.h"
#include "XControls.h"
#include "XDesign.h"
#include "XDesignDef.h"
#include "XMedia.Colors.Containers.h"
#include "XNet.Servers.h"
#include "XPrint.h"
#include "XAdv.Classes.h"
#include "XToc.Classes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XBrindlexData;
using Rtl::New;
using Rtl::TOwned;

namespace {

// Fixed monitors for the time of a test.
class FixedMonitors {
public:
  explicit FixedMonitors(const QList<Rtl::TMonitor>& Monitors) { Rtl::SetDesktopMonitors(Monitors); }
  ~FixedMonitors() { Rtl::SetDesktopMonitors(std::nullopt); }
};

Rtl::TMonitor Monitor(int Left, int Width, bool Primary) {
  return {QStringLiteral("M"), {}, QRect(Left, 0, Width, 768), QRect(Left, 0, Width, 740), Primary};
}

class BrindlexIniTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  QString File() const { return folder.filePath(QStringLiteral("vorn.ini")); }
  QByteArray Saved(TXBrindlexIni* Ini) {
    EXPECT_TRUE(Ini->SaveToFile(File(), false));
    QFile file(File());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  TOwned<TXBrindlexIni> Loaded(const QByteArray& Text) {
    QFile file(File());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Text);
    file.close();
    TOwned<TXBrindlexIni> ini(New<TXBrindlexIni>(nullptr));
    EXPECT_TRUE(ini->LoadFromFile(File()));
    return ini;
  }

  QTemporaryDir folder;
};

// Changes a value in every branch of the tree.
void FillEveryBranch(TXBrindlexIni* Ini) {
  Ini->RunAtStartup = false;
  Ini->LoadRTFFolder = QStringLiteral("/home/a/rtf in");
  Ini->SaveRTFFolder = QStringLiteral("/home/a/rtf out");
  Ini->Print()->PageWidth = 21000;
  TXBrindlexIniObject* desktop = Ini->Desktop();
  desktop->TransparentIcons = false;
  desktop->SlideInterval = 9;
  desktop->QNoteState()->SetLeft(77);
  desktop->JournalState()->MainSplitter = 210;
  desktop->JournalState()->TreeSplitter = 330;
  for (int i = 0; i < 2; ++i) {
    TXBrindlexMonitorIniItem* monitor = desktop->Monitors()->Add();
    monitor->SetDisplayName(QStringLiteral("Screen %1").arg(i));
    monitor->DeskIcons()->IconSize = 48;
    monitor->DeskIcons()->IconAlpha = 200;
    TXBrindlexIconItem* control = monitor->DeskIcons()->Controls()->Add();
    control->SetDisplayName(QStringLiteral("calendar"));
    control->Visible = false;
    control->HotKey = Rtl::scCtrl | 0x74;
    monitor->Design()->LayoutID = QStringLiteral("2_w");
    monitor->Design()->ImagePosition = XMedia::Types::ipStretch;
    monitor->Design()->ShowNotes()->Visible = true;
    monitor->Design()->MonthColors()->CalendarColors()->SetColor(3, 0x123456);
    monitor->Design()->MonthStyle()->DaySpace = 5;
    monitor->Design()->MonthContrast()->BlendContrast = 9;
    monitor->FotoPack()->Frequency = XFoto::Ini::wfHourly;
    monitor->FotoPack()->ActiveImage = QStringLiteral("<data>Pictures/sea.zgp!img%1").arg(i);
    monitor->FotoPack()->UnCheckedGroups()->Add(QStringLiteral("Birds"));
  }
  TXBrindlexIniItem* foto = desktop->Fotos()->Add();
  foto->SetDisplayName(QStringLiteral("<data>Pictures/sea.zgp!img1"));
  foto->Hidden.Include(XFoto::Ini::m1);
  foto->Started = true;
  foto->Colors()->SetColor(0, 0xABCDEF);
  Ini->PrintDesign()->prnMonthStyle()->DaySpace = 3;
  Ini->Editions()->LastEditionsDate = Rtl::TDateTime(46000.5);
  Ini->Editions()->HiddenToc()->Add(QStringLiteral("news-7"));
  Ini->Editions()->Editions()->Add()->SetDisplayName(QStringLiteral("edition-a"));
  Ini->Editions()->FotoServers()->Clear();
  Ini->Editions()->FotoServers()->Add()->Domain = QStringLiteral("example.invalid");
  Ini->AdvIni()->CheckedDate = Rtl::TDateTime(46001);
}

TEST_F(BrindlexIniTest, TheWholeTreeRoundTripsThroughTheFile) {
  TOwned<TXBrindlexIni> ini(New<TXBrindlexIni>(nullptr));
  FillEveryBranch(ini.get());
  const QByteArray first = Saved(ini.get());
  TOwned<TXBrindlexIni> back = Loaded(first);
  EXPECT_EQ(Saved(back.get()), first);

  TXBrindlexIniObject* desktop = back->Desktop();
  ASSERT_EQ(desktop->Monitors()->Count(), 2);
  TXBrindlexMonitorIniItem* monitor = desktop->Monitors()->GetItem(1);
  EXPECT_EQ(monitor->GetDisplayName(), "Screen 1");
  EXPECT_EQ(monitor->DeskIcons()->Controls()->GetItem(0)->HotKey, Rtl::scCtrl | 0x74);
  EXPECT_FALSE(monitor->DeskIcons()->Controls()->GetItem(0)->Visible);
  EXPECT_EQ(monitor->Design()->MonthColors()->CalendarColors()->HolidayBgColor(), 0x123456);
  EXPECT_EQ(monitor->Design()->MonthStyle()->DaySpace, 5);
  EXPECT_EQ(monitor->FotoPack()->ActiveImage, "<data>Pictures/sea.zgp!img1");
  EXPECT_EQ(desktop->JournalState()->TreeSplitter, 330);
  EXPECT_TRUE(desktop->FindFoto(QStringLiteral("<data>Pictures/sea.zgp!img1"))->HiddenOn(1));
  EXPECT_EQ(back->Editions()->FotoServers()->GetItem(0)->Domain, "example.invalid");
  EXPECT_EQ(back->Editions()->HiddenToc()->CommaText(), "news-7");
  EXPECT_EQ(back->LoadRTFFolder, "/home/a/rtf in");
  EXPECT_FALSE(back->RunAtStartup);
  EXPECT_EQ(desktop->LastComposedDay, 0);
}

TEST_F(BrindlexIniTest, DefaultsFollowTheTables) {
  TOwned<TXBrindlexIni> ini(New<TXBrindlexIni>(nullptr));
  EXPECT_EQ(ini->lgID, 9u);
  EXPECT_TRUE(ini->RunAtStartup);
  EXPECT_EQ(ini->Desktop()->SlideInterval, 5);
  EXPECT_EQ(ini->Desktop()->Monitors()->Count(), 0);
  EXPECT_GT(ini->Editions()->TocServers()->Count(), 0);

  TXBrindlexMonitorIniItem* monitor = ini->Desktop()->Monitors()->Add();
  TXFotoDesignIniObject* design = monitor->Design();
  EXPECT_EQ(design->LayoutID, "1_s");
  EXPECT_EQ(design->ImagePosition, XMedia::Types::ipCustom);
  EXPECT_TRUE(design->ShowCalendar()->Visible);
  EXPECT_FALSE(design->ShowNotes()->Visible);
  EXPECT_EQ(design->ShowNotes()->GetName(), "DefaultSchedule");
  EXPECT_EQ(design->MonthColors()->CalendarColors()->BgColor(), 3355443);
  EXPECT_EQ(design->MonthColors()->CalendarColors()->GridColor(), 3355443);
  EXPECT_EQ(design->MonthStyle()->DaySpace, 2);
  EXPECT_EQ(design->MonthFontStyle()->Font()->Name(), design->MonthStyle()->Font()->Name());
  EXPECT_EQ(design->MonthAlpha()->BgAlpha, 63);
  EXPECT_EQ(design->MonthContrast()->GetName(), "DefaultMonthText");
  EXPECT_EQ(design->NotesAlpha()->NotesAlpha, 127);
  EXPECT_EQ(monitor->DeskIcons()->IconAlpha, 128);

  TXFotoPrintDesignIniObject* print = ini->PrintDesign();
  EXPECT_EQ(print->prnMonthColors()->CalendarColors()->DayShadowColor(), 60);
  EXPECT_EQ(print->prnMonthStyle()->BorderStyle, XDesign::bsBlendRaised);
  EXPECT_EQ(print->prnMonthStyle()->BorderWidth, 4);
  EXPECT_EQ(print->prnMonthAlpha()->BgAlpha, 255);
}

TEST_F(BrindlexIniTest, LoadingCorrectsIconsAndKeepsTheScreenGridFlat) {
  FixedMonitors screen({Monitor(0, 1024, true)});
  TOwned<TXBrindlexIni> ini(New<TXBrindlexIni>(nullptr));
  for (int i = 0; i < 3; ++i) ini->Desktop()->Monitors()->Add();
  TXBrindlexMonitorIniItem* monitor = ini->Desktop()->Monitors()->GetItem(0);
  TXDDefaultMonthStyle* style = monitor->Design()->MonthStyle();
  style->Font()->SetName(QStringLiteral("DejaVu Serif"));
  style->DaySpace = 6;
  monitor->Design()->MonthColors()->CalendarColors()->SetColor(8, 0x00FF00);
  QByteArray text = Saved(ini.get());
  // The saved file always holds valid values: write the invalid ones into it by hand.
  struct {
    const char* From;
    const char* To;
  } const edits[] = {{"<p name=\"IconSize\">24</p>", "<p name=\"IconSize\">40</p><p name=\"IconAlpha\">10</p>"},
                     {"<p name=\"BorderWidth\">0</p>", "<p name=\"BorderWidth\">3</p>"},
                     {"<p name=\"BorderStyle\">0</p>", "<p name=\"BorderStyle\">2</p>"}};
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.From);
    ASSERT_TRUE(text.contains(edit.From));
    text.replace(edit.From, edit.To);
  }
  TOwned<TXBrindlexIni> back = Loaded(text);
  ASSERT_EQ(back->Desktop()->Monitors()->Count(), 3) << "items beyond the screen's monitors are kept";
  TXBrindlexMonitorIniItem* loaded = back->Desktop()->Monitors()->GetItem(0);
  EXPECT_EQ(loaded->DeskIcons()->IconSize, 32);
  EXPECT_EQ(loaded->DeskIcons()->IconAlpha, 50);
  EXPECT_EQ(loaded->Design()->MonthStyle()->BorderStyle, XDesign::bsFlat);
  EXPECT_EQ(loaded->Design()->MonthStyle()->BorderWidth, 0);
  EXPECT_EQ(loaded->Design()->MonthStyle()->DaySpace, 6);
  EXPECT_EQ(loaded->Design()->MonthStyle()->Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(loaded->Design()->MonthColors()->CalendarColors()->TodayColor(), 0x00FF00);
  EXPECT_EQ(back->PrintDesign()->prnMonthStyle()->BorderWidth, 4) << "printed grids keep their frame";
}

TEST(BrindlexIconIniObject, ValidationKeepsOnlyTheThreeSizesAndAMinimumAlpha) {
  const struct {
    int32_t Size, ValidSize;
    uint8_t Alpha, ValidAlpha;
  } cases[] = {{24, 24, 50, 50}, {32, 32, 49, 50}, {48, 48, 255, 255}, {40, 32, 0, 50}, {0, 32, 128, 128}};
  TOwned<TXBrindlexIconIniObject> icons(New<TXBrindlexIconIniObject>());
  for (const auto& c : cases) {
    icons->IconSize = c.Size;
    icons->IconAlpha = c.Alpha;
    icons->Validate();
    EXPECT_EQ(icons->IconSize, c.ValidSize) << c.Size;
    EXPECT_EQ(icons->IconAlpha, c.ValidAlpha) << int(c.Alpha);
  }
}

TEST(BrindlexIconIniObject, DefaultSizeFollowsThePrimaryMonitorsWidth) {
  const struct {
    int Width;
    int32_t Size;
  } cases[] = {{800, 24}, {1024, 24}, {1025, 32}, {3840, 32}};
  for (const auto& c : cases) {
    FixedMonitors monitors({Monitor(-2000, 2000, false), Monitor(0, c.Width, true)});
    TOwned<TXBrindlexIconIniObject> icons(New<TXBrindlexIconIniObject>());
    EXPECT_EQ(icons->IconSize, c.Size) << c.Width;
  }
}

TEST(BrindlexIconItem, AtomNameCarriesTitleAndHotKeyText) {
  const QString title = Rtl::Application()->Title();
  Rtl::Application()->SetTitle(QStringLiteral("Brevane Vorn - Wallpaper Calendar"));
  TOwned<TXBrindlexIconCollection> controls(New<TXBrindlexIconCollection>(nullptr));
  TXBrindlexIconItem* item = controls->Add();
  item->HotKey = Rtl::scCtrl | 0x74;
  EXPECT_EQ(item->HotKeyAtomName(), "Brevane Vorn - Wallpaper Calendar Ctrl+F5 Hot Key");
  Rtl::Application()->SetTitle(title);

  item->SetDisplayName(QStringLiteral("calendar"));
  item->Visible = false;
  item->HotKeyAtom = 49200;
  item->Hint = QStringLiteral("Calendar");
  item->Flag = true;
  TXBrindlexIconItem* copy = controls->Add();
  copy->Assign(item);
  EXPECT_EQ(copy->GetDisplayName(), "calendar");
  EXPECT_FALSE(copy->Visible);
  EXPECT_EQ(copy->HotKey, item->HotKey);
  EXPECT_EQ(copy->HotKeyAtom, 49200);
  EXPECT_EQ(copy->Hint, "Calendar");
  EXPECT_TRUE(copy->Flag);

  TOwned<XControls::TXHitCollection> spots(New<XControls::TXHitCollection>(nullptr));
  XControls::TXHitItem* spot = spots->GetItem(spots->Add()->Index());
  spot->SetDisplayName(QStringLiteral("slide_show"));
  spot->SetHint(QStringLiteral("Slide show"));
  TXBrindlexIconItem* fromSpot = controls->Add();
  fromSpot->Assign(spot);
  EXPECT_EQ(fromSpot->GetDisplayName(), "slide_show");
  EXPECT_EQ(fromSpot->Hint, "Slide show");
  EXPECT_TRUE(fromSpot->Visible);
}

class PanelStateTest : public testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) desktop->Monitors()->Add();
    // An item that hides the second photo on monitor 9's neighbours only.
    TXBrindlexIniItem* item = desktop->Fotos()->Add();
    item->SetDisplayName(QStringLiteral("/p/sea.zgp!b"));
    item->Hidden.Include(XFoto::Ini::m2);
  }
  std::vector<TXPanelGroupState> Groups() const {
    return {{QString(), QStringLiteral("/p/sea.zgp"), false, true,
             {{QStringLiteral("/p/sea.zgp!a"), false}, {QStringLiteral("/p/sea.zgp!b"), true}}},
            {QStringLiteral("Birds"), QStringLiteral("/p/birds.zgp"), true, false,
             {{QStringLiteral("/p/birds.zgp!c"), true}}}};
  }
  TXFotoPackIniObject* Pack(int Monitor) const { return desktop->Monitors()->GetItem(Monitor)->FotoPack(); }

  TOwned<TXBrindlexIniObject> desktop{New<TXBrindlexIniObject>()};
};

TEST_F(PanelStateTest, OneMonitorStoresGroupKeysAndPhotoBits) {
  Pack(2)->ClosedGroups()->Add(QStringLiteral("Old"));
  desktop->StorePanelState(2, Groups());
  EXPECT_EQ(Pack(2)->UnCheckedGroups()->CommaText(), "/p/sea.zgp") << "no group name: the pack path";
  EXPECT_EQ(Pack(2)->ClosedGroups()->CommaText(), "/p/sea.zgp");
  EXPECT_TRUE(desktop->FindFoto(QStringLiteral("/p/sea.zgp!a"))->HiddenOn(2));
  EXPECT_FALSE(desktop->FindFoto(QStringLiteral("/p/sea.zgp!b"))->HiddenOn(2));
  EXPECT_EQ(desktop->FindFoto(QStringLiteral("/p/birds.zgp!c")), nullptr) << "ticked photos add no item";
  EXPECT_FALSE(IsPackGroupChecked(Pack(2), QStringLiteral("/p/sea.zgp")));
  EXPECT_TRUE(IsPackGroupChecked(Pack(2), QStringLiteral("Birds")));
  EXPECT_TRUE(IsPackGroupClosed(Pack(2), QStringLiteral("/p/sea.zgp")));
  CheckPackGroup(Pack(2), QStringLiteral("/p/sea.zgp"));
  EXPECT_TRUE(IsPackGroupChecked(Pack(2), QStringLiteral("/p/sea.zgp")));
  EXPECT_EQ(Pack(3)->UnCheckedGroups()->Count(), 0) << "other monitors untouched";
}

TEST_F(PanelStateTest, MonitorNineStoresGroupsButNoPhotoBits) {
  desktop->StorePanelState(9, Groups());
  EXPECT_EQ(Pack(9)->UnCheckedGroups()->CommaText(), "/p/sea.zgp");
  EXPECT_EQ(desktop->FindFoto(QStringLiteral("/p/sea.zgp!a")), nullptr);
  EXPECT_TRUE(desktop->FindFoto(QStringLiteral("/p/sea.zgp!b"))->HiddenOn(2));
}

TEST_F(PanelStateTest, EveryMonitorAtOnce) {
  desktop->StorePanelState(-1, Groups());
  TXBrindlexIniItem* hidden = desktop->FindFoto(QStringLiteral("/p/sea.zgp!a"));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Pack(i)->UnCheckedGroups()->CommaText(), "/p/sea.zgp");
    EXPECT_EQ(hidden->HiddenOn(i), i <= 7);
  }
  EXPECT_FALSE(desktop->FindFoto(QStringLiteral("/p/sea.zgp!b"))->HiddenOn(2));
}

// Storing the ticks of thousands of unticked photos, half of them stored before and half new,
// and finding each again reads each stored address a bounded number of times, for ten times
// the photos as for one time.
TEST(FotoLookup, StoringAndFindingUntickedPhotosReadsEachStoredAddressABoundedNumberOfTimes) {
  for (const int count : {300, 3000}) {
    SCOPED_TRACE(count);
    TOwned<TXBrindlexIniObject> desktop{New<TXBrindlexIniObject>()};
    for (int i = 0; i < 2; ++i) desktop->Monitors()->Add();
    WallpaperTest::AddHiddenFotos(desktop->Fotos(), QStringLiteral("/p/sea.zgp!old"), count, 0);
    TXPanelGroupState group{QString(), QStringLiteral("/p/sea.zgp"), true, false, {}};
    for (const char* kind : {"old", "new"})
      for (int i = 0; i < count; ++i)
        group.Fotos.push_back({QStringLiteral("/p/sea.zgp!%1%2").arg(QLatin1String(kind)).arg(i), false});
    WallpaperTest::TCountedFoto::Visits = 0;
    desktop->StorePanelState(1, {group});
    for (const TXPanelGroupState::TFoto& foto : group.Fotos) {
      TXBrindlexIniItem* item = desktop->FindFoto(foto.Address.toUpper());
      ASSERT_NE(item, nullptr) << qPrintable(foto.Address);
      ASSERT_TRUE(item->HiddenOn(1)) << qPrintable(foto.Address);
    }
    EXPECT_LE(WallpaperTest::TCountedFoto::Visits, count);
    EXPECT_EQ(desktop->Fotos()->Count(), 2 * count);
  }
}

// However the stored photos change, an address finds the first item of that address, its
// ASCII letters compared without case.
TEST(FotoLookup, AnAddressFindsItsFirstItemAfterEveryKindOfChange) {
  TOwned<TXBrindlexIniObject> desktop{New<TXBrindlexIniObject>()};
  TXBrindlexIniCollection* fotos = desktop->Fotos();
  auto add = [&](const char* Name) {
    TXBrindlexIniItem* item = fotos->Add();
    item->SetDisplayName(QString::fromUtf8(Name));
    return item;
  };
  auto found = [&](const char* Name) { return desktop->FindFoto(QString::fromUtf8(Name)); };
  TXBrindlexIniItem* a = add("/p/a!1");
  TXBrindlexIniItem* twin = add("/P/A!1");
  TXBrindlexIniItem* b = add("/p/b!\u00e9");
  EXPECT_EQ(found("/p/A!1"), a) << "the first of two of the same address";
  EXPECT_EQ(found("/p/b!\u00e9"), b);
  EXPECT_EQ(found("/p/b!\u00c9"), nullptr) << "only ASCII letters are compared without case";
  twin->SetIndex(0);
  EXPECT_EQ(found("/p/a!1"), twin) << "moved before the other";
  twin->SetDisplayName(QStringLiteral("/p/c!1"));
  EXPECT_EQ(found("/p/a!1"), a) << "renamed away";
  EXPECT_EQ(found("/p/c!1"), twin) << "renamed to";
  a->SetDisplayName(QStringLiteral("/p/c!1"));
  EXPECT_EQ(found("/p/c!1"), twin) << "renamed to an address an earlier item has";
  fotos->Delete(0);
  EXPECT_EQ(found("/p/c!1"), a) << "the first deleted, the next of its address";
  b->Clear();
  EXPECT_EQ(found("/p/b!\u00e9"), nullptr) << "cleared";
  EXPECT_EQ(found(""), b) << "an empty address finds an item without one";

  TOwned<TXBrindlexIniObject> copy{New<TXBrindlexIniObject>()};
  copy->Assign(desktop.get());
  EXPECT_NE(copy->FindFoto(QStringLiteral("/p/c!1")), nullptr) << "assigned";
  fotos->Clear();
  EXPECT_EQ(found("/p/c!1"), nullptr) << "emptied";
}

TEST(FotoDesignIniObject, EditWorksOnACopyUntilItEnds) {
  TOwned<TXFotoDesignIniObject> design(New<TXFotoDesignIniObject>());
  design->BeginEdit();
  design->Working().MonthAlpha->BgAlpha = 10;
  design->Working().MonthStyle->DaySpace = 7;
  EXPECT_EQ(design->MonthAlpha()->BgAlpha, 63);
  design->EndEdit();
  EXPECT_EQ(design->MonthAlpha()->BgAlpha, 10);
  EXPECT_EQ(design->MonthStyle()->DaySpace, 7);
  EXPECT_EQ(design->MonthAlpha()->GetName(), "DefaultMonth");
}

}  // namespace
