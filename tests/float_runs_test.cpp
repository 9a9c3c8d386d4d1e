#include "raster/float_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace lanqing;

namespace {

// The values the plain loop takes, at most `limit` of them.
std::vector<float> PlainLoop(float from, float to, float step, size_t limit)
{
    std::vector<float> values;
    if (!std::isfinite(from) || std::isnan(to) || std::isnan(step))
        return values;
    for (float v = from; step >= 0 ? v <= to : v >= to;) {
        values.push_back(v);
        if (values.size() == limit)
            break;
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
    return values;
}

std::vector<float> Walked(float from, float to, float step, size_t limit, size_t* runs)
{
    std::vector<float> values;
    *runs = 0;
    WalkFloatLoop(from, to, step, [&](const FloatRun& run) {
        ++*runs;
        for (std::int64_t j = 0; j < run.count && values.size() < limit; ++j)
            values.push_back(run.At(j));
        return values.size() < limit;
    });
    return values;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    // memcmp must not see the null data of an empty vector, even for no bytes.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

struct Case
{
    float from, to, step;
};

} // namespace

// Steps on, between and at half the grid of a binade, from even and odd
// starts, away from zero and toward it, across zero and binade edges, into
// and out of subnormals, endless ends and steps too small to move.
TEST(FloatWalk, RunsGiveExactlyTheValuesOfTheLoop)
{
    const float u = std::ldexp(1.0f, -15); // the grid of [256, 512)
    std::vector<Case> cases = {
        {256, 300, 1.5f * u},
        {256 + u, 300, 1.5f * u},
        {256, 300, 0.5f * u},
        {256 + u, 300, 0.5f * u},
        {256, 300, 2.5f * u},
        {256 + u, 300, 2.5f * u},
        {300, 256, -1.5f * u},
        {257 + u, 256, -2.5f * u},
        {0, 360, 1.2f},
        {0, 360, 6e-5f},
        {-50, 50, 0.7f},
        {360, -20, -1.2f},
        {-3e6f, 600, 1},
        {-2e7f, 0, 1},
        {-2e7f + 2, 0, 1},
        {5e6f, 0, -3},
        {0, INFINITY, 3e-8f},
        {1e-40f, 1e-30f, 1e-41f},
        {-1e-38f, 1e-38f, 3e-45f},
        {0, 360, 0},
        {0, 360, INFINITY},
        {-0.0f, 5, 0.1f},
        {100, 50, 1},
        {1, 2, 1e-30f},
        {0.5f, 1e6f, 0.37f},
        {-1e6f, -0.25f, 0.37f},
        {16777215, 16777300, 1},
    };
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 250; ++i) {
        const float from = float(std::ldexp(unit(engine) * 2 - 1, int(unit(engine) * 40) - 20));
        const float step = float(std::ldexp(unit(engine) * 2 - 1, int(unit(engine) * 40) - 30)) * 3;
        const float to = from + float(step * 1e5 * unit(engine));
        cases.push_back({from, to, step});
    }
    const size_t kLimit = 1000000;
    for (const Case& c : cases) {
        size_t runs = 0;
        const std::vector<float> plain = PlainLoop(c.from, c.to, c.step, kLimit);
        const std::vector<float> walked = Walked(c.from, c.to, c.step, kLimit, &runs);
        ASSERT_TRUE(SameBits(plain, walked))
            << "from " << c.from << " to " << c.to << " step " << c.step << ": " << plain.size()
            << " values, walked " << walked.size();
        // Steps of subnormal size (no sampler takes them) go one by one.
        if (plain.size() > 100000 && std::fabs(c.step) > 1e-37f) {
            EXPECT_LT(runs, 2000u) << "long loops come in few runs; from " << c.from;
        }
    }
}
