#include "XMorel.VCL.Dlgs.Locale.h"

#include "XCore.Engine.Notifications.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.DateTime.h"
#include "XMorel.VCL.Dlgs.ActionFrm.h"
#include "XMorel.VCL.Forms.h"

#include "Rtl.StdCtrls.h"
#include "Rtl.Tabs.h"

namespace XMorel::VCL::Dlgs::Locale {

namespace Aspects = XCore::Engine::Aspects;

namespace {

QString LgText(uint32_t ID) { return Lg::CurrentLg ? Lg::CurrentLg->GetText(ID) : QString(); }

using XMorel::VCL::DateTime::MonthTextIDs;
// Monday first.
constexpr std::array<uint32_t, 7> DayTextIDs = {0x81005C0C, 0x8100303C, 0x8100898F, 0x81000405,
                                                0x8100E07E, 0x8100C912, 0x8100DD92};

void SetColumnVisible(const std::vector<Rtl::TControl*>& Column, bool Visible) {
  for (Rtl::TControl* control : Column) control->SetVisible(Visible);
}

void SetColumnLeft(const std::vector<Rtl::TControl*>& Column, int32_t Left) {
  for (Rtl::TControl* control : Column) control->SetLeft(Left);
}

int32_t ColumnLeft(const std::vector<Rtl::TControl*>& Column) { return Column.front()->Left(); }

}  // namespace

void TXLocaleFrm::InitFrame() {
  inherited::InitFrame();
  fPageControl = dynamic_cast<Rtl::TPageControl*>(FindComponent(QStringLiteral("PageControl")));
  fHiddenPageControl = dynamic_cast<Rtl::TPageControl*>(FindComponent(QStringLiteral("HiddenPageControl")));
  fMonthTab = dynamic_cast<Rtl::TTabSheet*>(FindComponent(QStringLiteral("MonthTab")));
  fDayTab = dynamic_cast<Rtl::TTabSheet*>(FindComponent(QStringLiteral("DayTab")));
  fFirstDayBox = dynamic_cast<Rtl::TComboBox*>(FindComponent(QStringLiteral("FirstDayBox")));
  fPageControl->SetActivePage(fMonthTab);
}

Rtl::TControl* TXLocaleFrm::Part(const QString& Name) const { return dynamic_cast<Rtl::TControl*>(FindComponent(Name)); }

Rtl::TEdit* TXLocaleFrm::Edit(const QString& Prefix, int Index) const {
  return dynamic_cast<Rtl::TEdit*>(FindComponent(Prefix + QString::number(Index) + QStringLiteral("Edit")));
}

std::vector<Rtl::TControl*> TXLocaleFrm::Column(const QString& Label, const QString& Prefix, int Count) const {
  std::vector<Rtl::TControl*> column{Part(Label)};
  for (int i = 1; i <= Count; ++i) column.push_back(Edit(Prefix, i));
  return column;
}

void TXLocaleFrm::SetOptions(TXLocaleDialogOptions* Value) {
  if (!Value) return;
  if (!Value->ShowLongMonth && !Value->ShowShortMonth) {
    fMonthTab->SetPageControl(fHiddenPageControl);
  } else {
    const auto longMonths = Column(QStringLiteral("LongMonthLabel"), QStringLiteral("LM"), 12);
    const auto shortMonths = Column(QStringLiteral("ShortMonthLabel"), QStringLiteral("SM"), 12);
    if (!Value->ShowLongMonth) {
      SetColumnVisible(longMonths, false);
      SetColumnLeft(shortMonths, ColumnLeft(longMonths));
    }
    if (!Value->ShowShortMonth) SetColumnVisible(shortMonths, false);
  }
  if (!Value->ShowLongDay && !Value->ShowShortDay && !Value->ShowLetterDay && !Value->ShowWeekDay) {
    fDayTab->SetPageControl(fHiddenPageControl);
    return;
  }
  if (!Value->ShowWeekDay) {
    Part(QStringLiteral("WDayLabel"))->SetVisible(false);
    fFirstDayBox->SetVisible(false);
  }
  const auto longDays = Column(QStringLiteral("LongDayLabel"), QStringLiteral("LD"), 7);
  const auto shortDays = Column(QStringLiteral("ShortDayLabel"), QStringLiteral("SD"), 7);
  const auto letters = Column(QStringLiteral("LetterLabel"), QStringLiteral("FL"), 7);
  if (!Value->ShowLongDay) {
    SetColumnVisible(longDays, false);
    const int32_t shift = ColumnLeft(shortDays) - ColumnLeft(longDays);
    SetColumnLeft(shortDays, ColumnLeft(longDays));
    SetColumnLeft(letters, ColumnLeft(letters) - shift);
  }
  if (!Value->ShowShortDay) {
    SetColumnVisible(shortDays, false);
    SetColumnLeft(letters, ColumnLeft(shortDays));
  }
  if (!Value->ShowLetterDay) SetColumnVisible(letters, false);
}

void TXLocaleFrm::SetData(TXFormatSettings* Value) {
  if (!Value) return;
  for (int i = 0; i < 12; ++i) {
    Edit(QStringLiteral("LM"), i + 1)->SetText(Value->LongMonthNames[size_t(i)]);
    Edit(QStringLiteral("SM"), i + 1)->SetText(Value->ShortMonthNames[size_t(i)]);
  }
  for (int i = 0; i < 7; ++i) {
    Edit(QStringLiteral("LD"), i + 1)->SetText(Value->LongDayNames[size_t(i)]);
    Edit(QStringLiteral("SD"), i + 1)->SetText(Value->ShortDayNames[size_t(i)]);
    Edit(QStringLiteral("FL"), i + 1)->SetText(Value->UltraShortDayNames[size_t(i)]);
  }
  fFirstDayBox->SetItemIndex(Value->FirstDay - 1);
}

void TXLocaleFrm::GetData(TXFormatSettings* Value) {
  if (!Value) return;
  for (int i = 0; i < 12; ++i) {
    Value->LongMonthNames[size_t(i)] = Edit(QStringLiteral("LM"), i + 1)->Text();
    Value->ShortMonthNames[size_t(i)] = Edit(QStringLiteral("SM"), i + 1)->Text();
  }
  for (int i = 0; i < 7; ++i) {
    Value->LongDayNames[size_t(i)] = Edit(QStringLiteral("LD"), i + 1)->Text();
    Value->ShortDayNames[size_t(i)] = Edit(QStringLiteral("SD"), i + 1)->Text();
    Value->UltraShortDayNames[size_t(i)] = Edit(QStringLiteral("FL"), i + 1)->Text();
  }
  Value->FirstDay = fFirstDayBox->ItemIndex() + 1;
}

void TXLocaleFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  const std::pair<const char*, uint32_t> captions[] = {
      {"LongMonthLabel", 0x8100822A}, {"ShortMonthLabel", 0x81003693}, {"LongDayLabel", 0x8100B485},
      {"ShortDayLabel", 0x8100A23E},  {"LetterLabel", 0x8100A5FB},     {"WDayLabel", 0x82000802},
  };
  for (const auto& [name, id] : captions) Part(QString::fromLatin1(name))->SetCaption(LgText(id));
  fMonthTab->SetCaption(LgText(0x810056ED));
  fDayTab->SetCaption(LgText(0x81006657));
  for (size_t i = 0; i < MonthTextIDs.size(); ++i)
    Part(QStringLiteral("Label%1").arg(3 + i))->SetCaption(QStringLiteral("%1. ").arg(i + 1) + LgText(MonthTextIDs[i]));
  const int firstDay = fFirstDayBox->ItemIndex();
  fFirstDayBox->Items()->Clear();
  for (size_t i = 0; i < DayTextIDs.size(); ++i) {
    Part(QStringLiteral("Label%1").arg(18 + i))->SetCaption(LgText(DayTextIDs[i]));
    fFirstDayBox->Items()->Add(LgText(DayTextIDs[i]));
  }
  fFirstDayBox->SetItemIndex(firstDay);
}

