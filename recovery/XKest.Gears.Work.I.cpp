#include "XKest.Gears.Work.I.h"

#include "Rtl.SafeSave.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.IO.Classes.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Strings.h"
#include "XMorel.Lg.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace XKest::Gears::Work::I {

using namespace XCore::Errors;

namespace {

constexpr int32_t CodeSaveFailed = 45;
// Time the drive gets to settle after it was closed.
constexpr uint32_t CloseDelayMilliseconds = 100;

TXClusterErrorQuestion& Question() {
  static TXClusterErrorQuestion question;
  return question;
}

}  // namespace

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

// ---- TXKestClusterErrorDialog --------------------------------------------------------

RTL_CLASS_IMPL(TXKestClusterErrorDialog)

void TXKestClusterErrorDialog::Execute() {
  if (const TXClusterErrorQuestion& question = Question()) question(this);
  else Choice = ChoiceIgnoreAll;
}

TXClusterErrorQuestion SetClusterErrorQuestion(TXClusterErrorQuestion Value) {
  return std::exchange(Question(), std::move(Value));
}

void FinalizeClusterErrorQuestion() { Question() = nullptr; }

// ---- TXKestDiskImageThread -----------------------------------------------------------

RTL_CLASS_IMPL(TXKestDiskImageThread)

void TXKestDiskImageThread::CreateMembers() {
  inherited::CreateMembers();
  fErrorDialog = Rtl::New<TXKestClusterErrorDialog>();
}

void TXKestDiskImageThread::Destroy() {
  Rtl::FreeAndNil(fErrorDialog);
  inherited::Destroy();
}

void TXKestDiskImageThread::PostLogLine() {
  Worker()->PostNotification(Rtl::New<XCore::Engine::Notifications::TXNotification<TXLogStringAspect>>(
      XCore::Classes::cmPlain, nullptr, Rtl::New<TXLogStringAspect>(LogLine)));
  LogLine.clear();
}

void TXKestDiskImageThread::PostLine(uint32_t TextID, const QString& Detail) {
  LogLine = LgText(TextID) + QStringLiteral(": ") + Detail;
  PostLogLine();
}

void TXKestDiskImageThread::Work() {
  Name = QStringLiteral("ImageFile");
  Worker()->SetName(Name);
  ResetWork();
  try {
    if (!OpenSource()) ErrorRaise();
    // The copy goes into a temporary file beside the target and takes the target's place
    // at the end, so that a copy that cannot be written whole leaves an older image as it
    // was and fills no disk. A target that is a link keeps it: the image it names is
    // written. A copy killed mid-way left a card-sized temporary file, which goes now.
    const QString target = Rtl::SaveTarget(TargetFileName);
    Rtl::RemoveStaleTemporaries(target);
    const bool placed = Rtl::SaveFileSafely(target, Rtl::TSaveKind::Removable,
                                            [this](const QString& Temporary) { return CopyInto(Temporary); });
    if (!placed && ErrorCode() == 0) ErrorSet(CodeSaveFailed, 0, TargetFileName, 0);
  } catch (...) {
    // A failure that left no code is no success.
    if (ErrorCode() == 0) ErrorSet(CodeSaveFailed, 0, TargetFileName, 0);
  }
  Data()->DriveSource->Close();
  Data()->Source = nullptr;
  Rtl::Sleep(CloseDelayMilliseconds);
  if (WorkerCancelled()) ErrorSet(CodeCancelled, 0, QString(), 0);
  else if (ErrorCode() == CodeReadBeyondEnd) ErrorReset();
  if (fFirst >= 0) PostRunLine();
  PostEndLines();
  EndWorker(ErrorGetData());
}

bool TXKestDiskImageThread::CopyInto(const QString& Temporary) {
  Rtl::TOwned<Rtl::TFileStream> target;
  try {
    target.reset(Rtl::New<Rtl::TFileStream>(Temporary, Rtl::fmOpenReadWrite | Rtl::fmShareExclusive));
  } catch (const Rtl::Exception&) {
    ErrorSet(CodeSaveFailed, errno, TargetFileName, 0);
    return false;
  }
  try {
    CopyDrive(target.get());
  } catch (...) {
    // A cancel, a pulled card or an early finish keeps what was copied; a failed write
    // keeps nothing.
    if (ErrorCode() == 0 || ErrorCode() == CodeSaveFailed) {
      ErrorSetFirst(CodeSaveFailed, 0, TargetFileName, 0);
      return false;
    }
  }
  try {
    Data()->DriveSource->WriteInfo(target.get());
  } catch (...) {
    ErrorSet(CodeSaveFailed, errno, TargetFileName, 0);
    return false;
  }
  return true;
}

void TXKestDiskImageThread::PostEndLines() {
  switch (ErrorCode()) {
    case 0:
      LogLine = LgText(TextImageFileCompleted);
      PostLogLine();
      break;
    case CodeCancelled:
      PostLine(TextImageFilePosition, QString::number(fIndex - 1));
      LogLine = LgText(TextImageFileCancelled);
      PostLogLine();
      break;
    case CodeDeviceMissing:
      PostLine(TextImageFilePosition, QString::number(fIndex - 1));
      LogLine = LgText(TextClusterErrorCaption);
      PostLogLine();
      LogLine = LgText(TextDriveRemoved);
      PostLogLine();
      break;
    default:
      break;
  }
}

