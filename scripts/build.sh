#!/bin/sh
# Configures and builds lanqing in ./build (warnings are errors).
# With arguments, builds only those targets (e.g. `scripts/build.sh lanqing`).
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANQING_WERROR=ON >/dev/null
if [ "$#" -eq 0 ]; then
    cmake --build build -j "$(nproc)"
else
    for target in "$@"; do
        cmake --build build -j "$(nproc)" --target "$target"
    done
fi
