// Extent lists: the extents of a medium that make up a file, the used or the free space,
// with merging, complement and intersection, the mapping of positions in the concatenated
// extents to medium offsets, a cursor that walks them byte by byte, and copying them out.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Collections.h"
#include "XCore.Intervals.h"

#include <QString>
#include <cstdint>

namespace XCore::Intervals {

// Extents in list order with the sum of their sizes. Add keeps the total; the operations
// that rebuild the list recount it.
class TXBlocks : public Collections::TXList<TXBlock> {
public:
  TXBlocks();

  int64_t Total() const { return fTotal; }
  TXBlock& Item(int Index) { return *GetPItem(CheckedIndex(Index)); }

  // Nothing for Size <= 0; widens the last extent when the new one starts at most one byte
  // before it or right behind its end, else appends.
  void Add(int64_t Start, int64_t Size);
  // Appends the extent as it is.
  void Append(const TXBlock& Block);
  void Clear();
  void Recount();
  // Sorts by start and size and merges the extents that touch or overlap.
  void Normalize();
  // The space in [0, Limit) that Used (sorted and normalised) does not cover.
  void Complement(const TXBlocks& Used, int64_t Limit);
  // The parts of Source from First to Last (inclusive), following Source's extents from the
  // one that holds First; empty when First lies in none.
  void Intersect(const TXBlocks& Source, int64_t First, int64_t Last);
  // The medium offset of a position in the concatenated extents and the extent holding it:
  // -1 and index 0 for a negative position or an empty list, the end of the last extent
  // for a position at or beyond the total.
  int64_t DiskOffset(int64_t Position) const;
  int64_t DiskOffset(int64_t Position, int& Index) const;

  // Copies the extents of Source, in list order, to Target's position. False when a copy
  // raised or a read left a code (a failed write records 45, any other failure 44 unless
  // it left its own code; the error state is checked then).
  bool CopyTo(Rtl::TStream* Source, Rtl::TStream* Target) const;
  // CopyTo into a new file, never one that exists nor through a link (4 with EEXIST as
  // sub-code when the name is taken); a file that was not copied in full is removed again,
  // also when the copy raises, unless KeepUnread keeps one whose reads failed (44).
  bool SaveToFile(Rtl::TStream* Source, const QString& FileName, bool KeepUnread = false) const;

  bool operator==(const TXBlocks& Other) const;

private:
  int CheckedIndex(int Index) const;
  // Whether an extent starting at Start joins Block.
  static bool Touches(const TXBlock& Block, int64_t Start);

  int64_t fTotal = 0;
};

// Walks a list byte by byte: Position in the concatenated extents, DiskPosition the
// medium offset it maps to, Index the extent holding it.
struct TXBlocksCursor {
  const TXBlocks* Blocks = nullptr;
  int64_t Position = 0;
  int64_t DiskPosition = 0;
  int Index = 0;

  void Init(const TXBlocks* ABlocks);
  bool Eof() const { return Position < 0 || Position >= Size(); }
  int64_t Size() const { return Blocks->Total(); }
  void SetPosition(int64_t P);
  // Moves one byte on; False at the end of the extents.
  bool Next();
  // Next, Count times, for a Count that does not run past the current extent.
  bool Advance(int64_t Count);
};

// Orders lists by count, then extent by extent by start and size.
class TXBlocksComparer : public Rtl::TComparer<TXBlocks> {
public:
  int Compare(const TXBlocks& Left, const TXBlocks& Right) const override;
};

}  // namespace XCore::Intervals
