#include "VarrowQuill0ArithDecoder.h"

#include <cstring>

namespace varrow {

void Quill0ArithDecoder::LoadWord()
{
  if (End - Next < 4) {
    Overrun = true;
    BitBuffer = 0;
  } else {
    std::memcpy(&BitBuffer, Next, 4);
    Next += 4;
  }
  BitsLeft = 32;
}

void Quill0ArithDecoder::Start(const uint8_t* Begin, const uint8_t* EndOfBytes)
{
  Next = Begin;
  End = EndOfBytes;
  Overrun = false;
  BitsLeft = 0;
  Code = 0;
  for (int i = 0; i < 31; ++i) {
    Code = (Code << 1) | NextBit();
  }
  Low = 0;
  High = Quill0CodeMask;
}

uint32_t Quill0ArithDecoder::GetValue(uint32_t N)
{
  uint32_t T = 0;
  if (N == 0 || !Target(N, T)) {
    Overrun = true;
    return 0;
  }
  Narrow(T, 1, N);
  return T;
}

} // namespace varrow
