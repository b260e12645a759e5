// Encoder -> section decoder round trips on data chosen to reach every coding
// path: table rebuilds and rescales, both escapes, full models, the longest
// tokens, far distances, empty parts, byte-reversed streams, chunk streams.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFileLayout.h"

using PartHeader = varrow::quill_part_header;
using PartPlan = varrow::quill_part_plan;
using Token = varrow::quill_token;

constexpr int32_t KindQuill0 = varrow::Quill0Compression;
constexpr int32_t KindQuill1 = varrow::Quill1Compression;

namespace {

using Bytes = std::vector<uint8_t>;

const char* KindName(int32_t kind)
{
    return kind == KindQuill0 ? "Quill0" : "Quill1";
}

PartHeader DefaultHeader(int32_t kind)
{
    return kind == KindQuill0 ? varrow::DefaultQuill0PartHeader() : varrow::DefaultQuill1PartHeader();
}

// Decodes a stream as the loader does: a staging copy with spare bytes after it.
::testing::AssertionResult Decodes(int32_t kind, bool bigEndian, const Bytes& stored, const uint32_t* stops,
                                   int partCount, const Bytes& expected)
{
    Bytes staging(stored);
    staging.resize(stored.size() + size_t(varrow::GetCompressedBytesPaddingSize(kind)), 0xA5);
    Bytes out(expected.size() + 1, 0xEE);
    bool ok;
    if (partCount == 3)
        ok = varrow::DecompressData(kind, bigEndian, int32_t(stored.size()), staging.data(), int32_t(stops[0]),
                                    int32_t(stops[1]), int32_t(stops[2]), out.data());
    else
        ok = varrow::DecompressDataChunk(kind, bigEndian, int32_t(stored.size()), staging.data(),
                                         int32_t(expected.size()), out.data());
    if (!ok) return ::testing::AssertionFailure() << "decoder refused the stream";
    if (out.back() != 0xEE) return ::testing::AssertionFailure() << "decoder wrote past the end";
    out.pop_back();
    for (size_t i = 0; i < expected.size(); ++i)
        if (out[i] != expected[i])
            return ::testing::AssertionFailure() << "first difference at byte " << i << " of " << expected.size();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RoundTrip(int32_t kind, bool bigEndian, const Bytes& data, const uint32_t* stops,
                                     int partCount, const PartPlan* plans, varrow::quill_encode_stats* stats = nullptr)
{
    Bytes stored;
    std::string error;
    if (!varrow::QuillEncodeParts(kind, bigEndian, data.data(), stops, partCount, plans, stored, &error, stats))
        return ::testing::AssertionFailure() << "encoder: " << error;
    return Decodes(kind, bigEndian, stored, stops, partCount, data);
}

// Text-like data: words from a small vocabulary, some raw bytes, and now and
// then a long run copied from far back.
Bytes TextLike(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::string> words(300);
    for (auto& w : words) {
        const int n = 3 + int(rng() % 10);
        for (int i = 0; i < n; ++i) w += char('a' + rng() % 26);
    }
    Bytes out;
    while (out.size() < size) {
        const uint32_t r = rng() % 100;
        if (r < 80) {
            const auto& w = words[rng() % words.size()];
            out.insert(out.end(), w.begin(), w.end());
            out.push_back(" ,.\n"[rng() % 4]);
        } else if (r < 98) {
            for (int i = 0; i < 8; ++i) out.push_back(uint8_t(rng()));
        } else if (out.size() > 70000) {
            const size_t from = rng() % (out.size() - 66000), n = 100 + rng() % 900;
            for (size_t i = 0; i < n; ++i) out.push_back(out[from + i]);
        }
    }
    out.resize(size);
    return out;
}

// Data written token by token, so each token's length and distance is chosen.
struct Planned {
    Bytes data;
    std::vector<Token> tokens[3];
    uint32_t stops[3] = {};
    uint32_t partStart = 0;
    int part = 0;

    void Literal(uint8_t v)
    {
        data.push_back(v);
        tokens[part].push_back(Token{1, 0});
    }
    void Match(uint32_t length, uint32_t distance)
    {
        for (uint32_t i = 0; i < length; ++i) data.push_back(data[data.size() - distance]);
        tokens[part].push_back(Token{length, distance});
    }
    uint32_t PartSize() const { return uint32_t(data.size()) - partStart; }
    void EndPart()
    {
        stops[part++] = uint32_t(data.size());
        partStart = uint32_t(data.size());
    }
};

} // namespace

// Greedy tokens over 300 KB: all models rebuild and rescale, recent symbols are
// reached through the escape, matches run to 512 bytes and reach far back.
TEST(QuillRoundTrip, GreedyTextThreeParts)
{
    const Bytes data = TextLike(300000, 7);
    const uint32_t stops[3] = {60000, 150000, uint32_t(data.size())};
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        const PartPlan plan{DefaultHeader(kind), nullptr, false};
        const PartPlan plans[3] = {plan, plan, plan};
        for (bool bigEndian : {false, true}) {
            varrow::quill_encode_stats stats;
            EXPECT_TRUE(RoundTrip(kind, bigEndian, data, stops, 3, plans, &stats)) << KindName(kind) << bigEndian;
            EXPECT_GT(stats.Rescales, 0u);
            EXPECT_GT(stats.NewSymbols, 0u);
            EXPECT_EQ(stats.LongestMatch, 512u);
            EXPECT_GE(stats.FarthestMatch, 1024u);
            if (kind == KindQuill1) {
                EXPECT_GT(stats.Rebuilds, 0u);
                EXPECT_GT(stats.RecentEscapes, 0u);
            }
        }
    }
}

