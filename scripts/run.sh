#!/bin/sh
# Installs what is missing, builds the program (only the program: the tests
# and benchmarks wait for scripts/test.sh) and starts it. Arguments go to the
# program, e.g. a picture to open.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh lanqing
exec ./build/src/lanqing "$@"
