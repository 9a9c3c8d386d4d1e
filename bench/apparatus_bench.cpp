// Cost of one preview of the meters, the apparatus pictures and the component
// symbols at their dearest: the widest pen, the drag that fills the canvas
// (the meters then write their labels in a font hundreds of points high), and
// drags that run 10^6 and 10^9 pixels beyond the canvas in every direction.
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

constexpr int kTools[] = {81, 82, 83, 84, 85, 86, 87, 88, 89, 96, 97, 98, 99, 100};

// Press point, and the pointer positions the moves alternate between, as
// fractions of the canvas or, for the far drags, in pixels from the press.
struct Move
{
    const char* name;
    bool fractions;
    float x0, y0, x1, y1, x2, y2;
};

constexpr Move kMoves[] = {
    {"FillCanvas", true, 0.02f, 0.01f, 0.98f, 0.99f, 0.97f, 0.98f},
    {"FillCanvasBackward", true, 0.98f, 0.99f, 0.02f, 0.01f, 0.03f, 0.02f},
    {"Down1e6", false, 0, 0, 300, 1e6f, 301, 1e6f},
    {"Up1e6", false, 0, 0, 300, -1e6f, 301, -1e6f},
    {"Right1e6", false, 0, 0, 1e6f, 100, 1e6f, 101},
    {"Left1e6", false, 0, 0, -1e6f, 100, -1e6f, 101},
    {"Diagonal1e6", false, 0, 0, 1e6f, 1e6f, 1e6f, 0.999e6f},
    {"Down1e9", false, 0, 0, 300, 1e9f, 301, 1e9f},
    {"Up1e9", false, 0, 0, 300, -1e9f, 301, -1e9f},
    {"Right1e9", false, 0, 0, 1e9f, 100, 1e9f, 101},
    {"Left1e9", false, 0, 0, -1e9f, 100, -1e9f, 101},
    {"Diagonal1e9", false, 0, 0, -1e9f, 1e9f, -1e9f, 0.999e9f},
};

void ApparatusPreview(benchmark::State& st, int tool, Move m)
{
    const CanvasSize size = kCanvases[st.range(0)];
    Editor editor;
    editor.ResizeCanvas(size.width, size.height);
    editor.ChooseLineStyle(6); // the widest pen
    editor.ChooseTool(tool);
    const float sx = m.fractions ? size.width : 1, sy = m.fractions ? size.height : 1;
    // Far drags start at the middle of the canvas.
    const float ox = m.fractions ? 0 : size.width / 2.0f, oy = m.fractions ? 0 : size.height / 2.0f;
    editor.Press(MouseButton::Left, ox + m.x0 * sx, oy + m.y0 * sy);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(ox + (flip ? m.x1 : m.x2) * sx, oy + (flip ? m.y1 : m.y2) * sy);
    }
    editor.Release(MouseButton::Left, ox + m.x2 * sx, oy + m.y2 * sy);
    st.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

const bool kRegistered = [] {
    for (int tool : kTools)
        for (const Move& m : kMoves) {
            const std::string name = "ApparatusPreview/" + std::to_string(tool) + "_" + m.name;
            benchmark::RegisterBenchmark(name.c_str(), ApparatusPreview, tool, m)->Arg(0)->Arg(1);
        }
    return true;
}();

} // namespace
