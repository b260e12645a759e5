#pragma once
// Bit-serial arithmetic decoder of Quill0 streams over 32-bit words.

#include <cstdint>

namespace varrow {

class Quill0ArithDecoder {
public:
  // Starts on the word at Begin; bytes from End on are never read (a read
  // there marks the stream as failed and yields zero bits).
  void Start(const uint8_t* Begin, const uint8_t* End);

  // The target in [0, Total) for a symbol decoded against Total; false when
  // the registers do not give one.
  bool Target(uint32_t Total, uint32_t& Result);
  // Narrows to [Start, Start + Size) of Total and renormalises.
  void Narrow(uint32_t Start, uint32_t Size, uint32_t Total);
  // A uniform value in [0, N); N must be above 0.
  uint32_t GetValue(uint32_t N);

  bool Failed() const { return Overrun; }

  uint32_t Low = 0;
  uint32_t High = 0;
  uint32_t Code = 0;

private:
  // The next N (at most 31) bits, the first of them highest.
  uint32_t NextBits(uint32_t N);
  uint32_t NextBit()
  {
    if (BitsLeft == 0) {
      LoadWord();
    }
    const uint32_t Bit = BitBuffer & 1;
    BitBuffer >>= 1;
    --BitsLeft;
    return Bit;
  }
  void LoadWord();

  const uint8_t* Next = nullptr;
  const uint8_t* End = nullptr;
  uint32_t BitBuffer = 0;
  uint32_t BitsLeft = 0;
  bool Overrun = false;
};

constexpr uint32_t Quill0CodeMask = 0x7FFFFFFFu;

namespace quill0_detail {

constexpr uint32_t Half = 0x40000000u;
constexpr uint32_t Quarter = 0x20000000u;

// floor(A / B) for B in [1, 2^32]: in double below 2^52, where the quotient rounds to the same
// integer (B * (A / B + 1) stays below 2^53), in integers above.
inline uint64_t Quotient(uint64_t A, uint64_t B)
{
  if (A < (uint64_t(1) << 52)) {
    return uint64_t(double(int64_t(A)) / double(int64_t(B)));
  }
  return A / B;
}

inline uint32_t ReverseBits(uint32_t V)
{
  V = ((V >> 1) & 0x55555555u) | ((V & 0x55555555u) << 1);
  V = ((V >> 2) & 0x33333333u) | ((V & 0x33333333u) << 2);
  V = ((V >> 4) & 0x0F0F0F0Fu) | ((V & 0x0F0F0F0Fu) << 4);
  return __builtin_bswap32(V);
}

} // namespace quill0_detail

inline uint32_t Quill0ArithDecoder::NextBits(uint32_t N)
{
  uint32_t Result = 0;
  while (N > 0) {
    if (BitsLeft == 0) {
      LoadWord();
    }
    const uint32_t K = N < BitsLeft ? N : BitsLeft;
    // The buffer holds the first bit lowest; reversed, it comes out highest.
    const uint32_t Chunk = BitBuffer & ((1u << K) - 1);
    Result = (Result << K) | (quill0_detail::ReverseBits(Chunk) >> (32 - K));
    BitBuffer >>= K;
    BitsLeft -= K;
    N -= K;
  }
  return Result;
}

inline bool Quill0ArithDecoder::Target(uint32_t Total, uint32_t& Result)
{
  if (Total == 0 || Code < Low || Code > High) {
    return false;
  }
  const uint64_t R = uint64_t(High) - Low + 1;
  const uint64_t T = quill0_detail::Quotient((uint64_t(Code) - Low + 1) * Total - 1, R);
  if (T >= Total) {
    return false;
  }
  Result = uint32_t(T);
  return true;
}

inline void Quill0ArithDecoder::Narrow(uint32_t Start, uint32_t Size, uint32_t Total)
{
  using namespace quill0_detail;
  const uint64_t R = uint64_t(High) - Low + 1;
  const uint32_t OldLow = Low;
  High = uint32_t((OldLow + Quotient(R * (uint64_t(Start) + Size), Total) - 1) & Quill0CodeMask);
  Low = uint32_t((OldLow + Quotient(R * Start, Total)) & Quill0CodeMask);

  // Shift out the leading bits Low and High share, all at once: the first differing bit
  // below bit 30 (or, with none, the first bit shifted in) ends the run.
  const uint32_t Differ = (Low ^ High) & Quill0CodeMask;
  if ((Differ & Half) == 0) {
    const uint32_t N = Differ == 0 ? 31 : uint32_t(__builtin_clz(Differ)) - 1;
    Low = (Low << N) & Quill0CodeMask;
    High = ((High << N) | ((1u << N) - 1)) & Quill0CodeMask;
    Code = ((Code << N) | NextBits(N)) & Quill0CodeMask;
  }
  while ((Low & Quarter) != 0 && (High & Quarter) == 0) {
    Low = ((Low - Quarter) << 1) & Quill0CodeMask;
    High = (((High - Quarter) << 1) | 1) & Quill0CodeMask;
    Code = (((Code - Quarter) << 1) | NextBit()) & Quill0CodeMask;
  }
}

} // namespace varrow
