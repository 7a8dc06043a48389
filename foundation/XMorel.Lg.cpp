#include "XMorel.Lg.h"

#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XCore.Streams.h"
#include "XCore.Strings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace XMorel::Lg {

using XCore::Strings::xStr;

TXLg* CurrentLg = nullptr;
uint32_t PreferredLgID = 9;

namespace {

constexpr int StoredDigitBase = 36;

std::unique_ptr<XCore::Collections::TXAnyProcedureList> gListeners;
bool gSuspended = false;

// A words line's id: its name read as a hexadecimal number; 0 when it is none.
uint32_t LineID(const QString& Name) {
  bool ok = false;
  const uint32_t id = Name.trimmed().toUInt(&ok, 16);
  return ok ? id : 0;
}

}  // namespace

// ---- TXW -----------------------------------------------------------------------------

bool TXW::LoadFromStream(Rtl::TStream* Stream) {
  try {
    Rtl::TOwned<Rtl::TStringList> lines = Rtl::MakeOwned<Rtl::TStringList>();
    lines->LoadFromStream(Stream);
    for (int i = 0; i < lines->Count(); ++i) {
      const QString line = lines->Strings(i);
      const qsizetype separator = line.indexOf(u'=');
      if (separator < 0) continue;
      if (const uint32_t id = LineID(line.left(separator)))
        Add(XCore::Types::TXPair<uint32_t, QByteArray>::Create(id, line.mid(separator + 1).toUtf8()));
    }
    return true;
  } catch (...) {
    return false;
  }
}

QString TXW::GetText(uint32_t ID) const {
  const QByteArray stored = GetValue(ID);
  if (stored.isEmpty()) return {};
  QString text = QString::fromUtf8(xStr::DigitsToBytes(QString::fromUtf8(stored), StoredDigitBase));
  if (ID < FirstRawTextID) text.replace(QLatin1String("#13#10"), QLatin1String("\r\n"));
  return text;
}

// ---- TXBI, TXBCollection -------------------------------------------------------------

RTL_CLASS_IMPL(TXBI)
RTL_CLASS_IMPL(TXBCollection)

// ---- TXLg ----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXLg)

void TXLg::CreateMembers() {
  inherited::CreateMembers();
  fItems = Rtl::New<TXBCollection>(this);
  Notify = true;
}

void TXLg::Destroy() {
  Rtl::FreeAndNil(fItems);
  inherited::Destroy();
}

void TXLg::Clear() {
  inherited::Clear();
  fWords.Clear();
  if (fItems) fItems->Clear();
}

bool TXLg::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* other = dynamic_cast<TXLg*>(Source)) {
    fWords.Clear();
    for (int i = 0; i < other->fWords.Count(); ++i) fWords.Add(other->fWords.GetItem(i));
    fItems->Assign(other->fItems);
    Notify = other->Notify;
    if (this == CurrentLg) NotifyLanguageListeners();
  }
  return inherited::AssignFrom(Source);
}

uint32_t TXLg::GetLgID() const {
  bool ok = false;
  const uint32_t id = GetText(LgIDTextID).trimmed().toUInt(&ok, 10);
  return ok ? id : 0;
}

Rtl::TStream* TXLg::GetBinaryItem(const QString& Name) const {
  for (int i = 0; i < fItems->Count(); ++i) {
    TXBI* item = fItems->GetItem(i);
    if (item->DisplayName().compare(Name, Qt::CaseInsensitive) == 0) return item->Data()->DataStream();
  }
  return XCore::Streams::EmptyStream();
}

bool TXLg::LoadWords(Rtl::TStream* Stream, bool FromStart) {
  if (FromStart) Stream->SetPosition(0);
  const bool result = fWords.LoadFromStream(Stream);
  NotifyIfCurrent();
  return result;
}

void TXLg::NotifyIfCurrent() const {
  if (Notify && this == CurrentLg) NotifyLanguageListeners();
}

TXBI* TXLg::AddBinaryItem(const QString& DataClass, Rtl::TStream* Stream, const QString& Name) {
  return fItems->AddStream(DataClass, Stream, Name);
}

// ---- Headers and projects ------------------------------------------------------------

RTL_CLASS_IMPL(TXFilerableNamedPersistent,
  .Implements<XCore::Filer::IXFilerable>())

void TXFilerableNamedPersistent::Clear() {
  inherited::Clear();
  ClearPlace();
}

