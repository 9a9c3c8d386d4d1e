// The speed goals: every row's project and peer run in this one process; the
// table at the end gives each row's ratio (minimum over the repetitions)
// against its goal.
#include "goals.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace lanqing::goals {

namespace {

// A function-local static, so AddRow calls made while other files initialise their globals find
// the list built whatever order those files start in.
std::vector<Row>& Registry()
{
    static std::vector<Row> rows;
    return rows;
}

std::string ProjectName(const Row& row)
{
    return row.label + " | project";
}

std::string PeerName(const Row& row)
{
    return row.label + " | peer";
}

// Expects a non-empty vector; it serves as the "min" statistic and picks a row's fastest
// repetition.
double Minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

void Register(const std::string& name, const Body& body, bool realTime, int iterations)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& st) { body(st); })
                  ->ComputeStatistics("min", Minimum)
                  ->Unit(benchmark::kMicrosecond);
    // All threads of the process count: the library may split work over a pool.
    if (iterations > 0)
        b->Iterations(iterations);
    // Manual time needs the body to report each iteration with st.SetIterationTime.
    if (realTime)
        b->UseManualTime();
    else
        b->MeasureProcessCPUTime();
}

// The console output with the aggregates only (when repeated), and the
// seconds per iteration of every repetition gathered for the table.
class GoalReporter : public benchmark::ConsoleReporter
{
  public:
    // Seconds per iteration are kept by benchmark name: manual-time runs use wall time, all others
    // the process CPU time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                if (!r.error_occurred && r.iterations > 0)
                    seconds_[r.run_name.function_name].push_back(
                        r.run_name.time_type == "manual_time"
                            ? r.real_accumulated_time / r.iterations
                            : r.cpu_accumulated_time / r.iterations);
                // Single runs are shown only when the benchmark is not repeated or has failed;
                // repeated benchmarks show just their min and median.
                if (r.repetitions <= 1 || r.error_occurred)
                    shown.push_back(r);
            } else if (r.aggregate_name == "min" || r.aggregate_name == "median") {
                shown.push_back(r);
            }
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Fastest repetition, or a negative value when the benchmark did not run.
    double Best(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        // A negative value lets PrintTable skip the row.
        return it == seconds_.end() ? -1 : Minimum(it->second);
    }

  private:
    std::map<std::string, std::vector<double>> seconds_;
};

// Picks the unit by size, e.g. 0.0042 s gives "4.200 ms" and 0.00005 s gives "50.00 us".
std::string Time(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

void PrintTable(const GoalReporter& reporter)
{
    std::printf("\n%-58s %12s %12s %9s %8s  %s\n", "row", "project", "peer", "ratio", "goal",
                "met");
    int met = 0, judged = 0;
    for (const Row& row : Registry()) {
        const double project = reporter.Best(ProjectName(row));
        // Without a peer the fixed cost stands in, e.g. one 60 Hz frame of 16.667 ms.
        const double peer = row.peer ? reporter.Best(PeerName(row)) : row.peerSeconds;
        // Rows whose project did not run, or with no peer cost above zero, are left out, which
        // also avoids a division by zero.
        if (project < 0 || peer <= 0)
            continue;
        const double ratio = project / peer;
        char goal[16] = "-";
        const char* verdict = "";
        // Example: a 4 ms preview against a 16.667 ms frame gives a ratio of 0.24, which meets a
        // goal of 0.48 (8 ms per frame).
        if (row.goal > 0) {
            std::snprintf(goal, sizeof goal, "<= %.2f", row.goal);
            ++judged;
            // The comparison adds 1 when the goal is met and 0 when it is not.
            met += ratio <= row.goal;
            verdict = ratio <= row.goal ? "yes" : "NO";
        }
        std::printf("%-58s %12s %12s %8.2fx %8s  %s\n", row.label.c_str(), Time(project).c_str(),
                    Time(peer).c_str(), ratio, goal, verdict);
    }
    std::printf("\n%d of %d goals met (CPU time of this process; start-up rows: wall clock).\n",
                met, judged);
}

} // namespace

bool AddRow(Row row)
{
    Registry().push_back(std::move(row));
    return true;
}

const std::vector<Row>& Rows()
{
    return Registry();
}

} // namespace lanqing::goals

int main(int argc, char** argv)
{
    using namespace lanqing::goals;
    // Without a display the offscreen platform is used, unless the caller has set one already.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object is created before any row runs and lives until the program returns.
    QGuiApplication app(argc, argv);
    // The rows are registered here, after every AddRow made during static initialisation has run.
    for (const Row& row : Rows()) {
        Register(ProjectName(row), row.project, row.realTime, row.iterations);
        if (row.peer)
            Register(PeerName(row), row.peer, row.realTime, row.iterations);
    }
    // Initialize reads the benchmark flags, such as filters and repetitions, after the rows are
    // registered.
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The table is printed only after every benchmark has reported.
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
