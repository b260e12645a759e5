#include "VarrowQuill0Model.h"

#include "VarrowQuill0ArithDecoder.h"

#include <algorithm>
#include <cstring>

namespace varrow {

namespace {
constexpr uint32_t RescaleTotal = 0x4000;
}

void Quill0Model::Layout(uint32_t SlotCount)
{
  if (SlotCount < 6) {
    BucketSize = 0;
    Shift = 15;
    BucketedLimit = 0;
    return;
  }
  uint32_t BestShift = 0;
  uint32_t BestLast = UINT32_MAX;
  for (uint32_t s = 0; s <= 15; ++s) {
    const uint32_t Size = 1u << s;
    const uint32_t K = std::min((SlotCount + Size - 1) / Size, 16u);
    const uint32_t Rest = SlotCount > (K - 1) * Size ? SlotCount - (K - 1) * Size : 0;
    const uint32_t Last = std::max(Rest, Size);
    if (Last < BestLast) {
      BestLast = Last;
      BestShift = s;
    }
    if (Size > SlotCount) {
      break;
    }
  }
  Shift = BestShift;
  BucketSize = 1u << BestShift;
  BucketedLimit = 15u << BestShift;
}

void Quill0Model::Open(uint32_t SymbolLimitN, uint16_t* Storage)
{
  // Slots above SymbolCount are never read before they are taken, so the
  // storage is not cleared (large models stay untouched pages).
  Symbols = Storage;
  Counts = Storage + (SymbolLimitN + 1);
  std::memset(BucketEnd, 0, sizeof BucketEnd);
  SymbolCount = 0;
  SymbolLimit = SymbolLimitN;
  Layout(SymbolLimitN + 1);
  Counts[0] = 3;
  if (BucketSize != 0) {
    std::fill(BucketEnd, BucketEnd + 16, uint16_t(3));
  } else {
    BucketEnd[15] = 3;
  }
}

void Quill0Model::AddToBuckets(uint32_t FromBucket, int32_t Amount)
{
  for (uint32_t k = FromBucket; k < 16; ++k) {
    BucketEnd[k] = uint16_t(BucketEnd[k] + Amount);
  }
}

void Quill0Model::Rescale()
{
  Layout(SymbolCount + 1);
  uint32_t Sums[16] = {};
  Counts[0] = uint16_t(Counts[0] >> 1);
  Sums[BucketOf(0)] += Counts[0];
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
      Symbols[i] = Symbols[SymbolCount];
      Counts[i] = Counts[SymbolCount];
      Counts[SymbolCount] = 0;
      --SymbolCount;
    }
    if (Ended) {
      break;
    }
    Counts[i] = uint16_t(Counts[i] >> 1);
    Sums[BucketOf(i)] += Counts[i];
    if (Counts[i] > Max) {
      Max = Counts[i];
      MaxSlot = i;
    }
  }
  if (Max > 0) {
    uint32_t Goal = SymbolCount >= BucketedLimit ? BucketedLimit : (SymbolCount >> Shift) << Shift;
    if (Goal == 0) {
      Goal = 1;
    }
    if (Goal != MaxSlot) {
      Sums[BucketOf(Goal)] = Sums[BucketOf(Goal)] - Counts[Goal] + Counts[MaxSlot];
      Sums[BucketOf(MaxSlot)] = Sums[BucketOf(MaxSlot)] - Counts[MaxSlot] + Counts[Goal];
      std::swap(Symbols[Goal], Symbols[MaxSlot]);
      std::swap(Counts[Goal], Counts[MaxSlot]);
    }
  }
  if (SymbolCount != SymbolLimit && Counts[0] == 0) {
    Counts[0] = 2;
    Sums[BucketOf(0)] += 2;
  }
  uint32_t Sum = 0;
  for (uint32_t k = 0; k < 16; ++k) {
    Sum += Sums[k];
    BucketEnd[k] = uint16_t(Sum);
  }
}

bool Quill0Model::Decode(Quill0ArithDecoder& Decoder, uint32_t NewBound, uint32_t& Value)
{
  if (Total() >= RescaleTotal) {
    Rescale();
  }
  const uint32_t T = Total();
  uint32_t Target = 0;
  if (!Decoder.Target(T, Target)) {
    return false;
  }
  uint32_t K = 0;
  while (K < 15 && Target >= BucketEnd[K]) {
    ++K;
  }
  const uint32_t Lo0 = K == 0 ? 0 : BucketEnd[K - 1];
  AddToBuckets(K, 1);
  uint32_t Lo = Lo0;
  uint32_t J = K < 15 ? K << Shift : BucketedLimit;
  if (J > SymbolCount) {
    return false;
  }
  while (Target >= Lo + Counts[J]) {
    Lo += Counts[J];
    if (++J > SymbolCount) {
      return false;
    }
  }
  Decoder.Narrow(Lo, Counts[J], T);
  Counts[J] = uint16_t(Counts[J] + 1);
  if (J >= 1) {
    Value = Symbols[J];
    return true;
  }

  // Escape: a new symbol.
  if (SymbolCount >= SymbolLimit || NewBound == 0) {
    return false;
  }
  const uint32_t M = ++SymbolCount;
  AddToBuckets(BucketOf(M), 2);
  Counts[M] = 2; // a free slot's count is 0
  if (SymbolCount == SymbolLimit) {
    AddToBuckets(BucketOf(0), -int32_t(Counts[0]));
    Counts[0] = 0;
  }
  Value = Decoder.GetValue(NewBound);
  Symbols[M] = uint16_t(Value);
  return true;
}

} // namespace varrow
