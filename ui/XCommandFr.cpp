#include "XCommandFr.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Graphics.h"
#include "Rtl.StdCtrls.h"
#include "XCore.Classes.h"
#include "XEngine.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XPlatform.System.h"

#include <QFontMetrics>
#include <utility>

namespace XCommandFr {

using XPlatform::System::ScaleByDPI;

namespace {

// Set by CreateScaled for the one frame it constructs.
bool PendingScaled = false;

int32_t DefaultFontWidth(const QString& Text) {
  return QFontMetrics(XMorel::VCL::Buttons::DefaultFont->ToQFont()).horizontalAdvance(Text);
}

// The integer command by which a dialog component closes with a result.
constexpr int32_t CloseDialogCommand = 104;

constexpr uint32_t TextOK = 0x81004792, TextCancel = 0x8100BEF5, TextClose = 0x8100CAD2, TextNext = 0x81002000,
                   TextCheckNow = 0x8200D24D, TextNoThanks = 0x810023E3, TextDelete = 0x8100589C,
                   TextDownload = 0x8100BA12, TextRun = 0x81003288, TextOpenFolder = 0x81000F42,
                   TextOpen = 0x810016B8, TextSave = 0x81000980;
// The captions of the designer's own rows, which its language packs carry.
constexpr uint32_t TextYes = 0x81009A01, TextNo = 0x81009A02, TextImport = 0x81009A03, TextDeleteAll = 0x81009A04;

// The English captions of the rows above, shown while no language is loaded (a notice at a
// start that stopped before the settings and the language were read).
constexpr std::pair<uint32_t, const char*> EnglishCaptions[] = {
    {TextOK, "OK"},         {TextCancel, "Cancel"},         {TextClose, "Close"},         {TextNext, "Next"},
    {TextCheckNow, "Check Now"}, {TextNoThanks, "No Thanks"}, {TextDelete, "Delete"},     {TextDownload, "Download"},
    {TextRun, "Run"},       {TextOpenFolder, "Open Folder"}, {TextOpen, "Open"},          {TextSave, "Save"},
    {TextYes, "Yes"},       {TextNo, "No"},                 {TextImport, "Import"},       {TextDeleteAll, "Delete All"}};

// The language's text of ID, or its English caption when the language has none.
QString CaptionText(uint32_t ID) {
  const QString text = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString();
  if (!text.isEmpty()) return text;
  for (const auto& [id, english] : EnglishCaptions)
    if (id == ID) return QString::fromLatin1(english);
  return {};
}

}  // namespace

// ---- TXCommandFrame ------------------------------------------------------------------

TXCommandFrame* TXCommandFrame::CreateScaled(Rtl::TClass FrameClass, Rtl::TComponent* Owner, bool Scaled) {
  if (!FrameClass || !FrameClass->InheritsFrom(TXCommandFrame::StaticClass()))
    throw Rtl::EArgumentException(QStringLiteral("Not a command frame class"));
  PendingScaled = Scaled;
  Rtl::TComponent* component;
  try {
    component = FrameClass->NewComponent(Owner);
  } catch (...) {
    PendingScaled = false;
    throw;
  }
  auto* frame = static_cast<TXCommandFrame*>(component);
  if (frame->Align() == Rtl::alBottom) frame->SetHeight(frame->Height() - ScaleByDPI(6));
  return frame;
}

void TXCommandFrame::Construct() {
  fScaled = PendingScaled;
  PendingScaled = false;
  inherited::Construct();
  SetBounds(Left(), Top(), 451, 35);
  SetAlign(Rtl::alBottom);
  SetTabOrder(0);
}

void TXCommandFrame::AfterConstruction() {
  inherited::AfterConstruction();
  CreateButtons();
  const int32_t ppi = Rtl::Screen()->PixelsPerInch();
  if (fScaled && ppi != 96) ScaleBy(ppi, 96);
  XMorel::Lg::AddLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXCommandFrame::UpdateLanguage>(this));
  FrameCreated();
}

void TXCommandFrame::BeforeDestruction() {
  XMorel::Lg::RemoveLanguageListener(XCore::Types::TXAnyProcedure::Create<&TXCommandFrame::UpdateLanguage>(this));
  inherited::BeforeDestruction();
}

void TXCommandFrame::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fCommandTarget) fCommandTarget = nullptr;
}

void TXCommandFrame::SetName(const QString& NewName) {
  QString unique = NewName;
  if (!NewName.isEmpty()) XCore::Classes::MakeUniqueComponentName(this, NewName, unique);
  inherited::SetName(unique);
}

void TXCommandFrame::SetParent(Rtl::TWinControl* AParent) {
  inherited::SetParent(AParent);
  fParentForm = Rtl::GetParentForm(this);
}

void TXCommandFrame::SetTarget(Rtl::TWinControl* Control) {
  if (fCommandTarget) fCommandTarget->RemoveFreeNotification(this);
  fCommandTarget = Control;
  if (!Control) return;
  Control->FreeNotification(this);
  Control->Perform(XM_CMDFRAME, Rtl::WPARAM(Handle()), 0);
}

