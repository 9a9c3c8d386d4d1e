#include "selection/rotation.h"

#include "selection/selection.h"
#include "workspace/backup.h"
#include "workspace/workspace.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <utility>
#include <vector>

namespace lanqing {

void EnableRotationItems(Workspace& ws, bool enable)
{
    ws.commands.SetRotationEnabled(enable);
}

void PrepareRotation(Workspace& ws, bool enable)
{
    EnableRotationItems(ws, enable);
    if (enable)
        SetRotationSource(ws);
}

void SetRotationSource(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    ws.state.RotationAngle = 0;
    sel.SltLeft = sel.FrameLeft;
    sel.SltTop = sel.FrameTop;
    sel.IMG_Slt = sel.IMG_Select;
    sel.Rot = QImage();
    const int w = sel.IMG_Slt.width(), h = sel.IMG_Slt.height();
    sel.RotSide = RoundHalfEven(std::sqrt(double(h) * h + double(w) * w));
    // The render maps the square's pixel (side div 2) onto the source's
    // (w div 2, h div 2); placing the square by those same whole pixels puts
    // every source pixel back on its own place at a total angle of 0, for odd
    // and even sides alike.
    const QRect block = BlockRect(sel);
    sel.RotatedLeft = static_cast<float>(block.left() + w / 2 - sel.RotSide / 2);
    sel.RotatedTop = static_cast<float>(block.top() + h / 2 - sel.RotSide / 2);
}

namespace {

// The first of `count` indices at which `reached`, false and then true as the
// index grows, holds; `count` when it never does.
template <typename Reached> int FirstReached(int count, Reached reached)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The indices [first, end) of a row at which the monotone `at` stays in
// [0, size). Rounding keeps the order of its argument, so a coordinate that
// moves one way along the row before rounding still does after it.
template <typename At> std::pair<int, int> InsideRange(int count, int size, At at)
{
    const int a = at(0), b = at(count - 1);
    if (a == b)
        return a >= 0 && a < size ? std::pair(0, count) : std::pair(0, 0);
    if (a < b)
        return {FirstReached(count, [&](int i) { return at(i) >= 0; }),
                FirstReached(count, [&](int i) { return at(i) >= size; })};
    return {FirstReached(count, [&](int i) { return at(i) < size; }),
            FirstReached(count, [&](int i) { return at(i) < 0; })};
}

// The pixels [first, end) of a turned row. Returns where it stopped: the
// vector form leaves the last few to the plain loop.
using TurnRow = int (*)(const double* xAlong, const double* yAlong, double xAcross, double yAcross,
                        const QRgb* src, qsizetype srcRow, QRgb* dst, int first, int end);

int PlainTurnRow(const double*, const double*, double, double, const QRgb*, qsizetype, QRgb*,
                 int first, int)
{
    return first;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The low 32 bits of each of the four lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Low32(__m256d v, __m256i lows)
{
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(v), lows));
}

// Four pixels at a time with the same sums and the same rounding as
// NearestEven, lane by lane: the low halves of the shifted sums are the
// rounded coordinates.
[[gnu::target("avx2")]] int Avx2TurnRow(const double* xAlong, const double* yAlong, double xAcross,
                                        double yAcross, const QRgb* src, qsizetype srcRow,
                                        QRgb* dst, int first, int end)
{
    const __m256d shift = _mm256_set1_pd(6755399441055744.0); // 1.5 * 2^52
    const __m256d xa = _mm256_set1_pd(xAcross), ya = _mm256_set1_pd(yAcross);
    const __m256i lows = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m128i row = _mm_set1_epi32(static_cast<int>(srcRow));
    int i = first;
    for (; i + 4 <= end; i += 4) {
        const __m256d sx = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(xAlong + i), xa), shift);
        const __m256d sy = _mm256_add_pd(_mm256_sub_pd(ya, _mm256_loadu_pd(yAlong + i)), shift);
        const __m128i index = _mm_add_epi32(_mm_mullo_epi32(Low32(sy, lows), row), Low32(sx, lows));
        dst[i] = src[_mm_cvtsi128_si32(index)];
        dst[i + 1] = src[_mm_extract_epi32(index, 1)];
        dst[i + 2] = src[_mm_extract_epi32(index, 2)];
        dst[i + 3] = src[_mm_extract_epi32(index, 3)];
    }
    return i;
}

// Pixel offsets into the block must fit 32 bits for the vector form.
TurnRow ChooseTurnRow(const QImage& source)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool small = qint64(source.bytesPerLine()) * source.height() < (qint64(1) << 31);
    return avx2 && small ? Avx2TurnRow : PlainTurnRow;
}
#else
TurnRow ChooseTurnRow(const QImage&)
{
    return PlainTurnRow;
}
#endif

} // namespace

