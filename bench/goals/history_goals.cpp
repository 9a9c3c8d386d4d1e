// The history and the finer export beside their peers: one Undo or Redo on
// a 3840 x 2160 canvas beside one whole-canvas copy, and a 4x export of a
// 1200 x 900 worksheet of 200 figures beside its 1:1 replay, and a 4x export
// after many nudges of a block beside the same export after none.
#include "goals.h"

#include "batch/batch.h"
#include "batch/replay.h"
#include "editor/editor.h"
#include "figures/figure.h"
#include "history/scaled_export.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace lanqing::goals {

namespace {

// A 4K canvas with a figure-sized step or a whole-canvas step on top.
std::unique_ptr<BatchRunner> LargeCanvas(bool wholeStep)
{
    auto r = std::make_unique<BatchRunner>();
    QString error;
    QString script = QStringLiteral("canvas 3840 2160\ntool 7\ndrag 100 100 3000 2000\n");
    script += wholeStep ? QStringLiteral("fill-style 1\ntool 6\npress 5 5\nrelease 5 5\n")
                        : QStringLiteral("tool 9\ndrag 500 400 900 700\n");
    if (!r->RunScript(script, QStringLiteral("large"), &error))
        std::abort();
    return r;
}

// Each iteration is one step of the history: Undo and Redo in turn.
void UndoRedo(benchmark::State& st, bool wholeStep)
{
    const std::unique_ptr<BatchRunner> r = LargeCanvas(wholeStep);
    Editor& e = r->editor();
    bool back = true;
    for (auto _ : st) {
        if (!(back ? e.Undo() : e.Redo()))
            st.SkipWithError("nothing to undo or redo");
        back = !back;
    }
}

void FigureStep(benchmark::State& st)
{
    UndoRedo(st, false);
}

void WholeStep(benchmark::State& st)
{
    UndoRedo(st, true);
}

void CanvasCopy(benchmark::State& st)
{
    Canvas canvas(3840, 2160);
    canvas.FilledBox({100, 100}, {3000, 2000});
    const QImage backup = canvas.Image().copy();
    for (auto _ : st) {
        canvas.RestoreRegion(backup, canvas.Image().rect());
        benchmark::ClobberMemory();
    }
}

// 200 figures of every palette on a 1200 x 900 worksheet, at places of a
// fixed pseudo-random walk, with changes of line and fill style among them.
const QString& Worksheet()
{
    static const QString script = [] {
        unsigned seed = 2026;
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % unsigned(n));
        };
        const auto figures = AllFigures();
        QString s = QStringLiteral("canvas 1200 900\n");
        for (int figure = 0; figure < 200;) {
            if (figure % 10 == 5 && next(2) == 0)
                s += QStringLiteral("line-style %1\nfill-style %2\n")
                         .arg(1 + next(6))
                         .arg(1 + next(8));
            const FigureEntry& f = figures[size_t(next(int(figures.size())))];
            if (f.tool == kSelectionTool)
                continue;
            const int x = next(1100), y = next(820);
            s += QStringLiteral("tool %1\ndrag %2 %3 %4 %5\n")
                     .arg(f.tool)
                     .arg(x)
                     .arg(y)
                     .arg(x + 30 + next(120))
                     .arg(y + 20 + next(90));
            ++figure;
        }
        return s;
    }();
    return script;
}

BatchRunner& DrawnWorksheet()
{
    static const std::unique_ptr<BatchRunner> r = [] {
        auto runner = std::make_unique<BatchRunner>();
        QString error;
        if (!runner->RunScript(Worksheet(), QStringLiteral("worksheet"), &error))
            std::abort();
        return runner;
    }();
    return *r;
}

void Export4x(benchmark::State& st)
{
    BatchRunner& r = DrawnWorksheet();
    const QImage canvas = r.editor().CanvasImage();
    for (auto _ : st) {
        ScaledPicture out;
        QString error;
        if (!RenderScaled(r.editor().Record(), canvas, 4, &ScriptReplayers(), &out, &error) ||
            !out.notes.isEmpty())
            st.SkipWithError("the export did not replay the worksheet");
        benchmark::DoNotOptimize(out.picture.constBits());
    }
}

void Replay1x(benchmark::State& st)
{
    BatchRunner& r = DrawnWorksheet();
    const std::vector<ActionRecord::Entry>& entries = r.editor().Record().Entries();
    for (auto _ : st) {
        BatchRunner replay(true);
        QString error;
        if (!ReplayEntries(entries, replay, &error))
            st.SkipWithError("the replay stopped");
        benchmark::DoNotOptimize(replay.editor().CanvasImage().constBits());
    }
}

// A 1024 x 1024 drawing whose 200 x 200 block is nudged `nudges` times
// before a 4x export: each nudge is a block step the export carries over
// from the 1:1 replay.
BatchRunner& NudgedDrawing(int nudges)
{
    static std::map<int, std::unique_ptr<BatchRunner>> drawings;
    std::unique_ptr<BatchRunner>& r = drawings[nudges];
    if (!r) {
        r = std::make_unique<BatchRunner>();
        QString script = QStringLiteral("canvas 1024 1024\ntool 7\ndrag 100 100 900 900\n"
                                        "tool 9\ndrag 10 1000 1000 20\ntool 1\n"
                                        "drag 200 200 400 400\n");
        for (int i = 0; i < nudges; ++i)
            script += QStringLiteral("key Right\n");
        QString error;
        if (!r->RunScript(script, QStringLiteral("nudged"), &error))
            std::abort();
    }
    return *r;
}

void ExportNudged(benchmark::State& st, int nudges)
{
    BatchRunner& r = NudgedDrawing(nudges);
    const QImage canvas = r.editor().CanvasImage();
    for (auto _ : st) {
        ScaledPicture out;
        QString error;
        if (!RenderScaled(r.editor().Record(), canvas, 4, &ScriptReplayers(), &out, &error) ||
            out.notes.join(QChar(32)).contains(QStringLiteral("不完整")))
            st.SkipWithError("the export did not replay the drawing");
        benchmark::DoNotOptimize(out.picture.constBits());
    }
}

const bool kRows[] = {
    AddRow({"undo/redo of a figure step on 3840x2160 / whole-canvas copy", FigureStep, CanvasCopy,
            0, 0.5}),
    AddRow({"undo/redo of a whole-canvas step on 3840x2160 / whole-canvas copy", WholeStep,
            CanvasCopy, 0, 1.0}),
    AddRow({"4x export of a 1200x900 worksheet of 200 figures / its 1x replay", Export4x, Replay1x,
            0, 20.0}),
    AddRow({"4x export of 1024x1024 after 100 nudges of a 200x200 block / after none",
            [](benchmark::State& st) { ExportNudged(st, 100); },
            [](benchmark::State& st) { ExportNudged(st, 0); }, 0, 2.0}),
};

} // namespace

} // namespace lanqing::goals
