/*
 * Keeps the metafile player's device context, object table and work account, and plays the records
 * that change state or objects. Play charges each record, hands the current pen, brush and
 * background to the painter, then offers the record to PlayState, then to PlayObject, and only if
 * neither takes it to PlayDrawing. Created pens, brushes and fonts go into numbered slots that
 * SelectObject copies into dc_, while SaveDC and RestoreDC stack whole copies of dc_. One work
 * account is shared by every record and, once spent, stays spent.
 */
#include "document/wmf_gdi.h"

#include <algorithm>

namespace lanqing::wmf {

namespace {

// Past this many slots a created object is dropped without a slot.
constexpr std::size_t kMaxObjects = 65535;
// A SaveDC past this depth keeps nothing but still counts as handled.
constexpr std::size_t kMaxSavedStates = 256;
// Every record costs as much as this many pixels, whatever it does.
constexpr double kRecordWork = 256;

// A colour reference holds red in its low byte, then green, then blue; the top byte is ignored, so
// 0x000000FF is pure red.
QColor ColourOf(quint32 colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

Qt::BrushStyle HatchOf(int hatch)
{
    // Hatch numbers 0 to 5 index this table; any other number gives a solid brush.
    constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? kHatches[hatch] : Qt::SolidPattern;
}

} // namespace

QByteArray Record::Bytes(int offset, int count) const
{
    // An offset past the end points at the end with nothing available, so the result is empty. For
    // example, with 4 words (8 bytes), offset 6 and count 5 give 2 bytes.
    const int available = std::max(0, 2 * words - offset);
    return QByteArray(reinterpret_cast<const char*>(params) + std::min(offset, 2 * words),
                      std::clamp(count, 0, available));
}

GdiPlayer::GdiPlayer(QImage& frame, QPointF windowOrg, QSizeF windowExt, int objectSlots,
                     qint64 maxPixels)
    : frame_(frame), painter_(&frame), objects_(static_cast<std::size_t>(objectSlots)),
      maxPixels_(maxPixels)
{
    // Antialiasing stays off so that shapes are drawn with hard pixel edges.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    dc_.windowOrg = windowOrg;
    dc_.windowExt = windowExt;
    // The window transform must be in place before the first record is played.
    ApplyWindow();
}

void GdiPlayer::ApplyWindow()
{
    // The window's extent is scaled onto the whole frame, and its origin moves to the frame's
    // corner. For example, a 200 × 100 frame with extent 1000 × 500 and origin (100, 50) gives sx
    // = sy = 0.2, and (100, 50) lands on (0, 0). A negative extent flips that axis.
    const double sx = frame_.width() / dc_.windowExt.width();
    const double sy = frame_.height() / dc_.windowExt.height();
    painter_.setTransform(
        QTransform(sx, 0, 0, sy, -dc_.windowOrg.x() * sx, -dc_.windowOrg.y() * sy));
}

void GdiPlayer::Prepare()
{
    // This runs before every record, so a selection or state change shows in the next drawing
    // record.
    painter_.setPen(dc_.pen);
    painter_.setBrush(dc_.brush);
    painter_.setBackgroundMode(dc_.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(dc_.bkColour);
}

void GdiPlayer::AddObject(const GdiObject& object)
{
    // A deleted slot is reused before a new slot is opened. For example, with slots 0, 1 and 2
    // used and slot 1 deleted, the next object goes into slot 1.
    std::size_t slot = usedSlots_;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.top();
        freeSlots_.pop();
    } else if (usedSlots_ < kMaxObjects) {
        ++usedSlots_;
    } else {
        return;
    }
    // The vector is presized from the header's object count, but a file may create more objects
    // than that.
    if (slot >= objects_.size())
        objects_.resize(slot + 1);
    objects_[slot] = object;
}

void GdiPlayer::DeleteObjectAt(std::size_t index)
{
    // Empty or out-of-range slots are left alone, so no slot is queued as free twice.
    if (index >= objects_.size() || objects_[index].kind == GdiObject::Kind::Empty)
        return;
    objects_[index] = GdiObject();
    freeSlots_.push(index);
}

bool GdiPlayer::Charge(double work)
{
    // Work keeps adding up after the budget is spent, and exhausted_ never clears, so every later
    // call also returns false.
    work_ += work;
    exhausted_ = exhausted_ || work_ > kWorkBudget;
    return !exhausted_;
}

double GdiPlayer::ShapeWork(const QRectF& box) const
{
    const QTransform& t = painter_.transform();
    const QRectF device = t.mapRect(box);
    double pen = 0;
    // A zero-width pen still inks one pixel. A wider pen is scaled into frame pixels by the larger
    // axis scale.
    if (dc_.pen.style() != Qt::NoPen)
        pen = dc_.pen.widthF() <= 0
                  ? 1
                  : dc_.pen.widthF() * std::max(std::abs(t.m11()), std::abs(t.m22()));
    const QRectF inked = device.adjusted(-pen, -pen, pen, pen);
    const QRectF onFrame = inked.intersected(QRectF(frame_.rect()));
    // The perimeter term counts even off the frame. For example, a 100 × 50 frame-pixel box with a
    // zero-width pen grows to 102 × 52: 5304 pixels plus 4 × 102, which makes 5712.
    return onFrame.width() * onFrame.height() + 4 * std::max(inked.width(), inked.height());
}

void GdiPlayer::SelectObject(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size())
        return;
    const GdiObject& o = objects_[static_cast<std::size_t>(index)];
    // Selecting an empty slot or an Other object changes nothing.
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
    // Only the low four bits of the style word are used. Word 2 is skipped, and the colour is read
    // from words 3 and 4.
    const int style = r.U(0) & 0x0F;
    const int width = std::abs(r.S(1));
    o.pen = QPen(ColourOf(r.U32(3)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine};
    // A wider pen stays solid whatever dash style it asks for; only a style of NoPen also applies
    // to it. Style 6 and any style from 7 up draw solid.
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
    // Style 1 is hollow and style 2 is hatched with the hatch number in word 3. Every other style,
    // pattern styles included, fills with the plain colour.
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
    // Bytes 10 to 13 give italic, underline, strike-out and character set. The face name starts at
    // byte 18.
    o.font.charset = r.Byte(13);
    QByteArray face = r.Bytes(18, 32);
    // The face is cut at its first NUL and decoded in the font's own character set.
    face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
    o.font.face = DecodeText(face, o.font.charset);
    AddObject(o);
}

void GdiPlayer::Play(const Record& r)
{
    // Charging first means that a spent budget skips even state records.
    if (!Charge(kRecordWork))
        return;
    Prepare();
    if (!PlayState(r) && !PlayObject(r))
        PlayDrawing(r);
}

// Records that change the device context.
bool GdiPlayer::PlayState(const Record& r)
{
    switch (r.function) {
    case SaveDC:
        if (saved_.size() < kMaxSavedStates)
            saved_.push_back(dc_);
        return true;
    case RestoreDC: {
        const int n = r.S(0);
        // A negative n pops -n states: with 3 saved, n = -1 restores saved_[2] and leaves 2 saved.
        // A positive n restores state n - 1 and drops it and all later ones, so n = 1 empties the
        // stack. Zero, or a state that is not there, changes nothing.
        const std::size_t keep = n < 0 ? saved_.size() - std::min<std::size_t>(saved_.size(), -n)
                                       : std::min<std::size_t>(saved_.size(), std::max(0, n - 1));
        if (n != 0 && keep < saved_.size()) {
            dc_ = saved_[keep];
            saved_.resize(keep);
            // The restored state may carry another window, so the transform is rebuilt.
            ApplyWindow();
        }
        return true;
    }
    case SetBkMode:
        // Mode 2 is opaque; any other value is transparent.
        dc_.opaque = r.U(0) == 2;
        return true;
    case SetPolyFillMode:
        // Mode 2 fills by winding; anything else uses odd-even filling.
        dc_.fillRule = r.U(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return true;
    case SetTextAlign:
        dc_.textAlign = r.U(0);
        return true;
    case SetBkColor:
        dc_.bkColour = ColourOf(r.U32(0));
        return true;
    case SetTextColor:
        dc_.textColour = ColourOf(r.U32(0));
        return true;
    case SetWindowOrg:
        // The parameters come in reverse order, y then x, as in every point record here.
        dc_.windowOrg = QPointF(r.S(1), r.S(0));
        ApplyWindow();
        return true;
    case SetWindowExt:
        // A zero extent is ignored because ApplyWindow divides by it.
        if (r.S(0) != 0 && r.S(1) != 0) {
            dc_.windowExt = QSizeF(r.S(1), r.S(0));
            ApplyWindow();
        }
        return true;
    case MoveTo:
        // This sets the current point that the next LineTo starts from.
        dc_.current = QPointF(r.S(1), r.S(0));
        return true;
    default:
        return false;
    }
}

// Records that create, select and delete pens, brushes and fonts.
bool GdiPlayer::PlayObject(const Record& r)
{
    switch (r.function) {
    case SelectObjectFn:
        SelectObject(r.U(0));
        return true;
    case DeleteObject:
        DeleteObjectAt(r.U(0));
        return true;
    case CreatePenIndirect:
        CreatePen(r);
        return true;
    case CreateBrushIndirect:
        CreateBrush(r);
        return true;
    case CreateFontIndirect:
        CreateFont(r);
        return true;
    case CreatePalette:
    case CreateRegion:
        // Palettes and regions still take a slot so that the slot numbers of later objects match
        // what the file expects; selecting them does nothing.
        AddObject({GdiObject::Kind::Other, {}, {}, {}});
        return true;
    case DibCreatePatternBrush:
    case CreatePatternBrush:
        // Pattern brushes are not read; they fill with a black dense pattern instead.
        AddObject({GdiObject::Kind::Brush, {}, QBrush(Qt::black, Qt::Dense4Pattern), {}});
        return true;
    default:
        return false;
    }
}

} // namespace lanqing::wmf
