#include "VarrowQuill1RangeDecoder.h"

namespace varrow {

uint32_t Quill1RangeDecoder::NextByte()
{
  if (Next >= End) {
    Overrun = true;
    return 0;
  }
  return *Next++;
}

void Quill1RangeDecoder::Start(const uint8_t* Begin, const uint8_t* EndOfBytes)
{
  First = Next = Begin;
  End = EndOfBytes;
  Overrun = false;
  const uint32_t B0 = NextByte();
  Code = B0 >> 1;
  HeldBit = B0 & 1;
  Range = 128;
  Help = 0;
}

void Quill1RangeDecoder::Renormalise()
{
  if (Range == 0) { // unreachable from any input; keeps the loop finite
    Overrun = true;
    Range = 0x80000000u;
  }
  while (Range <= 0x800000u) {
    const uint32_t B = NextByte();
    Code = (Code << 8) | (HeldBit << 7) | (B >> 1);
    HeldBit = B & 1;
    Range <<= 8;
  }
}

uint32_t Quill1RangeDecoder::GetBits(uint32_t Shift, uint32_t Total)
{
  Renormalise();
  Help = Range >> Shift;
  const uint32_t Result = Code / Help;
  return Result < Total ? Result : Total - 1;
}

void Quill1RangeDecoder::Remove(uint32_t Start, uint32_t Size, uint32_t Total)
{
  const uint32_t T = Start * Help;
  Code -= T;
  if (Start + Size < Total) {
    Range = Help * Size;
  } else {
    Range -= T;
  }
}

uint32_t Quill1RangeDecoder::GetValue(uint32_t N)
{
  Renormalise();
  const uint32_t H = Range / N;
  uint32_t V = Code / H;
  if (V > N - 1) {
    V = N - 1;
  }
  Code -= H * V;
  Range = (V + 1 < N) ? H : Range - H * V;
  return V;
}

uint32_t Quill1RangeDecoder::GetBitsValue(uint32_t Shift, uint32_t N)
{
  Renormalise();
  const uint32_t H = Range >> Shift;
  uint32_t V = Code / H;
  if (V > N - 1) {
    V = N - 1;
  }
  Code -= H * V;
  Range = (V + 1 < N) ? H : Range - H * V;
  return V;
}

} // namespace varrow
