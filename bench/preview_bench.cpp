// Cost of one pointer move of a drag (put back the previous preview, draw the
// figure again) beside the cost of one full-canvas copy, the floor of a
// preview that restores the whole canvas on every move.
#include "editor/editor.h"
#include "figures/figure.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

using namespace lanqing;

namespace {

struct CanvasSize
{
    int width, height;
};
constexpr CanvasSize kSizes[] = {{600, 220}, {3840, 2160}};

void FullCanvasCopy(benchmark::State& st)
{
    const CanvasSize size = kSizes[st.range(0)];
    QImage source(size.width, size.height, QImage::Format_RGB32);
    source.fill(Qt::white);
    QImage target(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : st) {
        std::memcpy(target.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.bits());
        benchmark::ClobberMemory();
    }
    st.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// Tool, press point and the two pointer positions the moves alternate between;
// optionally the picker texts and a line-style button set before the drag.
struct Drag
{
    int tool;
    float x0, y0, x1, y1, x2, y2;
    const char* sp = nullptr;
    const char* sz = nullptr;
    int lineStyle = 0;
};

void PreviewMove(benchmark::State& st, Drag d)
{
    const CanvasSize size = kSizes[st.range(0)];
    Editor editor;
    editor.ResizeCanvas(size.width, size.height);
    if (d.lineStyle)
        editor.ChooseLineStyle(d.lineStyle);
    editor.ChooseTool(d.tool);
    if (d.sp)
        editor.TypePicker(PickerBox::SP, QString::fromUtf8(d.sp));
    if (d.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromUtf8(d.sz));
    editor.Press(MouseButton::Left, d.x0, d.y0);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(flip ? d.x1 : d.x2, flip ? d.y1 : d.y2);
    }
    editor.Release(MouseButton::Left, d.x2, d.y2);
    st.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

} // namespace

BENCHMARK(FullCanvasCopy)->Arg(0)->Arg(1);

// Every figure of the table at a typical drag, on both canvases.
void RegisterFigures()
{
    for (const FigureEntry& e : AllFigures()) {
        const std::string name = "PreviewMove/" + std::to_string(e.tool) + "_" + e.name;
        benchmark::RegisterBenchmark(name.c_str(), PreviewMove,
                                     Drag{e.tool, 100, 60, 260, 160, 250, 170})
            ->Arg(0)
            ->Arg(1);
    }
}

// The dearest previews of the lines-and-shapes tools on the start canvas: the
// widest pen, drags across the whole canvas and the picker numbers that cost
// most (a wave so dense that every pixel step spans the full amplitude, a rod
// thickness beyond the cap, one division per pixel).
BENCHMARK_CAPTURE(PreviewMove, SineWaveBeyondThePeriodCap,
                  Drag{11, 0, 0, 599, 219, 598, 219, "1000", nullptr, 6})
    ->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, ThickestRod, Drag{19, 0, 219, 599, 1, 598, 0, "1e7", nullptr, 6})
    ->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, GridOfOnePixelCells,
                  Drag{18, 0, 0, 599, 219, 598, 218, "598", "218", 6})
    ->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, TicksOnePixelApart,
                  Drag{17, 0, 110, 599, 112, 598, 111, "598", nullptr, 6})
    ->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, HugeRoundedCorner,
                  Drag{8, 0, 0, 599, 219, 598, 218, "1e9", nullptr, 6})
    ->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, WallHatchedEveryPixel, Drag{13, 300, 0, 301, 219, 299, 219})->Arg(0);
BENCHMARK_CAPTURE(PreviewMove, CanvasWideEllipse,
                  Drag{9, 300, 110, 600, 200, 590, 210, nullptr, nullptr, 6})
    ->Arg(0);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    RegisterFigures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
