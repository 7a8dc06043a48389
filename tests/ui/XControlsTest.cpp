// Hit items and areas: cursors of the hit types, the area text, number edits, borders, and
// what executing a hit does (through a launcher double): handlers first, window commands
// to the form, links, program starts only for the program's own items, selection order.
#include "XControls.h"

#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

#include "../support/LauncherDouble.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XControls;
using namespace XEngine;

namespace {

// A data module whose definition holds one program start.
class TXHitTestModule : public TDataModule {
  RTL_CLASS(TXHitTestModule, TDataModule)
public:
  using TDataModule::TDataModule;
  void Construct() override {
    fHits = New<TXHitCollection>(this);
    inherited::Construct();
  }
  void Destroy() override {
    FreeAndNil(fHits);
    inherited::Destroy();
  }
  TXHitCollection* Hits() const { return fHits; }

private:
  TXHitCollection* fHits = nullptr;
};

RTL_CLASS_IMPL(TXHitTestModule,
  .Property("Hits", &TXHitTestModule::Hits, nullptr))

// A form that records the system commands it is sent and carries none out.
class TXCommandForm : public TForm {
  RTL_CLASS(TXCommandForm, TForm)
public:
  using TForm::TForm;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_SYSCOMMAND) Commands.push_back(Message.WParam);
    else inherited::Dispatch(Message);
  }
  std::vector<WPARAM> Commands;
};

RTL_CLASS_IMPL(TXCommandForm)

// Records the events of a hit collection in order.
class THitLog : public TObject {
public:
  void Handle(TObject* Sender, TXHitItem* Hit, bool& Handled) {
    Events.push_back(QStringLiteral("handle ") + Hit->DisplayName());
    Handled = HandleAll;
  }
  void Hit(TObject* Sender, TXHitItem* Hit) {
    Events.push_back(QStringLiteral("hit ") + Hit->DisplayName());
    LastSender = Sender;
  }
  void Selected(TObject* Sender, TXHitAreaItem* Area) { Events.push_back(QStringLiteral("selected ") + Area->DisplayName()); }
  void Deselected(TObject* Sender, TXHitAreaItem* Area) { Events.push_back(QStringLiteral("deselected ") + Area->DisplayName()); }

  QStringList Events;
  bool HandleAll = false;
  TObject* LastSender = nullptr;
};

class HitExecution : public testing::Test {
protected:
  void SetUp() override {
    fForm = MakeOwned<TXCommandForm>(nullptr);
    fPanel = New<TPanel>(fForm.get());
    fPanel->SetParent(fForm.get());
    fAreas = MakeOwned<TXAreaCollection>(fPanel);
    fLog = MakeOwned<THitLog>();
    fAreas->OnHit = TXHitEvent(fLog.get(), &THitLog::Hit);
    fAreas->OnAreaSelected = TXAreaEvent(fLog.get(), &THitLog::Selected);
    fAreas->OnAreaDeselected = TXAreaEvent(fLog.get(), &THitLog::Deselected);
  }

  TXHitAreaItem* Add(const char* Name, TXHitType Hit, const char* Command = "", const char* Args = "") {
    auto* item = fAreas->GetItem(fAreas->Add()->Index());
    item->SetDisplayName(QString::fromUtf8(Name));
    item->SetHit(Hit);
    item->SetCommand(QString::fromUtf8(Command));
    item->SetArgs(QString::fromUtf8(Args));
    return item;
  }

  TLauncherDouble fLauncher;
  TOwned<TXCommandForm> fForm;
  TPanel* fPanel = nullptr;
  TOwned<TXAreaCollection> fAreas;
  TOwned<THitLog> fLog;
};

using TRequests = std::vector<TLauncherDouble::TRequest>;

}  // namespace

