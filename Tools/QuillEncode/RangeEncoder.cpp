#include "QuillCoders.h"

#include <cstdlib>

namespace quill {

namespace {
constexpr uint64_t kTop = 1ull << 31;
constexpr uint32_t kBottom = 0x800000;
}  // namespace

RangeEncoder::RangeEncoder(std::vector<uint8_t>& out) : out_(out), base_(out.size()) {}

// Same condition and points as the decoder: a byte moves into the window
// whenever the range is 2^23 or less.  The window's top byte leaves the low
// register; the first three shifts only move leading zeros.
void RangeEncoder::Renormalize() {
  while (range_ <= kBottom) {
    low_ <<= 8;
    if (renorms_ >= 3) out_.push_back(static_cast<uint8_t>(low_ >> 31));
    low_ &= kTop - 1;
    range_ <<= 8;
    ++renorms_;
  }
}

// The interval never leaves [0, 2^window), so a carry always finds an
// earlier byte below 0xFF.
void RangeEncoder::AddLow(uint64_t value) {
  low_ += value;
  if (low_ < kTop) return;
  low_ -= kTop;
  size_t i = out_.size();
  while (i > base_ && out_[i - 1] == 0xFF) out_[--i] = 0;
  if (i == base_) std::abort();  // cannot happen for a well-formed interval
  ++out_[i - 1];
}

void RangeEncoder::EncodeShift(uint32_t start, uint32_t size, int shift) {
  Renormalize();
  const uint32_t total = 1u << shift;
  const uint32_t help = range_ >> shift;
  AddLow(uint64_t(start) * help);
  if (start + size < total)
    range_ = help * size;
  else
    range_ -= start * help;  // the top interval keeps the remainder
}

void RangeEncoder::EncodeValue(uint32_t v, uint32_t n) {
  Renormalize();
  const uint32_t h = range_ / n;
  AddLow(uint64_t(h) * v);
  range_ = v + 1 < n ? h : range_ - h * v;
}

void RangeEncoder::EncodeBitsValue(uint32_t v, int shift, uint32_t n) {
  Renormalize();
  const uint32_t h = range_ >> shift;
  AddLow(uint64_t(h) * v);
  range_ = v + 1 < n ? h : range_ - h * v;
}

// The window spans the bytes written so far plus four more (the last with one
// spare bit); the stream value is the interval's low end.
void RangeEncoder::Finish() {
  const uint32_t tail = static_cast<uint32_t>(low_ << 1);
  for (int i = 0; i < 4; ++i) {
    if (int64_t(renorms_) - 3 + i >= 0) out_.push_back(static_cast<uint8_t>(tail >> (24 - 8 * i)));
  }
}

}  // namespace quill
