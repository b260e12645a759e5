#include "VarrowQuill1Model.h"

#include "VarrowQuill1RangeDecoder.h"

#include <algorithm>

namespace varrow {

namespace {
constexpr uint32_t CumBase = 0x8000;
constexpr uint32_t CumEnd = 0xC000;
constexpr uint32_t CumTotal = 0x4000;
constexpr uint32_t CumShift = 14;
} // namespace

void Quill1Model::Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage)
{
  // Slots above SymbolCount are never read before they are taken, so the
  // storage is not cleared (large models stay untouched pages).
  Symbols = Storage;
  Counts = Storage + (SymbolLimitN + 1);
  Cum = Storage + 2 * (SymbolLimitN + 1);

  SymbolLimit = SymbolLimitN;
  SymbolCount = 0;
  TableSymbolCount = 0;
  Counts[0] = 4;
  Total = 4;
  NextRebuild = 8;
  RebuildStep = 4;
  Cum[0] = CumBase;
  for (int i = 1; i <= 5; ++i) {
    Cum[i] = CumEnd;
  }

  const int32_t V32 = 32 * ValueLimit;
  RescaleLimit = V32 < 256 ? 256u : uint32_t(std::min(V32, 15160));
  const int32_t V2 = 2 * ValueLimit;
  const int32_t HalfLimit = int32_t(RescaleLimit / 2) - 32;
  if (V2 < 128) {
    MaxRebuildStep = 128;
  } else if (V2 < HalfLimit) {
    MaxRebuildStep = uint32_t(V2);
  } else {
    MaxRebuildStep = uint32_t(HalfLimit);
  }
}

void Quill1Model::MoveSlot(uint32_t From, uint32_t To)
{
  Symbols[To] = Symbols[From];
  Counts[To] = Counts[From];
}

void Quill1Model::SwapSlots(uint32_t A, uint32_t B)
{
  std::swap(Symbols[A], Symbols[B]);
  std::swap(Counts[A], Counts[B]);
}

void Quill1Model::Rescale()
{
  Counts[0] = uint16_t(Counts[0] >> 1);
  Total = Counts[0];
  uint32_t Max = 0;
  uint32_t MaxSlot = 0;
  for (uint32_t i = 1; i <= SymbolCount; ++i) {
    bool Ended = false;
    while (Counts[i] < 2) {
      if (i >= SymbolCount) {
        Counts[i] = 0;
        --SymbolCount;
        Ended = true;
        break;
      }
      MoveSlot(SymbolCount, i);
      Counts[SymbolCount] = 0;
      --SymbolCount;
    }
    if (Ended) {
      break;
    }
    Counts[i] = uint16_t(Counts[i] >> 1);
    Total += Counts[i];
    if (Counts[i] > Max) {
      Max = Counts[i];
      MaxSlot = i;
    }
  }
  if (Max > 0 && SymbolCount > 0 && MaxSlot != SymbolCount) {
    SwapSlots(MaxSlot, SymbolCount);
  }
  if (SymbolCount != SymbolLimit && Counts[0] == 0) {
    Counts[0] = 1;
    Total += 1;
  }
}

bool Quill1Model::Rebuild()
{
  if (NextRebuild >= RescaleLimit) {
    Rescale();
  }
  if (Total == 0) {
    return false;
  }
  const uint32_t Scale = 0x20000u / Total;
  uint32_t Sum = CumBase;
  Cum[0] = uint16_t(Sum);
  for (uint32_t i = 0; i <= SymbolCount; ++i) {
    Sum += (uint32_t(Counts[i]) * Scale) >> 3;
    Cum[i + 1] = uint16_t(Sum);
  }
  for (uint32_t i = SymbolCount + 1; i <= SymbolCount + 6; ++i) {
    Cum[i] = uint16_t(CumEnd);
  }
  TableSymbolCount = SymbolCount;

  if (2 * RebuildStep <= MaxRebuildStep) {
    RebuildStep *= 2;
    NextRebuild = Total + RebuildStep;
  } else {
    NextRebuild = Total + MaxRebuildStep;
  }
  return true;
}

bool Quill1Model::Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value)
{
  if (Total >= NextRebuild && !Rebuild()) {
    return false;
  }
  const uint32_t F = CumBase + Decoder.GetBits(CumShift, CumTotal);

  // Slot J with Cum[J] <= F < Cum[J + 1]; Cum[0] <= F < Cum[TableSymbolCount + 1] always.
  uint32_t Lo = 0;
  uint32_t Hi = TableSymbolCount + 1;
  while (Hi - Lo > 1) {
    const uint32_t Mid = (Lo + Hi) / 2;
    if (Cum[Mid] <= F) {
      Lo = Mid;
    } else {
      Hi = Mid;
    }
  }
  const uint32_t J = Lo;
  Decoder.Remove(Cum[J] - CumBase, uint32_t(Cum[J + 1]) - Cum[J], CumTotal);
  Counts[J] = uint16_t(Counts[J] + 1);
  Total += 1;
  if (J >= 1) {
    Value = Symbols[J];
    return true;
  }

  // Escape: either a symbol added since the table was built, or a new one.
  if (SymbolCount != TableSymbolCount && Decoder.GetBitsValue(1, 2) == 1) {
    const uint32_t K = Decoder.GetValue(SymbolCount - TableSymbolCount);
    const uint32_t Slot = TableSymbolCount + 1 + K;
    Counts[Slot] = uint16_t(Counts[Slot] + 2);
    Total += 2;
    Value = Symbols[Slot];
    return true;
  }
  if (SymbolCount >= SymbolLimit || NewBound == 0) {
    return false;
  }
  ++SymbolCount;
  Counts[SymbolCount] = 2; // a free slot's count is 0
  Total += 2;
  if (SymbolCount == SymbolLimit) {
    Total -= Counts[0];
    Counts[0] = 0;
  }
  Value = Decoder.GetValue(NewBound);
  Symbols[SymbolCount] = uint16_t(Value);
  return true;
}

} // namespace varrow