// Every token value, distances across the 1024 boundary of the Quill1 mid
// models and up to each window's end, in three parts.
TEST(QuillRoundTrip, EveryTokenAndFarDistances)
{
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        PartHeader h = DefaultHeader(kind);
        if (kind == KindQuill0) {
            h.WindowSize = 0x3FFFF; // high-distance values up to 65,535
            h.HighDistanceSymbolLimit = varrow::QuillMaxQuill0HighSymbols;
        }
        std::mt19937 rng(11);
        Planned p;
        const uint32_t lengths[] = {128, 192, 256, 512};
        const uint32_t distances[] = {1, 2, 3, 4, 5, 8, 1023, 1024, 1025, 1028, 2048, 4096, 65535, 65536, 0x3FFFF};
        for (int part = 0; part < 3; ++part) {
            while (p.PartSize() < (part == 1 ? 0x41000u : 2000u)) p.Literal(uint8_t(rng()));
            for (uint32_t len = 2; len <= 61; ++len) p.Match(len, 1 + rng() % 1500);
            for (uint32_t len : lengths) p.Match(len, 1 + rng() % 3000);
            for (uint32_t d : distances) {
                if (d > p.PartSize()) continue;
                p.Match(3 + rng() % 50, d);
                p.Literal(uint8_t(rng()));
            }
            p.Match(5, 1); // repeats the last byte five times
            p.EndPart();
        }
        PartPlan plans[3];
        for (int i = 0; i < 3; ++i) plans[i] = PartPlan{h, &p.tokens[i], false};
        for (bool bigEndian : {false, true}) {
            varrow::quill_encode_stats stats;
            EXPECT_TRUE(RoundTrip(kind, bigEndian, p.data, p.stops, 3, plans, &stats)) << KindName(kind) << bigEndian;
            for (int t = 0; t < 65; ++t) EXPECT_GT(stats.TokenUse[t], 0u) << t;
            EXPECT_EQ(stats.FarthestMatch, 0x3FFFFu);
        }
    }
}

// Three parts with empty ones in every place, in section form; odd stops keep
// the literal contexts on the section offset, not the part offset.
TEST(QuillRoundTrip, EmptyParts)
{
    const Bytes data = TextLike(5000, 3);
    const uint32_t n = uint32_t(data.size());
    const uint32_t cases[][3] = {{0, 0, n},       {0, n, n},    {n, n, n},      {0, 2000, n},
                                 {2000, 2000, n}, {2000, n, n}, {1001, 2003, n}};
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        const PartPlan plan{DefaultHeader(kind), nullptr, false};
        const PartPlan plans[3] = {plan, plan, plan};
        for (const auto& stops : cases)
            for (bool bigEndian : {false, true})
                EXPECT_TRUE(RoundTrip(kind, bigEndian, data, stops, 3, plans))
                    << KindName(kind) << " " << stops[0] << "," << stops[1] << "," << stops[2] << " " << bigEndian;
    }
}