TEST(HitItems, EachHitTypeSetsItsCursorAndAnExplicitCursorStaysUntilTheNextHit) {
  const struct {
    TXHitType Hit;
    TCursor Cursor;
  } cases[] = {{xhtNone, 0},       {xhtClient, 0},      {xhtCaption, 4},     {xhtSysMenu, 5},   {xhtSize, -8},
               {xhtMenu, 0},       {xhtVScroll, 0},     {xhtMin, 5},         {xhtMax, 5},       {xhtLeft, -9},
               {xhtRight, -9},     {xhtTop, -7},        {xhtTopLeft, -8},    {xhtTopRight, -6}, {xhtBottom, -7},
               {xhtBottomLeft, -6}, {xhtBottomRight, -8}, {xhtBorder, 0},     {xhtObject, 5},    {xhtClose, 5},
               {xhtWeb, 5},        {xhtCustom, 5}};
  TOwned<TXHitCollection> hits = MakeOwned<TXHitCollection>(nullptr);
  auto* item = hits->GetItem(hits->Add()->Index());
  for (const auto& c : cases) {
    item->SetHit(c.Hit);
    EXPECT_EQ(item->Cursor(), c.Cursor) << int(c.Hit);
  }
  item->SetHit(xhtTopRight);
  item->SetCursor(crHandPoint);
  item->SetCaption(QStringLiteral("Resize"));
  EXPECT_EQ(item->Cursor(), crHandPoint);
  item->SetHit(xhtTopRight);
  EXPECT_EQ(item->Cursor(), crSizeNESW);
}

TEST(HitAreas, AreaTextReadsFourFieldsWithZeroForWhatIsMissing) {
  const struct {
    const char* Text;
    TRect Area;
    const char* Written;
  } cases[] = {{"10,20,110,70", Rect(10, 20, 110, 70), "10,20,110,70"},
               {"10,x", Rect(10, 0, 0, 0), "10,0,0,0"},
               {"", Rect(0, 0, 0, 0), "0,0,0,0"},
               {"-5, 6 ,7,8,9", Rect(-5, 6, 7, 8), "-5,6,7,8"}};
  TOwned<TXAreaCollection> areas = MakeOwned<TXAreaCollection>(nullptr);
  auto* item = areas->GetItem(areas->Add()->Index());
  for (const auto& c : cases) {
    item->SetAreaText(QString::fromUtf8(c.Text));
    EXPECT_EQ(item->Area(), c.Area) << c.Text;
    EXPECT_EQ(item->AreaText(), QString::fromUtf8(c.Written)) << c.Text;
  }
}

TEST(HitAreas, CopiesTakeStateImageAndAreasOnlyFromTheirOwnKind) {
  TOwned<TXImageAreaCollection> areas = MakeOwned<TXImageAreaCollection>(nullptr);
  auto* source = areas->GetItem(areas->Add()->Index());
  source->SetAreaText(QStringLiteral("1,2,3,4"));
  source->SetHit(xhtExe);
  source->SetProgramMade(true);
  source->IncludeState(2);
  source->Image()->SetDataClass(QStringLiteral("TPngImage"));

  auto* copy = areas->GetItem(areas->Add()->Index());
  copy->Assign(source);
  EXPECT_EQ(copy->Area(), source->Area());
  EXPECT_EQ(copy->State(), source->State());
  EXPECT_EQ(copy->PaintState(), XMorel::Skin::Data::cstHot);
  EXPECT_TRUE(copy->ProgramMade());
  EXPECT_EQ(copy->Image()->DataClass(), QStringLiteral("TPngImage"));

  TOwned<TXHitCollection> plain = MakeOwned<TXHitCollection>(nullptr);
  plain->Add();
  copy->Assign(plain->GetItem(0));
  EXPECT_TRUE(copy->Image()->DataClass().isEmpty());
  EXPECT_FALSE(copy->ProgramMade());
}