TXButton* TXCommandFrame::AddButton(int32_t Left) {
  auto* button = Rtl::New<TXButton>(this);
  button->SetParent(this);
  button->SetBounds(Left, 6, 75, 23);
  button->SetAnchors(Rtl::TAnchors{Rtl::akRight, Rtl::akBottom});
  button->OnClick = Rtl::TNotifyEvent(this, &TXCommandFrame::ButtonClick);
  return button;
}

TXButton* TXCommandFrame::ButtonAt(int Index) const { return dynamic_cast<TXButton*>(Controls(Index)); }

void TXCommandFrame::SetButton(int Index, uint32_t Id, intptr_t Tag, bool Cancel, const QString& Suffix) {
  TXButton* button = ButtonAt(Index);
  button->SetCaption(CaptionText(Id) + Suffix);
  button->SetTag(Tag);
  button->SetCancel(Cancel);
}

void TXCommandFrame::ArrangeButtons() {
  if (ControlCount() == 0) return;
  int32_t width = ScaleByDPI(75);
  for (int i = 0; i < ControlCount(); ++i)
    width = std::max(width, DefaultFontWidth(Controls(i)->Caption()) + ScaleByDPI(20));
  if (width == Controls(0)->Width()) return;
  int32_t right = Width() - ScaleByDPI(8);
  for (int i = ControlCount() - 1; i >= 0; --i) {
    Rtl::TControl* control = Controls(i);
    control->SetBounds(right - width, control->Top(), width, control->Height());
    right -= width + ScaleByDPI(7);
  }
}

void TXCommandFrame::ButtonClick(Rtl::TObject* Sender) {
  auto* button = dynamic_cast<Rtl::TComponent*>(Sender);
  if (!button) return;
  intptr_t result = button->Tag();
  if (fCommandTarget) {
    const Rtl::LRESULT answer = fCommandTarget->Perform(XM_CMDCLICK, Rtl::WPARAM(result), 0);
    if (answer != 0) result = intptr_t(answer);
  }
  if (result < 0) result = 0;
  if (fParentForm && result > 0) EndWith(int32_t(result));
}

void TXCommandFrame::EndWith(int32_t Result) {
  if (auto* dialog = dynamic_cast<XEngine::TXGear*>(Owner())) {
    dialog->PostIntCommand(nullptr, 0, XEngine::xhtNone, QString(), CloseDialogCommand, QString::number(Result));
  } else if (fParentForm == Rtl::Application()->MainForm()) {
    fParentForm->Close();
  } else if (fParentForm->IsModal()) {
    fParentForm->SetModalResult(Result);
  } else {
    fParentForm->Hide();
  }
}

void TXCommandFrame::SetDefaultButton(Rtl::TWinControl* Container, intptr_t DefaultTag) {
  std::vector<Rtl::TCustomButton*> buttons;
  for (int i = 0; i < Container->ControlCount(); ++i)
    if (auto* button = dynamic_cast<Rtl::TCustomButton*>(Container->Controls(i))) buttons.push_back(button);
  const auto match = std::find_if(buttons.begin(), buttons.end(), [DefaultTag](Rtl::TCustomButton* Button) {
    return Button->Tag() == DefaultTag;
  });
  for (Rtl::TCustomButton* button : buttons) button->SetDefault(button == (match == buttons.end() ? nullptr : *match));
  const size_t first = match == buttons.end() ? 0 : size_t(match - buttons.begin());
  for (size_t n = 0; n < buttons.size(); ++n) buttons[(first + n) % buttons.size()]->SetTabOrder(int(n));
}

void TXCommandFrame::CheckBoxClick(Rtl::TObject* Sender) {
  auto* CheckBox = dynamic_cast<Rtl::TCustomCheckBox*>(Sender);
  if (fCheckTag == -1 || !CheckBox) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TXButton*>(Controls(i)); button && button->Tag() == fCheckTag) {
      button->SetEnabled(CheckBox->Checked());
      return;
    }
}

void TXCommandFrame::ForMatchingButtons(Rtl::WPARAM Tag, const std::function<void(TXButton*)>& Apply) {
  const intptr_t tag = intptr_t(Tag);
  if (tag < 0) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TXButton*>(Controls(i)); button && button->Tag() == tag) Apply(button);
}

void TXCommandFrame::Dispatch(Rtl::TMessage& Message) {
  const bool on = Message.LParam != 0;
  switch (Message.Msg) {
    case XM_CMDSHOW: ForMatchingButtons(Message.WParam, [on](TXButton* b) { b->SetVisible(on); }); return;
    case XM_CMDENABLE: ForMatchingButtons(Message.WParam, [on](TXButton* b) { b->SetEnabled(on); }); return;
    case XM_CMDSETTAG:
      ForMatchingButtons(Message.WParam, [this, &Message](TXButton* b) {
        b->SetTag(intptr_t(Message.LParam));
        ButtonTagChanged(b);
      });
      return;
    default: inherited::Dispatch(Message);
  }
}

// ---- Button rows ---------------------------------------------------------------------

