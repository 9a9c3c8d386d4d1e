#include "absurd_numbers.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

using namespace lanqing;

namespace {

constexpr double kPreviewBoundMs = 1000; // far above the slowest the benchmark measures

std::string Describe(const absurd::Case& c)
{
    char text[200];
    std::snprintf(text, sizeof text, "tool %d (%s), %s, drag %g, %g", c.tool, c.name,
                  c.text ? c.text : "start values", double(c.dx), double(c.dy));
    return text;
}

// Watches the sweeping thread's CPU clock: a preview that runs past the
// bound without returning ends the run with its case named, instead of
// hanging it until the test runner gives up.
class HangWatch
{
  public:
    HangWatch()
    {
        pthread_getcpuclockid(pthread_self(), &clock_);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~HangWatch()
    {
        done_ = true;
        watcher_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    void Starting(const absurd::Case& c)
    {
        const std::lock_guard lock(mutex_);
        current_ = Describe(c);
        startedMs_ = CpuMs();
    }

  private:
    double CpuMs() const
    {
        timespec t{};
        clock_gettime(clock_, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }

    void Watch()
    {
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::lock_guard lock(mutex_);
            if (!current_.empty() && CpuMs() - startedMs_ > 2 * kPreviewBoundMs) {
                std::fprintf(stderr, "preview still running after %.0f ms: %s\n",
                             CpuMs() - startedMs_, current_.c_str());
                std::abort();
            }
        }
    }

    clockid_t clock_{};
    std::thread watcher_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::string current_;
    double startedMs_ = 0;
};

} // namespace

// Every figure, every picker box holding every absurd text, every absurd
// drag: each preview ends, within a second of CPU time (the sanitizer build
// checks its arithmetic too).
TEST(AbsurdNumbers, EveryFigurePreviewEnds)
{
    absurd::Case slowest{};
    double worst = 0;
    HangWatch watch;
    absurd::Sweep(
        [&](const absurd::Case& c, double ms) {
            EXPECT_LT(ms, kPreviewBoundMs) << Describe(c);
            if (ms > worst) {
                worst = ms;
                slowest = c;
            }
        },
        [&](const absurd::Case& c) { watch.Starting(c); });
    std::printf("slowest preview: %s: %.1f ms\n", Describe(slowest).c_str(), worst);
}
