// Adaptive models of both stream kinds driven by constant streams, whose
// every decode takes the same branch, so the schedules can be followed by hand.

#include "VarrowQuill0ArithDecoder.h"
#include "VarrowQuill0Model.h"
#include "VarrowQuill1Model.h"
#include "VarrowQuill1RangeDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace varrow;

TEST(Quill1Model, RescaleLimitAndRebuildStepFollowTheValueLimit)
{
    struct Case {
        int32_t V;
        uint32_t RescaleLimit;
        uint32_t MaxRebuildStep;
    };
    const Case Cases[] = {{64, 2048, 128}, {255, 8160, 510}, {3, 256, 128}, {511, 15160, 1022}, {0, 256, 128}};
    for (const Case& C : Cases) {
        std::vector<uint16_t> Storage(Quill1Model::StorageWords(8), 0xABCD);
        Quill1Model M;
        M.Open(C.V, 8, Storage.data());
        EXPECT_EQ(C.RescaleLimit, M.RescaleLimit) << C.V;
        EXPECT_EQ(C.MaxRebuildStep, M.MaxRebuildStep) << C.V;
        EXPECT_EQ(4u, M.Total);
        EXPECT_EQ(8u, M.NextRebuild);
    }
}

// All-zero bytes keep Code at 0: every decode lands in the escape, every fair
// bit reads 0, so each decode adds a new symbol of value 0.
TEST(Quill1Model, ZeroStreamAddsSymbolsAndRebuildsOnSchedule)
{
    const std::vector<uint8_t> Zeros(64, 0);
    Quill1RangeDecoder D;
    D.Start(Zeros.data(), Zeros.data() + Zeros.size());
    std::vector<uint16_t> Storage(Quill1Model::StorageWords(16), 0xABCD);
    Quill1Model M;
    M.Open(15, 16, Storage.data());

    uint32_t Value = 99;
    // 1: escape (count 5) + new slot 1 (count 2): total 7.
    ASSERT_TRUE(M.Decode(D, 16, Value));
    EXPECT_EQ(0u, Value);
    EXPECT_EQ(1u, M.SymbolCount);
    EXPECT_EQ(7u, M.Total);
    // 2: escape (6), the fair bit reads 0, new slot 2: total 10, table not rebuilt.
    ASSERT_TRUE(M.Decode(D, 16, Value));
    EXPECT_EQ(2u, M.SymbolCount);
    EXPECT_EQ(0u, M.TableSymbolCount);
    EXPECT_EQ(10u, M.Total);
    // 3: total 10 >= 8 rebuilds: scale 0x20000 / 10 = 13107, counts 6, 2, 2 give
    // 0x8000 + 9830, + 3276, then the top entry; next rebuild at 10 + 8.
    ASSERT_TRUE(M.Decode(D, 16, Value));
    EXPECT_EQ(2u, M.TableSymbolCount);
    EXPECT_EQ(0x8000u, M.Cum[0]);
    EXPECT_EQ(0x8000u + 9830, M.Cum[1]);
    EXPECT_EQ(0x8000u + 9830 + 3276, M.Cum[2]);
    EXPECT_EQ(0xC000u, M.Cum[3]);
    EXPECT_EQ(8u, M.RebuildStep);
    EXPECT_EQ(18u, M.NextRebuild);
    EXPECT_EQ(3u, M.SymbolCount);
    EXPECT_EQ(13u, M.Total);
    EXPECT_FALSE(D.Failed());
}

TEST(Quill1Model, FullModelRefusesAFurtherNewSymbol)
{
    const std::vector<uint8_t> Zeros(64, 0);
    Quill1RangeDecoder D;
    D.Start(Zeros.data(), Zeros.data() + Zeros.size());
    std::vector<uint16_t> Storage(Quill1Model::StorageWords(2) + 8, 0xABCD);
    Quill1Model M;
    M.Open(3, 2, Storage.data());
    uint32_t Value = 0;
    ASSERT_TRUE(M.Decode(D, 4, Value));
    ASSERT_TRUE(M.Decode(D, 4, Value));
    // The second new symbol filled the model and switched the escape off.
    EXPECT_EQ(0u, M.Counts[0]);
    EXPECT_EQ(4u, M.Total);
    // The old table still offers the escape; a stream asking for a third new
    // symbol is damaged.
    EXPECT_FALSE(M.Decode(D, 4, Value));
    EXPECT_EQ(2u, M.SymbolCount);
    for (size_t i = Quill1Model::StorageWords(2); i < Storage.size(); ++i) {
        EXPECT_EQ(0xABCD, Storage[i]);
    }

    // A model with no room at all refuses its first symbol.
    Quill1Model Empty;
    Empty.Open(3, 0, Storage.data());
    EXPECT_FALSE(Empty.Decode(D, 4, Value));
}

