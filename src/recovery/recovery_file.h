#pragma once

#include "history/action_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace lanqing {

// A recovery file is a drawing script of the batch language, so that
// `lanqing --batch FILE` replays it: the drawing script's first line, then
// the record's lines in batches, each batch closed by a line "# kept TIME"
// once it is whole. A file cut off in the middle of a batch (a process
// killed while writing) is whole up to its last such line.

// $XDG_STATE_HOME/lanqing/recovery (by default ~/.local/state/lanqing/recovery).
QString RecoveryFolder();

// The text of a batch of entries, closed by its "# kept" line; `first`
// starts the file.
QByteArray RecoveryText(const std::vector<ActionRecord::Entry>& entries, bool first,
                        const QDateTime& kept);

// A recovery file's content as far as it is whole.
struct RecoveredScript
{
    enum class State
    {
        Whole,   // every batch closed
        CutOff,  // a batch at the end was cut off: `script` ends before it
        Foreign, // not a drawing script
        Broken,  // no batch was ever closed
    };
    State state = State::Broken;
    QByteArray script;
};
RecoveredScript ReadRecoveryText(const QByteArray& content);

// "2026年12月13日 19:17", as a Chinese desktop shows a time.
QString RecoveryTimeText(const QDateTime& when);
// "发现未保存的图像（TIME），是否恢复？"
QString RecoveryQuestion(const QDateTime& when);

} // namespace lanqing
