// The Quill0 model finds a symbol by shortcuts (its favourite slot, a recent
// slot, a scan from slot 0 for small models, chunk sums); it must take the
// slot, and leave the state, that the plain search over bucket ends and then
// slot by slot gives, and the decoder's target must equal the plain quotient.

#include "Varrow/VarrowQuillModelRules.h"
#include "VarrowQuill0ArithDecoder.h"
#include "VarrowQuill0Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace varrow;

namespace {

// The model with the plain search: the first bucket whose end passes the
// target, then slot by slot from the bucket's first slot.
struct plain_model {
    uint16_t BucketEnd[16] = {};
    std::vector<uint16_t> Symbols, Counts;
    uint32_t SymbolCount = 0, SymbolLimit = 0;
    quill0_buckets Buckets;

    explicit plain_model(uint32_t Limit) : Symbols(Limit + 1, 0xABCD), Counts(Limit + 1, 0xABCD), SymbolLimit(Limit)
    {
        Buckets = quill0_buckets::For(Limit + 1);
        Counts[0] = 3;
        for (uint32_t k = 0; k < 16; ++k) BucketEnd[k] = Buckets.BucketSize != 0 || k == 15 ? 3 : 0;
    }
    uint32_t Total() const { return BucketEnd[15]; }
    void Add(uint32_t From, int32_t Amount)
    {
        for (uint32_t k = From; k < 16; ++k) BucketEnd[k] = uint16_t(BucketEnd[k] + Amount);
    }
    bool Decode(Quill0ArithDecoder& D, uint32_t NewBound, uint32_t& Value)
    {
        if (Total() >= Quill0RescaleTotal) {
            uint32_t Dropped = 0;
            Quill0Rescale(Symbols.data(), Counts.data(), SymbolCount, SymbolLimit, Buckets, BucketEnd, Dropped);
        }
        const uint32_t T = Total();
        uint32_t Target = 0;
        if (!D.Target(T, Target)) return false;
        uint32_t K = 0;
        while (K < 15 && BucketEnd[K] <= Target) ++K;
        uint32_t Lo = K == 0 ? 0 : BucketEnd[K - 1];
        Add(K, 1);
        uint32_t J = K < 15 ? K << Buckets.Shift : Buckets.BucketedLimit;
        if (J > SymbolCount) return false;
        while (Target >= Lo + Counts[J]) {
            Lo += Counts[J];
            if (++J > SymbolCount) return false;
        }
        D.Narrow(Lo, Counts[J], T);
        Counts[J] = uint16_t(Counts[J] + 1);
        if (J >= 1) {
            Value = Symbols[J];
            return true;
        }
        if (SymbolCount >= SymbolLimit || NewBound == 0) return false;
        const uint32_t M = ++SymbolCount;
        Add(Buckets.BucketOf(M), 2);
        Counts[M] = 2;
        if (SymbolCount == SymbolLimit) {
            Add(Buckets.BucketOf(0), -int32_t(Counts[0]));
            Counts[0] = 0;
        }
        Value = D.GetValue(NewBound);
        Symbols[M] = uint16_t(Value);
        return true;
    }
};

// Stream bytes: uniform, mostly zero, or runs, so targets fall everywhere and
// some models keep taking the same few slots.
std::vector<uint8_t> StreamBytes(std::mt19937_64& Random, int Kind, size_t Size)
{
    std::vector<uint8_t> Bytes(Size);
    uint8_t Run = 0;
    for (size_t i = 0; i < Size; ++i) {
        if (Kind == 0) {
            Bytes[i] = uint8_t(Random());
        } else if (Kind == 1) {
            Bytes[i] = Random() % 16 == 0 ? uint8_t(Random()) : 0;
        } else {
            if (Random() % 64 == 0) Run = uint8_t(Random());
            Bytes[i] = Run;
        }
    }
    return Bytes;
}

// A group's sum is the sum of its used slots' counts; the groups after the
// last used slot's, which a search reads along with it (up to 16), sum to 0.
void ExpectGroupSumHoldsItsCounts(const Quill0Model& M, uint32_t Group)
{
    uint32_t Sum = 0;
    for (uint32_t i = 0; i < Quill0Model::GroupSlots; ++i) {
        const uint32_t Slot = Group * Quill0Model::GroupSlots + i;
        Sum += Slot <= M.SymbolCount ? M.Counts[Slot] : 0u;
    }
    ASSERT_EQ(Sum, M.Groups[Group]) << "group " << Group;
}

} // namespace