void TXCmdOK::CreateButtons() { AddButton(Width() - 81); }

// A row of one button: it is also the cancel button, so Escape closes as it does.
void TXCmdOK::UpdateLanguage() {
  SetButton(0, TextOK, 1, true);
  ArrangeButtons();
}

void TXCmdClose::UpdateLanguage() {
  SetButton(0, TextClose, 1, true);
  ArrangeButtons();
}

void TXCmd2ButtonFrame::CreateButtons() {
  for (int32_t offset : {162, 81}) AddButton(Width() - offset);
}

void TXCmd3ButtonFrame::CreateButtons() {
  for (int32_t offset : {243, 162, 81}) AddButton(Width() - offset);
}

void TXCmd4ButtonFrame::CreateButtons() {
  for (int32_t offset : {324, 243, 162, 81}) AddButton(Width() - offset);
}

#define XCMD_LANGUAGE(Name, Body) \
  void Name::UpdateLanguage() {   \
    Body;                         \
    ArrangeButtons();             \
  }

XCMD_LANGUAGE(TXCmdOKCancel, SetButton(0, TextOK, 1, false); SetButton(1, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdNextCancel, SetButton(0, TextNext, 1, false); SetButton(1, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdCheckNowNoThanks, SetButton(0, TextCheckNow, 1, false); SetButton(1, TextNoThanks, 2, true))
XCMD_LANGUAGE(TXCmdDeleteCancel, SetButton(0, TextDelete, 6, false); SetButton(1, TextCancel, 7, true))
XCMD_LANGUAGE(TXCmdDownloadCancel, SetButton(0, TextDownload, 1, false); SetButton(1, TextCancel, 2, false))
XCMD_LANGUAGE(TXCmdRunOpenFolderCancel, SetButton(0, TextRun, 1, false); SetButton(1, TextOpenFolder, 6, false);
              SetButton(2, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdOpenOpenFolderCancel, SetButton(0, TextOpen, 1, false); SetButton(1, TextOpenFolder, 6, false);
              SetButton(2, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdOpenSaveOKCancel, SetButton(0, TextOpen, -10, false, QStringLiteral("..."));
              SetButton(1, TextSave, -13, false, QStringLiteral("...")); SetButton(2, TextOK, 1, false);
              SetButton(3, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdDeleteAllCancel, SetButton(0, TextDeleteAll, 6, false); SetButton(1, TextCancel, 7, true))
XCMD_LANGUAGE(TXCmdImportCancel, SetButton(0, TextImport, 1, false); SetButton(1, TextCancel, 2, true))
XCMD_LANGUAGE(TXCmdYesNoCancel, SetButton(0, TextYes, 6, false); SetButton(1, TextNo, 7, false);
              SetButton(2, TextCancel, 2, true))

#undef XCMD_LANGUAGE

// ---- Registration --------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& FrameClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXCommandFrame::StaticClass(),        TXCmdOK::StaticClass(),
      TXCmdClose::StaticClass(),            TXCmdOKCancel::StaticClass(),
      TXCmdNextCancel::StaticClass(),       TXCmdCheckNowNoThanks::StaticClass(),
      TXCmdDeleteCancel::StaticClass(),     TXCmdDownloadCancel::StaticClass(),
      TXCmdDeleteAllCancel::StaticClass(),  TXCmdImportCancel::StaticClass(),
      TXCmdRunOpenFolderCancel::StaticClass(), TXCmdOpenOpenFolderCancel::StaticClass(),
      TXCmdYesNoCancel::StaticClass(),      TXCmdOpenSaveOKCancel::StaticClass()};
  return classes;
}

}  // namespace

void InitializeCommandFr() { Rtl::RegisterClasses(FrameClasses()); }
void FinalizeCommandFr() { Rtl::UnRegisterClasses(FrameClasses()); }

RTL_CLASS_IMPL(TXCommandFrame)
RTL_CLASS_IMPL(TXCmdOK)
RTL_CLASS_IMPL(TXCmdClose)
RTL_CLASS_IMPL(TXCmd2ButtonFrame)
RTL_CLASS_IMPL(TXCmd3ButtonFrame)
RTL_CLASS_IMPL(TXCmd4ButtonFrame)
RTL_CLASS_IMPL(TXCmdOKCancel)
RTL_CLASS_IMPL(TXCmdNextCancel)
RTL_CLASS_IMPL(TXCmdCheckNowNoThanks)
RTL_CLASS_IMPL(TXCmdDeleteCancel)
RTL_CLASS_IMPL(TXCmdDownloadCancel)
RTL_CLASS_IMPL(TXCmdDeleteAllCancel)
RTL_CLASS_IMPL(TXCmdImportCancel)
RTL_CLASS_IMPL(TXCmdRunOpenFolderCancel)
RTL_CLASS_IMPL(TXCmdOpenOpenFolderCancel)
RTL_CLASS_IMPL(TXCmdYesNoCancel)
RTL_CLASS_IMPL(TXCmdOpenSaveOKCancel)

}  // namespace XCommandFr