// Chunk streams with windows around every threshold of the distance models.
TEST(QuillRoundTrip, ChunksWithSmallWindows)
{
    Bytes data;
    std::mt19937 rng(5);
    while (data.size() < 6000) {
        if (data.size() > 8 && rng() % 3 == 0) {
            const size_t d = 1 + rng() % std::min<size_t>(data.size(), 1500);
            for (int i = 0, n = 3 + int(rng() % 20); i < n; ++i) data.push_back(data[data.size() - d]);
        } else {
            data.push_back(uint8_t('a' + rng() % 6));
        }
    }
    const uint32_t size = uint32_t(data.size());
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        for (uint32_t window : {0u, 1u, 2u, 3u, 4u, 5u, 100u, 1023u, 1024u, 1025u, 3000u}) {
            PartHeader h = DefaultHeader(kind);
            h.WindowSize = window;
            h.HighDistanceSymbolLimit = kind == KindQuill0 ? (window >> 2) + 1 : window / 1024 + 1;
            const PartPlan plan{h, nullptr, false};
            for (bool bigEndian : {false, true}) {
                varrow::quill_encode_stats stats;
                EXPECT_TRUE(RoundTrip(kind, bigEndian, data, &size, 1, &plan, &stats))
                    << KindName(kind) << " window " << window << " " << bigEndian;
                if (window == 0) {
                    EXPECT_EQ(stats.Matches, 0u);
                }
                if (window >= 4) {
                    EXPECT_GT(stats.Matches, 0u);
                }
            }
        }
    }
}

// Tight limits: few literal values and slots, two tokens after each token,
// three high-distance values.  Models fill up, rescales drop rare symbols and
// free slots for values that come later.
TEST(QuillRoundTrip, SymbolLimits)
{
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        PartHeader h = DefaultHeader(kind);
        h.LiteralValueCount = 24;
        h.LiteralSymbolLimit = 16;
        for (auto& l : h.LengthSymbolLimit) l = 2;
        h.WindowSize = 4000; // four high-distance values in Quill1, a thousand in Quill0
        h.HighDistanceSymbolLimit = 3;

        std::mt19937 rng(9);
        Planned p;
        // Literal phases: 0..15 fill the literal models; a long run of 0..7 lets
        // 8..15 fade out at the rescales; then 16..23 take their slots.
        auto phase = [&](uint32_t lo, uint32_t count, uint32_t n) {
            for (uint32_t i = 0; i < n; ++i) {
                // Token pairs: 0 is always followed by 0 or 4, 4 by 0 or 60.
                const uint32_t prev = p.tokens[0].empty() ? 0 : p.tokens[0].back().Length - 1;
                if (prev == 0 && p.PartSize() > 4000 && rng() % 8 == 0) {
                    // High values (Quill1: distance / 1024, Quill0: distance / 4) kept to
                    // three distinct values.
                    const uint32_t d =
                        kind == KindQuill1 ? 1 + (rng() % 3) * 1024 + rng() % 1024 : 1 + (rng() % 3) * 4 + rng() % 4;
                    p.Match(5, d);
                    if (rng() % 2) p.Match(61, 1 + rng() % 2);
                } else {
                    p.Literal(uint8_t(lo + rng() % count));
                }
            }
        };
        phase(0, 16, 20000);
        phase(0, 8, 150000);
        phase(16, 8, 20000);
        p.EndPart();
        const PartPlan plan{h, &p.tokens[0], false};
        varrow::quill_encode_stats stats;
        EXPECT_TRUE(RoundTrip(kind, false, p.data, p.stops, 1, &plan, &stats)) << KindName(kind);
        // Literal, low- and high-distance models and the length models after 0 and 4.
        EXPECT_GE(stats.ModelsFilled, 5u) << KindName(kind);
        EXPECT_GT(stats.SlotsDropped, 0u) << KindName(kind);

        // Greedy tokens under the same limits: the encoder steers around tokens
        // and values the full models cannot take.
        PartPlan greedy{h, nullptr, false};
        EXPECT_TRUE(RoundTrip(kind, true, p.data, p.stops, 1, &greedy, &stats)) << KindName(kind);
    }
}

// A value no model can take is refused with a reason, not coded wrongly.
TEST(QuillRoundTrip, RefusesWhatCannotBeCoded)
{
    const Bytes data{1, 2, 3, 200};
    const uint32_t size = uint32_t(data.size());
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        PartHeader h = DefaultHeader(kind);
        h.LiteralValueCount = 100; // 200 is out of range
        const PartPlan plan{h, nullptr, true};
        Bytes out;
        std::string error;
        EXPECT_FALSE(varrow::QuillEncodeParts(kind, false, data.data(), &size, 1, &plan, out, &error));
        EXPECT_NE(error.find("cannot be coded"), std::string::npos) << error;

        const std::vector<Token> bad{{1, 0}, {3, 1}}; // the match does not repeat the data
        const PartPlan planned{DefaultHeader(kind), &bad, false};
        EXPECT_FALSE(varrow::QuillEncodeParts(kind, false, data.data(), &size, 1, &planned, out, &error));
    }
}