TEST(Quill0ModelSearch, ShortcutsTakeThePlainSearchSlot)
{
    std::mt19937_64 Random(11);
    const uint32_t Limits[] = {1, 5, 6, 16, 17, 65, 256, 1000, 4097, 20000};
    for (uint32_t Limit : Limits) {
        // The largest only with uniform bytes: buckets of many groups.
        for (int Kind = 0; Kind < (Limit > 5000 ? 1 : 3); ++Kind) {
            const std::vector<uint8_t> Bytes = StreamBytes(Random, Kind, 60000);
            Quill0ArithDecoder D, PlainD;
            D.Start(Bytes.data(), Bytes.data() + Bytes.size());
            PlainD.Start(Bytes.data(), Bytes.data() + Bytes.size());
            std::vector<uint16_t> Storage(Quill0Model::StorageWords(Limit), 0xABCD);
            Quill0Model M;
            M.Open(Limit, Storage.data());
            plain_model Plain(Limit);
            // A narrow value range makes symbols repeat, so totals reach the
            // rescale; a zero bound refuses new symbols now and then.
            const uint32_t Bound = Kind == 0 ? Limit + 7 : 3 + Limit / 4;
            int Decodes = 0;
            for (; Decodes < 30000; ++Decodes) {
                const uint32_t NewBound = Random() % 4000 == 0 ? 0 : Bound;
                uint32_t Value = 0, PlainValue = 0;
                const bool Ok = M.Decode(D, NewBound, Value);
                const bool PlainOk = Plain.Decode(PlainD, NewBound, PlainValue);
                ASSERT_EQ(PlainOk, Ok) << Limit << " " << Kind << " " << Decodes;
                ASSERT_EQ(PlainD.Low(), D.Low());
                ASSERT_EQ(PlainD.High(), D.High());
                ASSERT_EQ(PlainD.Code(), D.Code());
                ASSERT_EQ(PlainD.Failed(), D.Failed());
                if (!Ok) break;
                ASSERT_EQ(PlainValue, Value) << Limit << " " << Kind << " " << Decodes;
                ASSERT_EQ(Plain.SymbolCount, M.SymbolCount);
                for (uint32_t k = 0; k < 16; ++k) ASSERT_EQ(Plain.BucketEnd[k], M.BucketEnd[k]) << k;
                for (uint32_t s = 0; s <= M.SymbolCount; ++s) {
                    ASSERT_EQ(Plain.Counts[s], M.Counts[s]) << s;
                    if (s > 0) {
                        ASSERT_EQ(Plain.Symbols[s], M.Symbols[s]) << s;
                    }
                }
                // A decode changes the groups of the slot taken, the escape
                // and a new symbol; all of them now and then (after rescales).
                const uint32_t LastGroup = M.SymbolCount / Quill0Model::GroupSlots;
                for (uint32_t Group = 0; Group <= LastGroup + 15; ++Group) {
                    if (Decodes % 97 == 0 || Group == 0 || Group == M.Last / Quill0Model::GroupSlots ||
                        Group >= LastGroup) {
                        ASSERT_NO_FATAL_FAILURE(ExpectGroupSumHoldsItsCounts(M, Group))
                            << Limit << " " << Kind << " " << Decodes;
                    }
                }
            }
            // Long enough to rescale, except where new symbols are refused early.
            EXPECT_GT(Decodes, 20) << Limit << " " << Kind;
        }
    }
}

// The target from the width's reciprocal that Narrow leaves equals the plain
// quotient, after random narrowing and after registers set from outside.
TEST(Quill0ModelSearch, TargetEqualsThePlainQuotient)
{
    std::mt19937_64 Random(5);
    for (int Trial = 0; Trial < 400; ++Trial) {
        std::vector<uint8_t> Bytes(4 * (1 + Random() % 300));
        for (uint8_t& B : Bytes) B = uint8_t(Random() % 3 == 0 ? 0 : Random());
        Quill0ArithDecoder D;
        D.Start(Bytes.data(), Bytes.data() + Bytes.size());
        for (int Step = 0; Step < 200; ++Step) {
            if (Random() % 16 == 0) {
                const uint32_t L = uint32_t(Random()) & 0x7FFFFFFFu;
                const uint32_t Span = 0x7FFFFFFFu - L;
                const uint32_t H = L + uint32_t(Random() % 2 ? Random() % (std::min<uint32_t>(Span, 4) + 1)
                                                             : Random() % (uint64_t(Span) + 1));
                const uint32_t C = Random() % 2 ? L + uint32_t(Random() % (std::min<uint32_t>(H - L, 2) + 1))
                                                : L + uint32_t(Random() % (uint64_t(H - L) + 1));
                D.SetRegisters(L, H, C);
            }
            ASSERT_TRUE(D.HasTarget());
            const uint32_t Total = 1 + uint32_t(Random() % (Random() % 2 ? 0x4003 : 40));
            uint32_t Target = 0xFFFFFFFFu;
            ASSERT_TRUE(D.Target(Total, Target)) << Trial << " " << Step;
            const uint64_t R = uint64_t(D.High()) - D.Low() + 1;
            const uint64_t Plain = ((uint64_t(D.Code()) - D.Low() + 1) * Total - 1) / R;
            ASSERT_EQ(Plain, Target) << Trial << " " << Step;
            // Narrow on the target's slot or a wider range around it.
            const uint32_t Start = Random() % 2 ? Target : uint32_t(Random() % (uint64_t(Target) + 1));
            const uint32_t Size = Target - Start + 1 + uint32_t(Random() % (Total - Target));
            D.Narrow(Start, Size, Total);
        }
    }
}
