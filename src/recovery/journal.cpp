#include "recovery/journal.h"

#include "editor/editor.h"
#include "platform/file_system.h"
#include "recovery/journal_writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <atomic>
#include <utility>

namespace lanqing {

namespace {

// One name a window: the time it started, the process and, for the windows
// of one process, their number.
QString FileNameFor(const QString& folder)
{
    static std::atomic<int> windows{0};
    const int n = ++windows;
    QString name =
        QStringLiteral("drawing-%1-%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
            .arg(QCoreApplication::applicationPid());
    if (n > 1)
        name += QStringLiteral("-w%1").arg(n);
    return QDir(folder).filePath(name + QStringLiteral(".lqs"));
}

bool Busy(const Workspace& ws)
{
    return ws.state.IsDrawing || ws.state.BlockDragging || ws.text.Window == TextWindowState::Shown;
}

} // namespace

RecoveryJournal::RecoveryJournal(Editor& editor, const QString& folder, FileSystem* fs)
    : editor_(editor), writer_(std::make_unique<JournalWriter>(FileNameFor(folder),
                                                               fs ? *fs : FileSystem::Current()))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryJournal::Update);
    connect(&editor_, &Editor::stateChanged, this, &RecoveryJournal::Noticed);
    connect(&editor_, &Editor::drawingReplaced, this, [this] {
        // Marks of the record before say nothing of the new one.
        replaced_ = true;
        quiet_ = {-1, 0};
    });
    Noticed();
}

RecoveryJournal::~RecoveryJournal()
{
    if (held_)
        writer_->Remove();
}

void RecoveryJournal::Noticed()
{
    const Workspace& ws = editor_.ws();
    if (Busy(ws))
        return;
    quiet_ = editor_.Record().Here();
    quietChanged_ = ws.state.ImageChanged;
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryJournal::Update()
{
    // Marks of another record, or a file holding less than was handed in,
    // say nothing of what to append: the file is written whole.
    const bool failed = writer_->TakeFailure();
    if (std::exchange(replaced_, false) || failed)
        written_ = {-1, 0};
    if (!quietChanged_) {
        if (held_)
            writer_->Remove();
        held_ = false;
        return;
    }
    ActionRecord& record = editor_.Record();
    if (!record.Usable() || (held_ && written_ == quiet_))
        return;
    // (A mark of generation -1 matches no record: what follows is whole.)
    if (std::optional<std::vector<ActionRecord::Entry>> more =
            held_ ? record.Range(written_, quiet_) : std::nullopt) {
        writer_->Append(std::move(*more));
    } else if (std::optional<std::vector<ActionRecord::Entry>> whole =
                   record.Range({quiet_.generation, 0}, quiet_)) {
        writer_->Whole(std::move(*whole));
    } else {
        // The record started afresh since: the next quiet moment tells.
        return;
    }
    written_ = quiet_;
    held_ = true;
}

void RecoveryJournal::Settle()
{
    writer_->Settle();
}

bool RecoveryJournal::WriteNow()
{
    Update();
    writer_->Settle();
    if (writer_->TakeFailure()) {
        written_ = {-1, 0};
        return false;
    }
    return !quietChanged_ || (held_ && written_ == quiet_ && !writer_->Path().isEmpty());
}

QString RecoveryJournal::Path() const
{
    return writer_->Path();
}

} // namespace lanqing
