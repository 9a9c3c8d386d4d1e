// Cost of one preview of the curves, function graphs, solids and lenses at
// their worst: the widest pen, the picker numbers beyond the caps (spiral and
// helix turns, wave periods, powers and shifts of the graphs) and drags that
// run far beyond the canvas, on the start canvas and on a 3840 x 2160 one.
#include "editor/editor.h"

#include <benchmark/benchmark.h>

using namespace lanqing;

namespace {

struct Worst
{
    int tool;
    float x0, y0, x1, y1;
    const char* sp = nullptr;
    const char* sz = nullptr;
    const char* cs = nullptr;
};

void CurvePreview(benchmark::State& st, Worst w)
{
    Editor editor;
    if (st.range(0) == 1)
        editor.ResizeCanvas(3840, 2160);
    editor.ChooseTool(w.tool);
    if (w.sp)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(w.sp));
    if (w.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromLatin1(w.sz));
    if (w.cs)
        editor.TypePicker(PickerBox::CS, QString::fromLatin1(w.cs));
    editor.ChooseLineStyle(6); // 4 pixels: four passes of the smooth kernel
    editor.Press(MouseButton::Left, w.x0, w.y0);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(w.x1, flip ? w.y1 : w.y1 - 1);
    }
    editor.Release(MouseButton::Left, w.x1, w.y1);
    st.SetLabel(st.range(0) == 1 ? "3840x2160" : "600x220");
}

} // namespace

#define CURVE_CASE(name, ...)                                                                      \
    BENCHMARK_CAPTURE(CurvePreview, name, Worst{__VA_ARGS__})->Arg(0)->Arg(1)

CURVE_CASE(HalfParabolaAcross, 102, 1, 1, 599, 219);
CURVE_CASE(HalfParabolaSteepBack, 102, 300, 1, 299, 1e7f);
CURVE_CASE(ParabolaFarDown, 104, 1, 110, 599, 1e6f);
CURVE_CASE(HyperbolaAcross, 106, 1, 1, 599, 200);
CURVE_CASE(HyperbolaFar, 106, 5, 5, 1e6f, 10);
CURVE_CASE(HelixAcross, 107, 1, 110, 599, 219, "1e308");
CURVE_CASE(HelixHugeRadius, 107, 300, 110, 1e6f, 2e6f, "30");
CURVE_CASE(HelixHugeRadiusManyTurns, 107, 10, 210, 1e9f, -1e9f, "1e308");
CURVE_CASE(VerticalWaveBeyondThePeriodCap, 108, 1, 1, 599, 219, "1e9");
CURVE_CASE(VerticalWaveFarSwing, 108, 300, 1, 1e6f, 219, "30");
CURVE_CASE(SpiralBeyondTheTurnCap, 117, 300, 110, 599, 219, "1e308");
CURVE_CASE(SpiralFar, 117, 300, 110, 1e6f, 1e6f, "30");
CURVE_CASE(PowerGraphSteep, 118, 1, 1, 599, 219, "30");
CURVE_CASE(PowerGraphRootOfLargeShift, 118, 1, 1, 599, 219, "0.01", "-1e9", "-1e7");
CURVE_CASE(PowerGraphLineFarAbove, 118, 1, 1, 599, 219, "1", "1e7", "0");
CURVE_CASE(PowerGraphFar, 118, 300, 110, -1e6f, 1e6f, "3");
CURVE_CASE(ExponentialHugeBase, 119, 1, 1, 599, 219, "1e308");
CURVE_CASE(ExponentialFarShift, 119, 1, 1, 599, 219, "2", "0", "-1e7");
CURVE_CASE(ExponentialFar, 119, 1, 1, 1e6f, 1e6f, "1.0001");
CURVE_CASE(SphereAcross, 109, 300, 110, 599, 219);
CURVE_CASE(SphereFar, 109, 300, 110, 1e6f, 1e6f);
CURVE_CASE(LongCylinderFar, 111, 590, 5, 1e9f, -1e9f);
CURVE_CASE(LongCylinderFarLying, 111, 5, 110, 2e6f, 1e6f);
CURVE_CASE(FlatCylinderFar, 112, 5, 5, 1e6f, 1e7f);
CURVE_CASE(ConeFar, 113, 5, 5, 1e6f, 1e7f);
CURVE_CASE(InclineWedgeFar, 115, 5, 5, 1e7f, 1e6f);
CURVE_CASE(Axes3DFar, 116, 300, 110, -1e9f, 1e9f);
CURVE_CASE(ConcaveLensFar, 126, 5, 5, 1e6f, 1e7f);
CURVE_CASE(ConvexLensFar, 128, 5, 5, 3e6f, 4e6f);
