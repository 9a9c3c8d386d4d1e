#include "editor/editor.h"

#include "document/files.h"
#include "history/scaled_export.h"
#include "vector/vector_export.h"

#include <algorithm>

// The exports of the drawing drawn from its record: vector pictures and
// PNGs with a transparent background.

namespace lanqing {

bool Editor::VectorDrawing(VectorPicture* out, QString* error)
{
    QString why;
    if (RenderVector(record_, ws_.canvas.Image(), replayers_, out, &why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool Editor::SaveVector(const QString& path, bool transparent, QString* error)
{
    QString why;
    VectorPicture drawing;
    const std::optional<VectorFormat> format = VectorFormatOf(path);
    bool done = false;
    if (!format)
        why = QStringLiteral("矢量图的文件名要以 .svg 或 .pdf 结尾：%1").arg(path);
    else if (VectorDrawing(&drawing, &why))
        done = SaveBytes(VectorFileBytes(drawing, *format, transparent), path, &why);
    if (!done) {
        if (error)
            *error = why;
        return false;
    }
    if (questions_)
        for (const QString& note : drawing.notes)
            questions_->ShowNote(note);
    return true;
}

// A transparent PNG is the finer export (or the canvas) with what the
// drawing does not cover taken out.
bool Editor::SaveExport(const SaveTarget& target, QString* error)
{
    if (target.format == PictureFormat::Svg || target.format == PictureFormat::Pdf)
        return SaveVector(target.path, target.transparent, error);
    if (!target.transparent)
        return SaveScaled(target.path, target.scale, error);
    ScaledPicture finer;
    VectorPicture drawing;
    QString why;
    const bool done =
        RenderScaled(record_, ws_.canvas.Image(), target.scale, replayers_, &finer, &why) &&
        VectorDrawing(&drawing, &why) &&
        SavePicture(WithoutUntouchedWhite(finer.picture, drawing), target.path, PictureFormat::Png,
                    &why);
    if (!done) {
        if (error)
            *error = why;
        return false;
    }
    if (questions_)
        for (const QString& note : finer.notes)
            questions_->ShowNote(note);
    return true;
}

} // namespace lanqing

namespace lanqing {

namespace {

// A copy draws the whole record again on canvases of its own, which costs
// several copies of the canvas and a while for a long record: beyond these
// the copy goes as a picture only, so that Copy stays quick and small.
constexpr qint64 kVectorCopyPixels = qint64(4096) * 4096;
constexpr qint64 kVectorCopyEntries = 20000;

} // namespace

// A lifted block is combined with what lies under it: the canvas there is no
// longer the block alone; and where the block's pixels are bitmaps (a moved
// block, a picture) the copy has no shapes to offer.
QByteArray Editor::BlockAsVector()
{
    const SelectionState& sel = ws_.selection;
    if (!sel.FrameVisible || sel.IMG_Select.isNull() || !replayers_ || !record_.Usable() ||
        qint64(ws_.canvas.Width()) * ws_.canvas.Height() > kVectorCopyPixels ||
        record_.Count() > kVectorCopyEntries)
        return {};
    const QRect area(QPoint(qRound(sel.FrameLeft), qRound(sel.FrameTop)), sel.IMG_Select.size());
    if (!ws_.canvas.Image().rect().contains(area) ||
        ws_.canvas.Image().copy(area).convertToFormat(QImage::Format_RGB32) !=
            sel.IMG_Select.convertToFormat(QImage::Format_RGB32))
        return {};
    VectorPicture drawing;
    if (!VectorDrawing(&drawing) || !drawing.fromRecord)
        return {};
    const bool shapesOnly =
        std::none_of(drawing.items.begin(), drawing.items.end(), [&](const VectorItem& item) {
            return item.IsBitmap() && QRect(item.at, item.bitmap.size()).intersects(area);
        });
    return shapesOnly ? VectorFileBytes(drawing, VectorFormat::Svg, false, area) : QByteArray();
}

} // namespace lanqing
