// Cost of one preview of the composite scenes at their worst: counts that put
// many steps, dots or ticks on every pixel, drags far beyond the canvas, the
// widest pen, on the start canvas (argument 0) and a 3840 x 2160 one (1).
#include "editor/editor.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lanqing;

namespace {

struct SceneDrag
{
    int tool;
    const char* count; // picker text, or nullptr for the start value
    float x0, y0, x1, y1;
    int lineStyle = 6; // 4 pixels wide
};

void ScenePreview(benchmark::State& st, SceneDrag d)
{
    const bool large = st.range(0) == 1;
    Editor editor;
    if (large)
        editor.ResizeCanvas(3840, 2160);
    editor.ChooseLineStyle(d.lineStyle);
    editor.ChooseTool(d.tool);
    if (d.count)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(d.count));
    // Drags given for the start canvas stretch with the large one.
    const float sx = large ? 6.4f : 1, sy = large ? 9.8f : 1;
    editor.Press(MouseButton::Left, d.x0 * sx, d.y0 * sy);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(d.x1 * sx, (flip ? d.y1 : d.y1 - 1) * sy);
    }
    editor.Release(MouseButton::Left, d.x1 * sx, d.y1 * sy);
    st.SetLabel(large ? "3840x2160" : "600x220");
}

} // namespace

// clang-format off
BENCHMARK_CAPTURE(ScenePreview, EscalatorOfBillionSteps, SceneDrag{152, "1e9", 0, 0, 599, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, EscalatorThinPenBillionSteps, SceneDrag{152, "1e9", 0, 0, 599, 219, 4})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, EscalatorLevelBillionSteps, SceneDrag{152, "1e9", 0, 100, 599, 101})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, EscalatorLargestCount, SceneDrag{152, "3e38", 0, 0, 599, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, EscalatorFarBeyondCanvas, SceneDrag{152, "1e9", -1e5f, -3e4f, 1e5f, 3e4f})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, TickerTapeHeldCount, SceneDrag{153, "1e9", 0, 0, 599, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, TickerTapeAlongARow, SceneDrag{153, "1e9", 0, 100, 599, 101})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CaliperOfBillionDivisions, SceneDrag{154, "1e9", 0, 0, 599, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CaliperThinPenBillionDivisions, SceneDrag{154, "1e9", 0, 0, 599, 219, 4})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CaliperFarBeyondCanvas, SceneDrag{154, "1e9", -1e6f, 0, 1e6f, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CarFillingTheCanvas, SceneDrag{155, nullptr, 0, 0, 599, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CarFarBeyondCanvas, SceneDrag{155, nullptr, -1e5f, -1e5f, 1e5f, 1e5f})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, TruckFarBeyondCanvas, SceneDrag{156, nullptr, -1e5f, -1e5f, 1e5f, 1e5f})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, CyclistFillingTheCanvas, SceneDrag{163, nullptr, 300, 0, 300, 219})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(ScenePreview, SpringBalanceFillingTheCanvas, SceneDrag{164, nullptr, 0, 0, 599, 219})->Arg(0)->Arg(1);
// clang-format on
