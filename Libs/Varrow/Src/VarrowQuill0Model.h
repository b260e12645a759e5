#pragma once
// Adaptive frequency model of Quill0 streams: an escape slot and counts whose
// running sums are kept in sixteen buckets of slots.

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill0ArithDecoder.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace varrow {

class Quill0Model {
public:
    // 16-bit words of storage a model with the given symbol limit uses: its
    // symbols and counts, room to read 16 counts from any used slot, and the
    // group sums.
    static uint32_t StorageWords(uint32_t SymbolLimit)
    {
        return 2 * (SymbolLimit + 1) + ScanPadding + GroupWords(SymbolLimit);
    }
    static constexpr uint32_t ScanPadding = 16;
    // Counts are also summed in groups of GroupSlots slots (from slot 0), so a
    // bucket of many slots is searched 16 groups at a time; room to read 16
    // sums from any group.
    static constexpr uint32_t GroupShift = 4;
    static constexpr uint32_t GroupSlots = 1u << GroupShift;
    static uint32_t GroupWords(uint32_t SymbolLimit) { return ((SymbolLimit + 1) >> GroupShift) + 16; }
    // Models with fewer used slots than this are searched from slot 0.
    static constexpr uint32_t SmallModelSlots = 16;

    // Opens with symbol limit N on StorageWords(N) words.
    void Open(uint32_t SymbolLimitN, uint16_t* Storage);

    // Decodes one symbol.  A new symbol's value is read as a uniform value in
    // [0, NewBound) and kept.  False for a stream the model cannot follow.
    bool Decode(Quill0ArithDecoder& Decoder, uint32_t NewBound, uint32_t& Value);

    uint32_t BucketOf(uint32_t Slot) const { return Slot < BucketedLimit ? Slot >> Shift : 15; }
    uint32_t Total() const { return BucketEnd[15]; }

    uint16_t BucketEnd[16] = {};
    uint32_t SymbolCount = 0;
    uint32_t BucketedLimit = 0;
    uint32_t Shift = 0;
    uint32_t BucketSize = 0;
    uint32_t SymbolLimit = 0;
    // The slot a rescale gave the largest count (the escape until then): the
    // first slot of its bucket, or slot 1 right after the escape.
    uint32_t Favourite = 0;
    uint32_t FavouriteBucket = 15;
    bool FavouriteAfterEscape = false;
    // The slots of the last two symbols decoded (from the last rescale on).
    uint32_t Last = 0;
    uint32_t BeforeLast = 0;
    uint16_t* Symbols = nullptr; // SymbolLimit + 1
    uint16_t* Counts = nullptr;  // SymbolLimit + 1
    uint16_t* Groups = nullptr;  // sum of the used slots' counts of each group

private:
    void Layout(uint32_t SlotCount);
    // Sums the groups afresh, clearing those up to the one of slot Through.
    void SumGroups(uint32_t Through);
    // The group holding Target in a bucket from slot J (a multiple of GroupSlots) to Stop, Lo
    // being the sum before J: J and Lo move to its first slot and the sum before it; false
    // when the counts do not hold Target.
    bool FindInGroups(uint32_t Target, uint32_t Stop, uint32_t& J, uint32_t& Lo) const;
    void Rescale();
    void AddToBuckets(uint32_t FromBucket, int32_t Amount);
    void SetFavourite(uint32_t Slot);
    // Narrows to Slot, whose range starts at Start, and counts it.
    bool Take(Quill0ArithDecoder& Decoder, uint32_t Slot, uint32_t Start, uint32_t T, uint64_t TReciprocal,
              uint32_t NewBound, uint32_t& Value);
    // The escape's part of Decode: takes a new symbol.
    bool DecodeNew(Quill0ArithDecoder& Decoder, uint32_t NewBound, uint32_t& Value);
    // Gives a new symbol its slot (returned), or 0 when the model cannot.
    uint32_t AddSymbol(uint32_t NewBound);
};

// Eight values from Values on: the lane (0 to 7) of the first whose running sum from Sum passes
// Key (a target flipped by 0x8000), with Sum moved to the running sum before that lane; 8 when
// none does, with Sum moved past all eight.  Running sums saturate at 0xFFFF, above any target,
// and are exact up to the first one that passes it; the chunk's own sums do not wait for Sum.
__attribute__((always_inline)) inline uint32_t FirstRunningSumPast(const uint16_t* Values, __m128i Key, uint32_t& Sum)
{
    const __m128i Flip = _mm_set1_epi16(int16_t(0x8000));
    __m128i Sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Values));
    Sums = _mm_adds_epu16(Sums, _mm_slli_si128(Sums, 2));
    Sums = _mm_adds_epu16(Sums, _mm_slli_si128(Sums, 4));
    Sums = _mm_adds_epu16(Sums, _mm_slli_si128(Sums, 8));
    const uint32_t ChunkSum = uint32_t(_mm_extract_epi16(Sums, 7));
    Sums = _mm_adds_epu16(Sums, _mm_set1_epi16(int16_t(uint16_t(Sum))));
    // Packed to bytes: one mask bit per lane.
    const uint32_t Past = uint32_t(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(_mm_xor_si128(Sums, Flip), Key), _mm_setzero_si128())));
    if (Past == 0) {
        Sum += ChunkSum;
        return 8;
    }
    const uint32_t Lane = uint32_t(__builtin_ctz(Past));
    if (Lane != 0) {
        alignas(16) uint16_t Lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(Lanes), Sums);
        Sum = Lanes[Lane - 1];
    }
    return Lane;
}

