#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <vector>

namespace lanqing::wmf {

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
class GdiPlayer
{
  public:
    GdiPlayer(QImage& frame, QPointF windowOrg, QSizeF windowExt, int objectSlots,
              qint64 maxPixels);
    void Play(const Record& r);

  private:
    void ApplyWindow();
    void Prepare();
    void AddObject(const GdiObject& object);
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
    std::vector<GdiObject> objects_;
    qint64 maxPixels_;
};

} // namespace lanqing::wmf
