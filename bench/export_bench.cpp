// The finer export beside the plain replay of the same record, and the cost
// the record adds to a drag: a 200-action drawing replayed at 1:1 and
// exported 4 times finer (the export may cost at most 20 times the replay),
// and pointer moves of a drag with and without the record (it may add at
// most 1 %).
#include "batch/batch.h"
#include "batch/replay.h"
#include "figures/figure.h"
#include "history/scaled_export.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace lanqing;

namespace {

// 200 actions: figures of every palette at places of a fixed pseudo-random
// walk, with changes of line style, fill style and colour among them.
BatchRunner& Drawing()
{
    static std::unique_ptr<BatchRunner> runner = [] {
        auto r = std::make_unique<BatchRunner>();
        unsigned seed = 12345;
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % unsigned(n));
        };
        const auto figures = AllFigures();
        QString script;
        for (int action = 0; action < 200; ++action) {
            if (action % 10 == 5) {
                script += QStringLiteral("line-style %1\nfill-style %2\n")
                              .arg(1 + next(6))
                              .arg(1 + next(8));
                continue;
            }
            // Everything but the selection, whose blocks would be enlarged.
            const FigureEntry& f = figures[size_t(next(int(figures.size())))];
            if (f.tool == kSelectionTool) {
                --action;
                continue;
            }
            const int x = next(520), y = next(160);
            script += QStringLiteral("tool %1\ndrag %2 %3 %4 %5\n")
                          .arg(f.tool)
                          .arg(x)
                          .arg(y)
                          .arg(x + 20 + next(60))
                          .arg(y + 15 + next(45));
        }
        QString error;
        if (!r->RunScript(script, QStringLiteral("drawing"), &error))
            std::abort();
        return r;
    }();
    return *runner;
}

void Replay1x(benchmark::State& st)
{
    const std::vector<ActionRecord::Entry> entries = Drawing().editor().Record().Entries();
    for (auto _ : st) {
        BatchRunner replay(true);
        QString error;
        benchmark::DoNotOptimize(ReplayEntries(entries, replay, &error));
    }
    st.SetLabel(std::to_string(entries.size()) + " entries");
}

void ExportScaled(benchmark::State& st)
{
    BatchRunner& runner = Drawing();
    const QImage canvas = runner.editor().CanvasImage();
    for (auto _ : st) {
        ScaledPicture out;
        QString error;
        if (!RenderScaled(runner.editor().Record(), canvas, int(st.range(0)), &ScriptReplayers(),
                          &out, &error) ||
            out.notes.size() > 0)
            st.SkipWithError("the export did not replay the drawing");
    }
}

// Pointer moves of a drag (a circle, and freehand, whose every move the
// record keeps), with the record on or off.
void DragMoves(benchmark::State& st)
{
    const int tool = int(st.range(0));
    const bool recording = st.range(1) != 0;
    BatchRunner runner;
    Editor& editor = runner.editor();
    editor.SetRecording(recording);
    editor.ChooseTool(tool);
    int i = 0;
    editor.Press(MouseButton::Left, 300, 110);
    for (auto _ : st) {
        ++i;
        editor.Move(float(200 + i % 200), float(40 + (i * 7) % 140));
        if (i % 4096 == 0) { // a fresh drag now and then keeps the path bounded
            st.PauseTiming();
            editor.Release(MouseButton::Left, 300, 110);
            editor.Undo();
            editor.Press(MouseButton::Left, 300, 110);
            st.ResumeTiming();
        }
    }
    editor.Release(MouseButton::Left, 300, 110);
    st.SetLabel(recording ? "recording" : "not recording");
}

} // namespace

BENCHMARK(Replay1x)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportScaled)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(DragMoves)->Args({9, 0})->Args({9, 1})->Args({4, 0})->Args({4, 1})->Unit(
    benchmark::kMicrosecond);