// Sixteen values from Values on, Key a target less the sum before them: bit i of the result is
// set when the running sum through value i passes Key, Before[i] is the running sum before
// value i and Whole the sum of all sixteen, without a branch between the two halves.  Exact
// while the sixteen add up to less than 0x8000.
__attribute__((always_inline)) inline uint32_t SixteenRunningSumsPast(const uint16_t* Values, uint32_t Key,
                                                                      uint16_t Before[16], uint32_t& Whole)
{
    const __m128i* From = reinterpret_cast<const __m128i*>(Values);
    __m128i A = _mm_loadu_si128(From);
    __m128i B = _mm_loadu_si128(From + 1);
    A = _mm_add_epi16(A, _mm_slli_si128(A, 2));
    B = _mm_add_epi16(B, _mm_slli_si128(B, 2));
    A = _mm_add_epi16(A, _mm_slli_si128(A, 4));
    B = _mm_add_epi16(B, _mm_slli_si128(B, 4));
    A = _mm_add_epi16(A, _mm_slli_si128(A, 8));
    B = _mm_add_epi16(B, _mm_slli_si128(B, 8));
    const __m128i SumA = _mm_shuffle_epi32(_mm_shufflehi_epi16(A, 0xFF), 0xFF);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Before), _mm_slli_si128(A, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Before) + 1, _mm_add_epi16(_mm_slli_si128(B, 2), SumA));
    B = _mm_add_epi16(B, SumA);
    Whole = uint32_t(_mm_extract_epi16(B, 7));
    // Sums below 0x8000: signed compares serve.
    const __m128i KeyLanes = _mm_set1_epi16(int16_t(Key));
    return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(A, KeyLanes), _mm_cmpgt_epi16(B, KeyLanes))));
}

inline void Quill0Model::AddToBuckets(uint32_t FromBucket, int32_t Amount)
{
    // Lanes from FromBucket on get Amount, wrapping as 16-bit sums.
    const __m128i LanesLow = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i LanesHigh = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i From = _mm_set1_epi16(int16_t(FromBucket - 1));
    const __m128i Add = _mm_set1_epi16(int16_t(uint16_t(Amount)));
    __m128i* Ends = reinterpret_cast<__m128i*>(BucketEnd);
    const __m128i A = _mm_loadu_si128(Ends);
    const __m128i B = _mm_loadu_si128(Ends + 1);
    _mm_storeu_si128(Ends, _mm_add_epi16(A, _mm_and_si128(_mm_cmpgt_epi16(LanesLow, From), Add)));
    _mm_storeu_si128(Ends + 1, _mm_add_epi16(B, _mm_and_si128(_mm_cmpgt_epi16(LanesHigh, From), Add)));
}

__attribute__((always_inline)) inline bool Quill0Model::Take(Quill0ArithDecoder& Decoder, uint32_t Slot, uint32_t Start,
                                                              uint32_t T, uint64_t TReciprocal, uint32_t NewBound,
                                                              uint32_t& Value)
{
    const uint32_t Size = Counts[Slot];
    Decoder.Narrow(Start, Size, T, TReciprocal);
    Counts[Slot] = uint16_t(Size + 1);
    Groups[Slot >> GroupShift] = uint16_t(Groups[Slot >> GroupShift] + 1);
    BeforeLast = Last;
    Last = Slot;
    if (Slot >= 1) {
        Value = Symbols[Slot];
        return true;
    }
    return DecodeNew(Decoder, NewBound, Value);
}

