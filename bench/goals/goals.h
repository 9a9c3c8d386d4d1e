#pragma once

// The rows of the speed goals: each row times one path of the program beside
// a peer doing the same work with a common library in the same process, and
// says how many times the peer's cost the program may take.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace lanqing::goals {

using Body = std::function<void(benchmark::State&)>;

struct Row
{
    std::string label;
    Body project;
    // The peer, or, when it is empty, a fixed cost in seconds (a screen frame).
    Body peer;
    double peerSeconds = 0;
    // Largest project / peer ratio that meets the goal; 0 when no goal is set.
    double goal = 0;
    // Time the body gives for each iteration (st.SetIterationTime, wall
    // clock, or the CPU time of the body's own thread) instead of this
    // process's CPU time: for rows that start other processes, and for rows
    // that count only the window's thread.
    bool realTime = false;
    // Iterations of each repetition when the row stands for a session of a
    // set length; 0: as many as the benchmark needs.
    int iterations = 0;
};

// Registers a row's benchmarks; call before main runs them.
bool AddRow(Row row);
const std::vector<Row>& Rows();

// One 60 Hz frame: the budget a preview is held against.
constexpr double kFrameSeconds = 1.0 / 60;

} // namespace lanqing::goals
