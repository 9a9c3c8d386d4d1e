/*
 * Builds a vector form of the drawing and writes it as SVG or PDF bytes. RenderVector replays the
 * action record on a fresh replayer while a VectorRecorder watches that replay's canvas. It keeps
 * the recorded picture only if the replay reproduces the given canvas and the recorded items,
 * drawn again, reproduce the replay. Otherwise it falls back to WholeCanvas, a single bitmap.
 * WithoutUntouchedWhite paints a picture's coverage to decide which white pixels of a raster
 * export become transparent.
 */
#include "vector/vector_export.h"

#include "history/replayer.h"
#include "vector/vector_painter.h"
#include "vector/vector_recorder.h"
#include "workspace/workspace.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace lanqing {

namespace {

// The canvas as one bitmap, transparent where it is white.
VectorPicture WholeCanvas(const QImage& canvas)
{
    VectorPicture picture;
    picture.size = picture.startSize = canvas.size();
    VectorItem item;
    item.bitmap = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < item.bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(item.bitmap.scanLine(y));
        for (int x = 0; x < item.bitmap.width(); ++x)
            if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu)
                row[x] = 0;
    }
    item.clip = canvas.rect();
    picture.items.push_back(std::move(item));
    return picture;
}

// The record replayed with a recorder on the replay's canvas, proved
// against the canvas and against its own operations drawn again.
bool Recorded(ActionRecord& record, const QImage& canvas, ReplayerFactory& replayers,
              VectorPicture* out)
{
    if (!record.Usable())
        return false;
    const std::unique_ptr<Replayer> replayer = replayers.Make(1);
    Canvas& replayed = replayer->ws().canvas;
    VectorRecorder recorder(replayed);
    QString why;
    // The checks run in order and stop at the first failure; `out` may then hold a partial
    // picture, which the caller replaces.
    return ReplayEntries(record.Entries(), *replayer, &why) && replayed.Image() == canvas &&
           recorder.Picture(out) && VectorRecorder::Draw(*out) == replayed.Image();
}

} // namespace

bool RenderVector(ActionRecord& record, const QImage& canvas, ReplayerFactory* replayers,
                  VectorPicture* out, QString* error)
{
    // Without a factory, the error is set and `out` is left untouched.
    if (!replayers) {
        *error = QStringLiteral("无法重放这幅图的操作记录，不能保存矢量图。");
        return false;
    }
    out->notes.clear();
    if (!Recorded(record, canvas, *replayers, out)) {
        *out = WholeCanvas(canvas);
        out->notes << QStringLiteral("这幅图的操作记录不完整，矢量图中整幅图是一张位图。");
        return true;
    }
    out->fromRecord = true;
    if (std::any_of(out->items.begin(), out->items.end(),
                    [](const VectorItem& item) { return item.IsBitmap(); }))
        out->notes << QStringLiteral(
            "打开或粘贴的图片，以及移动、翻转或转动过的图块，在矢量图中是位图。");
    return true;
}

std::optional<VectorFormat> VectorFormatOf(const QString& path)
{
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return VectorFormat::Svg;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return VectorFormat::Pdf;
    return std::nullopt;
}

QByteArray VectorFileBytes(const VectorPicture& picture, VectorFormat format, bool transparent,
                           const QRect& area)
{
    // An empty area means the whole picture, starting at the origin.
    const QRect page = area.isEmpty() ? QRect(QPoint(), picture.size) : area;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == VectorFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(96);
        svg.setSize(page.size());
        svg.setViewBox(page);
        svg.setTitle(QStringLiteral("岚青"));
        svg.setDescription(QString());
        QPainter p(&svg);
        PaintVectorPicture(p, picture, transparent);
        // If the painter fails to finish, an empty array is returned instead of partial bytes.
        return p.end() ? bytes : QByteArray();
    }
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setCreator(QStringLiteral("岚青"));
    // Pixels at 96 per inch become points at 72 per inch, so 960 pixels give 720 points.
    pdf.setPageSize(QPageSize(QSizeF(page.size()) * 72.0 / 96.0, QPageSize::Point, QString(),
                              QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    // Shifts the area's top-left corner onto the page's origin.
    p.translate(-page.topLeft());
    PaintVectorPicture(p, picture, transparent);
    return p.end() ? bytes : QByteArray();
}

// What the drawing covers, painted k times finer: a pixel counts as covered
// where its larger half is.
QImage WithoutUntouchedWhite(const QImage& picture, const VectorPicture& drawing)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (drawing.size.isEmpty())
        return out;
    QImage covered(picture.size(), QImage::Format_ARGB32_Premultiplied);
    covered.fill(Qt::transparent);
    {
        QPainter p(&covered);
        // Maps canvas coordinates onto the export's size: a 300-pixel export of a 100-pixel canvas
        // scales by 3.
        p.scale(double(picture.width()) / drawing.size.width(),
                double(picture.height()) / drawing.size.height());
        PaintVectorPicture(p, drawing, true);
    }
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* cover = reinterpret_cast<const QRgb*>(covered.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu && qAlpha(cover[x]) < 128)
                row[x] = 0;
    }
    return out;
}

} // namespace lanqing
