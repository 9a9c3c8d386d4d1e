#!/bin/sh
# Builds the speed goals and prints every row's ratio against its goal: each
# path of the program and its peer run in the one process, and the table at
# the end takes the fastest repetition of each. Arguments go to the benchmark
# (for example --benchmark_filter=flood or --benchmark_repetitions=9).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh bench
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANQING_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target lanqing_goals
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec ./build/bench/goals/lanqing_goals --benchmark_repetitions=5 "$@"