bool TXFilerableNamedPersistent::AssignFrom(Rtl::TPersistent* Source) {
  AssignPlace(Source);
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXLgHeader,
  .Property("Name", &TXLgHeader::GetName, &TXLgHeader::SetName)
  .Property("LgID", &TXLgHeader::LgID)
  .Property("AppID", &TXLgHeader::AppID)
  .Property("AppVer", &TXLgHeader::AppVer)
  .Property("Revision", &TXLgHeader::Revision)
  .Property("Author", &TXLgHeader::Author)
  .Property("Contact", &TXLgHeader::Contact)
  .Property("Comments", &TXLgHeader::Comments)
  .Property("Data", &TXLgHeader::Data))

void TXLgHeader::Clear() {
  inherited::Clear();
  LgID = AppID = AppVer = 0;
  Revision.clear();
  Author.clear();
  Contact.clear();
  Comments.clear();
  Data.clear();
  FileName.clear();
  Stream = nullptr;
}

bool TXLgHeader::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* other = dynamic_cast<TXLgHeader*>(Source)) {
    LgID = other->LgID;
    AppID = other->AppID;
    AppVer = other->AppVer;
    Revision = other->Revision;
    Author = other->Author;
    Contact = other->Contact;
    Comments = other->Comments;
    Data = other->Data;
    FileName = other->FileName;
    Stream = other->Stream;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXLgProject)

void TXLgProject::CreateMembers() {
  inherited::CreateMembers();
  fWordStream = Rtl::New<Rtl::TMemoryStream>();
  fItems = Rtl::New<TXBCollection>(this);
}

void TXLgProject::Destroy() {
  Rtl::FreeAndNil(fItems);
  Rtl::FreeAndNil(fWordStream);
  inherited::Destroy();
}

bool TXLgProject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* other = dynamic_cast<TXLgProject*>(Source)) {
    fItems->Assign(other->fItems);
    fWordStream->Clear();
    fWordStream->CopyFrom(other->fWordStream, 0);
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXLgHeaderList)

int TXLgHeaderList::IndexOfLgID(uint32_t LgID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->LgID == LgID) return i;
  return -1;
}

int TXLgHeaderList::IndexOfFirstBuiltIn() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Stream) return i;
  return -1;
}

namespace {

int CompareHeaders(Rtl::TObject* A, Rtl::TObject* B) {
  auto* left = static_cast<TXLgHeader*>(A);
  auto* right = static_cast<TXLgHeader*>(B);
  const bool leftFirst = left->LgID == PreferredLgID, rightFirst = right->LgID == PreferredLgID;
  if (leftFirst != rightFirst) return leftFirst ? -1 : 1;
  return left->GetName().compare(right->GetName(), Qt::CaseInsensitive);
}

}  // namespace

void TXLgHeaderList::Sort() {
  if (Count() <= 1) return;
  SetCompare(CompareHeaders);
  TXCustomObjectList::Sort();
}

// ---- Listeners -----------------------------------------------------------------------

void AddLanguageListener(const TXAnyProcedure& Listener) {
  if (gListeners->IndexOf(Listener) >= 0) return;
  gListeners->Add(Listener);
  if (!gSuspended) Listener.Invoke();
}

void RemoveLanguageListener(const TXAnyProcedure& Listener) {
  if (!gListeners) return;
  const int index = gListeners->IndexOf(Listener);
  if (index >= 0) gListeners->Delete(index);
}

void NotifyLanguageListeners() {
  if (gSuspended || !gListeners) return;
  // A listener may remove itself (or others) while the round runs: the round calls those
  // still listed when their turn comes.
  std::vector<TXAnyProcedure> round;
  for (int i = 0; i < gListeners->Count(); ++i) round.push_back(gListeners->GetItem(i));
  try {
    for (const TXAnyProcedure& listener : round)
      if (gListeners->IndexOf(listener) >= 0) listener.Invoke();
  } catch (...) {
  }
}

void SuspendLanguageNotify() { gSuspended = true; }

void ResumeLanguageNotify(bool Notify) {
  gSuspended = false;
  if (Notify) NotifyLanguageListeners();
}

bool LanguageNotifySuspended() { return gSuspended; }

uint32_t CurrentLgID() { return CurrentLg ? CurrentLg->GetLgID() : 0; }

QString GetLgCode() { return QStringLiteral("%1").arg(CurrentLgID(), 4, 16, QLatin1Char('0')); }

void InitializeLg() {
  gListeners = std::make_unique<XCore::Collections::TXAnyProcedureList>();
  gSuspended = false;
  PreferredLgID = 9;
  CurrentLg = Rtl::New<TXLg>();
}

void FinalizeLg() {
  Rtl::FreeAndNil(CurrentLg);
  gListeners.reset();
}

}  // namespace XMorel::Lg
