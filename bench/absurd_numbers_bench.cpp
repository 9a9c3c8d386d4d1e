// The dearest preview of the absurd-number sweep: every figure with every
// picker box holding every absurd text and dragged by absurd distances (see
// tests/absurd_numbers.h). Each iteration runs the whole sweep; the counters
// give the slowest single preview, which should stay under 50 ms, and the
// label names it.
#include "../tests/absurd_numbers.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lanqing;

namespace {

const char* BoxName(PickerBox box)
{
    return box == PickerBox::SP ? "SP" : box == PickerBox::SZ ? "SZ" : "CS";
}

void AbsurdNumbersSlowestPreview(benchmark::State& st)
{
    double worst = 0;
    std::string label;
    // The first text a figure writes loads the font: not a preview's cost.
    absurd::Sweep([](const absurd::Case&, double) {});
    for (auto _ : st) {
        absurd::Sweep([&](const absurd::Case& c, double ms) {
            if (ms <= worst)
                return;
            worst = ms;
            label = "tool " + std::to_string(c.tool) + " " + c.name + ", " +
                    (c.text ? std::string(BoxName(c.box)) + "=" + c.text : "start values") +
                    ", drag " + std::to_string(c.dx) + "," + std::to_string(c.dy);
        });
    }
    st.counters["slowest_ms"] = worst;
    st.SetLabel(label);
}

} // namespace

BENCHMARK(AbsurdNumbersSlowestPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
