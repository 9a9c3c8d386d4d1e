#include "document/files.h"
#include "document/wmf_gdi.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanqing::wmf {

namespace {

// Work of each point of a polygon or line, and of each pixel of a bitmap the
// file holds (decoding it takes far longer than filling a pixel).
constexpr double kPointWork = 16;
constexpr double kDibPixelWork = 32;

// Pixels of the bitmap a record holds, as its header declares them.
double DeclaredDibPixels(const Record& r, int dibWord)
{
    if (r.U32(dibWord) == 12)
        return double(r.U(dibWord + 2)) * r.U(dibWord + 3);
    const auto side = [&](int word) { return std::abs(double(qint32(r.U32(word)))); };
    return side(dibWord + 2) * side(dibWord + 4);
}

// Angle of a point on the ellipse inscribed in `box`, in degrees counter-
// clockwise on the screen as QPainter's arcs take them.
double AngleOn(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

} // namespace

// Text bytes are in the code page of the font's character set; the default
// set is the simplified-Chinese one the drawings were made with.
QString DecodeText(const QByteArray& bytes, int charset)
{
    const char* name = nullptr;
    if (charset == 1 || charset == 134)
        name = "GB18030";
    else if (charset == 136)
        name = "Big5";
    else if (charset == 128)
        name = "Shift_JIS";
    if (name) {
        QStringDecoder decoder(name);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

QPolygonF GdiPlayer::Points(const Record& r, int firstWord, int count) const
{
    QPolygonF points;
    count = std::clamp(count, 0, std::max(0, (r.words - firstWord) / 2));
    points.reserve(count);
    for (int k = 0; k < count; ++k)
        points.append(QPointF(r.S(firstWord + 2 * k), r.S(firstWord + 2 * k + 1)));
    return points;
}

void GdiPlayer::PolyPolygon(const Record& r)
{
    const int polygons = r.U(0);
    int word = 1 + polygons;
    QPainterPath path;
    path.setFillRule(dc_.fillRule);
    for (int k = 0; k < polygons && word < r.words; ++k) {
        const int count = r.U(1 + k);
        path.addPolygon(Points(r, word, count));
        path.closeSubpath();
        word += 2 * count;
    }
    if (Charge(ShapeWork(path.boundingRect()) + kPointWork * path.elementCount()))
        painter_.drawPath(path);
}

double GdiPlayer::AreaOnFrame(const QRectF& device) const
{
    const QRectF onFrame = device.normalized().intersected(QRectF(frame_.rect()));
    return onFrame.width() * onFrame.height();
}

void GdiPlayer::ArcFamily(const Record& r)
{
    const QRectF box = QRectF(QPointF(r.S(7), r.S(6)), QPointF(r.S(5), r.S(4))).normalized();
    const double start = AngleOn(box, QPointF(r.S(3), r.S(2)));
    double span = AngleOn(box, QPointF(r.S(1), r.S(0))) - start;
    while (span <= 0)
        span += 360;
    const int a = static_cast<int>(std::lround(start * 16));
    const int s = static_cast<int>(std::lround(span * 16));
    if (!Charge(ShapeWork(box)))
        return;
    if (r.function == Arc)
        painter_.drawArc(box, a, s);
    else if (r.function == Pie)
        painter_.drawPie(box, a, s);
    else
        painter_.drawChord(box, a, s);
}

// Text is drawn in frame pixels, its height taken from the font's logical
// height through the window's vertical scale.
void GdiPlayer::Text(QPointF at, const QByteArray& bytes, const QRectF* opaqueBox)
{
    const QTransform toFrame = painter_.transform();
    painter_.save();
    painter_.resetTransform();
    if (opaqueBox && Charge(AreaOnFrame(toFrame.mapRect(*opaqueBox))))
        painter_.fillRect(toFrame.mapRect(*opaqueBox), dc_.bkColour);
    const QString text = DecodeText(bytes, dc_.font.charset);
    QFont font(dc_.font.face);
    const double pixels = std::abs(dc_.font.height * toFrame.m22());
    font.setPixelSize(std::clamp(static_cast<int>(std::lround(pixels)), 1, 4096));
    if (dc_.font.height == 0)
        font.setPixelSize(12);
    const int weight = dc_.font.weight <= 0 ? 400 : dc_.font.weight;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight / 100 * 100, 100, 900)));
    font.setItalic(dc_.font.italic);
    font.setUnderline(dc_.font.underline);
    font.setStrikeOut(dc_.font.strikeOut);
    painter_.setFont(font);
    const QFontMetricsF metrics(font, &frame_);
    QPointF p = toFrame.map(at);
    const double width = metrics.horizontalAdvance(text);
    // Large glyphs are drawn as outlines, each as costly as its size.
    if (!Charge(AreaOnFrame(QRectF(p, QSizeF(width, 2 * metrics.height()))) +
                double(text.size()) * font.pixelSize())) {
        painter_.restore();
        return;
    }
    if ((dc_.textAlign & 6) == 6)
        p.rx() -= width / 2;
    else if (dc_.textAlign & 2)
        p.rx() -= width;
    if ((dc_.textAlign & 24) == 24)
        p.ry() -= metrics.ascent();
    else if (dc_.textAlign & 8)
        p.ry() -= metrics.height();
    if (dc_.opaque && !opaqueBox)
        painter_.fillRect(QRectF(p, QSizeF(width, metrics.height())), dc_.bkColour);
    painter_.setPen(dc_.textColour);
    painter_.drawText(QPointF(p.x(), p.y() + metrics.ascent()), text);
    painter_.restore();
}

