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

// Tool, press point and the two pointer positions the moves alternate between.
struct Drag
{
    int tool;
    float x0, y0, x1, y1, x2, y2;
};

void PreviewMove(benchmark::State& st, Drag d)
{
    const CanvasSize size = kSizes[st.range(0)];
    Editor editor;
    editor.ResizeCanvas(size.width, size.height);
    editor.ChooseTool(d.tool);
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
