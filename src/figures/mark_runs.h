#pragma once

#include <cmath>
#include <optional>

namespace lanqing {

// Marks repeated for k = 0, 1, 2, ... (the steps of a staircase, the ticks of
// a scale) whose whole-pixel positions never move back as k grows. A count
// typed into the picker can ask for billions of marks, yet only those that
// reach the bitmap matter, and marks that round to the same pixels draw the
// same pixels in the same colour: drawing one of them is drawing them all. The
// helpers below find those marks by halving, so the work follows the pixels a
// figure can touch instead of the count. Indices are whole numbers held in
// doubles; far beyond 2^53 they advance by the spacing of doubles there.

// The first k in [from, to] for which `reached(k)` holds, given that it fails
// up to some k and holds from there on; nothing when it never holds.
template <typename Pred> std::optional<double> FirstReached(double from, double to, Pred reached)
{
    if (reached(from))
        return from;
    if (!reached(to))
        return std::nullopt;
    double lo = from, hi = to; // fails at lo, holds at hi
    for (;;) {
        const double mid = std::floor(lo / 2 + hi / 2);
        if (mid <= lo || mid >= hi)
            return hi;
        (reached(mid) ? hi : lo) = mid;
    }
}

// Calls draw(first, last, key) once for each run of consecutive k in
// [from, to] over which key(k) stays the same, until draw returns false. Every part of the key must
// change in one direction only as k grows, so that a key, once left, never
// comes back and its k form one run. The end of a run is bracketed by steps
// that double and then halved, which costs a few key evaluations per run
// however long it is.
template <typename KeyOf, typename Draw>
void ForEachRun(double from, double to, KeyOf keyOf, Draw draw)
{
    for (double k = from; k <= to;) {
        const auto key = keyOf(k);
        if (keyOf(to) == key) {
            draw(k, to, key);
            return;
        }
        double lo = k, hi = to; // the key holds at lo, differs at hi
        for (double step = 1;; step *= 2) {
            const double probe = lo + step;
            if (probe >= hi)
                break;
            if (probe == lo)
                continue; // a step below the spacing of doubles here
            if (keyOf(probe) == key) {
                lo = probe;
            } else {
                hi = probe;
                break;
            }
        }
        for (;;) {
            const double mid = std::floor(lo / 2 + hi / 2);
            if (mid <= lo || mid >= hi)
                break;
            (keyOf(mid) == key ? lo : hi) = mid;
        }
        if (!draw(k, lo, key))
            return;
        k = hi;
    }
}

} // namespace lanqing
