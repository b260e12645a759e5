#include "QuillCoders.h"

namespace quill {

namespace {
constexpr uint32_t kMask = 0x7FFFFFFF;
constexpr uint32_t kHalf = 0x40000000;
constexpr uint32_t kQuarter = 0x20000000;
}  // namespace

void ArithEncoder::PutBit(uint32_t bit) {
  current_ |= bit << (bitsOut_ & 31);
  ++bitsOut_;
  if ((bitsOut_ & 31) == 0) {
    words_.push_back(current_);
    current_ = 0;
  }
}

void ArithEncoder::Encode(uint32_t start, uint32_t size, uint32_t total) {
  const uint64_t r = uint64_t(high_) - low_ + 1;
  const uint32_t low = low_;
  high_ = low + static_cast<uint32_t>(r * (start + size) / total) - 1;
  low_ = low + static_cast<uint32_t>(r * start / total);

  // Top bits agree: that bit is settled, followed by the opposite of every
  // underflow step still pending.
  while (((low_ ^ high_) & kHalf) == 0) {
    const uint32_t bit = (low_ >> 30) & 1;
    PutBit(bit);
    for (; pending_ > 0; --pending_) PutBit(bit ^ 1);
    low_ = (low_ << 1) & kMask;
    high_ = ((high_ << 1) | 1) & kMask;
    ++shifts_;
  }
  // Straddling the middle in [1/4, 3/4): widen around it and remember.
  while ((low_ & kQuarter) && !(high_ & kQuarter)) {
    ++pending_;
    low_ = ((low_ - kQuarter) << 1) & kMask;
    high_ = (((high_ - kQuarter) << 1) | 1) & kMask;
    ++shifts_;
  }
}

// Two more bits pick a quarter inside the final interval; any bits may follow.
// The decoder holds 31 bits ahead of its shifts, so the stream is padded with
// zero bits to cover them and then to a whole word.
void ArithEncoder::Finish() {
  ++pending_;
  const uint32_t bit = low_ < kQuarter ? 0 : 1;
  PutBit(bit);
  for (; pending_ > 0; --pending_) PutBit(bit ^ 1);
  while (bitsOut_ < shifts_ + 31) PutBit(0);
  while (bitsOut_ & 31) PutBit(0);
}

}  // namespace quill
