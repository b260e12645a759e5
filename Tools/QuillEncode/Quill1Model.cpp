/*
 * Adaptive frequency model for the Quill1 range coder. Slot 0 escapes to a new value, and slots
 * 1..symbolCount_ hold seen values and their counts. cum_ is a cumulative table scaled to
 * 2^Quill1CumShift that the coder reads directly. The table is rebuilt only when total_ reaches
 * nextRebuild_, so symbols added since the last rebuild are missing from it and are reached
 * through the escape plus a uniform index. CanEncode and Encode both call Prepare first, at the
 * same step where the decoder rebuilds.
 */
#include "QuillCoders.h"

#include "Varrow/VarrowQuillModelRules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quill {

namespace {
constexpr int kTableShift = int(varrow::Quill1CumShift);
constexpr uint32_t kTableBase = varrow::Quill1CumBase;
constexpr uint32_t kTableTop = varrow::Quill1CumEnd;
}  // namespace

void Quill1Model::Open(uint32_t valueLimit, uint32_t symbolLimit) {
  valueLimit_ = valueLimit;
  symbolLimit_ = symbolLimit;
  symbols_.assign(symbolLimit + 1, 0);
  counts_.assign(symbolLimit + 1, 0);
  // Open sets cum_[1..5] to kTableTop, so before the first rebuild the escape interval
  // [kTableBase, kTableTop) fills the whole table.
  cum_.assign(symbolLimit + 7, 0);
  slotOf_.assign(size_t(valueLimit) + 1, -1);
  counts_[0] = 4;
  total_ = 4;
  // Quill1RebuildTable takes rebuildStep_ and maxRebuildStep_ and sets a new nextRebuild_, so
  // rebuilds come at growing intervals.
  nextRebuild_ = 8;
  rebuildStep_ = 4;
  symbolCount_ = tableSymbolCount_ = 0;
  cum_[0] = kTableBase;
  for (int i = 1; i <= 5; ++i) cum_[i] = kTableTop;

  varrow::Quill1Limits(int32_t(valueLimit), rescaleLimit_, maxRebuildStep_);
  rebuilds_ = rescales_ = recentEscapes_ = newSymbols_ = dropped_ = 0;
  filled_ = false;
}

int32_t Quill1Model::SlotOf(uint32_t v) const { return v < slotOf_.size() ? slotOf_[v] : -1; }

void Quill1Model::IndexSlots() {
  std::fill(slotOf_.begin(), slotOf_.end(), -1);
  for (uint32_t i = 1; i <= symbolCount_; ++i) slotOf_[symbols_[i]] = int32_t(i);
}

void Quill1Model::Rescale() {
  ++rescales_;
  // Quill1Rescale returns the new total and may reorder or drop slots, which is why Rebuild
  // reindexes after it.
  total_ = varrow::Quill1Rescale(symbols_.data(), counts_.data(), symbolCount_, symbolLimit_, dropped_);
}

void Quill1Model::Rebuild() {
  ++rebuilds_;
  // Counts are rescaled only inside a rebuild, and only once the rebuild point has reached
  // rescaleLimit_.
  if (nextRebuild_ >= rescaleLimit_) {
    Rescale();
    IndexSlots();
  }
  varrow::Quill1RebuildTable(counts_.data(), symbolCount_, total_, cum_.data(), rebuildStep_, maxRebuildStep_,
                             nextRebuild_);
  // Slots above tableSymbolCount_ have no interval of their own until the next rebuild.
  tableSymbolCount_ = symbolCount_;
}

void Quill1Model::Prepare() {
  if (total_ >= nextRebuild_) Rebuild();
}

bool Quill1Model::CanEncode(uint32_t v, uint32_t rawBound) {
  Prepare();
  if (SlotOf(v) >= 1) return true;
  // valueLimit_ bounds new values because slotOf_ has valueLimit_ + 1 entries.
  return symbolCount_ < symbolLimit_ && v < rawBound && v <= valueLimit_;
}

bool Quill1Model::Encode(RangeEncoder& coder, uint32_t v) {
  Prepare();
  const int32_t slot = SlotOf(v);
  // The interval start is taken relative to kTableBase, so the coder sees [0, 2^shift).
  if (slot >= 1 && uint32_t(slot) <= tableSymbolCount_) {
    coder.EncodeShift(cum_[slot] - kTableBase, cum_[slot + 1] - cum_[slot], kTableShift);
    ++counts_[slot];
    ++total_;
    return false;
  }

  // Escape.  Symbols added since the table was built sit behind it.
  if (cum_[1] == cum_[0]) std::abort();  // CanEncode was not asked
  coder.EncodeShift(0, cum_[1] - cum_[0], kTableShift);
  ++counts_[0];
  ++total_;
  // When recent slots exist, a half-range flag separates a recent symbol from a new one; for
  // example, with tableSymbolCount_ 5 and symbolCount_ 7, the value in slot 7 codes flag 1 and
  // then index 1 of 2.
  if (symbolCount_ != tableSymbolCount_) {
    if (slot > 0) {
      ++recentEscapes_;
      coder.EncodeBitsValue(1, 1, 2);
      coder.EncodeValue(uint32_t(slot) - tableSymbolCount_ - 1, symbolCount_ - tableSymbolCount_);
      // A recent symbol gains 2 here, on top of the escape's increment.
      counts_[slot] += 2;
      total_ += 2;
      return false;
    }
    coder.EncodeBitsValue(0, 1, 2);
  }
  if (symbolCount_ >= symbolLimit_) std::abort();
  ++symbolCount_;
  counts_[symbolCount_] += 2;
  total_ += 2;
  ++newSymbols_;
  // With every slot used, the escape's weight is removed from total_ so later rebuilds give it no
  // interval.
  if (symbolCount_ == symbolLimit_) {
    total_ -= counts_[0];
    counts_[0] = 0;
    filled_ = true;
  }
  symbols_[symbolCount_] = static_cast<uint16_t>(v);
  slotOf_[v] = int32_t(symbolCount_);
  return true;
}

}  // namespace quill
