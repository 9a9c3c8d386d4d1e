#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <functional>
#include <queue>
#include <vector>

namespace lanqing::wmf {

// The record functions the player knows; any other record is skipped.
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

// Text bytes of a record in the code page of the font's character set.
QString DecodeText(const QByteArray& bytes, int charset);

// One metafile record: its function and its parameters, read as 16-bit
// little-endian words. Reads past the record's end give 0, so a record that
// is too short for its function draws nonsense at worst, never out of bounds.
struct Record
{
    quint16 function = 0;
    const uchar* params = nullptr;
    int words = 0;

    quint16 U(int i) const
    {
        return i >= 0 && i < words ? quint16(params[2 * i] | params[2 * i + 1] << 8) : 0;
    }
    qint16 S(int i) const { return static_cast<qint16>(U(i)); }
    quint32 U32(int i) const { return U(i) | quint32(U(i + 1)) << 16; }
    uchar Byte(int offset) const { return offset >= 0 && offset < 2 * words ? params[offset] : 0; }
    // Up to `count` bytes from `offset`, cut at the record's end.
    QByteArray Bytes(int offset, int count) const;
};

struct FontSpec
{
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 1;
    QString face;
};

// The device context as the records change it.
struct DcState
{
    QPointF windowOrg{0, 0};
    QSizeF windowExt{1, 1};
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{Qt::white};
    FontSpec font;
    QColor textColour = Qt::black;
    QColor bkColour = Qt::white;
    bool opaque = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int textAlign = 0;
    QPointF current;
};

struct GdiObject
{
    enum class Kind
    {
        Empty,
        Pen,
        Brush,
        Font,
        Other
    };
    Kind kind = Kind::Empty;
    QPen pen;
    QBrush brush;
    FontSpec font;
};

// Plays records onto a frame: the window (origin and extent in logical units)
// is mapped onto the whole frame.
//
// The work a file may cause is bounded: every record, every pixel a shape can
// touch on the frame, the size of a shape in frame pixels (huge shapes are
// flattened whole before they are clipped) and every pixel of an embedded
// bitmap count against one budget. Past it the player stops drawing and the
// file is refused.
class GdiPlayer
{
  public:
    GdiPlayer(QImage& frame, QPointF windowOrg, QSizeF windowExt, int objectSlots,
              qint64 maxPixels);
    void Play(const Record& r);
    // The file asked for more work than any picture may take.
    bool Exhausted() const { return exhausted_; }

    static constexpr double kWorkBudget = double(qint64(1) << 31);

  private:
    // Adds work to the account; false once the budget is spent.
    bool Charge(double work);
    // Work of a shape whose logical bounding box is `box`, drawn with the
    // current pen (and brush).
    double ShapeWork(const QRectF& box) const;
    // Pixels of a rectangle in frame pixels that lie on the frame.
    double AreaOnFrame(const QRectF& device) const;
    bool PlayState(const Record& r);
    bool PlayObject(const Record& r);
    void PlayDrawing(const Record& r);
    void ApplyWindow();
    void Prepare();
    void AddObject(const GdiObject& object);
    void DeleteObjectAt(std::size_t index);
    void SelectObject(int index);
    void CreatePen(const Record& r);
    void CreateBrush(const Record& r);
    void CreateFont(const Record& r);
    QPolygonF Points(const Record& r, int firstWord, int count) const;
    void PolyPolygon(const Record& r);
    void ArcFamily(const Record& r);
    void Text(QPointF at, const QByteArray& bytes, const QRectF* opaqueBox);
    void TextOut(const Record& r);
    void ExtTextOut(const Record& r);
    void StretchDib(const Record& r, int firstDestWord, int dibWord, bool withColourUsage);

    QImage& frame_;
    QPainter painter_;
    DcState dc_;
    std::vector<DcState> saved_;
    // Object slots: a new object takes the lowest empty slot. Slots below
    // usedSlots_ that were emptied wait in freeSlots_, the lowest on top.
    std::vector<GdiObject> objects_;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> freeSlots_;
    std::size_t usedSlots_ = 0;
    qint64 maxPixels_;
    double work_ = 0;
    bool exhausted_ = false;
};

} // namespace lanqing::wmf