void GdiPlayer::TextOut(const Record& r)
{
    const int count = r.U(0);
    const int after = 1 + (count + 1) / 2;
    Text(QPointF(r.S(after + 1), r.S(after)), r.Bytes(2, count), nullptr);
}

void GdiPlayer::ExtTextOut(const Record& r)
{
    const int count = r.U(2);
    const int options = r.U(3);
    const bool hasBox = options & 0x0006;
    const QRectF box = QRectF(QPointF(r.S(4), r.S(5)), QPointF(r.S(6), r.S(7))).normalized();
    const int textWord = hasBox ? 8 : 4;
    painter_.save();
    if (options & 0x0004)
        painter_.setClipRect(box);
    Text(QPointF(r.S(1), r.S(0)), r.Bytes(2 * textWord, count),
         (options & 0x0002) ? &box : nullptr);
    painter_.restore();
}

// The device-independent bitmap of the record, given a file header and read
// like a bitmap file, with the same size limits. A bitmap that lands outside
// the frame is not decoded at all; one that lands on it costs its own pixels
// (decoding) and those it covers.
void GdiPlayer::StretchDib(const Record& r, int firstDestWord, int dibWord, bool withColourUsage)
{
    const QRectF target(r.S(firstDestWord + 3), r.S(firstDestWord + 2), r.S(firstDestWord + 1),
                        r.S(firstDestWord));
    const double covered = AreaOnFrame(painter_.transform().mapRect(target.normalized()));
    if (covered <= 0 || !Charge(covered + kDibPixelWork * DeclaredDibPixels(r, dibWord)))
        return;
    const QByteArray dib = r.Bytes(2 * dibWord, 2 * r.words);
    const QImage picture = DecodeDib(dib, maxPixels_);
    if (picture.isNull())
        return;
    const int s = withColourUsage ? 3 : 2; // first word of the source rectangle
    const QRectF source(r.S(s + 3), picture.height() - r.S(s + 2) - r.S(s), r.S(s + 1), r.S(s));
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (r.U32(0)) {
    case 0x008800C6:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case 0x00EE0086:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case 0x00660046:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    }
    painter_.save();
    painter_.setCompositionMode(mode);
    painter_.drawImage(target, picture, source);
    painter_.restore();
}

void GdiPlayer::PlayDrawing(const Record& r)
{
    switch (r.function) {
    case LineTo: {
        const QPointF to(r.S(1), r.S(0));
        if (Charge(ShapeWork(QRectF(dc_.current, to).normalized())))
            painter_.drawLine(dc_.current, to);
        dc_.current = to;
        break;
    }
    case Polyline:
    case Polygon: {
        const QPolygonF points = Points(r, 1, r.U(0));
        if (!Charge(ShapeWork(points.boundingRect()) + kPointWork * points.size()))
            break;
        if (r.function == Polyline)
            painter_.drawPolyline(points);
        else
            painter_.drawPolygon(points, dc_.fillRule);
        break;
    }
    case PolyPolygonFn:
        PolyPolygon(r);
        break;
    case Rectangle:
    case Ellipse:
    case RoundRect: {
        const int k = r.function == RoundRect ? 2 : 0;
        const QRectF box =
            QRectF(QPointF(r.S(k + 3), r.S(k + 2)), QPointF(r.S(k + 1), r.S(k))).normalized();
        if (!Charge(ShapeWork(box)))
            break;
        if (r.function == Rectangle)
            painter_.drawRect(box);
        else if (r.function == Ellipse)
            painter_.drawEllipse(box);
        else
            painter_.drawRoundedRect(box, std::abs(r.S(1)) / 2.0, std::abs(r.S(0)) / 2.0);
        break;
    }
    case Arc:
    case Pie:
    case Chord:
        ArcFamily(r);
        break;
    case TextOutFn:
        TextOut(r);
        break;
    case ExtTextOutFn:
        ExtTextOut(r);
        break;
    case StretchDIB:
        StretchDib(r, 7, 11, true);
        break;
    case DibStretchBlt:
        if (r.words > 11)
            StretchDib(r, 6, 10, false);
        break;
    default:
        break;
    }
}

} // namespace lanqing::wmf
