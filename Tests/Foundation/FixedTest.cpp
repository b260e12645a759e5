/*
 * Checks the 16.16 fixed-point type tFixed bit for bit against raw expectations. Products floor
 * the exact result and quotients truncate and then shift. Division by zero saturates by sign, and
 * sums wrap at 32 bits. Conversions from int, float and double truncate toward zero, saturate, and
 * map NaN to 0. sqrt, sin and cos are computed in double and truncated back. Operands are built
 * from raw bits through R, so no conversion rounding hides in the inputs.
 */
#include <tFixed.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Wraps raw bits without scaling them, so R(0x10000) is 1.0 and R(1) is the smallest step of
// 1/65536.
tFixed R(int32_t raw)
{
    return tFixed::fromRaw(raw);
}

struct BinaryCase {
    int32_t a;
    int32_t b;
    int32_t expected;
};

TEST(Fixed, ProductIsTheFloorOfTheExactProduct)
{
    // Raw products are floored after the 16-bit shift: 0x18000 · 0x18000 is 0x240000000, and
    // shifted right by 16 that is 0x24000. Results past 32 bits keep only the low bits.
    const BinaryCase cases[] = {
        {0x18000, 0x18000, 0x24000}, // 1.5 · 1.5 = 2.25
        {-1, 0x8000, -1},            // floor(−0.5 raw), not 0
        {1, 0x8000, 0},              // floor(0.5 raw)
        {-0x10000, 0x10000, -0x10000},
        {0x7FFFFFFF, 0x10000, 0x7FFFFFFF},
        {0x100 << 16, 0x100 << 16, 0}, // 256 · 256 = 65536 wraps to 0
        {std::numeric_limits<int32_t>::min(), -0x10000, std::numeric_limits<int32_t>::min()},
    };
    for (const BinaryCase& c : cases) {
        // The streamed operands name the failing case, since the loop alone would not show which
        // row broke.
        EXPECT_EQ((R(c.a) * R(c.b)).raw(), c.expected) << c.a << " * " << c.b;
    }
}

TEST(Fixed, QuotientTruncatesThenShiftsArithmetically)
{
    // 1/3 traced: 0x10000 shifted left 16 is 0x100000000, and divided by 0x30000 that is
    // 0x5555.55…, which truncates to 0x5555.
    const BinaryCase cases[] = {
        {0x10000, 0x20000, 0x8000},   // 1 / 2
        {0x10000, 0x30000, 0x5555},   // 1 / 3
        {-0x10000, 0x30000, -0x5556}, // the 48-bit quotient truncates, the shift floors
        {0x30000, 0x8000, 0x60000},
        {1, 0x20000, 0},
        {-1, 0x20000, -1},
        {std::numeric_limits<int32_t>::min(), -1, 0}, // wraps instead of trapping
    };
    for (const BinaryCase& c : cases) {
        EXPECT_EQ((R(c.a) / R(c.b)).raw(), c.expected) << c.a << " / " << c.b;
    }
}

TEST(Fixed, DivisionByZeroSaturatesInsteadOfTrapping)
{
    // With a zero divisor, the sign of the dividend picks which end of the range comes back, and a
    // zero dividend gives 0.
    EXPECT_EQ((R(5) / R(0)).raw(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ((R(-5) / R(0)).raw(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ((R(0) / R(0)).raw(), 0);
}

TEST(Fixed, SumsWrapAtThirtyTwoBits)
{
    EXPECT_EQ((R(0x7FFFFFFF) + R(1)).raw(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ((R(std::numeric_limits<int32_t>::min()) - R(1)).raw(), 0x7FFFFFFF);
    // Negating the most negative raw value gives the same value back, as two's complement wraps.
    EXPECT_EQ((-R(std::numeric_limits<int32_t>::min())).raw(), std::numeric_limits<int32_t>::min());
}

TEST(Fixed, ConversionsTruncateTowardZeroAndSaturate)
{
    EXPECT_EQ(tFixed(3).raw(), 0x30000);
    EXPECT_EQ(tFixed(-2).raw(), -0x20000);
    EXPECT_EQ(tFixed(0.5f).raw(), 0x8000);
    // 0.8 · 65536 is 52428.8 and 0.99999 · 65536 is 65535.3, and both drop the fraction rather
    // than round.
    EXPECT_EQ(tFixed(0.8).raw(), 52428);
    EXPECT_EQ(tFixed(-0.5).raw(), -32768);
    EXPECT_EQ(tFixed(0.99999).raw(), 65535);
    EXPECT_EQ(tFixed(-1.0 / 131072.0 / 2).raw(), 0); // toward zero, not down
    EXPECT_EQ(tFixed(1e9).raw(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(tFixed(-1e9).raw(), std::numeric_limits<int32_t>::min());
    // NaN converts to raw 0 rather than to either saturated end.
    EXPECT_EQ(tFixed(std::nan("")).raw(), 0);
    EXPECT_FLOAT_EQ(tFixed(1.25f).toFloat(), 1.25f);
    // toInt drops the fraction toward zero, so −2.5 gives −2, not −3.
    EXPECT_EQ(tFixed(-2.5).toInt(), -2);
}

TEST(Fixed, PlatformFunctionsWorkInDoubleAndTruncate)
{
    EXPECT_EQ(sqrt(tFixed(4)).raw(), 0x20000);
    // The expectation is computed in double and truncated with static_cast, the same way the
    // platform function is expected to return its result.
    EXPECT_EQ(sqrt(tFixed(2)).raw(), static_cast<int32_t>(std::sqrt(2.0) * 65536.0));
    // Square roots of negative input come back as 0.
    EXPECT_EQ(sqrt(tFixed(-4)).raw(), 0);
    EXPECT_EQ(sin(tFixed(0)).raw(), 0);
    EXPECT_EQ(cos(tFixed(0)).raw(), 0x10000);
    EXPECT_EQ(sin(tFixed(1)).raw(), static_cast<int32_t>(std::sin(1.0) * 65536.0));
    EXPECT_EQ(cos(tFixed(-2)).raw(), static_cast<int32_t>(std::cos(-2.0) * 65536.0)); // negative result truncates up
}

} // namespace
