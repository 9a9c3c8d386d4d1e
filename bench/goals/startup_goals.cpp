// Start-up to the main window shown, beside a minimal widgets program with a
// menu bar: each is started as a process that ends once its window has painted.
#include "goals.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace lanqing::goals {

namespace {

void Launch(benchmark::State& st, const char* program)
{
    for (auto _ : st) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        // The platform's notes on standard error would flood the report.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, program, &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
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
    }
}

const bool kRow =
    AddRow({"start-up to the main window shown / minimal widgets window",
            [](benchmark::State& st) { Launch(st, LANQING_STARTUP_PROBE); },
            [](benchmark::State& st) { Launch(st, LANQING_MINIMAL_WINDOW); }, 0, 1.2, true});

} // namespace

} // namespace lanqing::goals