// All-0xFF bytes keep Code at the top: the top slot of the table is always
// taken and the fair bit reads 1, so the one symbol is reused.
TEST(Quill1Model, RescaleHalvesCountsWhenTheRebuildReachesTheLimit)
{
    const std::vector<uint8_t> Ones(4096, 0xFF);
    Quill1RangeDecoder D;
    D.Start(Ones.data(), Ones.data() + Ones.size());
    std::vector<uint16_t> Storage(Quill1Model::StorageWords(4), 0xABCD);
    Quill1Model M;
    M.Open(3, 4, Storage.data()); // rescale limit 256, steps up to 128
    uint32_t Value = 0;
    // 1: new slot 1 (value 3, the top of [0, 4)); 2: escape to the recent slot
    // 1 (+2); 3..: slot 1 on the rebuilt tables.  Decode n >= 3 ends with total
    // 8 + n; rebuilds at 10, 18, 34, 66, 130, 258.  The rebuild at 258 (decode
    // 251) rescales counts 6 and 252 to 3 and 126, total 129, next at 129 + 128.
    for (int n = 1; n <= 250; ++n) {
        ASSERT_TRUE(M.Decode(D, 4, Value)) << n;
        ASSERT_EQ(3u, Value);
    }
    EXPECT_EQ(258u, M.Total);
    EXPECT_EQ(258u, M.NextRebuild);
    ASSERT_TRUE(M.Decode(D, 4, Value));
    EXPECT_EQ(1u, M.SymbolCount);
    EXPECT_EQ(3u, M.Counts[0]);
    EXPECT_EQ(127u, M.Counts[1]);
    EXPECT_EQ(130u, M.Total);
    EXPECT_EQ(257u, M.NextRebuild);
    EXPECT_FALSE(D.Failed());
}

TEST(Quill0Model, BucketLayoutFollowsTheSymbolLimit)
{
    struct Case {
        uint32_t Limit;
        uint32_t BucketSize;
        uint32_t BucketedLimit;
    };
    const Case Cases[] = {{4, 0, 0}, {5, 1, 15}, {64, 4, 60}, {256, 16, 240}, {65535, 4096, 61440}};
    for (const Case& C : Cases) {
        std::vector<uint16_t> Storage(Quill0Model::StorageWords(C.Limit), 0xABCD);
        Quill0Model M;
        M.Open(C.Limit, Storage.data());
        EXPECT_EQ(C.BucketSize, M.BucketSize) << C.Limit;
        EXPECT_EQ(C.BucketedLimit, M.BucketedLimit) << C.Limit;
        EXPECT_EQ(3u, M.Total());
        // Without buckets every slot, the escape too, lies in bucket 15.
        EXPECT_EQ(C.BucketSize ? 0u : 15u, M.BucketOf(0)) << C.Limit;
        EXPECT_EQ(C.BucketSize ? 3u : 0u, M.BucketEnd[0]) << C.Limit;
    }
}

// Zero stream bits keep Code at Low: the first slot with a count is taken.
TEST(Quill0Model, ZeroStreamFillsTheModelThenRescales)
{
    const std::vector<uint8_t> Zeros(8192, 0);
    Quill0ArithDecoder D;
    D.Start(Zeros.data(), Zeros.data() + Zeros.size());
    std::vector<uint16_t> Storage(Quill0Model::StorageWords(5), 0xABCD);
    Quill0Model M;
    M.Open(5, Storage.data()); // one slot per bucket, slots 15 on in bucket 15
    uint32_t Value = 0;
    // Five escapes: the escape grows to 8, slots 1..5 get 2 each; the fifth
    // fills the model and removes the escape's 8 from every bucket end.
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(M.Decode(D, 7, Value)) << n;
    }
    EXPECT_EQ(0u, M.Counts[0]);
    const uint16_t Ends[16] = {0, 2, 4, 6, 8, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Ends[k], M.BucketEnd[k]) << k;
    }
    // Then slot 1 every time, until the total reaches 0x4000 after 16374 more.
    for (int n = 0; n < 16374; ++n) {
        ASSERT_TRUE(M.Decode(D, 7, Value)) << n;
    }
    EXPECT_EQ(0x4000u, M.Total());
    EXPECT_EQ(16376u, M.Counts[1]);
    // The rescale halves 16376 to 8188 and 2 to 1, moves the largest count to
    // slot 5 (the start of the last used bucket) and keeps the escape off.
    ASSERT_TRUE(M.Decode(D, 7, Value));
    EXPECT_EQ(5u, M.SymbolCount);
    EXPECT_EQ(0u, M.Counts[0]);
    EXPECT_EQ(8188u, M.Counts[5]);
    EXPECT_EQ(2u, M.Counts[1]); // 1 after halving, then this decode
    EXPECT_EQ(8193u, M.Total());
    EXPECT_FALSE(D.Failed());
}
