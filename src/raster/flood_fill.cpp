// The flood fill: every pixel of exactly the given colour connected to the
// seed (through its four neighbours) takes the current fill.

#include "raster/canvas.h"
#include "raster/canvas_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lanqing {

namespace {

// Row scans, four pixels at a time where the processor allows.

// Paints `mark` over the pixels of colour c from `from` rightward, up to
// `end`; returns the first index not painted.
int PaintRight(QRgb* row, int from, int end, QRgb c, QRgb mark)
{
    int x = from;
#if defined(__SSE2__)
    const __m128i cv = _mm_set1_epi32(static_cast<int>(c));
    const __m128i mv = _mm_set1_epi32(static_cast<int>(mark));
    for (; x + 16 <= end; x += 16) {
        __m128i* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i same =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at), cv),
                                        _mm_cmpeq_epi32(_mm_loadu_si128(at + 1), cv)),
                          _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at + 2), cv),
                                        _mm_cmpeq_epi32(_mm_loadu_si128(at + 3), cv)));
        if (_mm_movemask_epi8(same) != 0xFFFF)
            break;
        _mm_storeu_si128(at, mv);
        _mm_storeu_si128(at + 1, mv);
        _mm_storeu_si128(at + 2, mv);
        _mm_storeu_si128(at + 3, mv);
    }
    for (; x + 4 <= end; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(at), cv)) != 0xFFFF)
            break;
        _mm_storeu_si128(at, mv);
    }
#endif
    for (; x < end && row[x] == c; ++x)
        row[x] = mark;
    return x;
}

// Paints `mark` over the pixels of colour c from `from` leftward; returns
// the leftmost index painted, or from + 1 when row[from] is not c.
int PaintLeft(QRgb* row, int from, QRgb c, QRgb mark)
{
    int x = from;
#if defined(__SSE2__)
    const __m128i cv = _mm_set1_epi32(static_cast<int>(c));
    const __m128i mv = _mm_set1_epi32(static_cast<int>(mark));
    for (; x >= 3; x -= 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + x - 3);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(at), cv)) != 0xFFFF)
            break;
        _mm_storeu_si128(at, mv);
    }
#endif
    for (; x >= 0 && row[x] == c; --x)
        row[x] = mark;
    return x + 1;
}

// The first index in [from, end) whose pixel is c, or end.
int FindColour(const QRgb* row, int from, int end, QRgb c)
{
    int x = from;
#if defined(__SSE2__)
    const __m128i cv = _mm_set1_epi32(static_cast<int>(c));
    for (; x + 4 <= end; x += 4) {
        const __m128i* at = reinterpret_cast<const __m128i*>(row + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(at), cv)) != 0)
            break;
    }
#endif
    for (; x < end && row[x] != c; ++x) {
    }
    return x;
}

// Row y's pixels from left to right, in the pattern as it lies on the
// canvas: the fill colour where the pattern paints, c elsewhere.
void PaintPattern(QRgb* row, int y, int left, int right, const std::uint8_t* pattern, QRgb fill,
                  QRgb c)
{
    QRgb cycle[12]; // two and a half periods, so that any 4 in a row start within
    for (int i = 0; i < 12; ++i)
        cycle[i] = (pattern[y & 7] >> (7 - (i & 7))) & 1 ? fill : c;
    int x = left;
#if defined(__SSE2__)
    for (; x + 4 <= right + 1; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(cycle + (x & 7))));
#endif
    for (; x <= right; ++x)
        row[x] = cycle[x & 7];
}

// A run of row y - dy that has been painted; row y beside it is still to be
// looked at.
struct Segment
{
    int y, left, right, dy;
};

struct Span
{
    int y, left, right;
};

// Paints the region of colour `target` connected to a seed in `mark`, run by
// run, with the scan-line fill of Heckbert's "A Seed Fill Algorithm": each
// run looks at the rows above and below it, and back at its parent's row
// only where it reaches beyond the parent. Painted pixels are no longer of
// the target colour, which is how the region knows what it has found.
class RegionMarker
{
  public:
    RegionMarker(QRgb* pixels, qsizetype stride, int width, int height, QRgb target, QRgb mark)
        : pixels_(pixels), stride_(stride), width_(width), height_(height), target_(target),
          mark_(mark)
    {
    }

