#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

namespace lanqing {

// Strokes the wide line between two pixel centres as the canvas draws it: the
// painter's aliased pen of `width` pixels with round caps (flat ones where the
// line was clipped), a dot for a line of no length.
void StrokeWideLine(QPainter& p, QPointF a, QPointF b, int width, const QColor& colour,
                    bool roundCaps);

// The pixels of wide lines already drawn, to be put down again where the same
// line comes back at another place. The painter works in double precision from
// the absolute coordinates, so its pixels can change with the place by a last
// bit; they cannot while the coordinates it rounds stay within one power of two:
// a shift by whole pixels inside [2^k, 2^(k+1)) moves every value the stroke
// computes by exactly that shift, the rounding included. A line is reused only
// at places where its stroke lies, with a margin, inside the bitmap, so that no
// clipping differs, and inside the same such ranges: on each axis for a
// slanted line; across the line and around each end for a level or upright
// one, whose stroke is exact along its length.
class WideStamps
{
  public:
    // A run of pixels: `length` pixels from column `x` of row `dy`, relative
    // to the line's first pixel.
    struct Span
    {
        std::int32_t dy, x, length;
    };

    // The pixels of the round-capped line from the centre of pixel (x0, y0) to
    // that of (x1, y1), `width` pixels wide, on a bitmap of `bitmap`; nullptr
    // when they must be drawn by the painter. A line is kept from its second
    // appearance on, so that lines drawn once cost no more than before.
    const std::vector<Span>* Find(int width, int x0, int y0, int x1, int y1, const QRect& bitmap);

    void Clear() { stamps_.clear(); }

  private:
    struct Stamp
    {
        bool built = false;
        std::vector<Span> spans;
    };
    static std::vector<Span> Render(int width, int x0, int y0, int x1, int y1);

    std::unordered_map<std::uint64_t, Stamp> stamps_;
    std::size_t spanCount_ = 0;
};

} // namespace lanqing