// A destination pixel is sampled whenever its nearest source pixel lies inside
// the block, the outermost rows and columns included, so that a turn there
// and back keeps the block's edge. The source position of pixel (i, j) is
// (cx + dx cos + dy sin, cy + dy cos - dx sin) evaluated in that order; the
// parts that depend on one index only are worked out once, which gives the
// same sums. The pixels that take a source pixel form one run per row.
void RenderRotation(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    const QImage source = sel.IMG_Slt.convertToFormat(QImage::Format_RGB32);
    const int side = sel.RotSide;
    QImage rot;
    if (side > 0)
        rot = QImage(side, side, QImage::Format_RGB32);
    if (rot.isNull() || source.isNull()) {
        if (!rot.isNull())
            rot.fill(Canvas::ToRgb(kWhite));
        sel.Rot = rot;
        return;
    }
    const double t = ws.state.RotationAngle * 3.1416 / 180;
    const double cosT = std::cos(t), sinT = std::sin(t);
    const int half = side / 2;
    const int w = source.width(), h = source.height();
    const int cx = w / 2, cy = h / 2;
    std::vector<double> xAlong(side), yAlong(side);
    for (int i = 0; i < side; ++i) {
        const int dx = i - half;
        xAlong[i] = cx + dx * cosT;
        yAlong[i] = dx * sinT;
    }
    const QRgb* src = reinterpret_cast<const QRgb*>(source.constBits());
    const qsizetype srcRow = source.bytesPerLine() / 4;
    QRgb* dst = reinterpret_cast<QRgb*>(rot.bits());
    const qsizetype dstRow = rot.bytesPerLine() / 4;
    const QRgb white = Canvas::ToRgb(kWhite);
    const TurnRow turnRow = ChooseTurnRow(source);
    for (int j = 0; j < side; ++j, dst += dstRow) {
        const int dy = j - half;
        const double xAcross = dy * sinT, yAcross = cy + dy * cosT;
        const auto rx = [&](int i) { return NearestEven(xAlong[i] + xAcross); };
        const auto ry = [&](int i) { return NearestEven(yAcross - yAlong[i]); };
        const auto [xFirst, xEnd] = InsideRange(side, w, rx);
        const auto [yFirst, yEnd] = InsideRange(side, h, ry);
        const int first = std::max(xFirst, yFirst), end = std::max(first, std::min(xEnd, yEnd));
        std::fill(dst, dst + first, white);
        const int rest =
            turnRow(xAlong.data(), yAlong.data(), xAcross, yAcross, src, srcRow, dst, first, end);
        for (int i = rest; i < end; ++i)
            dst[i] = src[ry(i) * srcRow + rx(i)];
        std::fill(dst + end, dst + side, white);
    }
    sel.Rot = rot;
}

namespace {

// The white box PaintWhite draws over `r`, clipped to the canvas; empty
// when it draws nothing. `corner` is where the box leaves the pen.
QRect WhiteBox(const QRect& r, const QRect& canvas, Pt* corner)
{
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    const Pt a{float(r.left()), float(r.top())}, b{float(r.right()), float(r.bottom())};
    const int ax = RoundHalfEven(a.x), ay = RoundHalfEven(a.y);
    const int bx = RoundHalfEven(b.x), by = RoundHalfEven(b.y);
    *corner = b;
    return QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                 QPoint(std::max(ax, bx), std::max(ay, by)))
        .intersected(canvas);
}

// The canvas made anew in one pass: the backup's rows, `white` painted
// white, the turned block combined (AND) into `area` from its `origin`. The
// same pixels as restoring the backup, painting and combining one after the
// other, without first copying the whole backup and then writing it twice.
QImage ComposeTurn(const QImage& backup, const QRect& white, const QImage& block, const QRect& area,
                   QPoint origin)
{
    QImage out(backup.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(backup.dotsPerMeterX());
    out.setDotsPerMeterY(backup.dotsPerMeterY());
    out.setOffset(backup.offset());
    out.setDevicePixelRatio(backup.devicePixelRatio());
    out.setColorSpace(backup.colorSpace());
    for (const QString& key : backup.textKeys())
        out.setText(key, backup.text(key));
    const int w = backup.width(), h = backup.height();
    const QRgb white32 = Canvas::ToRgb(kWhite);
    const QRgb* from = reinterpret_cast<const QRgb*>(backup.constBits());
    const qsizetype fromRow = backup.bytesPerLine() / 4;
    QRgb* to = reinterpret_cast<QRgb*>(out.bits());
    const qsizetype toRow = out.bytesPerLine() / 4;
    const QRgb* blockBits = reinterpret_cast<const QRgb*>(block.constBits());
    const qsizetype blockRow = block.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y, from += fromRow, to += toRow) {
        std::copy_n(from, w, to);
        if (y >= white.top() && y <= white.bottom())
            std::fill_n(to + white.left(), white.width(), white32);
        if (y >= area.top() && y <= area.bottom()) {
            const QRgb* src = blockBits + (y - origin.y()) * blockRow + (area.left() - origin.x());
            QRgb* dst = to + area.left();
            for (int i = 0; i < area.width(); ++i)
                dst[i] &= src[i] | 0xFF000000u;
        }
    }
    return out;
}

} // namespace