__attribute__((always_inline)) inline bool Quill0Model::DecodeNew(Quill0ArithDecoder& Decoder, uint32_t NewBound,
                                                                   uint32_t& Value)
{
    const uint32_t Slot = AddSymbol(NewBound);
    if (Slot == 0) {
        return false;
    }
    Value = Decoder.GetValue(NewBound);
    Symbols[Slot] = uint16_t(Value);
    return true;
}

__attribute__((always_inline)) inline bool Quill0Model::Decode(Quill0ArithDecoder& Decoder, uint32_t NewBound,
                                                                uint32_t& Value)
{
    if (Total() >= Quill0RescaleTotal) {
        Rescale();
    }
    const uint32_t T = Total();
    uint64_t TReciprocal = Quill0ArithDecoder::Reciprocal(T);
    // Taken here, not where Narrow needs it.
    asm("" : "+r"(TReciprocal));
    if (!Decoder.HasTarget()) {
        return false;
    }
    // Any search below finds the slot whose range holds the target (the
    // running sums from the bucket ends), and only a used slot holds one.

    // The favourite first, tried without the target's division.  Its range
    // comes from the model alone, so while the branch is predicted the
    // narrowing does not wait for the test either.
    {
        const uint32_t Bucket = FavouriteBucket;
        const uint32_t Start = (Bucket == 0 ? 0u : uint32_t(BucketEnd[Bucket - 1])) +
                               (FavouriteAfterEscape ? uint32_t(Counts[0]) : 0u);
        if (Decoder.TargetWithin(T, Start, Counts[Favourite])) {
            AddToBuckets(Bucket, 1);
            return Take(Decoder, Favourite, Start, T, TReciprocal, NewBound, Value);
        }
    }
    // Then the slot decoded before the last one, when few slots of its bucket
    // lie before it: their sum is taken from the counts alone, and it is
    // tried without the division too.
    {
        const uint32_t Slot = BeforeLast;
        const uint32_t Bucket = BucketOf(Slot);
        const uint32_t First = Bucket < 15 ? Bucket << Shift : BucketedLimit;
        const uint32_t Ahead = Slot - First;
        if (Ahead < 16) {
            const __m128i* From = reinterpret_cast<const __m128i*>(Counts + First);
            const __m128i Lanes = _mm_set1_epi16(int16_t(Ahead));
            const __m128i A = _mm_and_si128(_mm_loadu_si128(From),
                                            _mm_cmpgt_epi16(Lanes, _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
            const __m128i B = _mm_and_si128(_mm_loadu_si128(From + 1),
                                            _mm_cmpgt_epi16(Lanes, _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15)));
            const __m128i Ones = _mm_set1_epi16(1);
            __m128i Sum = _mm_add_epi32(_mm_madd_epi16(A, Ones), _mm_madd_epi16(B, Ones));
            Sum = _mm_add_epi32(Sum, _mm_shuffle_epi32(Sum, 0x4E));
            Sum = _mm_add_epi32(Sum, _mm_shuffle_epi32(Sum, 0xB1));
            const uint32_t Start =
                (Bucket == 0 ? 0u : uint32_t(BucketEnd[Bucket - 1])) + uint32_t(_mm_cvtsi128_si32(Sum));
            if (Decoder.TargetWithin(T, Start, Counts[Slot])) {
                AddToBuckets(Bucket, 1);
                return Take(Decoder, Slot, Start, T, TReciprocal, NewBound, Value);
            }
        }
    }
    uint32_t Target = 0;
    if (!Decoder.Target(T, Target)) {
        return false;
    }
    // Few used slots: a scan from slot 0, whose values do not wait for the
    // target either.
    if (SymbolCount < SmallModelSlots) {
        uint32_t Lo = 0;
        uint32_t J = 0;
        while (Target >= Lo + Counts[J]) {
            Lo += Counts[J];
            if (++J > SymbolCount) {
                return false;
            }
        }
        AddToBuckets(BucketOf(J), 1);
        return Take(Decoder, J, Lo, T, TReciprocal, NewBound, Value);
    }
    // The first bucket whose end passes Target, or 15: unsigned 16-bit
    // compares through a sign flip.
    const __m128i Flip = _mm_set1_epi16(int16_t(0x8000));
    const __m128i Key = _mm_set1_epi16(int16_t(uint16_t(Target ^ 0x8000u)));
    const __m128i* Ends = reinterpret_cast<const __m128i*>(BucketEnd);
    const __m128i EndsLow = _mm_xor_si128(_mm_loadu_si128(Ends), Flip);
    const __m128i EndsHigh = _mm_xor_si128(_mm_loadu_si128(Ends + 1), Flip);
    // The two halves' results packed to bytes: one mask bit per bucket.
    const uint32_t Above =
        uint32_t(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(EndsLow, Key), _mm_cmpgt_epi16(EndsHigh, Key))));
    const uint32_t K = uint32_t(__builtin_ctz(Above | 0x8000u));
    // The end of the bucket before, or 0, without a branch.
    const uint32_t Lo0 = uint32_t(BucketEnd[(K - 1) & 15]) & (0u - uint32_t(K != 0));
    AddToBuckets(K, 1);
    uint32_t Lo = Lo0;
    uint32_t J = K < 15 ? K << Shift : BucketedLimit;
    if (J > SymbolCount) {
        return false;
    }
    // Many used slots in the bucket: its groups first, then the group's slots below.
    const uint32_t BucketStop = K < 15 ? std::min((K + 1) << Shift, SymbolCount + 1) : SymbolCount + 1;
    if (BucketStop - J > 2 * GroupSlots && (J & (GroupSlots - 1)) == 0) {
        if (!FindInGroups(Target, BucketStop, J, Lo)) {
            return false;
        }
    }
    // Sixteen used slots at once, without a branch between their two halves.
    // Sixteen used counts add up to at most the total, so no sum wraps or
    // saturates, and Lo <= Target: a slot's running sum passes Target when its
    // sum from J passes Target - Lo.
    if (J + 16 <= SymbolCount + 1) {
        alignas(16) uint16_t Before[16];
        uint32_t Whole = 0;
        const uint32_t Past = SixteenRunningSumsPast(Counts + J, Target - Lo, Before, Whole);
        if (Past != 0) {
            const uint32_t Lane = uint32_t(__builtin_ctz(Past));
            return Take(Decoder, J + Lane, Lo + Before[Lane], T, TReciprocal, NewBound, Value);
        }
        Lo += Whole;
        J += 16;
    }
    // Eight used slots at a time (eight used counts add up to at most the total).
    while (J + 8 <= SymbolCount + 1) {
        const uint32_t Lane = FirstRunningSumPast(Counts + J, Key, Lo);
        if (Lane != 8) {
            J += Lane;
            break;
        }
        J += 8;
        if (J > SymbolCount) {
            return false;
        }
    }
    while (Target >= Lo + Counts[J]) {
        Lo += Counts[J];
        if (++J > SymbolCount) {
            return false;
        }
    }
    return Take(Decoder, J, Lo, T, TReciprocal, NewBound, Value);
}

