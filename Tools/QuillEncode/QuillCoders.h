#pragma once
// Entropy coders and adaptive models behind the Quill encoders.  Each model
// keeps exactly the state its decoder keeps and changes it at the same steps.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// Byte-wise range encoder with carry propagation (Quill1).  The decoder's code
// register is a 31-bit window over the stream that starts 7 bits wide and
// grows by a byte whenever the range falls to 2^23 or below.
class RangeEncoder {
 public:
  explicit RangeEncoder(std::vector<uint8_t>& out);
  // Interval [start, start + size) of a total of 2^shift.
  void EncodeShift(uint32_t start, uint32_t size, int shift);
  // Uniform value v in [0, n).
  void EncodeValue(uint32_t v, uint32_t n);
  // Uniform value v in [0, n) on a step of range >> shift.
  void EncodeBitsValue(uint32_t v, int shift, uint32_t n);
  // Writes the remaining bytes; the decoder reads exactly the bytes written.
  void Finish();
  uint32_t Range() const { return range_; }

 private:
  void Renormalize();
  void AddLow(uint64_t value);

  std::vector<uint8_t>& out_;
  size_t base_;
  uint64_t low_ = 0;       // stream bits of the window's last 31 positions
  uint32_t range_ = 128;
  uint32_t renorms_ = 0;
};

// 31-bit arithmetic encoder with underflow handling, writing 32-bit words
// whose bits are used from bit 0 up (Quill0).
class ArithEncoder {
 public:
  // Narrows to [start, start + size) of total.
  void Encode(uint32_t start, uint32_t size, uint32_t total);
  void EncodeValue(uint32_t v, uint32_t n) { Encode(v, 1, n); }
  // Ends the stream and pads it so the decoder's 31-bit look-ahead stays inside.
  void Finish();
  const std::vector<uint32_t>& Words() const { return words_; }

 private:
  void PutBit(uint32_t bit);

  uint32_t low_ = 0;
  uint32_t high_ = 0x7FFFFFFF;
  uint64_t pending_ = 0;
  uint64_t shifts_ = 0;
  uint64_t bitsOut_ = 0;
  uint32_t current_ = 0;
  std::vector<uint32_t> words_;
};

// Quill1 adaptive model: escape slot 0, counts, a cumulative table rebuilt
// at growing intervals.
class Quill1Model {
 public:
  void Open(uint32_t valueLimit, uint32_t symbolLimit);
  // Runs a pending table rebuild (the decoder does it before its next
  // decode, on the same state), then tells whether v can be coded now; a new
  // value also needs a free slot and v < rawBound.
  bool CanEncode(uint32_t v, uint32_t rawBound);
  // Codes v; returns true when v was new (the caller then codes it raw).
  // CanEncode must have allowed it.
  bool Encode(RangeEncoder& coder, uint32_t v);

  uint32_t RescaleLimit() const { return rescaleLimit_; }
  uint32_t MaxRebuildStep() const { return maxRebuildStep_; }
  uint32_t SymbolCount() const { return symbolCount_; }
  uint32_t Total() const { return total_; }
  uint32_t Rebuilds() const { return rebuilds_; }
  uint32_t Rescales() const { return rescales_; }
  uint32_t RecentEscapes() const { return recentEscapes_; }
  uint32_t NewSymbols() const { return newSymbols_; }
  bool Filled() const { return filled_; }
  uint32_t SlotsDropped() const { return dropped_; }

 private:
  void Prepare();
  void Rebuild();
  void Rescale();
  void IndexSlots();
  int32_t SlotOf(uint32_t v) const;

  uint32_t total_ = 0, nextRebuild_ = 0, maxRebuildStep_ = 0, rebuildStep_ = 0;
  uint32_t rescaleLimit_ = 0, symbolCount_ = 0, tableSymbolCount_ = 0, symbolLimit_ = 0;
  uint32_t valueLimit_ = 0;
  std::vector<uint16_t> symbols_, counts_, cum_;
  std::vector<int32_t> slotOf_;
  uint32_t rebuilds_ = 0, rescales_ = 0, recentEscapes_ = 0, newSymbols_ = 0, dropped_ = 0;
  bool filled_ = false;
};

// Quill0 adaptive model: escape slot 0, counts summed in sixteen buckets.
class Quill0Model {
 public:
  // valueCount: values 0..valueCount-1 may occur.
  void Open(uint32_t symbolLimit, uint32_t valueCount);
  bool CanEncode(uint32_t v, uint32_t rawBound);
  bool Encode(ArithEncoder& coder, uint32_t v);

  uint32_t BucketSize() const { return bucketSize_; }
  uint32_t BucketedLimit() const { return bucketedLimit_; }
  uint32_t SymbolCount() const { return symbolCount_; }
  uint32_t Total() const { return bucketEnd_[15]; }
  uint32_t Rescales() const { return rescales_; }
  uint32_t NewSymbols() const { return newSymbols_; }
  bool Filled() const { return filled_; }
  uint32_t SlotsDropped() const { return dropped_; }

 private:
  void Layout(uint32_t slots);
  uint32_t Bucket(uint32_t slot) const { return slot < bucketedLimit_ ? slot >> shift_ : 15; }
  void AddToBuckets(uint32_t slot, int32_t amount);
  void Prepare();
  void Rescale();
  void IndexSlots();
  int32_t SlotOf(uint32_t v) const;

  uint32_t bucketEnd_[16] = {};
  uint32_t symbolCount_ = 0, bucketedLimit_ = 0, shift_ = 0, bucketSize_ = 0, symbolLimit_ = 0;
  std::vector<uint16_t> symbols_, counts_;
  std::vector<int32_t> slotOf_;
  uint32_t rescales_ = 0, newSymbols_ = 0, dropped_ = 0;
  bool filled_ = false;
};

}  // namespace quill
