#include "XCore.Streams.h"

#include "Rtl.TypInfo.h"

#include <algorithm>

namespace XCore::Streams {

namespace {

Rtl::TMemoryStream* SharedEmptyStream = nullptr;

int32_t ZeroForFailure(int32_t Moved) { return Moved == -1 ? 0 : Moved; }

}  // namespace

// ---- TXStreamWrapper -----------------------------------------------------------------

RTL_CLASS_IMPL(TXStreamWrapper)

void TXStreamWrapper::Destroy() {
  if (fOwnership == soOwned) Rtl::FreeAndNil(fStream);
  inherited::Destroy();
}

int32_t TXStreamWrapper::Read(void* Buffer, int32_t Count) { return ZeroForFailure(fStream->Read(Buffer, Count)); }

int32_t TXStreamWrapper::Write(const void* Buffer, int32_t Count) {
  return ZeroForFailure(fStream->Write(Buffer, Count));
}

int64_t TXStreamWrapper::Seek(int64_t Offset, Rtl::TSeekOrigin Origin) { return fStream->Seek(Offset, Origin); }
int64_t TXStreamWrapper::Size() { return fStream->Size(); }
void TXStreamWrapper::SetSize(int64_t NewSize) { fStream->SetSize(NewSize); }

// ---- TXCustomSubStream ---------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomSubStream)

TXCustomSubStream::TXCustomSubStream(Rtl::TStream* Stream, TStreamOwnership Ownership, int64_t Start, int64_t Size)
    : TXStreamWrapper(Stream, Ownership), fStart(Start) {
  TXCustomSubStream::SetSize(Size);
}

void TXCustomSubStream::SetSize(int64_t NewSize) {
  int64_t available = Stream()->Size() - fStart;
  fSize = std::max<int64_t>(0, std::min(NewSize, available));
}

int64_t TXCustomSubStream::Seek(int64_t Offset, Rtl::TSeekOrigin Origin) {
  switch (Origin) {
    case Rtl::soBeginning: return Stream()->Seek(fStart + Offset, Rtl::soBeginning) - fStart;
    case Rtl::soCurrent: return Stream()->Seek(Offset, Rtl::soCurrent) - fStart;
    case Rtl::soEnd: return Stream()->Seek(fStart + fSize - Offset, Rtl::soBeginning) - fStart;
  }
  return 0;
}

int32_t TXCustomSubStream::Read(void* Buffer, int32_t Count) {
  int64_t position = Stream()->Position();
  if (position < fStart) position = Stream()->Seek(fStart, Rtl::soBeginning);
  int64_t left = fStart + fSize - position;
  return inherited::Read(Buffer, int32_t(std::max<int64_t>(0, std::min<int64_t>(Count, left))));
}

RTL_CLASS_IMPL(TXSubStream)

// ---- Unit ----------------------------------------------------------------------------

Rtl::TStream* EmptyStream() { return SharedEmptyStream; }

void InitializeStreams() { SharedEmptyStream = Rtl::New<Rtl::TMemoryStream>(); }

void FinalizeStreams() { Rtl::FreeAndNil(SharedEmptyStream); }

}  // namespace XCore::Streams
