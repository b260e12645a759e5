/*
 * Adaptive frequency model for the Quill0 arithmetic coder. Slot 0 is an escape for values not yet
 * seen, and slots 1..symbolCount_ hold the seen values with their counts. bucketEnd_ keeps running
 * totals over sixteen buckets of slots, so a symbol's cumulative start is one bucket lookup plus a
 * short scan. Open must run first; CanEncode is then asked before Encode, and both call Prepare,
 * which rescales through the shared varrow rules once the total reaches the threshold.
 */
#include "QuillCoders.h"

#include "Varrow/VarrowQuillModelRules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quill {

void Quill0Model::Layout(uint32_t slots) {
  const varrow::quill0_buckets buckets = varrow::quill0_buckets::For(slots);
  bucketSize_ = buckets.BucketSize;
  shift_ = buckets.Shift;
  bucketedLimit_ = buckets.BucketedLimit;
}

void Quill0Model::Open(uint32_t symbolLimit, uint32_t valueCount) {
  symbolLimit_ = symbolLimit;
  symbols_.assign(symbolLimit + 1, 0);
  counts_.assign(symbolLimit + 1, 0);
  // Maps a value to its slot, or -1 when the value has no slot; the vector gets at least one entry
  // even when valueCount is 0.
  slotOf_.assign(std::max<uint32_t>(valueCount, 1), -1);
  symbolCount_ = 0;
  rescales_ = newSymbols_ = dropped_ = 0;
  filled_ = false;
  Layout(symbolLimit + 1);
  // The escape starts with weight 3, so the first new value can be coded; the bucket totals are
  // cleared just before that weight is added.
  counts_[0] = 3;
  for (uint32_t k = 0; k < 16; ++k) bucketEnd_[k] = 0;
  AddToBuckets(0, 3);
}

void Quill0Model::AddToBuckets(uint32_t slot, int32_t amount) {
  // bucketEnd_[k] is the cumulative count through bucket k, so adding to one slot raises its
  // bucket and every later one; bucketEnd_[15] is the grand total.
  for (uint32_t k = Bucket(slot); k < 16; ++k) bucketEnd_[k] += amount;
}

int32_t Quill0Model::SlotOf(uint32_t v) const { return v < slotOf_.size() ? slotOf_[v] : -1; }

void Quill0Model::IndexSlots() {
  std::fill(slotOf_.begin(), slotOf_.end(), -1);
  // Rescale can move or drop slots, so the value-to-slot map is rebuilt from symbols_ afterwards.
  for (uint32_t i = 1; i <= symbolCount_; ++i) slotOf_[symbols_[i]] = int32_t(i);
}

void Quill0Model::Rescale() {
  ++rescales_;
  varrow::quill0_buckets buckets;
  varrow::Quill0Rescale(symbols_.data(), counts_.data(), symbolCount_, symbolLimit_, buckets, bucketEnd_, dropped_);
  bucketSize_ = buckets.BucketSize;
  shift_ = buckets.Shift;
  bucketedLimit_ = buckets.BucketedLimit;
  IndexSlots();
}

void Quill0Model::Prepare() {
  // Runs before every coding step, so the encoder and decoder rescale at the same total.
  if (bucketEnd_[15] >= varrow::Quill0RescaleTotal) Rescale();
}

bool Quill0Model::CanEncode(uint32_t v, uint32_t rawBound) {
  Prepare();
  if (SlotOf(v) >= 1) return true;
  // A new value needs a free slot, must be below rawBound, must fit slotOf_ and must fit the
  // 16-bit symbols_ entry.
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
  // Slots from bucketedLimit_ onward all fall in bucket 15, which starts at bucketedLimit_ rather
  // than at 15 << shift_; for example, with shift_ 2, slot 9 starts at bucketEnd_[1] plus
  // counts_[8].
  const uint32_t first = bucket < 15 ? bucket << shift_ : bucketedLimit_;
  for (uint32_t i = first; i < slot; ++i) lo += counts_[i];
  coder.Encode(lo, counts_[slot], total);
  AddToBuckets(slot, 1);
  ++counts_[slot];
  if (slot != 0) return false;

  // A new value takes the next slot with weight 2, in addition to the escape's increment above.
  if (symbolCount_ >= symbolLimit_) std::abort();
  const uint32_t m = ++symbolCount_;
  AddToBuckets(m, 2);
  counts_[m] += 2;
  ++newSymbols_;
  // Once every slot is used, the escape can never be coded again, so its weight leaves the totals.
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