void TXLocaleFrm::DoAction(Frames::IXNotification<>* Notification) {
  auto* action = dynamic_cast<Aspects::TXActionAspect*>(Notification->GetAspect());
  if (action && action->Action == -1) {
    TXFormatSettings defaults = XCore::Locale::BVLocale()->GetFormatSettings();
    SetData(&defaults);
    return;
  }
  inherited::DoAction(Notification);
}

void TXCustomLocaleDialog::CreateObjects() {
  inherited::CreateObjects();
  fOptions = Rtl::New<TXLocaleDialogOptions>(this);
  fSettings = XCore::Locale::BVLocale()->GetFormatSettings();
  fData = &fSettings;
}

void TXLocaleDialog::CreateObjects() {
  inherited::CreateObjects();
  fFormClass = Forms::TXCustomForm::StaticClass();
  fFrameClass = TXLocaleFrm::StaticClass();
  fActionFrameClass = ActionFrm::TXActRestoreDefaultsOKCancelFrm::StaticClass();
}

void TXLocaleDialog::UpdateLanguage() {
  inherited::UpdateLanguage();
  FormOptions()->Caption = LgText(0x8100CB98);
}

void InitializeLocaleDlg() {
  Rtl::RegisterClasses({TXLocaleFrm::StaticClass(), TXLocaleDialog::StaticClass()});
}

void FinalizeLocaleDlg() {
  Rtl::UnRegisterClasses({TXLocaleFrm::StaticClass(), TXLocaleDialog::StaticClass()});
}

RTL_CLASS_IMPL(TXLocaleFrm)
RTL_CLASS_IMPL(TXCustomLocaleDialog)
RTL_CLASS_IMPL(TXLocaleDialog)

}  // namespace XMorel::VCL::Dlgs::Locale
