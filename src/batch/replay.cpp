#include "batch/replay.h"

#include "batch/batch.h"
#include "editor/editor.h"

#include <utility>

namespace lanqing {

bool ReplayEntry(const ActionRecord::Entry& e, BatchRunner& runner, QString* error)
{
    using Kind = ActionRecord::Entry::Kind;
    QString why;
    bool ok = true;
    switch (e.kind) {
    case Kind::Move:
        runner.editor().Move(e.x, e.y);
        break;
    case Kind::Picture:
        ok = runner.RunPicture(e.text, e.picture, &why);
        break;
    case Kind::Line:
        ok = runner.RunLine(e.text, &why);
        break;
    }
    if (!ok)
        *error = QStringLiteral("%1 (%2)").arg(why, ActionRecord::LineOf(e).left(80));
    return ok;
}

bool ReplayEntries(const std::vector<ActionRecord::Entry>& entries, BatchRunner& runner,
                   QString* error)
{
    for (const ActionRecord::Entry& e : entries)
        if (!ReplayEntry(e, runner, error))
            return false;
    return true;
}

} // namespace lanqing

namespace lanqing {

namespace {

class ScriptReplayer : public Replayer
{
  public:
    explicit ScriptReplayer(int scale) : runner_(true)
    {
        if (scale > 1) {
            runner_.editor().ws().canvas.SetScale(scale);
            // The finer canvas is where the drawing starts, not a step of
            // it: the steps are numbered as the drawing's own.
            runner_.editor().StartHistory(false);
        }
        // The editor takes the canvas's written area at each of its flushes
        // and tells it to the screen: here it is gathered instead.
        QObject::connect(&runner_.editor(), &Editor::canvasChanged,
                         [this](QRect area) { changed_ |= area; });
    }
    bool Replay(const ActionRecord::Entry& entry, QString* error) override
    {
        return ReplayEntry(entry, runner_, error);
    }
    Workspace& ws() override { return runner_.editor().ws(); }
    void KeepNoHistory() override
    {
        runner_.editor().KeepNoHistory();
        runner_.editor().SetRecording(false);
    }
    void CommitNow() override { runner_.editor().CommitNow(); }
    void RecordNothing() override { runner_.editor().SetRecording(false); }
    const UndoHistory* History() const override { return &runner_.editor().History(); }
    QRect TakeChanged() override
    {
        return std::exchange(changed_, QRect()) | ws().canvas.TakeRepaint();
    }

  private:
    BatchRunner runner_;
    QRect changed_;
};

class ScriptReplayerFactory : public ReplayerFactory
{
  public:
    std::unique_ptr<Replayer> Make(int scale) override
    {
        return std::make_unique<ScriptReplayer>(scale);
    }
};

} // namespace

ReplayerFactory& ScriptReplayers()
{
    static ScriptReplayerFactory factory;
    return factory;
}

} // namespace lanqing