TEST(HitItems, OnlyItemsFromTheProgramsOwnDefinitionsAreProgramMade) {
  TOwned<TXHitTestModule> module = MakeOwned<TXHitTestModule>(nullptr);
  ASSERT_EQ(module->Hits()->Count(), 1);
  EXPECT_TRUE(module->Hits()->GetItem(0)->ProgramMade());
  EXPECT_FALSE(ReadingOwnDefinition());

  // The same text read from anywhere else (a downloaded file) gives no mark.
  const QByteArray text = FindFormResource(QStringLiteral("TXHitTestModule"));
  module->Hits()->Clear();
  ReadComponentText(text, module.get());
  ASSERT_EQ(module->Hits()->Count(), 1);
  EXPECT_EQ(module->Hits()->GetItem(0)->Command(), QStringLiteral("/usr/bin/tool"));
  EXPECT_FALSE(module->Hits()->GetItem(0)->ProgramMade());
}

TEST_F(HitExecution, AHandlerThatHandlesStopsTheActionAndOnHit) {
  fAreas->OnHandleHit = TXHandleHitEvent(fLog.get(), &THitLog::Handle);
  fLog->HandleAll = true;
  EXPECT_TRUE(Add("Web", xhtWeb, "", "https://example.org")->Execute());
  EXPECT_TRUE(fLauncher.Requests.empty());
  EXPECT_EQ(fLog->Events, QStringList{QStringLiteral("handle Web")});

  fLog->HandleAll = false;
  fLog->Events.clear();
  EXPECT_TRUE(fAreas->GetItem(0)->Execute());
  EXPECT_EQ(fLauncher.Requests, (TRequests{{QStringLiteral("open"), QStringLiteral("https://example.org")}}));
  EXPECT_EQ(fLog->Events, QStringList{QStringLiteral("handle Web")});
}

