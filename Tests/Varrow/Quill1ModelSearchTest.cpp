// The Quill1 model finds a symbol by shortcuts (its widest slot tried by multiplying, small
// tables compared whole, large ones sixteen entries after the lookup, or slot by slot from a wide
// lookup); it must take the slot, and leave the decoder and model state, that a division and a
// search slot by slot give.

#include "Varrow/VarrowQuillModelRules.h"
#include "VarrowQuill1Model.h"
#include "VarrowQuill1RangeDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace varrow;

namespace {

// After a rebuild, each entry of a lookup of 2^Bits shares names the last slot of the table
// starting at or before its share of the range (no earlier one either), and the entries past
// the shares name the table's last slot.
void ExpectLookup(const Quill1Model& M, const uint16_t* Entries, uint32_t Bits, uint32_t Extra)
{
    for (uint32_t b = 0; b < (1u << Bits) + Extra; ++b) {
        const uint32_t From = std::min(Quill1CumBase + (b << (Quill1CumShift - Bits)), Quill1CumEnd);
        uint32_t J = 0;
        while (J < M.TableSymbolCount && M.Cum[J + 1] <= From) ++J;
        ASSERT_EQ(J, Entries[b]) << Bits << " " << b;
    }
}

// The model with the plain search: the quotient, then slot by slot from slot 0.
struct plain_model {
    std::vector<uint16_t> Symbols, Counts, Cum;
    uint32_t Total = 4, NextRebuild = 8, RebuildStep = 4, RescaleLimit = 0, MaxRebuildStep = 0;
    uint32_t SymbolCount = 0, TableSymbolCount = 0, SymbolLimit = 0;

    plain_model(int32_t ValueLimit, uint32_t Limit)
        : Symbols(Limit + 1, 0xABCD), Counts(Limit + 1, 0xABCD), Cum(Limit + 8, 0xC000), SymbolLimit(Limit)
    {
        Counts[0] = 4;
        Cum[0] = 0x8000;
        Quill1Limits(ValueLimit, RescaleLimit, MaxRebuildStep);
    }
    bool Decode(Quill1RangeDecoder& D, uint32_t NewBound, uint32_t& Value)
    {
        if (Total >= NextRebuild) {
            if (NextRebuild >= RescaleLimit) {
                uint32_t Dropped = 0;
                Total = Quill1Rescale(Symbols.data(), Counts.data(), SymbolCount, SymbolLimit, Dropped);
            }
            if (Total == 0) return false;
            Quill1RebuildTable(Counts.data(), SymbolCount, Total, Cum.data(), RebuildStep, MaxRebuildStep, NextRebuild);
            TableSymbolCount = SymbolCount;
        }
        const uint32_t F = 0x8000 + D.GetBits(14, 0x4000);
        uint32_t J = 0;
        while (Cum[J + 1] <= F) ++J;
        D.Remove(Cum[J] - 0x8000u, uint32_t(Cum[J + 1]) - Cum[J], 0x4000);
        Counts[J] = uint16_t(Counts[J] + 1);
        Total += 1;
        if (J >= 1) {
            Value = Symbols[J];
            return true;
        }
        if (SymbolCount != TableSymbolCount && D.GetBitsValue(1, 2) == 1) {
            const uint32_t Slot = TableSymbolCount + 1 + D.GetValue(SymbolCount - TableSymbolCount);
            Counts[Slot] = uint16_t(Counts[Slot] + 2);
            Total += 2;
            Value = Symbols[Slot];
            return true;
        }
        if (SymbolCount >= SymbolLimit || NewBound == 0) return false;
        ++SymbolCount;
        Counts[SymbolCount] = 2;
        Total += 2;
        if (SymbolCount == SymbolLimit) {
            Total -= Counts[0];
            Counts[0] = 0;
        }
        Value = D.GetValue(NewBound);
        Symbols[SymbolCount] = uint16_t(Value);
        return true;
    }
};

} // namespace

