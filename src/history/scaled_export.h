#pragma once

#include "history/action_record.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace lanqing {

class Progress;
class ReplayerFactory;

// The picture of a finer export and what in it is only enlarged.
struct ScaledPicture
{
    QImage picture; // k times the canvas size, at 96 x k dots per inch
    QStringList notes;
    bool cancelled = false; // the user stopped the export
};

// The largest scale of an export.
constexpr int kMaxExportScale = 8;

// The drawing replayed from `record` on a canvas k times finer (k from 1 to
// kMaxExportScale): the same picture as `canvas`, k times finer. The record
// is replayed beside a 1:1 replay; where that does not give `canvas` exactly
// (an action the record could not keep), the export is `canvas` enlarged
// smoothly. Pictures from outside have no finer version and are enlarged
// smoothly; so are the pixels that moved, flipped, turned or pasted blocks
// changed. The notes say which of these happened. False, with the reason,
// when the finer bitmap would be too large, or when there is nothing to
// replay the record with (`replayers` null), or when `progress` says the
// user stopped it (`out->cancelled`).
bool RenderScaled(ActionRecord& record, const QImage& canvas, int k, ReplayerFactory* replayers,
                  ScaledPicture* out, QString* error, Progress* progress = nullptr);

} // namespace lanqing
