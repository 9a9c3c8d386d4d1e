#!/bin/sh
# Builds the libFuzzer targets with clang in ./build-fuzz and runs them.
#   scripts/fuzz.sh build               build the targets
#   scripts/fuzz.sh seeds               rewrite the seed corpora under fuzz/corpus
#   scripts/fuzz.sh run TARGET [SECS]   fuzz one target (default 600 s); new inputs
#                                       go to build-fuzz/corpus/TARGET, failures to
#                                       build-fuzz/failures/TARGET
#   scripts/fuzz.sh ci [SECS]           every target SECS seconds (default 5) over
#                                       its seeds and regressions; fails on any finding
# TARGET is one of: open_bmp open_jpeg open_ico open_wmf open_png open_gif batch_script
# picker_number
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="$ROOT/build-fuzz"
TARGETS="open_bmp open_jpeg open_ico open_wmf open_png open_gif batch_script picker_number"

. ./scripts/sanitizer_env.sh
export QT_QPA_PLATFORM=offscreen

build() {
    ./scripts/setup.sh
    CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLANQING_FUZZ=ON -DLANQING_TESTS=OFF -DLANQING_BENCH=OFF -DLANQING_TOOLS=OFF >/dev/null
    cmake --build "$BUILD" -j "$(nproc)"
}

# Memory and time per input; the canvas and its buffers may take a few
# hundred megabytes.
OPTIONS="-rss_limit_mb=4096 -timeout=30 -max_len=65536"

case "${1:-}" in
build)
    build
    ;;
seeds)
    build
    rm -rf fuzz/corpus
    "$BUILD/fuzz/fuzz_make_seeds" "$ROOT" fuzz/corpus
    ;;
run)
    target=$2
    seconds=${3:-600}
    build
    mkdir -p "$BUILD/corpus/$target" "$BUILD/failures/$target"
    mkdir -p "fuzz/regressions/$target"
    exec "$BUILD/fuzz/fuzz_$target" $OPTIONS -max_total_time="$seconds" \
        -artifact_prefix="$BUILD/failures/$target/" \
        "$BUILD/corpus/$target" "fuzz/corpus/$target" "fuzz/regressions/$target"
    ;;
ci)
    seconds=${2:-5}
    build
    for target in $TARGETS; do
        echo "fuzz_$target: ${seconds} s"
        work=$(mktemp -d)
        mkdir -p "fuzz/regressions/$target"
        "$BUILD/fuzz/fuzz_$target" $OPTIONS -max_total_time="$seconds" -print_final_stats=0 \
            -artifact_prefix="$work/" "$work" "fuzz/corpus/$target" \
            "fuzz/regressions/$target" 2>"$work.log" || {
            tail -50 "$work.log"
            echo "fuzz_$target found a failure: $(ls "$work" | grep -E '^(crash|leak|timeout|oom)' || true)"
            exit 1
        }
        rm -rf "$work" "$work.log"
    done
    ;;
*)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