inline bool Quill0Model::FindInGroups(uint32_t Target, uint32_t Stop, uint32_t& J, uint32_t& Lo) const
{
    // Sixteen groups add up to at most the total, below 0x8000, so no sum
    // wraps and signed compares serve.  Groups past the last used slot's sum
    // to 0.
    const uint32_t LastGroup = SymbolCount >> GroupShift;
    uint32_t G = J >> GroupShift;
    const __m128i Ones = _mm_set1_epi16(1);
    if (Stop - J > 16 * GroupSlots) {
        // A bucket of more than 16 groups: past the first 16 when Target is,
        // without a branch.
        const __m128i* From = reinterpret_cast<const __m128i*>(Groups + G);
        __m128i Sum = _mm_add_epi32(_mm_madd_epi16(_mm_loadu_si128(From), Ones),
                                    _mm_madd_epi16(_mm_loadu_si128(From + 1), Ones));
        Sum = _mm_add_epi32(Sum, _mm_shuffle_epi32(Sum, 0x4E));
        Sum = _mm_add_epi32(Sum, _mm_shuffle_epi32(Sum, 0xB1));
        const uint32_t First = uint32_t(_mm_cvtsi128_si32(Sum));
        const uint32_t Past = 0u - uint32_t(Target - Lo >= First);
        Lo += First & Past;
        G += 16 & Past;
    }
    // Sixteen groups at a time, without a branch between their two halves.
    for (; G <= LastGroup; G += 16) {
        alignas(16) uint16_t Before[16];
        uint32_t Whole = 0;
        const uint32_t Past = SixteenRunningSumsPast(Groups + G, Target - Lo, Before, Whole);
        if (Past != 0) {
            const uint32_t Lane = uint32_t(__builtin_ctz(Past));
            J = (G + Lane) << GroupShift;
            Lo += Before[Lane];
            return G + Lane <= LastGroup;
        }
        Lo += Whole;
    }
    return false;
}

} // namespace varrow
