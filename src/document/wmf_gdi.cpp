#include "document/wmf_gdi.h"

#include "document/files.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanqing::wmf {

namespace {

constexpr std::size_t kMaxObjects = 65535;
constexpr std::size_t kMaxSavedStates = 256;

enum Function : quint16
{
    SaveDC = 0x001E,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SetTextAlign = 0x012E,
    SelectObjectFn = 0x012D,
    DeleteObject = 0x01F0,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOutFn = 0x0521,
    PolyPolygonFn = 0x0538,
    RoundRect = 0x061C,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    ExtTextOutFn = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDIB = 0x0F43,
    // Objects that take a slot but draw as nothing of their own.
    CreatePalette = 0x00F7,
    DibCreatePatternBrush = 0x0142,
    CreatePatternBrush = 0x01F9,
    CreateRegion = 0x06FF,
};

QColor ColourOf(quint32 colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

Qt::BrushStyle HatchOf(int hatch)
{
    constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? kHatches[hatch] : Qt::SolidPattern;
}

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

// Angle of a point on the ellipse inscribed in `box`, in degrees counter-
// clockwise on the screen as QPainter's arcs take them.
double AngleOn(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

} // namespace

QByteArray Record::Bytes(int offset, int count) const
{
    const int available = std::max(0, 2 * words - offset);
    return QByteArray(reinterpret_cast<const char*>(params) + std::min(offset, 2 * words),
                      std::clamp(count, 0, available));
}

GdiPlayer::GdiPlayer(QImage& frame, QPointF windowOrg, QSizeF windowExt, int objectSlots,
                     qint64 maxPixels)
    : frame_(frame), painter_(&frame), objects_(static_cast<std::size_t>(objectSlots)),
      maxPixels_(maxPixels)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    dc_.windowOrg = windowOrg;
    dc_.windowExt = windowExt;
    ApplyWindow();
}

void GdiPlayer::ApplyWindow()
{
    const double sx = frame_.width() / dc_.windowExt.width();
    const double sy = frame_.height() / dc_.windowExt.height();
    painter_.setTransform(
        QTransform(sx, 0, 0, sy, -dc_.windowOrg.x() * sx, -dc_.windowOrg.y() * sy));
}

void GdiPlayer::Prepare()
{
    painter_.setPen(dc_.pen);
    painter_.setBrush(dc_.brush);
    painter_.setBackgroundMode(dc_.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(dc_.bkColour);
}

void GdiPlayer::AddObject(const GdiObject& object)
{
    for (GdiObject& slot : objects_)
        if (slot.kind == GdiObject::Kind::Empty) {
            slot = object;
            return;
        }
    if (objects_.size() < kMaxObjects)
        objects_.push_back(object);
}

void GdiPlayer::SelectObject(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size())
        return;
    const GdiObject& o = objects_[static_cast<std::size_t>(index)];
    if (o.kind == GdiObject::Kind::Pen)
        dc_.pen = o.pen;
    else if (o.kind == GdiObject::Kind::Brush)
        dc_.brush = o.brush;
    else if (o.kind == GdiObject::Kind::Font)
        dc_.font = o.font;
}

void GdiPlayer::CreatePen(const Record& r)
{
    GdiObject o;
    o.kind = GdiObject::Kind::Pen;
    const int style = r.U(0) & 0x0F;
    const int width = std::abs(r.S(1));
    o.pen = QPen(ColourOf(r.U32(3)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine};
    if (style < 7 && (width <= 1 || kStyles[style] == Qt::NoPen))
        o.pen.setStyle(kStyles[style]);
    AddObject(o);
}

void GdiPlayer::CreateBrush(const Record& r)
{
    GdiObject o;
    o.kind = GdiObject::Kind::Brush;
    const int style = r.U(0);
    const QColor colour = ColourOf(r.U32(1));
    if (style == 1)
        o.brush = QBrush(Qt::NoBrush);
    else if (style == 2)
        o.brush = QBrush(colour, HatchOf(r.U(3)));
    else
        o.brush = QBrush(colour);
    AddObject(o);
}

void GdiPlayer::CreateFont(const Record& r)
{
    GdiObject o;
    o.kind = GdiObject::Kind::Font;
    o.font.height = r.S(0);
    o.font.weight = r.S(4);
    o.font.italic = r.Byte(10) != 0;
    o.font.underline = r.Byte(11) != 0;
    o.font.strikeOut = r.Byte(12) != 0;
    o.font.charset = r.Byte(13);
    QByteArray face = r.Bytes(18, 32);
    face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
    o.font.face = DecodeText(face, o.font.charset);
    AddObject(o);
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
    painter_.drawPath(path);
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
    if (opaqueBox)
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
// like a bitmap file, with the same size limits.
void GdiPlayer::StretchDib(const Record& r, int firstDestWord, int dibWord, bool withColourUsage)
{
    const QByteArray dib = r.Bytes(2 * dibWord, 2 * r.words);
    const QImage picture = DecodeDib(dib, maxPixels_);
    if (picture.isNull())
        return;
    const int s = withColourUsage ? 3 : 2; // first word of the source rectangle
    const QRectF source(r.S(s + 3), picture.height() - r.S(s + 2) - r.S(s), r.S(s + 1), r.S(s));
    const QRectF target(r.S(firstDestWord + 3), r.S(firstDestWord + 2), r.S(firstDestWord + 1),
                        r.S(firstDestWord));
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

void GdiPlayer::Play(const Record& r)
{
    Prepare();
    switch (r.function) {
    case SaveDC:
        if (saved_.size() < kMaxSavedStates)
            saved_.push_back(dc_);
        break;
    case RestoreDC: {
        const int n = r.S(0);
        if (n == 0)
            break;
        const std::size_t keep = n < 0 ? saved_.size() - std::min<std::size_t>(saved_.size(), -n)
                                       : std::min<std::size_t>(saved_.size(), std::max(0, n - 1));
        if (keep < saved_.size()) {
            dc_ = saved_[keep];
            saved_.resize(keep);
            ApplyWindow();
        }
        break;
    }
    case SetBkMode:
        dc_.opaque = r.U(0) == 2;
        break;
    case SetPolyFillMode:
        dc_.fillRule = r.U(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case SetTextAlign:
        dc_.textAlign = r.U(0);
        break;
    case SetBkColor:
        dc_.bkColour = ColourOf(r.U32(0));
        break;
    case SetTextColor:
        dc_.textColour = ColourOf(r.U32(0));
        break;
    case SetWindowOrg:
        dc_.windowOrg = QPointF(r.S(1), r.S(0));
        ApplyWindow();
        break;
    case SetWindowExt:
        if (r.S(0) != 0 && r.S(1) != 0) {
            dc_.windowExt = QSizeF(r.S(1), r.S(0));
            ApplyWindow();
        }
        break;
    case SelectObjectFn:
        SelectObject(r.U(0));
        break;
    case DeleteObject:
        if (r.U(0) < objects_.size())
            objects_[r.U(0)] = GdiObject();
        break;
    case CreatePenIndirect:
        CreatePen(r);
        break;
    case CreateBrushIndirect:
        CreateBrush(r);
        break;
    case CreateFontIndirect:
        CreateFont(r);
        break;
    case CreatePalette:
    case CreateRegion:
        AddObject({GdiObject::Kind::Other, {}, {}, {}});
        break;
    case DibCreatePatternBrush:
    case CreatePatternBrush:
        AddObject({GdiObject::Kind::Brush, {}, QBrush(Qt::black, Qt::Dense4Pattern), {}});
        break;
    case MoveTo:
        dc_.current = QPointF(r.S(1), r.S(0));
        break;
    case LineTo: {
        const QPointF to(r.S(1), r.S(0));
        painter_.drawLine(dc_.current, to);
        dc_.current = to;
        break;
    }
    case Polyline:
        painter_.drawPolyline(Points(r, 1, r.U(0)));
        break;
    case Polygon:
        painter_.drawPolygon(Points(r, 1, r.U(0)), dc_.fillRule);
        break;
    case PolyPolygonFn:
        PolyPolygon(r);
        break;
    case Rectangle:
    case Ellipse:
    case RoundRect: {
        const int k = r.function == RoundRect ? 2 : 0;
        const QRectF box =
            QRectF(QPointF(r.S(k + 3), r.S(k + 2)), QPointF(r.S(k + 1), r.S(k))).normalized();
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
