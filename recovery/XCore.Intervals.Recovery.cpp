#include "XCore.Intervals.Recovery.h"

#include "XCore.Errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace XCore::Intervals {

using namespace XCore::Errors;

namespace {

const Rtl::TComparerRef<TXBlock>& SharedBlockComparer() {
  static const Rtl::TComparerRef<TXBlock> comparer = std::make_shared<TXBlockComparer>();
  return comparer;
}

inline constexpr int32_t OpenFailed = 4;
inline constexpr int32_t ReadFailed = 44;
inline constexpr int32_t WriteFailed = 45;

}  // namespace

// ---- TXBlocks ------------------------------------------------------------------------

TXBlocks::TXBlocks() : TXList<TXBlock>(SharedBlockComparer()) {}

int TXBlocks::CheckedIndex(int Index) const {
  GetItem(Index);  // raises for a bad index
  return Index;
}

bool TXBlocks::Touches(const TXBlock& Block, int64_t Start) {
  return Start >= Block.Start - 1 && Start <= Block.Start + Block.Size;
}

void TXBlocks::Add(int64_t Start, int64_t Size) {
  if (Size <= 0) return;
  if (Count() > 0 && Touches(Last(), Start)) {
    TXBlock& last = Item(Count() - 1);
    fTotal -= last.Size;
    last.Union(Start, Size);
    fTotal += last.Size;
    return;
  }
  Append({Start, Size});
}

void TXBlocks::Append(const TXBlock& Block) {
  TXList::Add(Block);
  fTotal += Block.Size;
}

void TXBlocks::Clear() {
  TXList::Clear();
  fTotal = 0;
}

void TXBlocks::Recount() {
  fTotal = 0;
  for (const TXBlock& block : *this) fTotal += block.Size;
}

void TXBlocks::Normalize() {
  Sort();
  int i = 1;
  while (i < Count()) {
    if (Touches(GetItem(i - 1), GetItem(i).Start)) {
      Item(i - 1).Union(GetItem(i));
      Delete(i);
    } else {
      ++i;
    }
  }
  Recount();
}

void TXBlocks::Complement(const TXBlocks& Used, int64_t Limit) {
  Clear();
  if (Used.Count() == 0) {
    Add(0, Limit);
  } else {
    if (Used.First().Start > 0) Add(0, std::min(Used.First().Start, Limit));
    int64_t v = Used.First().Start + Used.First().Size;
    for (int i = 0; i < Used.Count() && v < Limit; ++i) {
      Add(v, Used.GetItem(i).Start - v);
      v = Used.GetItem(i).Start + Used.GetItem(i).Size;
    }
    if (v < Limit) Add(v, Limit - v);
  }
  Recount();
}

void TXBlocks::Intersect(const TXBlocks& Source, int64_t First, int64_t Last) {
  Clear();
  if (Last < First) return;
  for (int i = 0; i < Source.Count(); ++i) {
    const TXBlock& item = Source.GetItem(i);
    if (item.Start > First || First > item.Last()) continue;
    if (item.Last() >= Last) {
      Add(First, Last - First + 1);
      break;
    }
    Add(First, item.Last() - First + 1);
    if (i + 1 < Source.Count()) First = Source.GetItem(i + 1).Start;
  }
  Recount();
}

int64_t TXBlocks::DiskOffset(int64_t Position) const {
  int index = 0;
  return DiskOffset(Position, index);
}

int64_t TXBlocks::DiskOffset(int64_t Position, int& Index) const {
  Index = 0;
  if (Position < 0 || Count() == 0) return -1;
  int64_t remaining = Position + 1;
  for (; Index < Count(); ++Index) {
    const TXBlock& item = GetItem(Index);
    if (item.Size >= remaining) return item.Start + remaining - 1;
    remaining -= item.Size;
  }
  Index = Count() - 1;
  return Last().Start + Last().Size;
}

bool TXBlocks::CopyTo(Rtl::TStream* Source, Rtl::TStream* Target) const {
  ErrorReset();
  try {
    for (const TXBlock& block : *this) {
      if (block.Size <= 0) continue;
      Source->SetPosition(block.Start);
      Target->CopyFrom(Source, block.Size);
    }
    // A read that left a code gave zeros for bytes it could not read.
    if (ErrorCode() == 0) return true;
  } catch (const Rtl::EWriteError&) {
    // The system's reason (a full disk, a read-only one) tells the user what to do.
    const auto* file = dynamic_cast<const Rtl::THandleStream*>(Target);
    ErrorSet(WriteFailed, file ? file->LastError() : 0, QString(), 0);
  } catch (...) {
    if (ErrorCode() == 0) ErrorSet(ReadFailed, 0, QString(), 0);
  }
  ErrorCheck();
  return false;
}

bool TXBlocks::SaveToFile(Rtl::TStream* Source, const QString& FileName, bool KeepUnread) const {
  const QByteArray name = QFile::encodeName(FileName);
  const int handle = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (handle < 0) {
    ErrorSet(OpenFailed, errno, FileName, 0);
    ErrorCheck();
    return false;
  }
  // A file that is not copied in full is no restored file: it goes, also when the copy
  // raises (the medium has gone).
  bool copied = false;
  try {
    Rtl::TOwned<Rtl::THandleStream> file = Rtl::MakeOwned<Rtl::THandleStream>(handle);
    copied = CopyTo(Source, file.get());
  } catch (...) {
    ::close(handle);
    ::unlink(name.constData());
    throw;
  }
  if (::close(handle) != 0 && copied) {
    ErrorSet(WriteFailed, errno, FileName, 0);
    copied = false;
  }
  if (!copied && !(KeepUnread && ErrorCode() == ReadFailed)) ::unlink(name.constData());
  return copied;
}

bool TXBlocks::operator==(const TXBlocks& Other) const {
  return Count() == Other.Count() && std::equal(begin(), end(), Other.begin());
}

// ---- TXBlocksCursor ------------------------------------------------------------------

void TXBlocksCursor::Init(const TXBlocks* ABlocks) {
  Blocks = ABlocks;
  Position = 0;
  DiskPosition = Blocks->DiskOffset(0, Index);
}

void TXBlocksCursor::SetPosition(int64_t P) {
  if (P != 0 && P == Position) return;
  if (P > 0 && P == Position + 1) {
    Next();
    return;
  }
  Position = P;
  DiskPosition = Blocks->DiskOffset(P, Index);
}

bool TXBlocksCursor::Next() {
  if (Eof()) return false;
  ++Position;
  ++DiskPosition;
  if (DiskPosition <= Blocks->GetItem(Index).Last()) return true;
  if (Index + 1 >= Blocks->Count()) return false;
  ++Index;
  DiskPosition = Blocks->GetItem(Index).Start;
  return true;
}

bool TXBlocksCursor::Advance(int64_t Count) {
  if (Count <= 0) return true;
  if (Eof()) return false;
  Position += Count - 1;
  DiskPosition += Count - 1;
  return Next();
}

// ---- TXBlocksComparer ----------------------------------------------------------------

int TXBlocksComparer::Compare(const TXBlocks& Left, const TXBlocks& Right) const {
  if (Left.Count() != Right.Count()) return Left.Count() - Right.Count();
  TXBlockComparer blocks;
  for (int i = 0; i < Left.Count(); ++i)
    if (int order = blocks.Compare(Left.GetItem(i), Right.GetItem(i))) return order;
  return 0;
}

}  // namespace XCore::Intervals