void TXKestDiskImageThread::CopyDrive(Rtl::TStream* Target) {
  LogLine = XCore::Strings::xStr::SafeFormat(LgText(TextImageFileTarget), {TargetFileName});
  PostLogLine();
  XCore::IO::Classes::TXDiskIO* drive = Data()->DriveSource;
  const int64_t size = drive->Info.DiskSize;
  fFirst = fLast = -1;
  fErrorDialog->Choice = ChoiceNone;
  fErrorDialog->SkipCount = 10;
  fErrorDialog->ClusterSize = drive->Info.ClusterBytes();
  fErrorDialog->ClusterCount = size / fErrorDialog->ClusterSize;
  const int64_t blockSize = std::min<int64_t>(size, fErrorDialog->ClusterSize);
  std::vector<char> buffer(size_t(blockSize), 0);
  XCore::Streams::TXCustomBufStream* stream = drive->Stream();
  // One block per read: an unreadable block spoils no other.
  stream->SetBufferSize(int32_t(blockSize));
  const int64_t streamSize = stream->Size();
  fIndex = 0;
  int64_t remaining = size;
  while (remaining > 0) {
    if (Cancelled()) break;
    const int64_t count = std::min(blockSize, remaining);
    const bool bad = !ReadBlock(stream, buffer.data(), blockSize, count);
    if (Cancelled()) break;
    if (bad) {
      std::memset(buffer.data(), 0, size_t(count));
      if (fErrorDialog->Choice != ChoiceIgnoreAll) AskUser();
      if (fFirst < 0) fFirst = fIndex;
      fLast = fIndex;
      if (fErrorDialog->Choice == ChoiceSkipN && fErrorDialog->SkipCount > 1) {
        PostRunLine();
        PostLine(TextImageFileSkipped,
                 QStringLiteral("%1-%2").arg(fIndex).arg(fIndex + fErrorDialog->SkipCount - 1));
      }
    } else if (fFirst >= 0) {
      PostRunLine();
    }
    if (bad && fErrorDialog->Choice == ChoiceSkipN) {
      for (int64_t n = 0; n < fErrorDialog->SkipCount && remaining > 0; ++n) WriteBlock(Target, buffer.data(), blockSize, remaining);
    } else if (fErrorDialog->Choice == ChoiceFinish) {
      ErrorSetFirst(CodeFinishedEarly, 0, QString(), 1);
    } else {
      WriteBlock(Target, buffer.data(), blockSize, remaining);
    }
    try {
      Progress()->SetPercent(uint8_t(std::clamp(std::nearbyint(double(fIndex) * blockSize / streamSize * 100.0), 0.0, 100.0)));
    } catch (...) {
    }
  }
}

bool TXKestDiskImageThread::ReadBlock(Rtl::TStream* Drive, char* Buffer, int64_t S, int64_t U) {
  try {
    Drive->Seek(fIndex * S, Rtl::soBeginning);
    Drive->ReadBuffer(Buffer, U);
    return true;
  } catch (...) {
    if (ErrorCode() == CodeDeviceMissing) throw;
    // The block is handled here; its code must not stand for the whole copy.
    ErrorReset();
    return false;
  }
}

void TXKestDiskImageThread::AskUser() {
  fErrorDialog->ClusterNumber = fIndex + 1;
  Rtl::TThread::Synchronize([this] {
    if (!Cancelled()) fErrorDialog->Execute();
  });
}

// Near the card's end a block is only as long as what remains, so the image never grows
// past the card.
void TXKestDiskImageThread::WriteBlock(Rtl::TStream* Target, const char* Buffer, int64_t S, int64_t& Remaining) {
  const int64_t count = std::min(S, Remaining);
  try {
    Target->WriteBuffer(Buffer, count);
  } catch (const Rtl::Exception&) {
    ErrorSet(CodeSaveFailed, errno, TargetFileName, 1);
  }
  Remaining -= count;
  ++fIndex;
}

void TXKestDiskImageThread::PostRunLine() {
  if (fFirst == fLast) PostLine(TextImageFileBadCluster, QString::number(fFirst));
  else PostLine(TextImageFileBadClusters, QStringLiteral("%1-%2").arg(fFirst).arg(fLast));
  fFirst = fLast = -1;
}

// ---- TXKestDiskImageWorkCommand ------------------------------------------------------

RTL_CLASS_IMPL(TXKestDiskImageWorkCommand)

TXCustomKestThread* TXKestDiskImageWorkCommand::CreateThread() {
  auto* thread = Rtl::New<TXKestDiskImageThread>(Gear, Gear->Worker(), Gear->Data());
  thread->DrivePath = Path;
  thread->Size = Size;
  thread->TargetFileName = ImageFileName;
  thread->HasSource = true;
  return thread;
}

}  // namespace XKest::Gears::Work::I
