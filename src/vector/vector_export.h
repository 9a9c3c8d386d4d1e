#pragma once

#include "history/action_record.h"
#include "vector/vector_picture.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace lanqing {

class ReplayerFactory;

// The drawing as the operations that made it: the record replayed on a
// canvas of its own whose every write a VectorRecorder follows. The replay
// is proved twice: it must give `canvas`, and the kept operations drawn
// again must give the replay's canvas. Where either fails (the record could
// not keep an action, or outgrew what the recorder keeps), the picture is
// `canvas` itself as one bitmap. The notes say what is only a bitmap. False,
// with the reason, when there is nothing to replay the record with.
bool RenderVector(ActionRecord& record, const QImage& canvas, ReplayerFactory* replayers,
                  VectorPicture* out, QString* error);

enum class VectorFormat
{
    Svg,
    Pdf
};

// The format a file name asks for by its suffix (".svg", ".pdf", any case).
std::optional<VectorFormat> VectorFormatOf(const QString& path);

// The picture as an SVG or PDF file of one page: the canvas size at 96
// dots per inch, or the part `area` of it (canvas pixels). Transparent:
// only what was drawn covers the page.
QByteArray VectorFileBytes(const VectorPicture& picture, VectorFormat format, bool transparent,
                           const QRect& area = QRect());

// A picture of the drawing (the canvas, or a finer export of it) with the
// canvas's untouched white made transparent: the white pixels that nothing
// of `drawing` covers. White drawn on purpose stays.
QImage WithoutUntouchedWhite(const QImage& picture, const VectorPicture& drawing);

} // namespace lanqing
