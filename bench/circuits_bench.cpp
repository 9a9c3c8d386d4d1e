// Cost of one preview of the circuit symbols at their worst: the widest pen,
// the largest turn counts the picker accepts, drags across the whole canvas
// and far beyond it.
#include "editor/editor.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lanqing;

namespace {

struct CanvasSize
{
    int width, height;
};
constexpr CanvasSize kCanvases[] = {{600, 220}, {3840, 2160}};

// The worst case of one circuit figure: the tool number, the press point (x0, y0), the pointer end
// (x1, y1) in canvas pixels, and optional texts for the SP and SZ picker boxes, left null to keep
// the figure's start values.
struct Worst
{
    int tool;
    float x0, y0, x1, y1;
    const char* sp = nullptr;
    const char* sz = nullptr;
};

// Each iteration times one pointer move of a drag that stays pressed throughout; the press and
// release fall outside the timed loop.
void CircuitPreview(benchmark::State& st, Worst w)
{
    // The benchmark argument picks the canvas: 0 gives 600 x 220, 1 gives 3840 x 2160. The drag
    // points are not scaled, so on the large canvas a drag to 599, 219 covers only its top-left
    // corner.
    const CanvasSize size = kCanvases[st.range(0)];
    Editor editor;
    editor.ResizeCanvas(size.width, size.height);
    editor.ChooseLineStyle(6); // 4 pixels: four passes of the smooth kernel
    editor.ChooseTool(w.tool);
    // The picker texts are typed before the press, so the figure is drawn with them from the first
    // preview on.
    if (w.sp)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(w.sp));
    if (w.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromLatin1(w.sz));
    editor.Press(MouseButton::Left, w.x0, w.y0);
    bool flip = false;
    // The moves alternate between y1 and y1 - 1, so every move lands one pixel away from the one
    // before it.
    for (auto _ : st) {
        flip = !flip;
        editor.Move(w.x1, flip ? w.y1 : w.y1 - 1);
    }
    editor.Release(MouseButton::Left, w.x1, w.y1);
    st.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

} // namespace

// Fields left out of a case stay null, so cases without picker texts draw with the start values;
// every case runs on both canvases.
#define CIRCUIT_CASE(name, ...)                                                                    \
    BENCHMARK_CAPTURE(CircuitPreview, name, Worst{__VA_ARGS__})->Arg(0)->Arg(1)

CIRCUIT_CASE(LampAcrossTheCanvas, 52, 300, 110, 599, 219);
CIRCUIT_CASE(AmmeterAcrossTheCanvas, 57, 300, 110, 599, 219);
CIRCUIT_CASE(SourceAcrossTheCanvas, 53, 0, 0, 599, 219);
CIRCUIT_CASE(DiodeAcrossTheCanvas, 61, 0, 0, 599, 219);
CIRCUIT_CASE(DoubleSwitchAcrossTheCanvas, 63, 0, 0, 599, 219);
CIRCUIT_CASE(RheostatAcrossTheCanvas, 66, 0, 0, 599, 219);
CIRCUIT_CASE(TransformerStartCounts, 72, 0, 0, 599, 219);
// A count of 1e308 lies far beyond any turn count a drawing can show, which makes it the largest
// text for both windings.
CIRCUIT_CASE(TransformerHugeCounts, 72, 0, 0, 599, 219, "1e308", "1e308");
CIRCUIT_CASE(TransformerOneTurnEach, 72, 0, 0, 599, 219, "1", "1");
CIRCUIT_CASE(TransformerTinyPrimary, 72, 0, 0, 599, 219, "0.001", "5");
CIRCUIT_CASE(TransformerTallFarDrag, 72, 100, -1e6f, 300, 1e6f, "1", "1");
CIRCUIT_CASE(TransformerTallFarDragHugeCounts, 72, 100, -1e6f, 300, 1e6f, "1e9", "1e9");
CIRCUIT_CASE(TransformerFarDrag1e9, 72, 100, 100, 1e9f, 1e9f, "1e9", "1e9");
CIRCUIT_CASE(DiodeFarDrag1e6, 61, 300, 100, 310, 1e6f);
CIRCUIT_CASE(DiodeFarDrag1e9, 61, 300, 100, 310, 1e9f);
CIRCUIT_CASE(DoubleSwitchFarDrag1e6, 63, 300, 100, 1e6f, 110);
CIRCUIT_CASE(SpstSwitchFarDrag1e6, 60, 300, 100, -1e6f, 120);
CIRCUIT_CASE(RheostatFarDrag1e6, 66, 300, 100, 1e6f, 1e6f);
CIRCUIT_CASE(AmmeterFarDrag1e6, 57, 300, 100, 1e6f, 1e6f);
CIRCUIT_CASE(VoltmeterFarDrag1e9, 58, 300, 100, 1e9f, 100);
CIRCUIT_CASE(TransformerLoopsMeetOnTheCanvas, 72, 100, -999900, 300, 1000100);
CIRCUIT_CASE(TransformerOneHugeTurnThroughTheCanvas, 72, 100, -1999890, 300, 18000110, "1", "1");
