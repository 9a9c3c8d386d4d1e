// Start-up to the main window shown, beside a minimal widgets program with a
// menu bar: each is started as a process that reports the moment its window
// has first painted and then ends.
#include "goals.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

extern char** environ;

namespace lanqing::goals {

namespace {

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The time from starting the program to its first window's first paint, as
// the program reports it on standard output; the exit that follows is not
// part of start-up.
void Launch(benchmark::State& st, const char* program)
{
    for (auto _ : st) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        int report[2];
        if (pipe(report) != 0) {
            st.SkipWithError("cannot make a pipe");
            return;
        }
        // The platform's notes on standard error would flood the report.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, report[1], 1);
        posix_spawn_file_actions_addclose(&actions, report[0]);
        pid_t pid = 0;
        const double started = Now();
        const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(report[1]);
        std::string out;
        char buffer[256];
        for (ssize_t n; !failed && (n = read(report[0], buffer, sizeof buffer)) != 0;)
            if (n > 0)
                out.append(buffer, size_t(n));
            else if (errno != EINTR)
                break;
        close(report[0]);
        if (failed != 0) {
            st.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            st.SkipWithError(("the program ended with status " + std::to_string(status)).c_str());
            return;
        }
        long long seconds = 0;
        long nanoseconds = 0;
        const std::size_t at = out.find("first-paint ");
        if (at == std::string::npos ||
            std::sscanf(out.c_str() + at, "first-paint %lld %ld", &seconds, &nanoseconds) != 2) {
            st.SkipWithError("the program did not report its first paint");
            return;
        }
        st.SetIterationTime(double(seconds) + nanoseconds * 1e-9 - started);
    }
}

const bool kRow =
    AddRow({"start-up to the main window shown / minimal widgets window",
            [](benchmark::State& st) { Launch(st, LANQING_STARTUP_PROBE); },
            [](benchmark::State& st) { Launch(st, LANQING_MINIMAL_WINDOW); }, 0, 1.2, true});

} // namespace

} // namespace lanqing::goals
