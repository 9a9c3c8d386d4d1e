#include "absurd_numbers.h"

#include <gtest/gtest.h>

using namespace lanqing;

// Every figure, every picker box holding every absurd text, every absurd
// drag: each preview ends (the sanitizer build checks its arithmetic too).
TEST(AbsurdNumbers, EveryFigurePreviewEnds)
{
    absurd::Case slowest{};
    double worst = 0;
    absurd::Sweep([&](const absurd::Case& c, double ms) {
        if (ms > worst) {
            worst = ms;
            slowest = c;
        }
    });
    std::printf("slowest preview: tool %d (%s), %s, drag %g, %g: %.1f ms\n", slowest.tool,
                slowest.name, slowest.text ? slowest.text : "start values", slowest.dx, slowest.dy,
                worst);
}
