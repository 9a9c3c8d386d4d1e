// Cost of one preview of the figures whose work grows with a picker number or
// a drag far beyond the canvas, at their worst: the largest numbers the picker
// accepts, the widest pen.
#include "editor/editor.h"

#include <benchmark/benchmark.h>

using namespace lanqing;

namespace {

struct Worst
{
    int tool;
    const char* picker;
    float x0, y0, x1, y1;
};

void FigurePreview(benchmark::State& st, Worst w)
{
    Editor editor;
    editor.ChooseTool(w.tool);
    editor.TypePicker(PickerBox::SP, QString::fromLatin1(w.picker));
    editor.ChooseLineStyle(6); // 4 pixels: four passes of the smooth kernel
    editor.Press(MouseButton::Left, w.x0, w.y0);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(w.x1, flip ? w.y1 : w.y1 - 1);
    }
    editor.Release(MouseButton::Left, w.x1, w.y1);
}

} // namespace

BENCHMARK_CAPTURE(FigurePreview, ManyConcentricCircles, Worst{32, "1e308", 1, 1, 599, 219});
BENCHMARK_CAPTURE(FigurePreview, RingWithHugeGap, Worst{33, "1e308", 300, 110, 590, 215});
BENCHMARK_CAPTURE(FigurePreview, PendulumHugeBobNearby, Worst{34, "1e308", 300, 20, 310, 200});
BENCHMARK_CAPTURE(FigurePreview, PendulumHugeBobFarAway, Worst{34, "1e308", 300, 20, 300, 2100});
BENCHMARK_CAPTURE(FigurePreview, InclinedConveyorHugePulleys, Worst{42, "1e308", 20, 200, 580, 20});
BENCHMARK_CAPTURE(FigurePreview, DenseSpringOnCanvas, Worst{38, "597", 1, 1, 599, 219});
BENCHMARK_CAPTURE(FigurePreview, DenseSpringFarOff, Worst{38, "3000", 1, 1, 3800, 3000});
BENCHMARK_CAPTURE(FigurePreview, ChainOfLongLinksRow, Worst{49, "5", 0, 100, 5000, 101});
BENCHMARK_CAPTURE(FigurePreview, ChainOfTinyLinks, Worst{49, "5", 0, 100, 600, 100.001f});
