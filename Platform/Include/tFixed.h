#ifndef PLATFORM_TFIXED_H
#define PLATFORM_TFIXED_H

#include <cstdint>
#include <limits>
#include <type_traits>

// Signed 16.16 fixed-point value: the raw 32-bit integer holds value * 65536
// (0x10000 is 1.0, 0x8000 is 0.5).
//
//   tFixed(3)              integer 3.0 (raw 0x30000)
//   tFixed(0.5f)           from float/double, truncated toward zero, saturating
//   tFixed::fromRaw(x)     raw value x
//
// Sums and differences wrap at 32 bits.  A product is the floor of the exact
// product (64-bit product of the raw values shifted right by 16, low 32 bits
// kept).  A quotient widens the dividend to 64 bits shifted left by 32, divides
// truncating toward zero, then shifts right by 16 and keeps the low 32 bits.
// Wrap-around is done in unsigned arithmetic, so nothing here is undefined.
class tFixed {
public:
    static constexpr int32_t ONE_RAW = 0x10000;

    constexpr tFixed() : value(0) {}
    // Integer value i; wraps like the device's shift when |i| >= 32768.
    template <class I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    constexpr tFixed(I i) : value(wrap(static_cast<uint32_t>(static_cast<uint64_t>(i)) << 16))
    {
    }
    tFixed(float f) : value(fromDouble(static_cast<double>(f))) {}
    tFixed(double d) : value(fromDouble(d)) {}

    static constexpr tFixed fromRaw(int32_t raw)
    {
        tFixed t;
        t.value = raw;
        return t;
    }

    constexpr int32_t raw() const { return value; }
    float toFloat() const { return static_cast<float>(value) * (1.0f / 65536.0f); }
    double toDouble() const { return static_cast<double>(value) / 65536.0; }
    // Whole part, truncated toward zero.
    constexpr int32_t toInt() const { return value / ONE_RAW; }

    // Truncates toward zero; clamps beyond the 32-bit raw range; NaN gives 0.
    static int32_t fromDouble(double d)
    {
        if (!(d == d)) {
            return 0;
        }
        double scaled = d * 65536.0;
        if (scaled >= 2147483647.0) {
            return std::numeric_limits<int32_t>::max();
        }
        if (scaled <= -2147483648.0) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(scaled);
    }

    friend constexpr tFixed operator+(tFixed a, tFixed b)
    {
        return fromRaw(wrap(static_cast<uint32_t>(a.value) + static_cast<uint32_t>(b.value)));
    }
    friend constexpr tFixed operator-(tFixed a, tFixed b)
    {
        return fromRaw(wrap(static_cast<uint32_t>(a.value) - static_cast<uint32_t>(b.value)));
    }
    friend constexpr tFixed operator-(tFixed a) { return fromRaw(wrap(0u - static_cast<uint32_t>(a.value))); }
    friend constexpr tFixed operator+(tFixed a) { return a; }

    friend constexpr tFixed operator*(tFixed a, tFixed b)
    {
        int64_t p = static_cast<int64_t>(a.value) * static_cast<int64_t>(b.value);
        return fromRaw(wrap(static_cast<uint32_t>(static_cast<uint64_t>(p >> 16))));
    }

    // Division by zero has no value; it saturates toward the dividend's sign
    // (0 / 0 gives 0) instead of trapping.
    friend constexpr tFixed operator/(tFixed a, tFixed b)
    {
        if (b.value == 0) {
            return fromRaw(a.value > 0   ? std::numeric_limits<int32_t>::max()
                           : a.value < 0 ? std::numeric_limits<int32_t>::min()
                                         : 0);
        }
        __int128 n = static_cast<__int128>(a.value) * (static_cast<__int128>(1) << 32);
        __int128 q = n / b.value;
        return fromRaw(wrap(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(q >> 16)))));
    }

    tFixed& operator+=(tFixed o) { return *this = *this + o; }
    tFixed& operator-=(tFixed o) { return *this = *this - o; }
    tFixed& operator*=(tFixed o) { return *this = *this * o; }
    tFixed& operator/=(tFixed o) { return *this = *this / o; }

    friend constexpr bool operator==(tFixed a, tFixed b) { return a.value == b.value; }
    friend constexpr bool operator!=(tFixed a, tFixed b) { return a.value != b.value; }
    friend constexpr bool operator<(tFixed a, tFixed b) { return a.value < b.value; }
    friend constexpr bool operator<=(tFixed a, tFixed b) { return a.value <= b.value; }
    friend constexpr bool operator>(tFixed a, tFixed b) { return a.value > b.value; }
    friend constexpr bool operator>=(tFixed a, tFixed b) { return a.value >= b.value; }

private:
    // Two's-complement reinterpretation of a 32-bit pattern.
    static constexpr int32_t wrap(uint32_t u)
    {
        return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u)
                                : static_cast<int32_t>(u - 0x80000000u) + std::numeric_limits<int32_t>::min();
    }

    int32_t value;
};

static_assert(sizeof(tFixed) == 4, "tFixed must be laid out as one 32-bit value");

// 32-bit absolute value (the most negative value stays as it is).
inline tFixed abs(tFixed a)
{
    return a.raw() < 0 ? -a : a;
}

// Computed in double precision and truncated to 16.16; angles in radians.
// sqrt of a negative value is 0.
tFixed sqrt(tFixed a);
tFixed sin(tFixed a);
tFixed cos(tFixed a);

#endif
