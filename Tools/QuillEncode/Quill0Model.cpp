#include "QuillCoders.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quill {

namespace {
constexpr uint32_t kRescaleTotal = 0x4000;
}  // namespace

// Picks the bucket size whose last bucket (bucket 15 takes every slot from
// 15 buckets on) is smallest; few slots use no buckets at all.
void Quill0Model::Layout(uint32_t slots) {
  if (slots < 6) {
    bucketSize_ = 0;
    shift_ = 15;
    bucketedLimit_ = 0;
    return;
  }
  uint32_t bestShift = 0, bestLast = UINT32_MAX;
  for (uint32_t s = 0; s <= 15; ++s) {
    const uint32_t size = 1u << s;
    const uint32_t k = std::min<uint32_t>((slots + size - 1) / size, 16);
    const uint32_t rest = slots - (k - 1) * size;
    const uint32_t last = std::max(rest, size);
    if (last < bestLast) {
      bestLast = last;
      bestShift = s;
    }
    if (size > slots) break;
  }
  bucketSize_ = 1u << bestShift;
  shift_ = bestShift;
  bucketedLimit_ = 15 * bucketSize_;
}

void Quill0Model::Open(uint32_t symbolLimit, uint32_t valueCount) {
  symbolLimit_ = symbolLimit;
  symbols_.assign(symbolLimit + 1, 0);
  counts_.assign(symbolLimit + 1, 0);
  slotOf_.assign(std::max<uint32_t>(valueCount, 1), -1);
  symbolCount_ = 0;
  rescales_ = newSymbols_ = dropped_ = 0;
  filled_ = false;
  Layout(symbolLimit + 1);
  counts_[0] = 3;
  for (uint32_t k = 0; k < 16; ++k) bucketEnd_[k] = 0;
  AddToBuckets(0, 3);
}

void Quill0Model::AddToBuckets(uint32_t slot, int32_t amount) {
  for (uint32_t k = Bucket(slot); k < 16; ++k) bucketEnd_[k] += amount;
}

int32_t Quill0Model::SlotOf(uint32_t v) const { return v < slotOf_.size() ? slotOf_[v] : -1; }

void Quill0Model::IndexSlots() {
  std::fill(slotOf_.begin(), slotOf_.end(), -1);
  for (uint32_t i = 1; i <= symbolCount_; ++i) slotOf_[symbols_[i]] = int32_t(i);
}

// Halves the counts as the Quill1 model does, re-buckets for the slots in use
// and moves the largest count to the start of the last bucket in use.
void Quill0Model::Rescale() {
  ++rescales_;
  Layout(symbolCount_ + 1);
  uint32_t sums[16] = {};
  counts_[0] >>= 1;
  sums[Bucket(0)] += counts_[0];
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
    sums[Bucket(i)] += counts_[i];
    if (counts_[i] > max) {
      max = counts_[i];
      maxSlot = i;
    }
  }
  if (max > 0) {
    uint32_t g = symbolCount_ >= bucketedLimit_ ? bucketedLimit_ : (symbolCount_ >> shift_) << shift_;
    if (g == 0) g = 1;
    if (g != maxSlot) {
      sums[Bucket(g)] += counts_[maxSlot];
      sums[Bucket(g)] -= counts_[g];
      sums[Bucket(maxSlot)] += counts_[g];
      sums[Bucket(maxSlot)] -= counts_[maxSlot];
      std::swap(counts_[g], counts_[maxSlot]);
      std::swap(symbols_[g], symbols_[maxSlot]);
    }
  }
  if (symbolCount_ != symbolLimit_ && counts_[0] == 0) {
    counts_[0] = 2;
    sums[Bucket(0)] += 2;
  }
  uint32_t run = 0;
  for (uint32_t k = 0; k < 16; ++k) {
    run += sums[k];
    bucketEnd_[k] = run;
  }
  IndexSlots();
}

void Quill0Model::Prepare() {
  if (bucketEnd_[15] >= kRescaleTotal) Rescale();
}

bool Quill0Model::CanEncode(uint32_t v, uint32_t rawBound) {
  Prepare();
  if (SlotOf(v) >= 1) return true;
  return symbolCount_ < symbolLimit_ && v < rawBound && v < slotOf_.size() && v <= 0xFFFF;
}

bool Quill0Model::Encode(ArithEncoder& coder, uint32_t v) {
  Prepare();
  const int32_t found = SlotOf(v);
  const uint32_t slot = found >= 1 ? uint32_t(found) : 0;
  if (slot == 0 && counts_[0] == 0) std::abort();  // CanEncode was not asked

  const uint32_t total = bucketEnd_[15];
  const uint32_t bucket = Bucket(slot);
  uint32_t lo = bucket == 0 ? 0 : bucketEnd_[bucket - 1];
  const uint32_t first = bucket < 15 ? bucket << shift_ : bucketedLimit_;
  for (uint32_t i = first; i < slot; ++i) lo += counts_[i];
  coder.Encode(lo, counts_[slot], total);
  AddToBuckets(slot, 1);
  ++counts_[slot];
  if (slot != 0) return false;

  if (symbolCount_ >= symbolLimit_) std::abort();
  const uint32_t m = ++symbolCount_;
  AddToBuckets(m, 2);
  counts_[m] += 2;
  ++newSymbols_;
  if (symbolCount_ == symbolLimit_) {
    AddToBuckets(0, -int32_t(counts_[0]));
    counts_[0] = 0;
    filled_ = true;
  }
  symbols_[m] = static_cast<uint16_t>(v);
  slotOf_[v] = int32_t(m);
  return true;
}

}  // namespace quill
