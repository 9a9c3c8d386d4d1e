#pragma once

#include <cmath>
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
    return static_cast<int>(std::nearbyint(v));
}

} // namespace lanqing