    // onRun(row, left, right) for every run painted.
    template <class OnRun> void Fill(int x, int y, OnRun onRun)
    {
        Push(y, x, x, 1);
        Push(y + 1, x, x, -1);
        while (!stack_.empty()) {
            const Segment s = stack_.back();
            stack_.pop_back();
            Explore(s, onRun);
        }
    }

  private:
    void Push(int row, int left, int right, int dy)
    {
        if (row + dy >= 0 && row + dy < height_)
            stack_.push_back({row, left, right, dy});
    }

    // The row beside a painted run: alternately a painted run (none when
    // the first pixel beside the parent run is not of the colour) and a gap
    // up to the next pixel of the colour within the parent run.
    template <class OnRun> void Explore(const Segment& s, OnRun& onRun)
    {
        const int row = s.y + s.dy, x1 = s.left, x2 = s.right, dy = s.dy;
        QRgb* line = pixels_ + row * stride_;
        int px = x1, left = PaintLeft(line, x1, target_, mark_);
        bool inRun = left <= x1;
        if (inRun) {
            if (left < x1)
                Push(row, left, x1 - 1, -dy); // leaks out to the left
            px = x1 + 1;
        }
        while (true) {
            if (inRun) {
                px = PaintRight(line, px, width_, target_, mark_);
                onRun(row, left, px - 1);
                Push(row, left, px - 1, dy);
                if (px > x2 + 1)
                    Push(row, x2 + 1, px - 1, -dy); // leaks out to the right
            }
            px = FindColour(line, px + 1, x2 + 1, target_);
            if (px > x2)
                return;
            left = px;
            inRun = true;
        }
    }

    QRgb* pixels_;
    qsizetype stride_;
    int width_, height_;
    QRgb target_, mark_;
    std::vector<Segment> stack_;
};

} // namespace

// A solid fill in another colour than the region's is the mark itself. A
// pattern, or a fill in the region's own colour, is laid over the recorded
// runs afterwards, so that pixels the pattern leaves (or paints) in that
// colour are not found again.
void Canvas::ExtFloodFill(int x, int y, Colour colour)
{
    // From the middle of the canvas pixel.
    if (scale_ > 1 && std::abs(x) < (1 << 26) && std::abs(y) < (1 << 26)) {
        x = x * scale_ + scale_ / 2;
        y = y * scale_ + scale_ / 2;
    }
    if (FillStyle == 1 || !Contains(x, y))
        return;
    const QRgb target = ToRgb(colour);
    QRgb* pixels = Pixels();
    const qsizetype stride = RowPixels();
    if (pixels[y * stride + x] != target)
        return;
    const QRgb fill = ToRgb(FillColor);
    const bool direct = FillStyle == 0 && fill != target;
    Report report(*this, [&] {
        CanvasOp op = OpWithPen(*this, CanvasOp::Kind::FloodFill, FillColor);
        op.n[0] = x;
        op.n[1] = y;
        op.target = colour;
        return op;
    });
    std::vector<CanvasSpan>* painted = report.Op() && scale_ == 1 ? &report.Op()->region : nullptr;
    std::vector<Span> spans;
    int minX = x, maxX = x, minY = y, maxY = y;
    RegionMarker(pixels, stride, image_.width(), image_.height(), target,
                 direct ? fill : target ^ 1)
        .Fill(x, y, [&](int row, int left, int right) {
            minX = std::min(minX, left);
            maxX = std::max(maxX, right);
            minY = std::min(minY, row);
            maxY = std::max(maxY, row);
            if (painted)
                painted->push_back({row, left, right});
            if (!direct)
                spans.push_back({row, left, right});
        });
    if (!direct) {
        const std::uint8_t* pattern = FillPattern(FillStyle);
        for (const Span& s : spans) {
            if (scale_ > 1)
                ScaledPattern(QRect(s.left, s.y, s.right - s.left + 1, 1), pattern, fill, &target);
            else
                PaintPattern(pixels + s.y * stride, s.y, s.left, s.right, pattern, fill, target);
        }
    }
    AddDamage(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

} // namespace lanqing
