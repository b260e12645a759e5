#include "QuillCoders.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quill {

namespace {
constexpr int kTableShift = 14;
constexpr uint32_t kTableBase = 0x8000;
constexpr uint32_t kTableTop = 0xC000;
}  // namespace

void Quill1Model::Open(uint32_t valueLimit, uint32_t symbolLimit) {
  valueLimit_ = valueLimit;
  symbolLimit_ = symbolLimit;
  symbols_.assign(symbolLimit + 1, 0);
  counts_.assign(symbolLimit + 1, 0);
  cum_.assign(symbolLimit + 7, 0);
  slotOf_.assign(size_t(valueLimit) + 1, -1);
  counts_[0] = 4;
  total_ = 4;
  nextRebuild_ = 8;
  rebuildStep_ = 4;
  symbolCount_ = tableSymbolCount_ = 0;
  cum_[0] = kTableBase;
  for (int i = 1; i <= 5; ++i) cum_[i] = kTableTop;

  const uint32_t v32 = 32 * valueLimit;
  rescaleLimit_ = v32 < 256 ? 256 : std::min<uint32_t>(v32, 15160);
  const uint32_t v2 = 2 * valueLimit;
  const uint32_t cap = rescaleLimit_ / 2 - 32;
  maxRebuildStep_ = v2 < 128 ? 128 : (v2 < cap ? v2 : cap);
  rebuilds_ = rescales_ = recentEscapes_ = newSymbols_ = dropped_ = 0;
  filled_ = false;
}

int32_t Quill1Model::SlotOf(uint32_t v) const { return v < slotOf_.size() ? slotOf_[v] : -1; }

void Quill1Model::IndexSlots() {
  std::fill(slotOf_.begin(), slotOf_.end(), -1);
  for (uint32_t i = 1; i <= symbolCount_; ++i) slotOf_[symbols_[i]] = int32_t(i);
}

// Halves every count; slots whose count is below 2 are dropped by moving the
// last slot in.  The largest count ends up in the last slot.
void Quill1Model::Rescale() {
  ++rescales_;
  counts_[0] >>= 1;
  uint32_t total = counts_[0];
  uint32_t max = 0, maxSlot = 0;
  for (uint32_t i = 1; i <= symbolCount_; ++i) {
    bool ended = false;
    while (counts_[i] < 2) {
      if (i >= symbolCount_) {
        counts_[i] = 0;
        --symbolCount_;
        ++dropped_;
        ended = true;
        break;
      }
      counts_[i] = counts_[symbolCount_];
      symbols_[i] = symbols_[symbolCount_];
      counts_[symbolCount_] = 0;
      --symbolCount_;
      ++dropped_;
    }
    if (ended) break;
    counts_[i] >>= 1;
    total += counts_[i];
    if (counts_[i] > max) {
      max = counts_[i];
      maxSlot = i;
    }
  }
  if (max > 0 && symbolCount_ > 0 && maxSlot != symbolCount_) {
    std::swap(counts_[maxSlot], counts_[symbolCount_]);
    std::swap(symbols_[maxSlot], symbols_[symbolCount_]);
  }
  if (symbolCount_ != symbolLimit_ && counts_[0] == 0) {
    counts_[0] = 1;
    total += 1;
  }
  total_ = total;
}

void Quill1Model::Rebuild() {
  ++rebuilds_;
  if (nextRebuild_ >= rescaleLimit_) {
    Rescale();
    IndexSlots();
  }
  const uint32_t scale = 0x20000 / total_;
  cum_[0] = kTableBase;
  for (uint32_t i = 0; i <= symbolCount_; ++i)
    cum_[i + 1] = static_cast<uint16_t>(uint32_t(cum_[i]) + ((uint32_t(counts_[i]) * scale) >> 3));
  for (uint32_t i = symbolCount_ + 1; i <= symbolCount_ + 6; ++i) cum_[i] = kTableTop;
  tableSymbolCount_ = symbolCount_;
  if (2 * rebuildStep_ <= maxRebuildStep_) {
    rebuildStep_ *= 2;
    nextRebuild_ = total_ + rebuildStep_;
  } else {
    nextRebuild_ = total_ + maxRebuildStep_;
  }
}

void Quill1Model::Prepare() {
  if (total_ >= nextRebuild_) Rebuild();
}

bool Quill1Model::CanEncode(uint32_t v, uint32_t rawBound) {
  Prepare();
  if (SlotOf(v) >= 1) return true;
  return symbolCount_ < symbolLimit_ && v < rawBound && v <= valueLimit_;
}

bool Quill1Model::Encode(RangeEncoder& coder, uint32_t v) {
  Prepare();
  const int32_t slot = SlotOf(v);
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
  if (symbolCount_ != tableSymbolCount_) {
    if (slot > 0) {
      ++recentEscapes_;
      coder.EncodeBitsValue(1, 1, 2);
      coder.EncodeValue(uint32_t(slot) - tableSymbolCount_ - 1, symbolCount_ - tableSymbolCount_);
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