TEST_F(HitExecution, WindowHitsSendTheirSystemCommandsToTheForm) {
  for (TXHitType hit : {xhtMin, xhtMax, xhtClose}) EXPECT_TRUE(Add("Window", hit)->Execute());
  EXPECT_EQ(fForm->Commands, (std::vector<WPARAM>{SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
  EXPECT_TRUE(fLog->Events.isEmpty());
}

TEST_F(HitExecution, LinksOpenProgramsStartOnlyWhenTheProgramMadeTheItemAndTheRestReachOnHit) {
  const struct {
    const char *Name, *Command, *Args;
    TXHitType Hit;
    bool ProgramMade, Handled;
    TRequests Requests;
  } cases[] = {
      {"Web", "", "example.org", xhtWeb, false, true, {{QStringLiteral("open"), QStringLiteral("http://example.org")}}},
      {"NoWeb", "", "", xhtWeb, false, false, {}},
      {"Mail", "", "a@b.org", xhtMail, false, true, {{QStringLiteral("open"), QStringLiteral("mailto:a@b.org")}}},
      {"NoMail", "", "", xhtMail, false, false, {}},
      {"Foreign", "/bin/sh", "-c 'touch x'", xhtExe, false, true, {}},
      {"Own", "/usr/bin/tool", "-a \"b c\"", xhtExe, true, true,
       {{QStringLiteral("start"), QStringLiteral("/usr/bin/tool"), QStringLiteral("-a"), QStringLiteral("b c")}}},
      {"OwnDocument", "/photos/IMG_0001.JPG", "", xhtExe, true, true,
       {{QStringLiteral("open"), QStringLiteral("/photos/IMG_0001.JPG")}}},
      {"NoCommand", "", "-a", xhtExe, true, false, {}},
      {"Custom", "", "", xhtCustom, false, false, {}},
  };
  for (const auto& c : cases) {
    fLauncher.Requests.clear();
    fLog->Events.clear();
    TXHitAreaItem* item = Add(c.Name, c.Hit, c.Command, c.Args);
    item->SetProgramMade(c.ProgramMade);
    EXPECT_EQ(item->Execute(), c.Handled) << c.Name;
    EXPECT_EQ(fLauncher.Requests, c.Requests) << c.Name;
    EXPECT_EQ(fLog->Events, c.Handled ? QStringList() : QStringList{QStringLiteral("hit ") + QString::fromUtf8(c.Name)})
        << c.Name;
  }
  EXPECT_EQ(fLog->LastSender, fPanel);
}

TEST_F(HitExecution, ExecuteWithAsksTheHandlerOnlyForAnUnhandledHit) {
  TXHitAreaItem* custom = Add("Custom", xhtCustom);
  TXHitAreaItem* web = Add("Web", xhtWeb, "", "https://example.org");
  fLog->HandleAll = true;
  const TXHandleHitEvent handler(fLog.get(), &THitLog::Handle);
  EXPECT_TRUE(custom->ExecuteWith(handler));
  EXPECT_TRUE(web->ExecuteWith(handler));
  EXPECT_EQ(fLog->Events, (QStringList{QStringLiteral("hit Custom"), QStringLiteral("handle Custom")}));
}

TEST_F(HitExecution, SelectingAnAreaExecutesItBeforeTheSelectionIsReported) {
  TXHitAreaItem* area = Add("Area", xhtCustom);
  EXPECT_TRUE(area->IncludeState(StateBitSelected));
  EXPECT_EQ(area->PaintState(), XMorel::Skin::Data::cstOn);
  EXPECT_FALSE(area->IncludeState(StateBitSelected));
  EXPECT_TRUE(area->ExcludeState(StateBitSelected));
  EXPECT_EQ(fLog->Events, (QStringList{QStringLiteral("hit Area"), QStringLiteral("selected Area"), QStringLiteral("hit Area"),
                                       QStringLiteral("selected Area"), QStringLiteral("deselected Area")}));
  EXPECT_FALSE(area->IncludeState(9));
  EXPECT_EQ(area->State(), 0);
}

TEST(NumberEdits, ReadClampAndRewriteTheText) {
  TOwned<TLabel> edit = MakeOwned<TLabel>(nullptr);
  const struct {
    const char* Text;
    int32_t Result;
    const char* Written;
  } reads[] = {{"250", 100, "100"}, {"abc", 5, "5"}, {"-3", 0, "0"}, {"42", 42, "42"}, {" 7", 7, "7"}};
  for (const auto& c : reads) {
    edit->SetText(QString::fromUtf8(c.Text));
    EXPECT_EQ(GetEditInt(edit.get(), 5, 0, 100), c.Result) << c.Text;
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.Written)) << c.Text;
  }
  const struct {
    const char* Text;
    double A, B;
    const char* Written;
  } writes[] = {{"12", 12.0, 1, "12"}, {"12", 12.5, 1, "12"}, {"12", 13.5, 1, "14"}, {"x", 5.0, 1, "x"},
                {"x", 2.5, 3, "8"},   {"7", 3.5, 2, "7"}};
  for (const auto& c : writes) {
    edit->SetText(QString::fromUtf8(c.Text));
    c.B == 1 ? SetEditRounded(edit.get(), 5, c.A) : SetEditProduct(edit.get(), 5, c.A, c.B);
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.Written)) << c.Text << " " << c.A << " " << c.B;
  }
}

TEST(Borders, SetOnlyKnownSidesAndGiveTheInnerRectangle) {
  TOwned<TXBorders> borders = MakeOwned<TXBorders>();
  for (int i = 0; i < 5; ++i) borders->SetBorder(i, uint16_t(i + 1));
  EXPECT_EQ(borders->InnerRect(100, 50), Rect(1, 2, 97, 46));
}

TEST(Spacers, StartAtEightByTwentyThree) {
  TOwned<TXSpacer> spacer = MakeOwned<TXSpacer>(nullptr);
  EXPECT_EQ(spacer->BoundsRect(), Rect(0, 0, 8, 23));
}