// Symbol limits on both sides of the small-table size and the lookup's reach, value ranges that
// fill the model or keep it to a few symbols, stream bytes that are uniform, mostly zero or runs.
TEST(Quill1ModelSearch, ShortcutsTakeThePlainSearchSlot)
{
    std::mt19937_64 Random(21);
    const uint32_t Limits[] = {1, 4, 16, 31, 32, 33, 65, 256};
    for (uint32_t Limit : Limits) {
        for (int Kind = 0; Kind < 3; ++Kind) {
            // A refused symbol ends a stream; fresh ones follow until enough decodes were compared.
            int Compared = 0, Longest = 0;
            while (Compared < 8000) {
                std::vector<uint8_t> Bytes(6000);
                uint8_t Run = 0;
                for (uint8_t& B : Bytes) {
                    if (Kind == 0) {
                        B = uint8_t(Random());
                    } else if (Kind == 1) {
                        B = Random() % 16 == 0 ? uint8_t(Random()) : 0;
                    } else {
                        if (Random() % 64 == 0) Run = uint8_t(Random());
                        B = Run;
                    }
                }
                Quill1RangeDecoder D, PlainD, WideD;
                D.Start(Bytes.data(), Bytes.data() + Bytes.size());
                PlainD.Start(Bytes.data(), Bytes.data() + Bytes.size());
                WideD.Start(Bytes.data(), Bytes.data() + Bytes.size());
                const int32_t ValueLimit = int32_t(Limit) + 6;
                std::vector<uint16_t> Storage(Quill1Model::StorageWords(Limit), 0xABCD);
                Quill1Model M;
                M.Open(ValueLimit, Limit, Storage.data());
                std::vector<uint16_t> WideStorage(Quill1Model::StorageWords(Limit), 0xABCD);
                std::vector<uint16_t> Wide(Quill1Model::WideLookupWords, 0xABCD);
                Quill1Model W;
                W.Open(ValueLimit, Limit, WideStorage.data());
                Quill1Model::OpenWideLookup(Wide.data());
                plain_model Plain(ValueLimit, Limit);
                const uint32_t Bound = Kind == 0 ? uint32_t(ValueLimit) + 1 : 3 + Limit / 4;
                int Decodes = 0;
                uint32_t RebuiltAt = M.NextRebuild;
                for (; Decodes < 20000; ++Decodes) {
                    const uint32_t NewBound = Random() % 4000 == 0 ? 0 : Bound;
                    uint32_t Value = 0, PlainValue = 0, WideValue = 0;
                    const bool Ok = M.Decode(D, NewBound, Value);
                    const bool WideOk = W.Decode<true>(WideD, NewBound, WideValue, Wide.data());
                    ASSERT_EQ(Ok, WideOk) << Limit << " " << Kind << " " << Decodes;
                    ASSERT_EQ(D.Code, WideD.Code);
                    ASSERT_EQ(D.Range, WideD.Range);
                    ASSERT_EQ(Value, WideValue);
                    const bool PlainOk = Plain.Decode(PlainD, NewBound, PlainValue);
                    ASSERT_EQ(PlainOk, Ok) << Limit << " " << Kind << " " << Decodes;
                    ASSERT_EQ(PlainD.Code, D.Code);
                    ASSERT_EQ(PlainD.Range, D.Range);
                    ASSERT_EQ(PlainD.Failed(), D.Failed());
                    // The lookups take the unclamped quotient, which stays in range while this holds.
                    ASSERT_LT(D.Code, D.Range);
                    if (!Ok) break;
                    ASSERT_EQ(PlainValue, Value) << Limit << " " << Kind << " " << Decodes;
                    ASSERT_EQ(Plain.Total, M.Total);
                    ASSERT_EQ(Plain.SymbolCount, M.SymbolCount);
                    ASSERT_EQ(Plain.TableSymbolCount, M.TableSymbolCount);
                    ASSERT_TRUE(std::equal(M.Counts, M.Counts + M.SymbolCount + 1, Plain.Counts.begin()));
                    ASSERT_TRUE(std::equal(M.Symbols + 1, M.Symbols + M.SymbolCount + 1, Plain.Symbols.begin() + 1));
                    if (M.NextRebuild != RebuiltAt) {
                        RebuiltAt = M.NextRebuild;
                        SCOPED_TRACE(testing::Message() << Limit << " " << Kind << " " << Decodes);
                        ASSERT_NO_FATAL_FAILURE(ExpectLookup(M, M.Lookup, Quill1Model::LookupBits, 1));
                        ASSERT_NO_FATAL_FAILURE(ExpectLookup(W, Wide.data(), Quill1Model::WideLookupBits, 2));
                    }
                }
                Compared += Decodes + 1;
                Longest = std::max(Longest, Decodes);
            }
            // Some stream ran through several rebuilds.
            if (Limit >= 31) {
                EXPECT_GT(Longest, 200) << Limit << " " << Kind;
            }
        }
    }
}
