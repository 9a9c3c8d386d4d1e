#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lanqing {

// A point in canvas pixels. The figures compute in single precision, so the
// arithmetic here stays in float; mixing in a double constant gives a double
// that the caller stores back into a float, as the figure arithmetic expects.
struct Pt
{
    float x = 0;
    float y = 0;
};

constexpr Pt operator+(Pt a, Pt b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr Pt operator-(Pt a, Pt b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr Pt operator*(Pt a, float k)
{
    return {a.x * k, a.y * k};
}
constexpr Pt operator/(Pt a, float k)
{
    return {a.x / k, a.y / k};
}
constexpr bool operator==(Pt a, Pt b)
{
    return a.x == b.x && a.y == b.y;
}

// Nearest integer to v, halves to the even neighbour, for |v| < 2^31: adding
// 1.5 * 2^52 leaves no fraction bits, so the sum is rounded to an integer,
// in the current rounding mode just as nearbyint rounds, and its low 32 bits
// hold that integer in two's complement.
inline int NearestEven(double v)
{
    constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(v + kShift)));
}

// Whole pixel of a coordinate: nearest integer, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4). Values beyond any bitmap are pinned far outside it, and
// NaN lands far outside too, so the operations clip them instead of overflowing.
inline int RoundHalfEven(double v)
{
    constexpr double kFar = 1 << 29;
    if (!(v > -kFar)) // also NaN
        return -(1 << 29);
    if (v > kFar)
        return 1 << 29;
    return NearestEven(v);
}

} // namespace lanqing
