// Cost of one preview of the field figures that take counts from the picker
// (dots, crosses, parallel lines, solenoid turns) at their worst: the largest
// counts the picker accepts, the widest pen, drags across the whole canvas
// and far beyond it.
#include "editor/editor.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lanqing;

namespace {

struct Worst
{
    int tool;
    const char *sp, *sz;
    float x0, y0, x1, y1;
};

constexpr int kSides[][2] = {{600, 220}, {3840, 2160}};

void FieldPreview(benchmark::State& st, Worst w)
{
    const auto& side = kSides[st.range(0)];
    Editor editor;
    editor.ResizeCanvas(side[0], side[1]);
    editor.ChooseLineStyle(6); // the widest pen
    editor.ChooseTool(w.tool);
    editor.TypePicker(PickerBox::SP, QString::fromLatin1(w.sp));
    if (w.sz)
        editor.TypePicker(PickerBox::SZ, QString::fromLatin1(w.sz));
    const float kx = side[0] / 600.0f, ky = side[1] / 220.0f;
    editor.Press(MouseButton::Left, w.x0 * kx, w.y0 * ky);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(w.x1 * kx, (flip ? w.y1 : w.y1 - 1) * ky);
    }
    editor.Release(MouseButton::Left, w.x1 * kx, w.y1 * ky);
    st.SetLabel(std::to_string(side[0]) + "x" + std::to_string(side[1]));
}

void Register(const char* name, Worst w)
{
    benchmark::RegisterBenchmark((std::string("FieldPreview/") + name).c_str(), FieldPreview, w)
        ->Arg(0)
        ->Arg(1);
}

// Drags in the start canvas's pixels, stretched with the canvas: on either
// canvas the whole-canvas drags show every mark; the far drags reach 10^9
// pixels beyond.
const bool kRegistered = [] {
    Register("DotsHugeCounts", {67, "1e9", "1e9", 1, 1, 599, 219});
    Register("DotsTinyDragHugeCounts", {67, "1e308", "1e308", 100, 100, 108, 108});
    Register("CrossesHugeCounts", {68, "1e9", "1e9", 1, 1, 599, 219});
    Register("CrossesFarDrag", {68, "1e9", "1e9", -1e9f, -1e9f, 1e9f, 1e9f});
    Register("UprightFieldHugeCount", {69, "1e9", nullptr, 1, 1, 200, 219});
    Register("LevelFieldHugeCount", {69, "1e9", nullptr, 1, 1, 599, 219});
    Register("FieldFarDrag", {69, "1e308", nullptr, -1e9f, 100, 1e9f, 150});
    Register("SolenoidHugeCount", {70, "1e9", nullptr, 1, 1, 599, 219});
    Register("UprightSolenoidHugeCount", {70, "1e9", nullptr, 1, 1, 200, 219});
    Register("SolenoidFarDrag", {70, "1e9", nullptr, -1e9f, 10, 1e9f, 200});
    return true;
}();

} // namespace
