#pragma once

// The sweep of absurd numbers: every figure of the tool table, previewed with
// each picker box holding each absurd text and dragged by absurd distances.
// The test runs it for its faults (a hang shows as the test's time-out, a
// crash or undefined behaviour under the sanitizers); the benchmark times
// every case and names the slowest.
#include "editor/editor.h"
#include "figures/figure.h"

#include <QString>

#include <ctime>
#include <functional>

namespace lanqing::absurd {

inline const char* const kTexts[] = {"0",   "-1",  "0.0001", "1e9", "1e30", "1e308", "999999999999",
                                     "inf", "nan", "abc",    "9abc"};
constexpr float kDrags[] = {0, 1, 1e6f, -1e6f, 1e9f};
constexpr PickerBox kBoxes[] = {PickerBox::SP, PickerBox::SZ, PickerBox::CS};

struct Case
{
    int tool;
    const char* name;
    PickerBox box;
    const char* text; // nullptr: the boxes as the tool choice left them
    float dx, dy;
};

// One preview per case: the press stays at the canvas middle, the pointer
// moves by (dx, dy). Tools without a count prompt cannot have their boxes
// typed into, so they are dragged with the boxes as the choice left them.
// CPU time of this thread: the machine's other work does not count.
inline double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// `starting` hears of each case before its preview, `seen` after it with
// the preview's CPU time.
inline void Sweep(const std::function<void(const Case&, double ms)>& seen,
                  const std::function<void(const Case&)>& starting = {})
{
    for (const FigureEntry& f : AllFigures()) {
        Editor editor;
        editor.ChooseTool(f.tool);
        const float x = 300, y = 110;
        editor.Press(MouseButton::Left, x, y);
        const bool prompts = Picker::Prompts(f.tool);
        for (const PickerBox box : kBoxes) {
            for (const char* text : kTexts) {
                if (!prompts && (box != PickerBox::SP || text != kTexts[0]))
                    continue;
                const Workspace& ws = editor.ws();
                const QString before = ws.picker.Text(box);
                if (prompts)
                    editor.TypePicker(box, QString::fromLatin1(text));
                for (const float d : kDrags)
                    for (const auto& [dx, dy] : {std::pair{d, d}, std::pair{d, d / -3}}) {
                        const Case c{f.tool, f.name, box, prompts ? text : nullptr, dx, dy};
                        if (starting)
                            starting(c);
                        const double start = ThreadMs();
                        editor.Move(x + dx, y + dy);
                        seen(c, ThreadMs() - start);
                    }
                if (prompts)
                    editor.TypePicker(box, before);
            }
        }
        editor.Release(MouseButton::Left, x, y);
    }
}

} // namespace lanqing::absurd