// The block's first place is painted white only while the backup still holds
// the block there: once lifted, the backup is the canvas without it (or, after
// a Ctrl-drag, with the original that has to stay).
void CommitRotation(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    const QRect first(RoundHalfEven(sel.SltLeft), RoundHalfEven(sel.SltTop), sel.IMG_Slt.width(),
                      sel.IMG_Slt.height());
    sel.FrameWidth = sel.FrameHeight = static_cast<float>(sel.Rot.width());
    if (!ws.state.BlockMoved) {
        sel.FrameLeft = sel.RotatedLeft;
        sel.FrameTop = sel.RotatedTop;
    }
    sel.IMG_Select = sel.Rot;
    const QRect r = BlockRect(sel);
    Canvas& canvas = ws.canvas;
    const QImage& backup = ws.Img_Copy;
    if (canvas.Scale() == 1 && backup.size() == canvas.Image().size() &&
        backup.format() == QImage::Format_RGB32 && sel.Rot.format() == QImage::Format_RGB32) {
        const QRect whole = canvas.Image().rect();
        Pt corner = canvas.Current;
        const QRect white = ws.state.BlockLifted ? QRect() : WhiteBox(first, whole, &corner);
        const QRect area = QRect(r.left(), r.top(), std::min(r.width(), sel.Rot.width()),
                                 std::min(r.height(), sel.Rot.height()))
                               .intersected(whole);
        NoteCanvasWrites(ws);
        const QRect stale = ws.BackupStale;
        canvas.RestoreWhole(ComposeTurn(backup, white, sel.Rot, area, r.topLeft()));
        canvas.Current = corner;
        canvas.AddDamage(white);
        canvas.AddDamage(area);
        // The composed bitmap is the backup but for these two rectangles:
        // the history and the next restore need look nowhere else.
        canvas.TakeWritten();
        ws.BackupStale = white.united(area);
        ws.Uncommitted |= stale.united(ws.BackupStale);
    } else {
        RestoreFromBackup(ws);
        if (!ws.state.BlockLifted)
            PaintWhite(canvas, first);
        AndInto(canvas, sel.Rot, r.left(), r.top(), r.width(), r.height());
    }
    sel.Rot = QImage();
}

bool TurnBlock(Workspace& ws, int degrees)
{
    // The turned block is a square as wide as the block's diagonal; one
    // larger than a canvas may be is refused before anything is allocated.
    const int side = ws.selection.RotSide;
    if (!Canvas::SizeAllowed(side, side))
        return false;
    ws.state.RotationAngle += degrees;
    RenderRotation(ws);
    CommitRotation(ws);
    return true;
}

// Painting the place white and combining the mirrored block leaves exactly the
// mirrored block there, so the block image is mirrored directly (which also
// keeps the parts of it that hang over the canvas edge).
void FlipBlock(Workspace& ws, bool horizontal)
{
    SelectionState& sel = ws.selection;
    if (!sel.FrameVisible)
        return;
    const QRect r = BlockRect(sel);
    RestoreFromBackup(ws);
    PaintWhite(ws.canvas, r);
    // Mirrored in place: a block as large as the canvas is not copied. A
    // turn source that is the block itself stays one picture with it.
    const bool oneSource = sel.IMG_Slt.constBits() == sel.IMG_Select.constBits();
    if (oneSource)
        sel.IMG_Slt = QImage();
    sel.IMG_Select = std::move(sel.IMG_Select).mirrored(horizontal, !horizontal);
    AndInto(ws.canvas, sel.IMG_Select, r.left(), r.top(), r.width(), r.height());
    sel.IMG_Slt =
        oneSource ? sel.IMG_Select : std::move(sel.IMG_Slt).mirrored(horizontal, !horizontal);
    ws.state.RotationAngle = -ws.state.RotationAngle;
}

} // namespace lanqing
