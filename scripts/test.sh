#!/bin/sh
# Installs what is missing, builds, and runs every test headless.
#   scripts/test.sh             the normal build in ./build
#   scripts/test.sh --sanitize  everything built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in ./build-asan
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--sanitize" ]; then
    # -O1 keeps the instrumented tests quick to build and to run.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DLANQING_WERROR=ON -DLANQING_SANITIZE=ON \
        -DLANQING_BENCH=OFF -DLANQING_TOOLS=OFF >/dev/null
    cmake --build build-asan -j "$(nproc)"
    . ./scripts/sanitizer_env.sh
    # The leak checker of the compiler's runtime walks dynamically allocated
    # thread-local storage at exit, and on this glibc it can read a garbage
    # entry there and stop ("Tracer caught signal 11") in a test binary that
    # loaded Qt's image plug-ins. Thread-local storage is not taken as a root
    # for the tests: that can only add reports, never hide a leak, and the one
    # it adds (glib's per-thread data) is suppressed.
    export LSAN_OPTIONS="$LSAN_OPTIONS:use_tls=0"
    exec ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600
fi
./scripts/build.sh
exec ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
